#include "ConvertJob.h"

#include "AppServices.h"
#include "ConvertReport.h"
#include "EngineQuote.h"
#include "EventTypes.h"
#include "FileUtil.h"
#include "MediaInfo.h"
#include "SourceChange.h"
#include "TaskThread.h"
#include "ZR_Ct.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include <wx/filename.h>
#include <wx/window.h>

namespace {

constexpr int kRun = ConvertJob::kRun;
constexpr int kStop = ConvertJob::kStop;
constexpr int kPause = ConvertJob::kPause;
constexpr int kFinished = ConvertJob::kFinished;
constexpr int kPaused = ConvertJob::kPaused;
constexpr int kRunning = ConvertJob::kRunning;

void PostState(const ProgressTarget* t, int percent, int state)
{
    if (t && t->post && t->target)
        t->post(t->target, t->targetId, percent, t->row, t->column, state);
}

wxString FailureReason(ConverterInstance* ct)
{
    const wxString reason =
        ct && ct->GetLastError ? ConvertReport::FromEngine(ct->GetLastError(ct->handle)) : wxString();
    return reason.empty() ? wxString("the conversion failed") : reason;
}

bool SourceDamageReported(ConverterInstance* ct)
{
    const char* report = ct && ct->GetSourceDamage ? ct->GetSourceDamage(ct->handle) : nullptr;
    return report && *report;
}

ConvertReport::SourceLengths TaskLengths(const ConvertJob& job, size_t task)
{
    ConvertReport::SourceLengths lengths;
    if (task < job.lengths.size())
        lengths = job.lengths[task];
    if (!(lengths.whole > 0))
        lengths.whole = job.durations[task];
    return lengths;
}

// The streams of a finished result as the player's probe measures them;
// nothing known when it cannot read the file.
ConvertReport::SourceLengths ResultLengths(const wxString& path)
{
    MediaInfo info;
    info.ProbeFile(path);
    return ConvertReport::LengthsOf(info);
}

// The verdict on a damaged source's task that ffmpeg finished: measured by
// how far its progress got, and also by the result's own streams, which a
// gap in the middle of the source shortens. `result` probes them once.
wxString DamageVerdict(ConverterInstance* ct, const ConvertJob& job, size_t task, double seconds,
                       const std::function<ConvertReport::SourceLengths()>& result)
{
    if (!SourceDamageReported(ct))
        return wxString();
    const ConvertReport::SourceLengths source = TaskLengths(job, task);
    wxString verdict = ConvertReport::DamagedSource(seconds, source, job.params[task], true);
    if (verdict.empty())
        verdict = ConvertReport::ShortResult(source, result(), job.params[task]);
    return verdict;
}

wxString FinishedVerdict(ConverterInstance* ct, const ConvertJob& job, size_t task, double seconds)
{
    return DamageVerdict(ct, job, task, seconds, [&] { return ResultLengths(job.outputs[task]); });
}

// What the converter's hooks learn of one task; handed over as its
// ProgressTarget.
struct TaskCheck : ProgressTarget {
    ConvertJob* job = nullptr;
    size_t task = 0;
    ConverterInstance* ct = nullptr;
    bool checked = false;  // the converter checked the result
    bool kept = false;     // a damaged source's shorter result keeps its name
    wxString verdict;      // why the result failed; empty when it did not
    std::string reason;    // the verdict handed to the converter
    std::string nextName;  // the last free name handed to it
};

TaskCheck* TaskOf(void* context)
{
    auto* t = static_cast<TaskCheck*>(static_cast<ProgressTarget*>(context));
    return t && t->job ? t : nullptr;
}

// The converter's check of a finished result, on the job's thread: the
// result must open in the player's probe, and its kept streams must reach
// what the profile keeps of the source; a damaged source's shorter result
// is kept and said.
const char* CheckResult(void* context, const char* path, int* keep)
{
    TaskCheck* t = TaskOf(context);
    // Without a player there is no probe to judge by.
    if (!t || !path || !AppServices::Player())
        return nullptr;
    t->checked = true;
    const ConvertJob& job = *t->job;
    MediaInfo info;
    if (!info.ProbeFile(FileUtil::FromNative(path))) {
        t->verdict = "the result cannot be opened";
    } else {
        const ConvertReport::SourceLengths result = ConvertReport::LengthsOf(info);
        t->verdict = DamageVerdict(t->ct, job, t->task, t->seconds, [&] { return result; });
        t->kept = !t->verdict.empty();
        if (!t->kept)
            t->verdict = ConvertReport::ShortResult(TaskLengths(job, t->task), result, job.params[t->task], false);
    }
    if (keep)
        *keep = t->kept;
    t->reason = t->verdict.utf8_string();
    return t->reason.c_str();
}

// The next free name by the run's rule, for a result whose name was taken.
const char* NextName(void* context, const char* taken)
{
    TaskCheck* t = TaskOf(context);
    if (!t || !taken)
        return nullptr;
    const wxFileName name(FileUtil::FromNative(taken));
    const wxString free = t->job->names.Take(name.GetPath(), name.GetFullName());
    if (free.empty())
        return nullptr;
    t->nextName = FileUtil::ToNative(wxFileName(name.GetPath(), free).GetFullPath());
    return t->nextName.c_str();
}

// Flips a between x and y; any other value stays.
void Flip(std::atomic<int>& word, int x, int y)
{
    int expected = x;
    if (!word.compare_exchange_strong(expected, y)) {
        expected = y;
        word.compare_exchange_strong(expected, x);
    }
}

}  // namespace

void ConvertJob::SetTarget(wxWindow* window)
{
    target = window ? window->GetEventHandler() : nullptr;
    targetId = window ? window->GetId() : 0;
}

wxString BuildConvertCommandLine(const wxString& input, const wxString& params, const wxString& output)
{
    return "-ii " + EngineQuote(input) + " " + params + " " + EngineQuote(output) + " ";
}

void PostConvertProgress(int percent, const ProgressTarget* target)
{
    PostState(target, percent, ProgressTarget::STATUS_PROGRESS);
}

int OnConvertProgress(void* context, double seconds, int finished)
{
    auto* t = static_cast<ProgressTarget*>(context);
    if (t && std::isfinite(seconds))
        t->seconds = seconds;
    if (finished) {
        PostConvertProgress(100, t);
        return -1;
    }
    if (!t || !std::isfinite(seconds))
        return 0;
    // Without a length, or past it, the time converted shows that it goes on.
    const double percent = t->durationSeconds > 0 ? seconds * 100.0 / t->durationSeconds : -1.0;
    if (percent > -1.0 && percent < 101.0)
        PostConvertProgress(int(percent), t);
    else if (seconds >= 0)
        PostState(t, int(std::min(seconds, 1e9)), ProgressTarget::STATUS_TIME);
    return 0;
}

void RunConvertJob(void* user)
{
    auto* job = static_cast<ConvertJob*>(user);
    ConverterInstance* ct = AppServices::Converter();
    const size_t n = job->durations.size();
    if (ct)
        ct->SetProgressCallback(ct->handle, OnConvertProgress);
    if (ct && ct->SetResultHooks)
        ct->SetResultHooks(ct->handle, CheckResult, NextName);
    job->failures.assign(n, wxString());
    job->damaged.assign(n, 0);
    job->savedAs.assign(n, wxString());
    job->names = UniqueNameRun();
    // A taken name gives way to a free one, never to the run's own files.
    for (size_t i = 0; i < n; ++i) {
        if (i < job->inputs.size())
            job->names.Reserve(job->inputs[i]);
        if (i < job->outputs.size())
            job->names.Reserve(job->outputs[i]);
    }
    for (size_t i = 0; i < n; ++i) {
        TaskCheck t;
        t.job = job;
        t.task = i;
        t.ct = ct;
        t.row = int(i);
        t.column = 2;
        t.durationSeconds = job->durations[i];
        t.target = job->target;
        t.targetId = job->targetId;
        t.post = job->postProgress;
        if (ct)
            ct->SetTaskContext(ct->handle, static_cast<ProgressTarget*>(&t));
        // After the context is set, so that a stop from now on reaches Run.
        if (job->control == kStop)
            break;
        int result = ZR_CT_FAILED;
        if (ct && i < job->inputs.size() && i < job->params.size() && i < job->outputs.size()) {
            wxString line = BuildConvertCommandLine(job->inputs[i], job->params[i], job->outputs[i]);
            result = ct->Run(ct->handle, FileUtil::ToNative(line).c_str());
        }
        // A kept result that could not take a name failed for that reason; a
        // rejected one that could not be removed is named after the verdict.
        if (!t.verdict.empty() && result == ZR_CT_FAILED && FailureReason(ct) != t.verdict)
            t.kept = false, t.verdict = FailureReason(ct);
        if (t.checked && (result == ZR_CT_DONE || !t.verdict.empty())) {
            job->failures[i] = t.verdict;
            job->damaged[i] = t.kept;
        } else if (result == ZR_CT_DONE) {
            job->failures[i] = FinishedVerdict(ct, *job, i, t.seconds);
            job->damaged[i] = !job->failures[i].empty();
        } else if (result == ZR_CT_FAILED) {
            job->failures[i] = FailureReason(ct);
        }
        // A source that changed under the run: its output stays, and says so.
        if (result == ZR_CT_DONE && job->failures[i].empty() && i < job->sources.size()) {
            job->failures[i] = SourceChange::Check(job->inputs[i], job->sources[i], job->durations[i], t.seconds);
            job->damaged[i] = job->failures[i].empty() ? 0 : ConvertJob::kWholeKept;
        }
        if ((result == ZR_CT_DONE || t.kept) && !t.nextName.empty()) {
            job->savedAs[i] = FileUtil::FromNative(t.nextName.c_str());
            PostState(&t, 100, ProgressTarget::STATUS_RENAMED);
        }
        if (!job->failures[i].empty())
            PostState(&t, 0, ProgressTarget::STATUS_FAILED);
        else if (result == ZR_CT_STOPPED)
            PostState(&t, 0, ProgressTarget::STATUS_STOPPED);
        if (ct)
            ct->SetTaskContext(ct->handle, nullptr);
        if (job->control == kStop)
            break;
        if (job->control == kPause)
            ++job->pauseWaits;
        while (job->control == kPause)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (job->control == kStop)
            break;
    }
    if (ct && ct->SetResultHooks)
        ct->SetResultHooks(ct->handle, nullptr, nullptr);
    // A pause that arrived as the last file ended leaves the shared converter
    // paused; undo it so that the next run's files do not hang. A stop has
    // already cleared the converter's pause.
    if (job->status.exchange(kFinished) == kPaused && job->control != kStop && ct)
        ct->TogglePause(ct->handle);
    if (job->target) {
        auto* event = new wxCommandEvent(EVT_CONVERT_FINISHED, job->targetId);
        job->target->QueueEvent(event);
    }
    // The last touch of the record: the dialog may free it from here on.
    job->end.Finish();
}

bool StartConvertJob(ConvertJob* job)
{
    job->end.Begin();
    if (StartTaskThread(new TaskThread(job, RunConvertJob)) != wxTHREAD_NO_ERROR) {
        job->end.Finish();
        return false;
    }
    return true;
}

void ToggleConvertPause(ConvertJob* job)
{
    // A stop request is final, and a finished run stays finished: the status
    // word is flipped first, so that the worker's end sees every pause.
    if (job->control == kStop)
        return;
    int status = job->status.load();
    do {
        if (status == kFinished)
            return;
    } while (!job->status.compare_exchange_weak(status, status == kPaused ? kRunning : kPaused));
    Flip(job->control, kRun, kPause);
    if (ConverterInstance* ct = AppServices::Converter())
        ct->TogglePause(ct->handle);
}

void StopConvertJob(ConvertJob* job)
{
    job->control = kStop;
    if (ConverterInstance* ct = AppServices::Converter())
        ct->Stop(ct->handle);
}
