/*
 * Runs a PlayJob on a TaskThread and relays the player's callbacks to the GUI. StartPlayJob stops
 * any earlier play, clears the frame, captures the windows' event handlers under lock_, begins
 * end_ and starts RunPlayback. RunPlayback points OnPlayerEvent and OnPlayerFrame at the job,
 * calls Play, then queues the end event and finishes end_. Both callbacks hold lock_ and act only
 * while finished is false, so once Silence sets it under the same lock, no callback touches a
 * window. StopPlayJob silences the job, stops the player and waits on end_, and the destructor
 * relies on that wait.
 */
#include "PlayJob.h"

#include "AppServices.h"
#include "EngineQuote.h"
#include "EventTypes.h"
#include "FileUtil.h"
#include "MediaInfo.h"
#include "TaskThread.h"
#include "ZR_Py.h"

#include <cstring>

#include <wx/image.h>
#include <wx/window.h>

namespace {

PlayerInstance* Player() { return AppServices::Player(); }

}  // namespace

PlayJob::~PlayJob()
{
    // A thread still playing holds this record as its callbacks' user pointer, so its end is
    // waited for before the record goes away.
    StopPlayJob(this);
}

bool PlayJob::CopyFrame(wxImage& image, int* seconds) const
{
    std::lock_guard<std::mutex> lock(lock_);
    // Once a play has ended or been silenced, no frame is handed out, even if pixels remain.
    if (finished || width_ <= 0 || height_ <= 0 || pixels_.empty())
        return false;
    if (seconds)
        *seconds = frameSeconds_;
    // Frames are packed RGB at 3 bytes a pixel, so pixels_ holds exactly what an image without
    // alpha needs: 4 x 2 gives 24 bytes.
    image.Create(width_, height_, false);
    std::memcpy(image.GetData(), pixels_.data(), pixels_.size());
    return true;
}

int PlayJob::FrameWidth() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return width_;
}

int PlayJob::FrameHeight() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return height_;
}

int PlayJob::FrameSeconds() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return frameSeconds_;
}

void PlayJob::ClearFrame()
{
    std::lock_guard<std::mutex> lock(lock_);
    width_ = height_ = 0;
    pixels_.clear();
    // Positions are reset too, so the first frame of a new play is not tagged with the previous
    // play's position.
    lastSeconds_ = frameSeconds_ = 0;
}

void PlayJob::Silence()
{
    std::lock_guard<std::mutex> lock(lock_);
    finished = true;
}

void PlayJob::SetDrawSize(int width, int height)
{
    // Under the lock: the playback's start tells the player the size too.
    std::lock_guard<std::mutex> lock(lock_);
    drawWidth_ = width;
    drawHeight_ = height;
    PlayerInstance* py = Player();
    // Only while a thread plays; otherwise RunPlayback passes the stored size when the play
    // starts.
    if (py && py->SetDrawSize && end_.Running())
        py->SetDrawSize(py->handle, width, height);
}

wxString BuildPlayerArguments(const wxString& path)
{
    return " -stats 1  -file " + EngineQuote(path) + " ";
}

void RunPlayback(void* user)
{
    auto* job = static_cast<PlayJob*>(user);
    // Paths keep their backslashes: on this system they are part of a name.
    const wxString path = job->media ? job->media->path : wxString();
    if (PlayerInstance* py = Player()) {
        // The callbacks are set after Reset, each with the job as its user pointer, which
        // OnPlayerEvent and OnPlayerFrame cast back.
        py->Reset(py->handle);
        py->SetPositionCallback(py->handle, OnPlayerEvent, job);
        py->SetFrameCallback(py->handle, OnPlayerFrame, job);
        if (py->SetDrawSize) {
            // SetDrawSize may write these on the GUI thread at the same time, so they are read
            // under the lock.
            std::lock_guard<std::mutex> lock(job->lock_);
            py->SetDrawSize(py->handle, job->drawWidth_, job->drawHeight_);
        }
        // An owner that stopped before this point is not overridden by Reset.
        if (!job->finished)
            py->Play(py->handle, FileUtil::ToNative(BuildPlayerArguments(path)).c_str(), 0);
    }
    {
        std::lock_guard<std::mutex> lock(job->lock_);
        // Set under the lock, so a callback that holds the lock either finishes before this point
        // or sees the play as ended.
        job->finished = true;
        if (job->events_)
            job->events_->QueueEvent(new wxThreadEvent(wxEVT_THREAD, PlayJob::ID_END_EVENT));
    }
    // The last touch of the record: the owner may free it from here on.
    job->end_.Finish();
}

int OnPlayerEvent(void*, intptr_t, intptr_t seconds, intptr_t, intptr_t, void* user)
{
    auto* job = static_cast<PlayJob*>(user);
    std::lock_guard<std::mutex> lock(job->lock_);
    if (job->finished || !job->events_)
        return 0;
    // Kept so that the next frame is tagged with it: position 42 followed by a frame gives
    // frameSeconds_ 42.
    job->lastSeconds_ = int(seconds);
    // eventId_ is the event window's id, taken when the play started.
    auto* event = new wxCommandEvent(EVT_PLAYER_POSITION, job->eventId_);
    event->SetInt(int(seconds));
    job->events_->QueueEvent(event);
    return 0;
}

int OnPlayerFrame(unsigned char* pixels, intptr_t, int width, int height, void* user)
{
    auto* job = static_cast<PlayJob*>(user);
    std::lock_guard<std::mutex> lock(job->lock_);
    if (job->finished || !pixels || width <= 0 || height <= 0)
        return 0;
    job->width_ = width;
    job->height_ = height;
    job->frameSeconds_ = job->lastSeconds_;
    // Copied so the frame outlives the callback. The size is width × height × 3: 640 x 360 gives
    // 691200 bytes.
    job->pixels_.assign(pixels, pixels + size_t(width) * size_t(height) * 3);
    if (job->canvasEvents_) {
        wxWindow* canvas = job->canvas;
        // Refresh has to run on the GUI thread, so it is queued with CallAfter; the canvas pointer
        // is captured by value.
        job->canvasEvents_->CallAfter([canvas] { canvas->Refresh(false); });
    }
    return 0;
}

bool StartPlayJob(PlayJob* job)
{
    // A record plays once at a time: any earlier play is fully stopped before the state is reset.
    StopPlayJob(job);
    job->ClearFrame();
    {
        std::lock_guard<std::mutex> lock(job->lock_);
        // The handlers are taken here on the GUI thread; the worker thread only queues events
        // through them.
        job->events_ = job->eventWindow ? job->eventWindow->GetEventHandler() : nullptr;
        job->eventId_ = job->eventWindow ? job->eventWindow->GetId() : 0;
        job->canvasEvents_ = job->canvas ? job->canvas->GetEventHandler() : nullptr;
        // Cleared before the thread starts, so the first callbacks are accepted.
        job->finished = false;
    }
    // Begun before the thread starts, so Running is already true. If the start fails, Silence and
    // Finish undo this, and a later StopPlayJob finds nothing running.
    job->end_.Begin();
    if (StartTaskThread(new TaskThread(job, RunPlayback)) != wxTHREAD_NO_ERROR) {
        job->Silence();
        job->end_.Finish();
        return false;
    }
    return true;
}

void StopPlayJob(PlayJob* job)
{
    // An idle record returns here and never stops the shared player.
    if (!job->end_.Running())
        return;
    // Silenced first, so callbacks that arrive during the stop touch no window; then the player is
    // stopped, and the wait lasts until RunPlayback's last touch of the record.
    job->Silence();
    PlayerStop();
    job->end_.Wait();
}

void PlayerTogglePause()
{
    if (PlayerInstance* py = Player())
        py->TogglePause(py->handle);
}

void PlayerStop()
{
    if (PlayerInstance* py = Player())
        py->Stop(py->handle);
}

void PlayerSeek(int seconds, int second)
{
    if (PlayerInstance* py = Player())
        py->Seek(py->handle, seconds, second);
}

void PlayerSetVolume(int value, int maximum)
{
    if (PlayerInstance* py = Player())
        py->SetVolume(py->handle, value, maximum);
}

void PlayerSetMuteVolume(int value, int maximum)
{
    // Muting goes through the same volume call, with the value passed in.
    PlayerSetVolume(value, maximum);
}

void* PlayerGetMediaInfo(const char* path)
{
    PlayerInstance* py = Player();
    // Null when there is no player or no path.
    return py && path ? py->GetMediaInfo(path) : nullptr;
}
