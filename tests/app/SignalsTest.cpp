// Pane signalling and the worker thread, without a display.
#include "Await.h"
#include "NotifyCode.h"
#include "PvObserver.h"
#include "PvSubject.h"
#include "TaskThread.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records "<name>:<state>" for each update it receives.
class Recorder : public PvObserver {
public:
    // Keeps a reference to log, which must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Update(PvSubject* subject, void* argument) override
    {
        // Records the subject's state at the moment of the update, not when it was attached.
        log_.push_back(name_ + ":" + std::to_string(subject->GetState()));
        lastArgument = argument;
    }
    void* lastArgument = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(PvSubjectTest, NotifiesInAttachOrderWithStateAndArgument)
{
    std::vector<std::string> log;
    Recorder select("select", log), output("output", log), profile("profile", log);
    PvSubject menu;
    menu.Attach(&select);
    menu.Attach(&output);
    menu.Attach(&profile);

    // NOTIFY_APPLY_TO_ALL shows as 5 in the log; the same pointer passed to Notify reaches every
    // observer.
    int applyAll = 1;
    menu.SetState(NOTIFY_APPLY_TO_ALL);
    menu.Notify(&applyAll);
    EXPECT_EQ(log, (std::vector<std::string>{"select:5", "output:5", "profile:5"}));
    EXPECT_EQ(profile.lastArgument, &applyAll);
    EXPECT_EQ(menu.GetState(), NOTIFY_APPLY_TO_ALL);
}

TEST(PvSubjectTest, DuplicatesAreToldTwiceAndOneDetachRemovesAll)
{
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log);
    PvSubject subject;
    subject.Notify(nullptr);  // nobody attached: nothing happens
    EXPECT_TRUE(log.empty());

    subject.Attach(&a);
    subject.Attach(&b);
    // Attach does not drop duplicates, so a appears twice and is told twice; one Detach then
    // removes both entries.
    subject.Attach(&a);
    subject.SetState(NOTIFY_CLEAR_ALL);
    subject.Notify(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a:13", "b:13", "a:13"}));

    log.clear();
    subject.Detach(&a);
    subject.Notify(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:13"}));
}

// An observer that detaches itself (and attaches another) while being told.
class SelfDetacher : public PvObserver {
public:
    SelfDetacher(PvSubject& subject, PvObserver& next, int& calls)
        : subject_(subject), next_(next), calls_(calls) {}
    // Removes itself and appends next while Notify is running through the observer list.
    void Update(PvSubject*, void*) override
    {
        ++calls_;
        subject_.Detach(this);
        subject_.Attach(&next_);
    }

private:
    PvSubject& subject_;
    PvObserver& next_;
    int& calls_;
};

TEST(PvSubjectTest, ChangesDuringNotifyApplyToTheNextOne)
{
    std::vector<std::string> log;
    Recorder later("later", log), tail("tail", log);
    PvSubject subject;
    int calls = 0;
    SelfDetacher detacher(subject, later, calls);
    subject.Attach(&detacher);
    subject.Attach(&tail);
    subject.SetState(NOTIFY_ADD_FILES);
    // The change made during this Notify still lets tail be told but not later. On the next Notify
    // the detacher is gone (calls stays 1) and later, appended at the end, comes after tail.
    subject.Notify(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"tail:8"}));
    log.clear();
    subject.Notify(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"tail:8", "later:8"}));
}

// What the thread callbacks saw, shared between the test and the worker.
struct ThreadRecord {
    // Guards calls and the three thread ids, which both the worker and the test read and write.
    std::mutex lock;
    std::vector<std::string> calls;
    std::thread::id startThread, runThread, endThread;
    // Atomic so WaitEnded can poll it without taking the lock.
    std::atomic<bool> ended{false};

    void Add(const char* what, std::thread::id& where)
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(what);
        where = std::this_thread::get_id();
    }
    bool WaitEnded()
    {
        return mvtest::Await::Until([&] { return ended.load(); });
    }
};

void OnStart(void* user)
{
    auto* r = static_cast<ThreadRecord*>(user);
    r->Add("start", r->startThread);
}
void OnRun(void* user)
{
    auto* r = static_cast<ThreadRecord*>(user);
    r->Add("run", r->runThread);
}
void OnEnd(void* user)
{
    auto* r = static_cast<ThreadRecord*>(user);
    r->Add("end", r->endThread);
    // Set only after Add, so once WaitEnded returns all recorded calls, including end, are in
    // place.
    r->ended = true;
}

class TaskThreadTest : public testing::Test {
protected:
    // Initializes wxWidgets for each test's lifetime without opening a display, which wxThread
    // needs.
    wxInitializer toolkit;
};

TEST_F(TaskThreadTest, StartOnCreatorThenRunAndEndOnTheWorker)
{
    ThreadRecord record;
    // The constructor calls the start callback at once on the creating thread, before the thread
    // is started.
    auto* thread = new TaskThread(&record, OnRun, OnStart, OnEnd);
    {
        std::lock_guard<std::mutex> guard(record.lock);
        ASSERT_EQ(record.calls, std::vector<std::string>{"start"});
        EXPECT_EQ(record.startThread, std::this_thread::get_id());
    }
    EXPECT_EQ(StartTaskThread(thread), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(record.WaitEnded());
    std::lock_guard<std::mutex> guard(record.lock);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"start", "run", "end"}));
    EXPECT_NE(record.runThread, std::this_thread::get_id());
    // Run and end both happen on the worker thread, which is not the test's thread.
    EXPECT_EQ(record.endThread, record.runThread);
}

TEST_F(TaskThreadTest, NullRunEndsAtOnce)
{
    ThreadRecord record;
    // With no run and no start callback, only the end callback is called.
    auto* thread = new TaskThread(&record, nullptr, nullptr, OnEnd);
    EXPECT_EQ(StartTaskThread(thread), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(record.WaitEnded());
    std::lock_guard<std::mutex> guard(record.lock);
    EXPECT_EQ(record.calls, std::vector<std::string>{"end"});
}

}  // namespace
