#include "ConvertJob.h"

#include "AppServices.h"
#include "ConvertReport.h"
#include "EngineQuote.h"
#include "EventTypes.h"
#include "FileUtil.h"
#include "MediaInfo.h"
#include "ResultCheck.h"
#include "SourceArgs.h"
#include "SourceChange.h"
#include "TaskThread.h"
#include "ZR_Ct.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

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

wxString EngineText(ConverterInstance* ct, const char* (*ConverterInstance::*slot)(void*))
{
    return ct && ct->*slot ? ConvertReport::FromEngine((ct->*slot)(ct->handle)) : wxString();
}

// What the converter's hooks learn of one task; handed over as its
// ProgressTarget.
struct TaskCheck : ProgressTarget {
    ConvertJob* job = nullptr;
    ConvertTask* task = nullptr;
    // ffmpeg's report on the run, copied when the converter checked its result.
    bool checked = false;
    double reported = 0;
    double holds = -1;  // how long the result is, by its own index and end
    std::vector<ZRCtOutputStream> streams;
    std::string reason;    // the rejection handed to the converter
    std::string nextName;  // the last free name handed to it
};

TaskCheck* TaskOf(void* context)
{
    auto* t = static_cast<TaskCheck*>(static_cast<ProgressTarget*>(context));
    return t && t->job ? t : nullptr;
}

// The converter's check of a finished result, on the job's thread: broken
// only by what ffmpeg reported writing (ResultCheck::Reject).
const char* CheckResult(void* context, const char* path, const ZRCtRunReport* report)
{
    TaskCheck* t = TaskOf(context);
    // Without a player there is no probe to judge by.
    if (!t || !path || !report || !AppServices::Player())
        return nullptr;
    t->checked = true;
    t->reported = report->seconds;
    t->streams.assign(report->streams, report->streams + std::max(report->streamCount, 0));
    MediaStreams result;
    const bool opens = result.ProbeLengths(path);
    t->holds = opens ? ResultCheck::Holds(result) : -1;
    t->reason = ResultCheck::Reject(*report, opens ? &result : nullptr).utf8_string();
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

// A source changed since the import is probed again: it is converted as it
// is now. False when it can no longer be read.
bool Refresh(ConvertTask& task)
{
    MediaStreams now;
    now.Stamp(task.input);
    if (!task.source.streams.ChangedSince(now))
        return true;
    MediaInfo fresh;
    if (!fresh.ProbeFile(task.input))
        return false;
    fresh.path = task.source.path;
    fresh.fileName = task.source.fileName;
    fresh.duration = task.source.duration;
    task.source = fresh;
    return true;
}

// What became of a task that the converter ran, by its result and the
// hooks' findings.
TaskOutcome Outcome(ConverterInstance* ct, int result, const TaskCheck& t)
{
    const ConvertTask& task = *t.task;
    TaskOutcome out;
    ZRCtRunReport report = {t.reported, int(t.streams.size()), t.streams.data(), ""};
    const ResultCheck::Span lists = ResultCheck::Lists(task.source.streams, t.checked ? &report : nullptr, task.profile);
    out.damage = EngineText(ct, &ConverterInstance::GetSourceDamage);
    // How far ffmpeg converted, from where the converted streams begin. A
    // gap in the source's clock is in that time but not in a result without
    // timestamps of its own (MP3); where ffmpeg reported damage, the result
    // says what it holds.
    const double reported = (t.checked ? t.reported : t.seconds) - lists.start;
    out.converted = reported > 0 ? reported : t.holds;
    if (!out.damage.empty() && t.holds > 0)
        out.converted = std::min(t.holds, out.converted);
    const wxString error = EngineText(ct, &ConverterInstance::GetLastError);
    const wxString where = ct && ct->GetResultPath ? FileUtil::FromNative(ct->GetResultPath(ct->handle)) : wxString();
    switch (result) {
    case ZR_CT_STOPPED:
        out.kind = TaskOutcome::kStopped;
        return out;
    case ZR_CT_REJECTED:
        out.kind = TaskOutcome::kRejected;
        out.reason = error.empty() ? wxString("the result was broken") : error;
        return out;
    case ZR_CT_UNNAMED:
        out.kind = TaskOutcome::kUnnamed;
        out.reason = error.empty() ? "the result could not be named; it stays as " + where : error;
        out.savedAs = where;
        return out;
    case ZR_CT_DONE:
        break;
    default:
        out.kind = TaskOutcome::kFailed;
        out.reason = error.empty() ? wxString("the conversion failed") : error;
        return out;
    }
    out.kind = TaskOutcome::kConverted;
    if (!where.empty() && where != task.output)
        out.savedAs = where;
    // A source cut, grown or rewritten while ffmpeg read it.
    const wxString changed =
        SourceChange::Check(task.input, task.source.streams, out.converted);
    if (!changed.empty()) {
        out.kind = TaskOutcome::kChanged;
        out.reason = changed;
        return out;
    }
    out.note = ResultCheck::Note(out.converted, lists.length);
    return out;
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
    const size_t n = job->tasks.size();
    if (ct)
        ct->SetProgressCallback(ct->handle, OnConvertProgress);
    if (ct && ct->SetResultHooks)
        ct->SetResultHooks(ct->handle, CheckResult, NextName);
    for (ConvertTask& task : job->tasks)
        task.outcome = TaskOutcome();
    job->names = UniqueNameRun();
    // A taken name gives way to a free one, never to the run's own files.
    for (const ConvertTask& task : job->tasks) {
        job->names.Reserve(task.input);
        job->names.Reserve(task.output);
    }
    for (size_t i = 0; i < n; ++i) {
        ConvertTask& task = job->tasks[i];
        TaskCheck t;
        t.job = job;
        t.task = &task;
        t.row = int(i);
        t.column = 2;
        t.target = job->target;
        t.targetId = job->targetId;
        t.post = job->postProgress;
        if (ct)
            ct->SetTaskContext(ct->handle, static_cast<ProgressTarget*>(&t));
        // After the context is set, so that a stop from now on reaches Run.
        if (job->control == kStop)
            break;
        if (!Refresh(task)) {
            task.outcome.kind = TaskOutcome::kFailed;
            task.outcome.reason = "the source can no longer be read";
        } else if (!ct) {
            task.outcome.kind = TaskOutcome::kFailed;
            task.outcome.reason = "the conversion failed";
        } else {
            const double listed = task.Listed();
            t.durationSeconds = listed > 0 && listed < 1e9 ? int(std::llround(listed)) : 0;
            task.params = SourceArgs::For(task.source, task.profile, task.output);
            const wxString line = BuildConvertCommandLine(task.input, task.params, task.output);
            task.outcome = Outcome(ct, ct->Run(ct->handle, FileUtil::ToNative(line).c_str()), t);
        }
        const TaskOutcome& out = task.outcome;
        // Converted under another name, whether its source changed or not.
        if ((out.kind == TaskOutcome::kConverted || out.kind == TaskOutcome::kChanged) && !out.savedAs.empty())
            PostState(&t, 100, ProgressTarget::STATUS_RENAMED);
        if (out.Failed())
            PostState(&t, 0, ProgressTarget::STATUS_FAILED);
        else if (out.kind == TaskOutcome::kStopped)
            PostState(&t, 0, ProgressTarget::STATUS_STOPPED);
        else if (!out.note.empty())
            PostState(&t, 100, ProgressTarget::STATUS_NOTE);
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
