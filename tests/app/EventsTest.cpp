// Events queued by worker threads reach handlers on the GUI thread.
#include "Await.h"
#include "EventTypes.h"
#include "ImportJob.h"
#include "TaskThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <atomic>
#include <set>
#include <vector>

namespace {

// A hidden frame with a static event table entry for one type and Bind for another.
class Receiver : public wxFrame {
public:
    // The frame is never shown. Its id 2300 equals the id the worker gives the position and
    // finished events, but neither of those handlers filters on it.
    Receiver() : wxFrame(nullptr, 2300, "receiver")
    {
        Bind(EVT_PLAYER_POSITION, &Receiver::OnPosition, this);
    }
    // Import steps are stored as sent and positions as 1000 plus theirs, so one vector keeps both
    // kinds in arrival order; position 42 is stored as 1042.
    std::vector<int> values;
    std::vector<wxString> names;
    // Each handler ANDs in wxThread::IsMain(), so a single call off the GUI thread leaves this
    // false for good.
    bool allOnGuiThread = true;
    int finished = 0;

private:
    void OnImport(wxCommandEvent& event)
    {
        allOnGuiThread = allOnGuiThread && wxThread::IsMain();
        values.push_back(event.GetInt());
        names.push_back(event.GetString());
    }
    void OnPosition(wxCommandEvent& event)
    {
        allOnGuiThread = allOnGuiThread && wxThread::IsMain();
        values.push_back(1000 + event.GetInt());
    }
    void OnFinished(wxCommandEvent&)
    {
        allOnGuiThread = allOnGuiThread && wxThread::IsMain();
        ++finished;
    }
    wxDECLARE_EVENT_TABLE();
};

// Import progress reaches OnImport only when its id is ImportJob::kDialogId; the finished event
// matches any id.
wxBEGIN_EVENT_TABLE(Receiver, wxFrame)
    EVT_COMMAND(ImportJob::kDialogId, EVT_MEDIA_IMPORT_PROGRESS, Receiver::OnImport)
    EVT_COMMAND(wxID_ANY, EVT_CONVERT_FINISHED, Receiver::OnFinished)
wxEND_EVENT_TABLE()

struct Job {
    wxEvtHandler* target = nullptr;
    // Atomic because the worker's end callback sets it while the GUI thread polls it.
    std::atomic<bool> done{false};
};

// Posts three import steps, a closing event, a position and the finished event.
void PostAll(void* user)
{
    auto* job = static_cast<Job*>(user);
    const char* files[] = {"a.mp4", "b.mkv", "c b.avi"};
    for (int i = 0; i < 3; ++i) {
        // QueueEvent takes ownership of each heap event and hands it to the GUI thread's pending
        // queue, so nothing here deletes them.
        auto* step = new wxCommandEvent(EVT_MEDIA_IMPORT_PROGRESS, ImportJob::kDialogId);
        step->SetInt(i + 1);
        step->SetString(files[i]);
        job->target->QueueEvent(step);
    }
    // The closing step repeats 3 and sets no string, so its handler records an empty wxString.
    auto* closing = new wxCommandEvent(EVT_MEDIA_IMPORT_PROGRESS, ImportJob::kDialogId);
    closing->SetInt(3);
    job->target->QueueEvent(closing);
    auto* position = new wxCommandEvent(EVT_PLAYER_POSITION, 2300);
    position->SetInt(42);
    job->target->QueueEvent(position);
    job->target->QueueEvent(new wxCommandEvent(EVT_CONVERT_FINISHED, 2300));
}

void MarkDone(void* user)
{
    static_cast<Job*>(user)->done = true;
}

// The table must hold exactly 20 non-null entries in strictly increasing order, with import
// progress at index 15 and the update result at index 19.
TEST(EventTypesTest, TwentyDistinctTypesInIndexOrder)
{
    std::set<wxEventType> seen;
    for (int i = 0; i < kEventTypeCount; ++i) {
        EXPECT_NE(static_cast<wxEventType>(kEventTypes[i]), wxEVT_NULL);
        if (i > 0) {
            EXPECT_GT(static_cast<wxEventType>(kEventTypes[i]),
                      static_cast<wxEventType>(kEventTypes[i - 1]));
        }
        seen.insert(kEventTypes[i]);
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(static_cast<wxEventType>(EVT_MEDIA_IMPORT_PROGRESS),
              static_cast<wxEventType>(kEventTypes[15]));
    EXPECT_EQ(static_cast<wxEventType>(EVT_UPDATE_CHECK_RESULT),
              static_cast<wxEventType>(kEventTypes[19]));
}

TEST(EventTypesTest, WorkerEventsReachHandlersOnTheGuiThread)
{
    auto* receiver = new Receiver;
    Job job;
    job.target = receiver->GetEventHandler();
    // The arguments are the user pointer and the run, start and end callbacks; no start callback
    // is given, and MarkDone runs after PostAll.
    ASSERT_EQ(StartTaskThread(new TaskThread(&job, PostAll, nullptr, MarkDone)), wxTHREAD_NO_ERROR);

    // job.done alone only means the events were queued; finished being nonzero shows the last
    // queued event was also handled.
    EXPECT_TRUE(mvtest::Await::Until([&] { return job.done && receiver->finished != 0; }));
    EXPECT_TRUE(job.done);
    EXPECT_EQ(receiver->finished, 1);
    // Queue order is kept: steps 1, 2 and 3, the closing 3, then position 42 stored as 1042.
    EXPECT_EQ(receiver->values, (std::vector<int>{1, 2, 3, 3, 1042}));
    EXPECT_EQ(receiver->names,
              (std::vector<wxString>{"a.mp4", "b.mkv", "c b.avi", wxString()}));
    EXPECT_TRUE(receiver->allOnGuiThread);
    receiver->Destroy();
    wxTheApp->ProcessPendingEvents();
}

}  // namespace
