/*
 * Stands in for the converter service: Install registers an export table whose instance functions
 * all act on the one FakeConverter in g_fake. Run records each command line, reports progress
 * through the installed callback, and can hold until the test calls Release. It also honours stop
 * requests, fails, reports damage or renames outputs for chosen run indices, and can write the
 * output file. Tests read Running and Lines from their own thread; all of this state is guarded by
 * `mutex`, with `changed` waking waiters. Install must come before the code under test creates the
 * service, and Uninstall after it is done.
 */
#include "FakeConverter.h"

#include "AppServices.h"
#include "NoServices.h"
#include "ProgressTarget.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace {

FakeConverter* g_fake = nullptr;

// The last quoted text of a command line (names without quotes only).
std::string Destination(const std::string& line)
{
    // For example, in -i "a.avi" "out/b.mp4" the last quote closes and the one before it opens
    // "out/b.mp4". A single quote, or a quote at position 0, gives an empty name.
    const size_t close = line.rfind('"');
    const size_t open = close == std::string::npos || close == 0 ? std::string::npos : line.rfind('"', close - 1);
    return open == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

int Run(void*, const char* line)
{
    FakeConverter& f = *g_fake;
    std::unique_lock<std::mutex> lock(f.mutex);
    // The index counts every call, stopped ones included, so steps, failing, reasons, damage,
    // nameTaken and ends are keyed by call order from 0.
    const int index = int(f.lines.size());
    f.lines.push_back(line);
    f.lastError.clear();
    f.lastDamage.clear();
    f.resultPath.clear();
    // A stop requested before the run starts ends it at once: the line is still recorded, but the
    // run is never marked running.
    if (f.stop) {
        f.stop = false;
        return ZR_CT_STOPPED;
    }
    f.running = index;
    f.changed.notify_all();
    const auto step = f.steps.find(index);
    if (f.callback)
        f.callback(f.context, step != f.steps.end() ? step->second : 1.0, 0);
    // With hold set, a run waits until Release has been called more than index times, or until a
    // stop arrives. The callbacks here and below run with the mutex held.
    if (f.hold)
        f.changed.wait(lock, [&] { return f.released > index || f.stop; });
    f.running = -1;
    f.changed.notify_all();
    if (f.stop) {
        f.stop = false;
        const int delay = f.stopDelayMs;
        // The lock is dropped before the delay, so Running, Lines and Release do not block while
        // the stop is slowed.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        return ZR_CT_STOPPED;
    }
    if (f.failing.count(index)) {
        const auto reason = f.reasons.find(index);
        f.lastError = reason != f.reasons.end() ? reason->second
                                                : "first line\nfailure of run " + std::to_string(index);
        return ZR_CT_FAILED;
    }
    const auto damage = f.damage.find(index);
    if (damage != f.damage.end())
        f.lastDamage = damage->second;
    std::string out = Destination(line);
    // When nameTaken marks this run, the nextName hook supplies the path; a null answer leaves no
    // output path and writes nothing.
    if (f.nameTaken.count(index) && f.nextName) {
        const char* next = f.nextName(f.context, out.c_str());
        out = next ? next : "";
    }
    if (f.writeOutputs && !out.empty())
        std::ofstream(out) << "converted";
    f.resultPath = out;
    // The context comes from SetTaskContext. The final callback reports the configured end value,
    // else the task's duration, else 0.
    const auto* target = static_cast<const ProgressTarget*>(f.context);
    const auto end = f.ends.find(index);
    if (f.callback)
        f.callback(f.context, end != f.ends.end() ? end->second : target ? target->durationSeconds : 0, 1);
    return ZR_CT_DONE;
}

void Stop(void*)
{
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->stop = true;
    ++g_fake->stops;
    g_fake->changed.notify_all();
}

void TogglePause(void*)
{
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    ++g_fake->pauseToggles;
}

void SetProgressCallback(void*, ZRCtProgressCallback callback)
{
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->callback = callback;
}

void SetResultHooks(void*, ZRCtResultCheck, ZRCtNextName nextName)
{
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->nextName = nextName;
}

void SetTaskContext(void*, void* context)
{
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->context = context;
    // Clearing stop keeps a stop meant for the previous task from ending the next one.
    g_fake->stop = false;
}

const char* GetLastError(void*)
{
    return g_fake->lastError.c_str();
}

const char* GetSourceDamage(void*)
{
    return g_fake->lastDamage.c_str();
}

const char* GetResultPath(void*)
{
    return g_fake->resultPath.c_str();
}

ConverterInstance g_instance{nullptr,         Run,           Stop,           TogglePause,
                             SetProgressCallback, SetTaskContext, GetLastError, GetSourceDamage,
                             SetResultHooks,      GetResultPath};

// Every create returns the same static instance, so free has nothing to release.
ConverterInstance* CreateInstance() { return &g_instance; }
void FreeInstance(ConverterInstance*) {}
ConverterService g_service{CreateInstance, FreeInstance};

ServiceExports Exports()
{
    ServiceExports e = mvtest::NoServices();
    e.createCtService = [] { return &g_service; };
    return e;
}

}  // namespace

void FakeConverter::Release()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++released;
    changed.notify_all();
}

int FakeConverter::Running()
{
    std::lock_guard<std::mutex> lock(mutex);
    return running;
}

void FakeConverter::ReleaseAll()
{
    std::lock_guard<std::mutex> lock(mutex);
    hold = false;
    // 1 << 20 is larger than any run index a test reaches, so every current and later wait is
    // satisfied.
    released = 1 << 20;
    changed.notify_all();
}

size_t FakeConverter::LineCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return lines.size();
}

std::vector<std::string> FakeConverter::Lines()
{
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
}

void FakeConverter::Install()
{
    // g_fake is set before the service is created, so calls made during creation already find the
    // fake.
    g_fake = this;
    AppServices::Create(Exports());
}

void FakeConverter::Uninstall()
{
    AppServices::Free(Exports());
    g_fake = nullptr;
}
