// The media import and conversion jobs on their worker threads: order of
// visiting, events, row texts and records; progress, pause, stop and failure.
#include "AppServices.h"
#include "AppSettings.h"
#include "Await.h"
#include "ConvertJob.h"
#include "EventTypes.h"
#include "FormatCatalog.h"
#include "ImportJob.h"
#include "JobServices.h"
#include "LookAlikes.h"
#include "MediaInfo.h"
#include "MediaSet.h"
#include "RowText.h"
#include "SourceArgs.h"
#include "TaskThread.h"
#include "TestSupport.h"
#include "ZR_Py.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/xml/xml.h>

using namespace mvtest;
namespace fs = std::filesystem;

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};
::testing::Environment* const g_wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

struct Seen {
    wxEventType type;
    int id;
    int value;
    wxString text;
};

// Collects the events that the jobs queue on it.
class Sink : public wxEvtHandler {
public:
    Sink()
    {
        Bind(EVT_MEDIA_IMPORT_PROGRESS, &Sink::OnEvent, this);
        Bind(EVT_CONVERT_FINISHED, &Sink::OnEvent, this);
    }
    std::vector<Seen> Drain()
    {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        return seen;
    }

private:
    void OnEvent(wxCommandEvent& e) { seen.push_back({e.GetEventType(), e.GetId(), e.GetInt(), e.GetString()}); }
    std::vector<Seen> seen;
};

// Cell events as the dialog's poster would queue them.
struct Cell {
    int id, percent, row, column, status;
    bool operator==(const Cell& o) const
    {
        return id == o.id && percent == o.percent && row == o.row && column == o.column && status == o.status;
    }
};
std::mutex g_cellsMutex;
std::vector<Cell> g_cells;

void RecordCell(wxEvtHandler*, int id, int percent, int row, int column, int status)
{
    std::lock_guard<std::mutex> lock(g_cellsMutex);
    g_cells.push_back({id, percent, row, column, status});
}

std::vector<Cell> Cells()
{
    std::lock_guard<std::mutex> lock(g_cellsMutex);
    return g_cells;
}

std::unique_ptr<wxXmlDocument> Catalog(const wxString& id, const wxString& params)
{
    auto doc = std::make_unique<wxXmlDocument>();
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "catalog");
    auto* group = new wxXmlNode(root, wxXML_ELEMENT_NODE, "group");
    group->AddAttribute("id", "Video");
    group->AddAttribute("isShow", "1");
    auto* profile = new wxXmlNode(group, wxXML_ELEMENT_NODE, "subsection");
    profile->AddAttribute("isShow", "1");
    profile->AddAttribute("id", id);
    profile->AddAttribute("transfer_extra_param", params);
    doc->SetRoot(root);
    return doc;
}

// ---------------------------------------------------------------- import job

class ImportJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRealServices();
        catalog = Catalog("MPEG-4 Video (*.mp4)", "-vcodec mpeg4 -b 1000k -ab 128k");
        settings.catalog = catalog.get();
        settings.profileId = "MPEG-4 Video (*.mp4)";
        settings.outputExtension = ".mp4";
        job.paths = &paths;
        job.failed = &failed;
        job.records = &records;
        job.dialog = &sink;
        job.settings = &settings;
    }
    void TearDown() override
    {
        job.WaitForEnd();
        for (MediaInfo* r : records)
            delete r;
        UninstallServices();
    }
    // Runs the job on a TaskThread and waits for its end.
    void RunJob()
    {
        ASSERT_EQ(StartTaskThread(CreateImportThread(&job)), wxTHREAD_NO_ERROR);
        Await::Until([&] { return !sink.Drain().empty() && !job.end.Running(); });
        job.WaitForEnd();
    }
    std::string Add(const std::string& name, Media kind)
    {
        std::string path = dir / name;
        EXPECT_TRUE(CopyFile(MediaPath(kind), path));
        paths.Add(wxString::FromUTF8(path));
        return path;
    }

    TempDir dir;
    Sink sink;
    AppSettings settings;
    std::unique_ptr<wxXmlDocument> catalog;
    wxArrayString paths, failed;
    std::vector<MediaInfo*> records;
    ImportJob job;
};

TEST_F(ImportJobTest, VisitsLastFirstAndPairsRowsWithRecords)
{
    std::string first = Add("first.mp4", Media::Mp4);
    std::string second = Add("second.mkv", Media::Mkv);
    std::string third = Add("third.avi", Media::Avi);
    RunJob();
    std::vector<Seen> events = sink.Drain();
    ASSERT_EQ(events.size(), 3u);  // no closing event without a failure
    const char* names[] = {"third.avi", "second.mkv", "first.mp4"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(events[k].id, ImportJob::kDialogId);
        EXPECT_EQ(events[k].value, k + 1);
        EXPECT_EQ(events[k].text, names[k]);
    }
    ASSERT_EQ(paths.size(), 3u);
    ASSERT_EQ(records.size(), 3u);
    const std::string sources[] = {first, second, third};
    for (size_t j = 0; j < 3; ++j) {
        wxArrayString f = RowText::Split(paths[j]);
        ASSERT_EQ(f.size(), 7u);
        const MediaInfo* r = records[2 - j];
        EXPECT_EQ(f[0], r->fileName);
        EXPECT_EQ(f[1], r->duration);
        EXPECT_EQ(f[1], "00:00:04");
        EXPECT_EQ(f[2], EstimateOutputSize(*catalog, settings.profileId, 4));
        EXPECT_FALSE(f[2].empty());
        EXPECT_EQ(f[3] + "." + wxString(sources[j]).AfterLast('.'), r->fileName);
        EXPECT_EQ(f[4], ".mp4");
        EXPECT_EQ(f[5], wxString::FromUTF8(sources[j]));
        EXPECT_EQ(f[6], settings.profileId);
        EXPECT_TRUE(r->path.empty());
        EXPECT_EQ(r->mediaLength, 4u);
        EXPECT_EQ(r->frameWidth, 320u);
        EXPECT_EQ(r->frameHeight, 240u);
        EXPECT_EQ(r->frameRate, 25u);
        EXPECT_EQ(r->sampleRate, 44100u);
        EXPECT_EQ(r->channel, 1u);
        EXPECT_EQ(r->channelLayout, "mono");
    }
    EXPECT_TRUE(failed.empty());
}

// The owner may wait for the job as soon as it has its thread: running from
// creation, ended by a thread deleted unstarted (a loading dialog that never
// ran) as well as by one that ran.
// A recording written to a pipe stores no length: its row still shows the
// length of its packets and the size that length gives, and its record
// notes the file's size as the import saw it.
TEST_F(ImportJobTest, PipeWrittenRecordingGetsItsLengthAndSize)
{
    const RunResult r = mvtest::Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi",
                                     "-i", "testsrc=size=160x120:rate=25:duration=6", "-f", "lavfi", "-i", "sine=duration=6",
                                     "-c:v", "libvpx", "-c:a", "libopus", "-f", "webm", "pipe:1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string path = dir / "recording.webm";
    WriteFile(path, r.out);
    paths.Add(wxString::FromUTF8(path));
    RunJob();
    ASSERT_EQ(records.size(), 1u);
    const wxArrayString f = RowText::Split(paths[0]);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[1], "00:00:06");
    EXPECT_EQ(f[2], EstimateOutputSize(*catalog, settings.profileId, 6));
    EXPECT_FALSE(f[2].empty());
    EXPECT_EQ(records[0]->streams.bytes, int64_t(r.out.size()));
    EXPECT_NEAR(records[0]->streams.video.end, 6.0, 0.1);
    EXPECT_NEAR(records[0]->streams.audio.end, 6.0, 0.1);
}

TEST_F(ImportJobTest, RunningFromTheThreadsCreationUntilItsLastTouch)
{
    TaskThread* unstarted = CreateImportThread(&job);
    EXPECT_TRUE(job.end.Running());
    delete unstarted;
    EXPECT_FALSE(job.end.Running());
    EXPECT_TRUE(sink.Drain().empty());

    Add("one.mp4", Media::Mp4);
    TaskThread* thread = CreateImportThread(&job);
    EXPECT_TRUE(job.end.Running());
    ASSERT_EQ(StartTaskThread(thread), wxTHREAD_NO_ERROR);
    job.WaitForEnd();
    EXPECT_FALSE(job.end.Running());
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(ImportJobTest, UnplayableFilesAreSetApartWithAClosingEvent)
{
    Add("first.mp4", Media::Mp4);
    Add("second.mp4", Media::Random);
    Add("third.mp4", Media::Mp4);
    Add("fourth.mp4", Media::ZeroByte);
    RunJob();
    std::vector<Seen> events = sink.Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[0].text, "third.mp4");
    EXPECT_EQ(events[1].value, 2);
    EXPECT_EQ(events[1].text, "first.mp4");
    EXPECT_EQ(events[2].value, 4);
    EXPECT_EQ(events[2].text, "");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(RowText::Split(paths[0])[0], "first.mp4");
    EXPECT_EQ(RowText::Split(paths[1])[0], "third.mp4");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], "fourth.mp4");
    EXPECT_EQ(failed[1], "second.mp4");
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(ImportJobTest, AwkwardNamesSurviveTheRowText)
{
    for (const std::string& name : AwkwardNames())
        Add(name, Media::Mp4);
    Add("no extension", Media::Mp4);
    settings.profileId = "Not In The Catalog (*.xyz)";
    RunJob();
    ASSERT_EQ(paths.size(), AwkwardNames().size() + 1);
    for (size_t j = 0; j < paths.size(); ++j) {
        wxArrayString f = RowText::Split(paths[j]);
        ASSERT_EQ(f.size(), 7u) << paths[j];
        std::string name = j < AwkwardNames().size() ? AwkwardNames()[j] : "no extension";
        EXPECT_EQ(f[0], wxString::FromUTF8(name));
        EXPECT_EQ(f[5], wxString::FromUTF8(dir / name));
        EXPECT_EQ(f[2], "") << "a profile the catalog lacks has no size";
        if (name == "no extension") {
            EXPECT_EQ(f[3], "no extension") << "a name without a dot is its own base name";
        } else {
            EXPECT_EQ(f[3] + ".mp4", f[0]);
        }
    }
}

TEST_F(ImportJobTest, NothingToProbeStillClosesTheDialog)
{
    RunJob();
    std::vector<Seen> events = sink.Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value, 0);
    EXPECT_EQ(events[0].text, "");
}

TEST(RowTextTest, JoinAndSplitAreInverse)
{
    const std::vector<std::vector<wxString>> cases = {
        {"a", "b", "c"}, {"p|pe", "back\\slash\\", "", "\\|"}, {""}, {"ü", "|", "\\"},
    };
    for (const auto& c : cases) {
        wxArrayString fields;
        for (const auto& f : c)
            fields.Add(f);
        wxArrayString back = RowText::Split(RowText::Join(fields));
        EXPECT_EQ(std::vector<wxString>(back.begin(), back.end()), c) << RowText::Join(fields);
    }
    EXPECT_EQ(RowText::Join(wxArrayString(1, "x|y")), "x\\|y");
}

// ------------------------------------------------------------ conversion job

TEST(ConvertProgressTest, PercentOfTheTaskDuration)
{
    constexpr int kPercent = ProgressTarget::STATUS_PROGRESS;
    constexpr int kTime = ProgressTarget::STATUS_TIME;
    struct Posted {
        int value;  // percent, or seconds converted
        int status;
    };
    struct Case {
        int duration;
        double seconds;
        int finished;
        std::vector<Posted> posted;
        int result;
    } cases[] = {
        {200, 50, 0, {{25, kPercent}}, 0},
        {200, 199.9, 0, {{99, kPercent}}, 0},
        {200, 200, 0, {{100, kPercent}}, 0},
        // Past the listed length (a source still growing): the time converted.
        {200, 250.7, 0, {{250, kTime}}, 0},
        {200, -0.5, 0, {{0, kPercent}}, 0},
        {200, -5, 0, {}, 0},
        {200, 150, 1, {{100, kPercent}}, -1},
        {0, 10, 0, {{10, kTime}}, 0},  // no length known: the time converted
        {0, 0, 1, {{100, kPercent}}, -1},
        {200, std::nan(""), 0, {}, 0},
        {200, HUGE_VAL, 0, {}, 0},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard<std::mutex> lock(g_cellsMutex);
            g_cells.clear();
        }
        Sink sink;
        ProgressTarget t;
        t.row = 3;
        t.column = 2;
        t.durationSeconds = c.duration;
        t.target = &sink;
        t.targetId = 2169;
        t.post = RecordCell;
        EXPECT_EQ(OnConvertProgress(&t, c.seconds, c.finished), c.result);
        std::vector<Cell> cells = Cells();
        ASSERT_EQ(cells.size(), c.posted.size()) << c.duration << " " << c.seconds;
        for (size_t k = 0; k < cells.size(); ++k)
            EXPECT_EQ(cells[k], (Cell{2169, c.posted[k].value, 3, 2, c.posted[k].status}))
                << c.duration << " " << c.seconds;
    }
}

TEST(ConvertCommandLineTest, QuotesAndEscapes)
{
    EXPECT_EQ(BuildConvertCommandLine("/a b/in.mp4", "-vcodec mpeg4 -b 800k", "/o/out.avi"),
              "-ii \"/a b/in.mp4\" -vcodec mpeg4 -b 800k \"/o/out.avi\" ");
    EXPECT_EQ(BuildConvertCommandLine("/x/q\"uo\\te.mp4", "", "/o/b\\s.avi"),
              "-ii \"/x/q\\\"uo\\\\te.mp4\"  \"/o/b\\\\s.avi\" ");
}

class ConvertJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(g_cellsMutex);
            g_cells.clear();
        }
        NewJob();
    }
    void NewJob()
    {
        job.reset();  // waits for the thread's last use
        job = std::make_unique<ConvertJob>();
        job->target = &sink;
        job->targetId = 2169;
        job->postProgress = RecordCell;
    }
    void TearDown() override
    {
        job.reset();  // waits for the thread's last use
        UninstallServices();
    }
    void AddTasks(int n, int duration = 200)
    {
        for (int i = 0; i < n; ++i) {
            ConvertTask task;
            task.input = wxString::Format("/in/%d.mp4", i);
            task.profile = "-vcodec mpeg4";
            task.output = wxString::Format("/out/%d.avi", i);
            task.source.streams.length = duration;
            job->tasks.push_back(task);
        }
    }
    // Each task's outcome, and what it says.
    std::vector<TaskOutcome::Kind> Kinds() const
    {
        std::vector<TaskOutcome::Kind> kinds;
        for (const ConvertTask& t : job->tasks)
            kinds.push_back(t.outcome.kind);
        return kinds;
    }
    // One text of every task's outcome, e.g. &TaskOutcome::reason.
    std::vector<std::string> Texts(wxString TaskOutcome::*field) const
    {
        std::vector<std::string> texts;
        for (const ConvertTask& t : job->tasks)
            texts.push_back((t.outcome.*field).utf8_string());
        return texts;
    }
    void Start()
    {
        job->control = 0;
        job->status = 2;
        ASSERT_TRUE(StartConvertJob(job.get()));
    }
    void WaitFinished()
    {
        Await::Until([&] { return job->status == 0; });
        ASSERT_EQ(job->status.load(), 0);
        job->WaitForEnd();
    }
    // The converter's Runs so far.
    size_t Lines()
    {
        std::lock_guard<std::mutex> lock(ct.mutex);
        return ct.lines.size();
    }
    int FinishedEvents()
    {
        int n = 0;
        for (const Seen& s : sink.Drain())
            if (s.type == EVT_CONVERT_FINISHED && s.id == 2169)
                ++n;
        return n;
    }
    // The rows of the cells posted with the given ProgressTarget::Status.
    std::vector<int> StatusOfRows(int state)
    {
        std::vector<int> rows;
        for (const Cell& c : Cells())
            if (c.status == state)
                rows.push_back(c.row);
        return rows;
    }

    Sink sink;
    std::unique_ptr<ConvertJob> job;
    ScriptedConverter ct;
};

TEST_F(ConvertJobTest, EmptyRunFinishesAtOnce)
{
    InstallScriptedConverter(ct);
    Start();
    WaitFinished();
    EXPECT_EQ(FinishedEvents(), 1);
    EXPECT_TRUE(ct.lines.empty());
}

TEST_F(ConvertJobTest, TasksRunInOrderWithTheirCommandLinesAndPercents)
{
    ct.script = {{{50, 100}, ZR_CT_DONE}, {{199.9}, ZR_CT_DONE}};
    InstallScriptedConverter(ct);
    AddTasks(2);
    job->tasks[1].input = "/in/q\"uo\\te.mp4";
    ct.released = 2;
    Start();
    WaitFinished();
    ASSERT_EQ(ct.lines.size(), 2u);
    // The profile's options, with the source's tags kept.
    EXPECT_EQ(ct.lines[0], "-ii \"/in/0.mp4\" -vcodec mpeg4 -map_metadata 0 \"/out/0.avi\" ");
    EXPECT_EQ(ct.lines[1], "-ii \"/in/q\\\"uo\\\\te.mp4\" -vcodec mpeg4 -map_metadata 0 \"/out/1.avi\" ");
    EXPECT_EQ(job->tasks[1].params, "-vcodec mpeg4 -map_metadata 0");
    std::vector<Cell> expected = {{2169, 25, 0, 2, 0}, {2169, 50, 0, 2, 0}, {2169, 100, 0, 2, 0},
                                  {2169, 99, 1, 2, 0}, {2169, 100, 1, 2, 0}};
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(FinishedEvents(), 1);
}

TEST_F(ConvertJobTest, AFailedFileIsReportedAndTheRunGoesOn)
{
    ct.script = {{{10}, ZR_CT_DONE}, {{10}, ZR_CT_FAILED}, {{10}, ZR_CT_DONE}};
    InstallScriptedConverter(ct);
    AddTasks(3);
    ct.released = 3;
    Start();
    WaitFinished();
    EXPECT_EQ(ct.lines.size(), 3u);
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), std::vector<int>{1});
    EXPECT_EQ(FinishedEvents(), 1);
}

TEST_F(ConvertJobTest, PauseDuringASecondFileHoldsTheThird)
{
    ct.script = {{{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}};
    InstallScriptedConverter(ct);
    AddTasks(3);
    ct.released = 1;
    Start();
    ASSERT_TRUE(ct.WaitRunning(1));
    ToggleConvertPause(job.get());
    EXPECT_EQ(job->control.load(), 2);
    EXPECT_EQ(job->status.load(), 1);
    ct.Release();  // the second file ends while paused
    // Then the worker either waits for the pause to end or starts the third.
    ASSERT_TRUE(Await::Until([&] { return job->pauseWaits > 0 || Lines() > 2; }));
    EXPECT_EQ(Lines(), 2u) << "the third file started during the pause";
    ToggleConvertPause(job.get());
    EXPECT_EQ(job->status.load(), 2);
    ASSERT_TRUE(ct.WaitLines(3));
    ct.Release();
    WaitFinished();
    EXPECT_EQ(ct.pauseToggles, 2);
    EXPECT_EQ(FinishedEvents(), 1);
}

// Pause toggled from another thread, over and over, while the last file ends:
// wherever the end falls among the toggles, the shared converter is left
// unpaused (an even number of toggles) for the next run, the run finishes
// once, and toggles of the finished run do nothing.
TEST_F(ConvertJobTest, PauseAsTheLastFileEndsLeavesTheConverterRunning)
{
    InstallScriptedConverter(ct);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        NewJob();
        {
            std::lock_guard<std::mutex> lock(ct.mutex);
            ct.script = {{{}, ZR_CT_DONE}};
            ct.lines.clear();
            ct.released = 0;
            ct.pauseToggles = 0;
        }
        AddTasks(1);
        Start();
        ASSERT_TRUE(ct.WaitRunning(0));
        // Pause and resume pressed without a break while the last file ends.
        std::thread presser([&] {
            while (job->status != 0)
                ToggleConvertPause(job.get());
        });
        ct.Release();
        presser.join();
        WaitFinished();
        {
            std::lock_guard<std::mutex> lock(ct.mutex);
            EXPECT_EQ(ct.pauseToggles % 2, 0) << "the converter stays paused for the next run";
        }
        ToggleConvertPause(job.get());
        EXPECT_EQ(job->status.load(), 0);
        EXPECT_EQ(FinishedEvents(), round + 1);  // one per run
    }
    std::lock_guard<std::mutex> lock(ct.mutex);
    EXPECT_EQ(ct.pauseToggles % 2, 0);
}

TEST_F(ConvertJobTest, StopDuringASecondFileEndsTheRun)
{
    InstallScriptedConverter(ct);
    ct.script = {{{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}};
    AddTasks(3);
    ct.released = 1;
    Start();
    ASSERT_TRUE(ct.WaitRunning(1));
    StopConvertJob(job.get());
    WaitFinished();
    EXPECT_EQ(ct.lines.size(), 2u);
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_STOPPED), std::vector<int>{1});
    EXPECT_EQ(FinishedEvents(), 1);
    // A toggle after the stop leaves the stop in force.
    ToggleConvertPause(job.get());
    EXPECT_EQ(job->control.load(), 1);
    EXPECT_EQ(job->status.load(), 0);
}

TEST_F(ConvertJobTest, StopWhileWaitingPausedBetweenFiles)
{
    InstallScriptedConverter(ct);
    ct.script = {{{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}};
    AddTasks(2);
    Start();
    ASSERT_TRUE(ct.WaitRunning(0));
    ToggleConvertPause(job.get());
    ct.Release();
    ASSERT_TRUE(Await::Until([&] { return job->pauseWaits > 0; }));
    // The dialog's cancel: resume, then stop.
    ToggleConvertPause(job.get());
    StopConvertJob(job.get());
    WaitFinished();
    // Within the instant between resume and stop the next file may begin;
    // then the stop ends it at once.
    ASSERT_LE(ct.lines.size(), 2u);
    if (ct.lines.size() == 2) {
        EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_STOPPED), std::vector<int>{1});
    }
    EXPECT_EQ(FinishedEvents(), 1);
}

TEST_F(ConvertJobTest, StopBetweenFilesNeverStartsTheNext)
{
    InstallScriptedConverter(ct);
    ct.script = {{{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}, {{}, ZR_CT_DONE}};
    AddTasks(3);
    Start();
    ASSERT_TRUE(ct.WaitRunning(0));
    job->control = 1;  // as StopConvertJob, with the stop reaching the converter late
    ct.Release();
    WaitFinished();
    EXPECT_EQ(ct.lines.size(), 1u);
}

TEST_F(ConvertJobTest, RealConversionsThroughTheConverter)
{
    InstallRealServices();
    TempDir dir;
    std::string existing = dir / "taken.avi";
    WriteFile(existing, "keep");
    const std::string awkward = AwkwardNames()[4];
    ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), dir / awkward));
    struct Task {
        std::string in, out;
    } tasks[] = {
        {MediaPath(Media::Mp4), existing},                 // never overwritten
        {dir / awkward, dir / (awkward + ".avi")},         // quotes and backslashes
        {MediaPath(Media::Random), dir / "random.avi"},    // the engine fails
        {MediaPath(Media::Mp4), MediaPath(Media::Mp4)},    // its own destination
    };
    for (const auto& t : tasks) {
        ConvertTask task;
        task.input = wxString::FromUTF8(t.in);
        task.profile = "-vcodec mpeg4 -b 800k -acodec libmp3lame -ab 128k -threads 1";
        task.output = wxString::FromUTF8(t.out);
        task.source.streams.length = 4;
        job->tasks.push_back(task);
    }
    Start();
    WaitFinished();
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Kinds(), (std::vector<TaskOutcome::Kind>{TaskOutcome::kFailed, TaskOutcome::kConverted,
                                                       TaskOutcome::kFailed, TaskOutcome::kFailed}));
    std::vector<int> hundreds;
    for (const Cell& c : Cells())
        if (c.status == ProgressTarget::STATUS_PROGRESS && c.percent == 100 &&
            (hundreds.empty() || hundreds.back() != c.row))
            hundreds.push_back(c.row);
    EXPECT_EQ(hundreds, std::vector<int>{1});
    EXPECT_EQ(ReadFile(existing), "keep");
    EXPECT_EQ(Probe(dir / (awkward + ".avi"), "stream=codec_name", "v:0"), "mpeg4");
    EXPECT_FALSE(FileExists(dir / "random.avi"));
    EXPECT_EQ(FinishedEvents(), 1);
}

}  // namespace

namespace {

// A file converted clearly short of what its source lists is converted all
// the same, with a note that gives the figures, whatever ffmpeg reported of
// damage on the way; a failed file carries the converter's reason; all are
// reported after their last percent.
TEST_F(ConvertJobTest, ShortConversionsAreNotedAndFailuresCarryTheirReasons)
{
    ct.script = {{{3.0}, ZR_CT_DONE, 3.0, "", "partial file"}, {{}, ZR_CT_FAILED, -1, "line one\nboom"},
                 {{9.5}, ZR_CT_DONE, 9.5, "", "partial file"}, {{}, ZR_CT_FAILED},
                 {{3.0}, ZR_CT_DONE, 3.0}};
    InstallScriptedConverter(ct);
    AddTasks(5, 10);
    ct.released = 5;
    Start();
    WaitFinished();
    EXPECT_EQ(Kinds(), (std::vector<TaskOutcome::Kind>{TaskOutcome::kConverted, TaskOutcome::kFailed,
                                                       TaskOutcome::kConverted, TaskOutcome::kFailed,
                                                       TaskOutcome::kConverted}));
    EXPECT_EQ(Texts(&TaskOutcome::reason),
              (std::vector<std::string>{"", "line one\nboom", "", "the conversion failed", ""}));
    EXPECT_EQ(Texts(&TaskOutcome::note), (std::vector<std::string>{"holds 3.0 s of the 10.0 s it lists", "", "",
                                                                   "", "holds 3.0 s of the 10.0 s it lists"}));
    EXPECT_EQ(job->tasks[0].outcome.damage, "partial file");
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), (std::vector<int>{1, 3}));
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_NOTE), (std::vector<int>{0, 4}));
    const std::vector<Cell> cells = Cells();
    ASSERT_GE(cells.size(), 3u);
    EXPECT_EQ(cells[1], (Cell{2169, 100, 0, 2, 0}));
    EXPECT_EQ(cells[2], (Cell{2169, 100, 0, 2, ProgressTarget::STATUS_NOTE}));
}

// Fills the job's task as the run dialog does: the profile's own options
// and the import's record, read from the player as the import job reads it
// (its size and time noted first).
void AddProbedTask(ConvertJob& job, const std::string& in, const wxString& profile, const std::string& out)
{
    ConvertTask task;
    task.input = wxString::FromUTF8(in);
    task.profile = profile;
    task.output = wxString::FromUTF8(out);
    task.source.ProbeFile(task.input);
    job.tasks.push_back(task);
}

// The bytes of `from` after its first `skip`, as a recording joined late has them.
void CopyTail(const std::string& from, size_t skip, const std::string& to)
{
    WriteFile(to, ReadFile(from).substr(skip));
}

// Where the file's last packet ends, by ffprobe reading every packet: what
// it holds, whatever its header states.
double PacketsEnd(const std::string& path)
{
    const RunResult r = Run({"ffprobe", "-v", "error", "-show_entries", "packet=pts_time,duration_time", "-of",
                             "csv=p=0", path});
    double end = 0;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t comma = line.find(',');
        const double pts = std::atof(line.substr(0, comma).c_str());
        const double duration = comma == std::string::npos ? 0 : std::atof(line.substr(comma + 1).c_str());
        end = std::max(end, pts + duration);
    }
    return end;
}

// Sources whose streams end early or begin late by nature, VBR sound with no
// table of its frames, and sources damaged before they were added: each is
// converted, its result stays under its name, and only a result that holds
// clearly less than the source lists says so, with the figures.
TEST_F(ConvertJobTest, WhatTheSourceHoldsIsConvertedAndAShortfallIsSaid)
{
    InstallRealServices();
    TempDir dir;
    const wxString mp3 = "-vn -sn -acodec libmp3lame -ab 128k -ar 44100 -ac 2 -threads 1";
    const wxString video = "-vcodec mpeg4 -b 800k -acodec libmp3lame -ab 128k -threads 1";
    struct Case {
        const char* what;
        Media source;
        wxString params;
        std::string out;
        double outSeconds;  // the result's length; < 0: less than listed, said
    } cases[] = {
        {"sound ends before the picture", Media::ShortSound, mp3, "short-sound.mp3", 8.0},
        {"the same with the picture", Media::ShortSound, video, "short-sound.avi", 20.0},
        {"VBR MP3 without a Xing header", Media::VbrMp3, mp3, "vbr.mp3", 30.0},
        {"VBR ADTS AAC", Media::VbrAdts, mp3, "vbr-aac.mp3", 30.0},
        {"truncated MP4", Media::Damaged, video, "damaged.avi", -1},
        {"truncated MP4, sound only", Media::Damaged, mp3, "damaged.mp3", -1},
        {"healthy MP4", Media::Mp4, video, "healthy.avi", 4.0},
        {"MKV damaged in its middle", Media::Corrupted, video, "corrupted.avi", -1},
        {"the same, sound only", Media::Corrupted, mp3, "corrupted.mp3", -1},
        {"sound that starts late", Media::LateSound, mp3, "late-sound.mp3", 2.5},
    };
    for (const Case& c : cases)
        AddProbedTask(*job, MediaPath(c.source), c.params, dir / c.out);
    Start();
    WaitFinished();
    ASSERT_EQ(job->tasks.size(), std::size(cases));
    std::vector<int> noted;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const TaskOutcome& out = job->tasks[k].outcome;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(out.kind, TaskOutcome::kConverted) << out.reason;
        const std::string result = dir / c.out;
        ASSERT_TRUE(FileExists(result)) << "the result is kept";
        const double seconds = ProbeSeconds(result);
        if (c.outSeconds >= 0) {
            EXPECT_EQ(out.note.utf8_string(), "");
            EXPECT_NEAR(seconds, c.outSeconds, 0.5);
            continue;
        }
        noted.push_back(int(k));
        double holds = 0;
        EXPECT_EQ(std::sscanf(out.note.utf8_str(), "holds %lf s of the 10.0 s it lists", &holds), 1) << out.note;
        EXPECT_GT(holds, 1.0);
        EXPECT_LT(holds, 6.0);
        EXPECT_NEAR(PacketsEnd(result), holds, 0.5);
        EXPECT_NE(out.damage, "") << "what ffmpeg reported goes to the log";
    }
    EXPECT_EQ(noted, (std::vector<int>{4, 5, 7, 8}));
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_NOTE), noted);
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), std::vector<int>());
}

// Look-alikes through the real ffmpeg, with a profile like the first shown
// (its picture smaller, to be quick) and "MP3 192 kbps": files whose
// headers state less or more than they hold, files joined end to end, two
// sound tracks of different lengths, music with cover art whole and cut, a
// download and a recorder's file cut short, a clock that jumps, raw streams.
// Every good file converts and keeps its result under its name; only one
// whose result holds clearly less than it lists says so, with the figures.
TEST_F(ConvertJobTest, LookAlikesConvertWholeAndSayWhatTheyHold)
{
    InstallRealServices();
    ASSERT_TRUE(MakeAllLookAlikes());
    TempDir dir;
    const wxString video = "-vcodec libx264 -preset ultrafast -pix_fmt yuv420p -vf scale=-2:120 -b 500k -acodec aac "
                           "-ab 192k -ar 44100 -ac 2 -sn -movflags +faststart -threads 2";
    const wxString mp3 = "-vn -sn -acodec libmp3lame -ab 192k -ar 44100 -ac 2";
    using L = LookAlike;
    struct Case {
        L kind;
        bool sound;       // converted with the MP3 profile, else the video one
        double converted;  // what the result holds, seconds
        double lists;      // what the note gives as listed; 0: no note
    } cases[] = {
        {L::MkvStatesLess, false, 10, 0},    {L::MkvStatesLess, true, 10, 0},
        {L::MkvStatesMore, false, 10, 30},   {L::MkvStatesMore, true, 10, 30},
        {L::Mp4StatesLess, false, 10, 0},    {L::Mp4StatesLess, true, 10, 0},
        {L::Mp4StatesMore, false, 10, 30},   {L::Mp4StatesMore, true, 10, 30},
        {L::AviStatesLess, false, 10, 0},    {L::AviStatesLess, true, 10, 0},
        {L::AviStatesMore, false, 10, 30},   {L::AviStatesMore, true, 10, 30},
        {L::FlacStatesLess, true, 10, 0},    {L::FlacStatesMore, true, 10, 30},
        {L::Mp3StatesLess, true, 10, 0},     {L::Mp3StatesMore, true, 10, 30},
        {L::JoinedMp3, true, 16, 0},         {L::ChainedOpus, true, 16, 0},
        {L::ChainedTheora, false, 10, 16},   {L::TsClockRestart, false, 16, 0},
        {L::TsClockRestart, true, 16, 0},    {L::TsClockJump, false, 16, 0},
        {L::TsClockJump, true, 16, 0},       {L::Mp4UnequalTracks, true, 20, 0},
        {L::Mp4UnequalTracks, false, 20, 0}, {L::Mp3Cover, true, 30, 0},
        {L::Mp3Cover, false, 30, 0},         {L::Mp3CoverCut, true, 18, 30},
        {L::Mp3CoverCut, false, 18, 30},     {L::MkvCut, false, 115.2, 120},
        {L::FragmentedCut, false, 12, 0},
        {L::FragmentedStatedCut, false, 12, 20},
        {L::RawMpeg2, false, 40, 0},         {L::RawH264, false, 20, 0},
        {L::JoinedAvi, false, 16, 0},
        // ffmpeg's own choice, the shorter track, is all there is to convert.
        {L::MkvShortTrackChosen, true, 10, 0}, {L::MkvShortTrackChosen, false, 10, 0},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const std::string out = dir / (std::to_string(k) + "-" + NameOf(c.kind) + (c.sound ? ".mp3" : ".mp4"));
        AddProbedTask(*job, LookAlikePath(c.kind), c.sound ? mp3 : video, out);
    }
    Start();
    WaitFinished();
    ASSERT_EQ(job->tasks.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const ConvertTask& task = job->tasks[k];
        const TaskOutcome& out = task.outcome;
        SCOPED_TRACE(std::string(NameOf(c.kind)) + (c.sound ? " to MP3" : " to MP4"));
        EXPECT_EQ(out.kind, TaskOutcome::kConverted) << out.reason;
        ASSERT_TRUE(FileExists(task.output.utf8_string())) << "the result stays under its name";
        const double seconds = ProbeSeconds(task.output.utf8_string());
        EXPECT_NEAR(seconds, c.converted, 1.0);
        EXPECT_NEAR(out.converted, seconds, 1.0);
        if (!c.lists) {
            EXPECT_EQ(out.note.utf8_string(), "");
            continue;
        }
        double holds = 0, lists = 0;
        ASSERT_EQ(std::sscanf(out.note.utf8_str(), "holds %lf s of the %lf s it lists", &holds, &lists), 2)
            << out.note;
        EXPECT_NEAR(holds, seconds, 1.0);
        EXPECT_NEAR(lists, c.lists, 0.6);
    }
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), std::vector<int>());
}

// Good conversions that look short, of VBR sound with no table of its
// frames, or of a source whose length is only a guess, pass and stand under
// their names, as long as the profile keeps them.
TEST_F(ConvertJobTest, GoodConversionsThatLookShortPass)
{
    InstallRealServices();
    TempDir dir;
    const wxString mp3 = "-vn -sn -acodec libmp3lame -ab 128k -ar 44100 -ac 2 -threads 1";
    const wxString m4a = "-vn -sn -acodec aac -ab 128k -threads 1";
    const wxString avi = "-vcodec mpeg4 -b 800k -acodec libmp3lame -ab 128k -threads 1";
    const wxString mp4 = "-vcodec libx264 -preset ultrafast -acodec aac -ab 128k -threads 1 -movflags +faststart";
    const wxString mkv = "-vcodec libx264 -preset ultrafast -acodec libvorbis -threads 1";
    // A screen recording: pictures only when the screen changed (none from
    // 5 to 11 s), 20 s of them, 12 s of sound.
    const std::string screen = dir / "screen.mkv";
    ASSERT_EQ(Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30:duration=20,select='not(between(t,5,11))'",
                      "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=12", "-fps_mode", "vfr",
                      "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "libopus", screen}).status, 0);
    const std::string frame = dir / "one-frame.mp4";
    ASSERT_EQ(Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-frames:v", "1", "-c:v", "libx264",
                      frame}).status, 0);
    const std::string tenth = dir / "tenth-source.mp4";
    ASSERT_TRUE(MakeClip(tenth, 0.1, {"-c:v", "libx264", "-c:a", "aac"}));
    // An MPEG-TS joined 1.5 s into a 4 s group of pictures.
    const std::string whole = dir / "whole.ts", late = dir / "late.ts";
    ASSERT_TRUE(MakeClip(whole, 20, {"-c:v", "libx264", "-g", "100", "-c:a", "aac", "-f", "mpegts"}));
    CopyTail(whole, fs::file_size(whole) * 15 / 200 / 188 * 188, late);
    ASSERT_NE(Probe(late, "packet=flags", "v:0").substr(0, 1), "K") << "the first picture is a key frame";
    const std::string clip = dir / "clip20.mp4";
    ASSERT_TRUE(MakeClip(clip, 20, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
    // A recording with 8 s of no signal between 5 s and 8 s of it: ffmpeg's
    // time runs over the gap, an MP3 of its sound closes it.
    const std::string first = dir / "first.ts", second = dir / "second.ts", gap = dir / "gap.ts";
    ASSERT_TRUE(MakeClip(first, 5, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-f", "mpegts"}));
    ASSERT_TRUE(MakeClip(second, 8, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-output_ts_offset",
                                     "13", "-f", "mpegts"}));
    WriteFile(gap, ReadFile(first) + ReadFile(second));
    // A bare MPEG-2 stream too long to walk that opens on 3 s of a still
    // grey (a title): its length, guessed from its first seconds' rate, is
    // far longer than the 15 s it holds.
    const std::string guessed = dir / "title-then-noise.m2v";
    ASSERT_EQ(Ffmpeg({"-f", "lavfi", "-i", "color=c=gray:size=352x288:rate=25:duration=3", "-f", "lavfi", "-i",
                      "nullsrc=size=352x288:rate=25:duration=12,geq=lum='random(1)*255':cb=128:cr=128",
                      "-filter_complex", "[0][1]concat=n=2:v=1:a=0", "-c:v", "mpeg2video", "-q:v", "2", "-f",
                      "mpeg2video", guessed}).status, 0);

    struct Case {
        const char* what;
        std::string in;
        wxString params;
        const char* out;
        double seconds;  // the result's length
        bool guess = false;  // the source's length is only an estimate
    } cases[] = {
        {"screen recording to MP3", screen, mp3, "screen.mp3", 12},
        {"screen recording to AAC", screen, m4a, "screen.m4a", 12},
        {"screen recording to MP4", screen, mp4, "screen.mp4", 20},
        {"one frame", frame, avi, "one-frame.avi", 0.04},
        {"a tenth of a second", tenth, mp4, "tenth.mp4", 0.1},
        {"TS without a key frame first, to MP4", late, mp4, "late.mp4", 18.5},
        {"TS without a key frame first, to Matroska", late, mkv, "late.mkv", 18.5},
        {"a profile that keeps 5 s", clip, "-t 5 " + avi, "five.avi", 5},
        {"a profile that starts at 15 s", clip, "-ss 15 " + avi, "last-five.avi", 5},
        {"VBR MP3 without a Xing header", MediaPath(Media::VbrMp3), mp3, "vbr.mp3", 30},
        {"VBR ADTS AAC", MediaPath(Media::VbrAdts), mp3, "vbr-aac.mp3", 30},
        {"a gap in the signal, to MP3", gap, mp3, "gap.mp3", 13},
        {"a gap in the signal, to MP4", gap, mp4, "gap.mp4", 21},
        {"a length guessed far too long, to MP4", guessed, mp4, "guessed.mp4", 15, true},
        {"to fragments with their index", clip,
         mp4 + " -g 25 -movflags +frag_keyframe+empty_moov+default_base_moof+global_sidx", "indexed.mp4", 20},
    };
    for (const Case& c : cases)
        AddProbedTask(*job, c.in, c.params, dir / c.out);
    Start();
    WaitFinished();
    ASSERT_EQ(job->tasks.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(job->tasks[k].outcome.kind, TaskOutcome::kConverted) << job->tasks[k].outcome.reason;
        EXPECT_EQ(job->tasks[k].outcome.note.utf8_string(), "");
        EXPECT_EQ(job->tasks[k].source.streams.estimated, c.guess);
        if (c.guess) {
            EXPECT_GT(job->tasks[k].Listed(), 4 * c.seconds);
        }
        const std::string out = dir / c.out;
        ASSERT_TRUE(FileExists(out));
        EXPECT_NEAR(ProbeSeconds(out), c.seconds, 0.6);
    }
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), std::vector<int>());
}

// Sources given options of their own by the run (music with its cover,
// interlaced video) pass the result's check: nothing switches it off.
TEST_F(ConvertJobTest, SourcesWithOptionsOfTheirOwnPass)
{
    InstallRealServices();
    TempDir dir;
    const std::string song = dir / "song.mp3", tape = dir / "tape.vob";
    ASSERT_EQ(Ffmpeg({"-f", "lavfi", "-i", "sine=d=3", "-f", "lavfi", "-i", "testsrc=s=320x240:d=1", "-frames:v",
                      "1", "-map", "0", "-map", "1", "-c:a", "libmp3lame", "-c:v", "mjpeg", "-disposition:v",
                      "attached_pic", song}).status, 0);
    ASSERT_EQ(Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=50:d=3", "-f", "lavfi", "-i", "sine=d=3",
                      "-vf", "tinterlace=mode=interleave_top,setfield=tff", "-c:v", "mpeg2video", "-flags",
                      "+ildct+ilme", "-top", "1", "-c:a", "mp2", "-f", "vob", tape}).status, 0);
    const wxString mp4 = "-vcodec libx264 -preset ultrafast -vf scale=-2:480 -acodec aac -ab 128k -threads 1";
    const wxString mp3 = "-vn -sn -acodec libmp3lame -ab 128k -threads 1";
    const std::pair<std::string, wxString> tasks[] = {{song, mp4}, {song, mp3}, {tape, mp4}};
    for (size_t k = 0; k < std::size(tasks); ++k) {
        const std::string out = dir / ("out" + std::to_string(k) + (tasks[k].second == mp3 ? ".mp3" : ".mp4"));
        AddProbedTask(*job, tasks[k].first, tasks[k].second, out);
    }
    Start();
    WaitFinished();
    ASSERT_EQ(job->tasks.size(), std::size(tasks));
    for (const ConvertTask& t : job->tasks) {
        EXPECT_EQ(t.outcome.kind, TaskOutcome::kConverted) << t.params << ": " << t.outcome.reason;
        EXPECT_EQ(t.outcome.note.utf8_string(), "") << t.params;
    }
    // The run's own options were given: the still picture, the cover, the deinterlacer.
    EXPECT_NE(job->tasks[0].params.Find("loop="), wxNOT_FOUND) << job->tasks[0].params;
    EXPECT_NE(job->tasks[1].params.Find("attached_pic"), wxNOT_FOUND) << job->tasks[1].params;
    EXPECT_NE(job->tasks[2].params.Find("bwdif"), wxNOT_FOUND) << job->tasks[2].params;
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), std::vector<int>());
}

}  // namespace

namespace {

// ffmpeg stood in for by a script on PATH while it lives.
class StandInFfmpeg {
public:
    explicit StandInFfmpeg(const std::string& body)
    {
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "";
        WriteFile(bin_ / "ffmpeg", "#!/bin/sh\nfor a; do out=\"${a#file:}\"; done\n" + body + "\n");
        fs::permissions(bin_ / "ffmpeg", fs::perms::owner_all);
        setenv("PATH", (bin_.path() + ":" + saved_).c_str(), 1);
    }
    ~StandInFfmpeg() { setenv("PATH", saved_.c_str(), 1); }

private:
    TempDir bin_;
    std::string saved_;
};

// A stand-in's report that it converted 20 s.
const char* const kSaysTwentySeconds = "printf 'out_time_ms=20000000\\nprogress=end\\n'; ";

// A result is weighed against what ffmpeg reported converting, before it
// takes its name: one that ends short of it, or does not open, never
// stands under the destination's name, whatever ffmpeg's exit status. A
// source cut before its task began is converted as it is then.
TEST_F(ConvertJobTest, AResultIsMeasuredBeforeItTakesItsName)
{
    InstallRealServices();
    TempDir dir;
    const wxString avi = "-vcodec mpeg4 -b 800k -acodec libmp3lame -ab 128k -threads 1";
    const wxString mp4 = "-vcodec libx264 -preset ultrafast -acodec aac -ab 128k -threads 1 -movflags +faststart";
    const std::string ts = dir / "clip20.ts", avi20 = dir / "clip20.avi", clip10 = dir / "clip10.mp4";
    ASSERT_TRUE(MakeClip(ts, 20, {"-c:v", "libx264", "-threads", "1", "-c:a", "aac", "-f", "mpegts"}));
    ASSERT_TRUE(MakeClip(avi20, 20, {"-c:v", "mpeg4", "-threads", "1", "-c:a", "libmp3lame"}));
    ASSERT_TRUE(MakeClip(clip10, 10, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
    for (const std::string& whole : {ts, avi20}) {
        AddProbedTask(*job, whole, mp4, dir / ("cut-" + fs::path(whole).filename().string() + ".mp4"));
        WriteFile(whole, ReadFile(whole).substr(0, fs::file_size(whole) / 2));
    }
    Start();
    WaitFinished();
    ASSERT_EQ(job->tasks.size(), 2u);
    for (const ConvertTask& t : job->tasks) {
        SCOPED_TRACE(t.output);
        // Probed again as its task began: what it holds now is all there is.
        EXPECT_EQ(t.outcome.kind, TaskOutcome::kConverted) << t.outcome.reason;
        EXPECT_GT(t.outcome.converted, 7.0);
        EXPECT_LT(t.outcome.converted, 13.0);
        EXPECT_LT(t.Listed(), 15.0) << "listed as it was before the cut";
        EXPECT_NEAR(ProbeSeconds(t.output.utf8_string()), t.outcome.converted, 0.6);
    }

    struct Case {
        const char* what;
        std::string script;  // after $out is the output ffmpeg was given
        const char* reason;
    } cases[] = {
        {"half of what it converted, exit 0", std::string(kSaysTwentySeconds) + "cp '" + clip10 + "' \"$out\"",
         "the result ends at 10.0 s of the 20.0 s converted"},
        {"no index, exit 0", std::string(kSaysTwentySeconds) + "printf 'ftypisom junk' > \"$out\"",
         "the result cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewJob();
        AddProbedTask(*job, MediaPath(Media::Mp4), mp4, dir / "result.mp4");
        StandInFfmpeg standIn(c.script);
        Start();
        WaitFinished();
        ASSERT_EQ(job->tasks.size(), 1u);
        EXPECT_EQ(job->tasks[0].outcome.kind, TaskOutcome::kRejected);
        EXPECT_EQ(job->tasks[0].outcome.reason.utf8_string(), c.reason);
        EXPECT_FALSE(FileExists(dir / "result.mp4"));
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".mv-", 0), 0u) << entry.path();
}

}  // namespace

namespace {

// Another copy of the program converts into the same name, and the user
// saves a file under the next one, while this run's file converts: its
// result goes under the next free name, the row is told so, and neither
// file is touched.
TEST_F(ConvertJobTest, ANameTakenWhileConvertingGoesToTheNextFreeName)
{
    InstallRealServices();
    TempDir dir;
    const wxString params = "-vcodec libx264 -preset ultrafast -acodec aac -threads 1";
    const std::string dest = dir / "clip20.mp4";
    AddProbedTask(*job, MediaPath(Media::Long), params, dest);
    Start();
    Await::Until([] {
        for (const Cell& c : Cells())
            if (c.status == ProgressTarget::STATUS_PROGRESS)
                return true;
        return false;
    });
    ToggleConvertPause(job.get());

    ConverterService* service = ZRCreateCtService();
    ASSERT_NE(service, nullptr);
    ConverterInstance* other = service->CreateInstance();
    ASSERT_NE(other, nullptr);
    const wxString line = BuildConvertCommandLine(wxString::FromUTF8(MediaPath(Media::Mp4)), params,
                                                  wxString::FromUTF8(dest));
    EXPECT_EQ(other->Run(other->handle, line.utf8_str()), ZR_CT_DONE);
    service->FreeInstance(other);
    ZRFreeCtService(service);
    WriteFile(dir / "clip20_1.mp4", "mine");
    const std::string theirs = ReadFile(dest);

    ToggleConvertPause(job.get());
    WaitFinished();
    ASSERT_EQ(job->tasks.size(), 1u);
    EXPECT_EQ(job->tasks[0].outcome.kind, TaskOutcome::kConverted) << job->tasks[0].outcome.reason;
    EXPECT_EQ(job->tasks[0].outcome.savedAs.utf8_string(), dir / "clip20_2.mp4");
    EXPECT_EQ(ReadFile(dest), theirs);
    EXPECT_EQ(ReadFile(dir / "clip20_1.mp4"), "mine");
    EXPECT_NEAR(ProbeSeconds(dir / "clip20_2.mp4"), 40.0, 0.6);
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_RENAMED), std::vector<int>{0});
}

// A recording in real time: ffmpeg -re writing an MPEG-TS, stopped (by its
// process id) when the test ends.
class Recording {
public:
    explicit Recording(const std::string& path)
    {
        const std::vector<std::string> args = {
            "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-re",
            "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i", "sine=frequency=440",
            "-t", "60", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-c:a", "aac",
            "-flush_packets", "1", "-f", "mpegts", path};
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Recording()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// A source that grows or is cut while it converts fails with the listed,
// converted and present lengths, and its output stays. A source edited
// after it was added but before its task began is converted as it is then,
// and one whose header understates its length converts whole: neither is a
// failure, and an untouched source passes.
TEST_F(ConvertJobTest, OnlyASourceChangedDuringItsConversionFails)
{
    InstallRealServices();
    TempDir dir;
    const std::string growing = dir / "recording.ts";
    Recording recording(growing);
    ASSERT_TRUE(recording.Started());
    Await::Until([&] { return FileExists(growing) && ProbeSeconds(growing) >= 3.0; });
    ASSERT_GE(ProbeSeconds(growing), 3.0);

    const std::string untouched = dir / "untouched.mp4", edited = dir / "edited.mp4",
                      understated = dir / "understated.mp4", cut = dir / "cut.ts";
    for (const std::string& copy : {untouched, edited, understated})
        ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), copy));
    ASSERT_TRUE(MakeClip(cut, 40, {"-c:v", "libx264", "-preset", "ultrafast", "-threads", "1", "-c:a", "aac",
                                   "-f", "mpegts"}));
    struct Case {
        std::string source;
        TaskOutcome::Kind kind;
    } cases[] = {{growing, TaskOutcome::kChanged},
                 {untouched, TaskOutcome::kConverted},
                 {edited, TaskOutcome::kConverted},
                 {understated, TaskOutcome::kConverted},
                 {cut, TaskOutcome::kChanged}};
    const wxString params = "-vcodec mpeg4 -b 800k -acodec libmp3lame -ab 128k -threads 1";
    for (const Case& c : cases)
        AddProbedTask(*job, c.source, params, c.source + ".avi");
    // Listed as 2 s of its 4 s: a header that understates.
    MediaStreams& listed = job->tasks[3].source.streams;
    listed.length = listed.stated = listed.video.end = listed.audio.end = 2;
    for (MediaStreams::Stream& s : listed.all)
        s.span.end = s.statedEnd = 2;
    // Edited (new tags) after it was added.
    ASSERT_EQ(Ffmpeg({"-i", MediaPath(Media::Mp4), "-c", "copy", "-metadata", "title=edited", dir / "tmp.mp4"}).status,
              0);
    fs::rename(dir / "tmp.mp4", edited);
    Start();
    // The last file is cut while ffmpeg, paused, has read only its start.
    ASSERT_TRUE(Await::Until([&] {
        for (const Cell& c : Cells())
            if (c.row == 4 && c.status == ProgressTarget::STATUS_PROGRESS)
                return true;
        return false;
    }));
    ToggleConvertPause(job.get());
    WriteFile(cut, ReadFile(cut).substr(0, fs::file_size(cut) / 2 / 188 * 188));
    ToggleConvertPause(job.get());
    WaitFinished();

    ASSERT_EQ(job->tasks.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const TaskOutcome& out = job->tasks[k].outcome;
        SCOPED_TRACE(cases[k].source);
        EXPECT_EQ(out.kind, cases[k].kind) << out.reason;
        EXPECT_TRUE(FileExists(cases[k].source + ".avi")) << "the output stays";
        if (cases[k].kind == TaskOutcome::kConverted) {
            EXPECT_EQ(out.reason.utf8_string(), "");
            EXPECT_EQ(out.note.utf8_string(), "");
            continue;
        }
        double was = 0, converted = 0, now = 0;
        ASSERT_EQ(std::sscanf(out.reason.utf8_str(),
                              "source changed during its conversion: listed %lf s, converted %lf s, "
                              "source now %lf s", &was, &converted, &now), 3) << out.reason;
        EXPECT_EQ(was, std::round(job->tasks[k].Listed() * 10) / 10);
        EXPECT_NEAR(converted, ProbeSeconds(cases[k].source + ".avi"), 1.0);
    }
    EXPECT_EQ(job->tasks[2].source.streams.bytes, int64_t(fs::file_size(edited))) << "probed again as its task began";
    EXPECT_NEAR(job->tasks[3].outcome.converted, 4.0, 0.2);
    EXPECT_EQ(StatusOfRows(ProgressTarget::STATUS_FAILED), (std::vector<int>{0, 4}));
}

}  // namespace

namespace {

// A result that fails its check and cannot be removed (its folder made
// immutable as ffmpeg ends) is named in the row's reason, with its size,
// after what was measured.
TEST_F(ConvertJobTest, ARejectedResultThatCannotBeRemovedIsNamed)
{
    InstallRealServices();
    TempDir dir;
    const std::string out = dir / "out", probe = dir / "probe";
    fs::create_directory(out);
    fs::create_directory(probe);
    if (mvtest::Run({"chattr", "+i", probe}).status != 0)
        GTEST_SKIP() << "no immutable folders here";
    mvtest::Run({"chattr", "-i", probe});
    struct Mutable {
        std::string folder;
        ~Mutable() { mvtest::Run({"chattr", "-i", folder}); }
    } undo{out};
    const wxString mp4 = "-vcodec libx264 -preset ultrafast -acodec aac -ab 128k -threads 1";
    const std::string clip10 = dir / "clip10.mp4";
    ASSERT_TRUE(MakeClip(clip10, 10, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
    AddProbedTask(*job, MediaPath(Media::Mp4), mp4, out + "/result.mp4");
    {
        StandInFfmpeg standIn(std::string(kSaysTwentySeconds) + "cp '" + clip10 + "' \"$out\" && chattr +i .");
        Start();
        WaitFinished();
    }
    ASSERT_EQ(job->tasks.size(), 1u);
    const TaskOutcome& outcome = job->tasks[0].outcome;
    const std::string failure = outcome.reason.utf8_string();
    EXPECT_EQ(outcome.kind, TaskOutcome::kRejected);
    EXPECT_EQ(failure.rfind("the result ends at 10.0 s of the 20.0 s converted; " + out + "/.mv-", 0), 0u) << failure;
    EXPECT_NE(failure.find(" could not be removed: Operation not permitted"), std::string::npos) << failure;
    EXPECT_FALSE(FileExists(out + "/result.mp4"));
}

}  // namespace
