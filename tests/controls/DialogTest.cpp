// Dialog base and the about, loading and log dialogs, shown for real.
#include "Await.h"
#include "ControlsTestUtil.h"
#include "ModalRun.h"
#include "AppUtil.h"
#include "EventTypes.h"
#include "ImageUtil.h"
#include "ImportJob.h"
#include "PvAboutDialog.h"
#include "PvBitmapButton.h"
#include "PvInfoDialog.h"
#include "PvLoadingDialog.h"
#include "PvLogDialog.h"
#include "PvProgressControl.h"
#include "PvStaticText.h"
#include "SystemActions.h"
#include "TaskThread.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {


using ctest::PlainDialog;

// Loads a picture from the theme archive the program root points at. A missing entry records a
// non-fatal failure naming the entry, and null is still returned.
wxBitmap* ImageBitmap(const char* entry)
{
    wxBitmap* bitmap = ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG);
    EXPECT_NE(bitmap, nullptr) << entry;
    return bitmap;
}

// Each test gets a fresh archive of StandardSkin, set as the program root for the test's lifetime,
// so every dialog reads the plain-colour pictures.
class DialogTest : public ::testing::Test {
protected:
    ctest::SkinArchive skin{ctest::StandardSkin()};
};

TEST_F(DialogTest, CloseButtonSitsAtTheOffsetsFromTheTopRightCorner)
{
    ASSERT_TRUE(skin.ok());
    struct Case {
        int offsetX, offsetY;
        bool background;
        wxPoint expect;
    };
    // Background 400 x 320, close picture 16 x 16.
    const Case cases[] = {
        {-8, 6, true, {400 - 8 - 16, 6}},
        {-14, 8, true, {400 - 14 - 16, 8}},
        {-16, 6, true, {400 - 16 - 16, 6}},
        {-8, 6, false, {400 - 8 - 16, 6}},
    };
    for (const Case& c : cases) {
        PlainDialog dialog;
        // Only offsets other than -8 and 6 are set, so the cases with those values check that the
        // dialog's own offsets put the button in the same place.
        if (c.offsetX != -8)
            dialog.SetCloseOffsetX(c.offsetX);
        if (c.offsetY != 6)
            dialog.SetCloseOffsetY(c.offsetY);
        // The last case has no background yet expects the same place, so the place comes from the
        // 400 x 320 dialog size.
        wxBitmap* bg = c.background ? new wxBitmap(ctest::MakeGradient({400, 320})) : nullptr;
        ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "", nullptr, bg, wxDefaultPosition,
                                  wxSize(400, 320), wxBORDER_NONE | wxFRAME_SHAPED));
        PvBitmapButton* close = dialog.GetCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetPosition(), c.expect) << c.offsetX << " " << c.background;
        EXPECT_EQ(close->GetSize(), wxSize(16, 16));
        EXPECT_EQ(close->GetId(), 2141);

        // The button's face: the background piece under it, then the picture.
        wxBitmap face(16, 16);
        wxMemoryDC dc(face);
        close->DrawFace(dc);
        dc.SelectObject(wxNullBitmap);
        // The centre pixel must have the close-normal colour from StandardSkin, which shows that
        // the picture is drawn over the background piece.
        EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 8, 8), wxColour(200, 40, 40)));
    }
}

TEST_F(DialogTest, DialogReleasesItsBackgroundAndTitle)
{
    // Each CountedBitmap adds to deleted when it is destroyed, which shows whether the dialog
    // deletes the title and background it was handed.
    int deleted = 0;
    {
        PlainDialog dialog;
        ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "",
                                  new ctest::CountedBitmap(ctest::MakeBitmap({64, 64}, *wxBLUE), deleted),
                                  new ctest::CountedBitmap(ctest::MakeBitmap({300, 200}, *wxWHITE), deleted),
                                  wxDefaultPosition, wxSize(300, 200)));
        // The title picture is centred: (300 - 64) / 2 = 118, at y 28.
        EXPECT_EQ(dialog.GetTitlePosition(), wxPoint((300 - 64) / 2, 28));
        wxBitmap face(300, 200);
        wxMemoryDC dc(face);
        dialog.DrawFace(dc);
        dc.SelectObject(wxNullBitmap);
        // (123, 33) lies 5 pixels inside the blue title; (20, 20) lies on the white background
        // outside it.
        EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 118 + 5, 28 + 5), *wxBLUE));
        EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 20, 20), *wxWHITE));
        EXPECT_EQ(deleted, 0);
    }
    // Leaving the block destroys the dialog, which must delete both bitmaps exactly once.
    EXPECT_EQ(deleted, 2);
}

// The rounded shape reaches the X server: what lies under the window shows
// through the cut corners, the face everywhere else.
TEST_F(DialogTest, ShapedDialogShowsWhatIsUnderItsCutCorners)
{
    // Magenta under the dialog tells the cut corners apart from the white face.
    ctest::Backdrop backdrop(wxColour(255, 0, 255));
    PlainDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "", nullptr,
                              new wxBitmap(ctest::MakeBitmap({300, 200}, *wxWHITE)),
                              wxPoint(200, 150), wxSize(300, 200), wxBORDER_NONE | wxFRAME_SHAPED));
    ASSERT_TRUE(ctest::ShowAndWait(&dialog));
    const wxImage screen = ctest::GrabScreen();
    const wxSize size = dialog.GetSize();
    // Each of the four corner pixels must show the backdrop colour.
    for (const wxPoint& corner :
         {wxPoint(0, 0), wxPoint(size.x - 1, 0), wxPoint(0, size.y - 1), wxPoint(size.x - 1, size.y - 1)})
        EXPECT_TRUE(ctest::SameColour(ctest::ScreenColour(screen, &dialog, corner), backdrop.colour()))
            << corner.x << "," << corner.y;
    // (9, 0), (0, 9) and (size.x - 10, size.y - 1) lie just past the rounding, so they must show
    // the face.
    for (const wxPoint& inside : {wxPoint(9, 0), wxPoint(0, 9), wxPoint(150, 100), wxPoint(size.x - 10, size.y - 1)})
        EXPECT_TRUE(ctest::SameColour(ctest::ScreenColour(screen, &dialog, inside), *wxWHITE))
            << inside.x << "," << inside.y;
    dialog.Hide();
}

TEST_F(DialogTest, DialogIsDraggedByItsFace)
{
    PlainDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "", nullptr,
                              new wxBitmap(ctest::MakeBitmap({300, 200}, *wxWHITE)),
                              wxDefaultPosition, wxSize(300, 200)));
    // Without a window manager GTK places a dialog only when it is moved.
    dialog.Move(100, 100);
    ASSERT_TRUE(ctest::ShowAndWait(&dialog));
    const wxPoint start = dialog.GetPosition();
    // The lone close button keeps its place and size when the dialog shows.
    EXPECT_EQ(dialog.GetCloseButton()->GetRect(), wxRect(300 - 8 - 16, 6, 16, 16));
    ctest::MoveTo(&dialog, {50, 50});
    ctest::Press();
    // The press on the face must give the dialog the mouse capture, which the drag depends on.
    EXPECT_TRUE(dialog.HasCapture());
    ctest::MoveTo(&dialog, {70, 60});

    // The dialog follows the pointer, so its client points drift; subtracting how far it has moved
    // keeps the target at start + (90, 70) on screen. After the first move the dialog has moved
    // (20, 10), so the point asked for is (70, 60). The pointer moves (40, 20) in all, and the
    // dialog must move by the same amount.
    ctest::MoveTo(&dialog, wxPoint(90, 70) - (dialog.GetPosition() - start));
    ctest::Release();
    EXPECT_EQ(dialog.GetPosition(), start + wxPoint(40, 20));
    dialog.Hide();
}

TEST_F(DialogTest, AboutBoxEndsWithOkFromEitherButton)
{
    // Each id is tried on a fresh dialog, and both paths must end it with the same code, 5100.
    for (int id : {2141, int(wxID_OK)}) {
        PvAboutDialog about;
        wxBitmap* bg = ImageBitmap("surface/base/info_bg.png");
        ASSERT_TRUE(about.Create(nullptr, wxID_ANY, "", ImageBitmap("application/application.png"),
                                 bg, wxDefaultPosition, bg->GetSize()));
        about.CentreOnScreen();
        // The lambda acts while the dialog runs modally, and Run returns the code the dialog ended
        // with.
        const int code = mvtest::ModalRun::Run(about, [&] {
            if (id == 2141) {
                ctest::Screenshot("about");
                // (8, 8) is the centre of the 16 x 16 close button, so the real click lands on it.
                ctest::Click(about.GetCloseButton(), {8, 8});
            } else {
                // The OK path sends the button event straight to the dialog's handler instead of
                // clicking.
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                about.GetEventHandler()->ProcessEvent(ok);
            }
        });
        EXPECT_EQ(code, 5100) << id;
    }
}

TEST_F(DialogTest, AboutLinkOpensThroughTheActionSeam)
{
    std::vector<std::string> actions;
    // The recorder receives each action in place of running it and stores the action's log line.
    SystemActions::SetRecorder([&](const SystemActions::Action& a) { actions.push_back(a.LogLine()); });
    PvAboutDialog about;
    wxBitmap* bg = ImageBitmap("surface/base/info_bg.png");
    ASSERT_TRUE(about.Create(nullptr, wxID_ANY, "", nullptr, bg, wxDefaultPosition, bg->GetSize()));
    wxHyperlinkCtrl* link = nullptr;
    std::vector<wxStaticText*> lines;
    // Children are scanned in order, so lines keeps the texts in creation order, which the layout
    // checks below rely on.
    for (wxWindow* child : about.GetChildren()) {
        if (auto* l = dynamic_cast<wxHyperlinkCtrl*>(child))
            link = l;
        if (auto* t = dynamic_cast<wxStaticText*>(child))
            lines.push_back(t);
    }
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->GetLabel(), "Tarvelin Merovant ");
    EXPECT_EQ(lines[1]->GetLabel(), "Version: 2.1.9");
    EXPECT_EQ(lines[0]->GetPosition().y, 160);
    // Lines one under the other, 10 pixels apart, the link between 2 and 4.
    EXPECT_EQ(lines[1]->GetPosition().y, 160 + lines[0]->GetSize().y + 10);
    EXPECT_EQ(link->GetPosition().y, lines[1]->GetPosition().y + lines[1]->GetSize().y + 10);
    EXPECT_EQ(lines[2]->GetPosition().y, link->GetPosition().y + link->GetSize().y + 10);
    EXPECT_TRUE(lines[2]->GetLabel().Contains("Tarvelin"));

    // A hand-built link event, processed directly, reaches the dialog's handler without a real
    // click.
    wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
    link->GetEventHandler()->ProcessEvent(click);
    // The recorder is cleared before the check, so no later action writes into this test's vector.
    SystemActions::SetRecorder({});
    EXPECT_EQ(actions, std::vector<std::string>{"open-url " + PvAboutDialog::GetWebAddress().ToStdString()});
}

// A stand-in for the import job: posts the given (count, name) events to
// the dialog the way the import does, from its own thread.
struct FakeImport {
    // Must be set before the thread starts, because every post is queued on it.
    wxEvtHandler* target = nullptr;
    std::vector<std::pair<int, std::string>> posts;
    // The job sleeps before each post, so the first event arrives about gapMs after the thread
    // starts.
    int gapMs = 40;
    // Atomic because Run and End execute on the worker thread while the test thread reads these
    // flags.
    std::atomic<int> runs{0};
    std::atomic<bool> ended{false};

    static void Run(void* user)
    {
        auto* job = static_cast<FakeImport*>(user);
        ++job->runs;
        for (const auto& [n, name] : job->posts) {
            std::this_thread::sleep_for(std::chrono::milliseconds(job->gapMs));
            // The id must match the dialog's id, which CreateLoading gives it. QueueEvent takes
            // ownership of the heap event and delivers it on the main thread.
            auto* event = new wxCommandEvent(EVT_MEDIA_IMPORT_PROGRESS, ImportJob::kDialogId);
            event->SetInt(n);
            event->SetString(wxString::FromUTF8(name));
            job->target->QueueEvent(event);
        }
    }
    // Set from the thread's end callback; the tests wait on it to know the job was released.
    static void End(void* user) { static_cast<FakeImport*>(user)->ended = true; }
};

class FailingStartDialog : public PvLoadingDialog {
protected:
    // Every start fails after the thread is freed, so the dialog has to end without a thread to
    // run.
    wxThreadError StartThread(TaskThread* thread) override
    {
        delete thread;  // what a failed start leaves: no thread
        return wxTHREAD_NO_RESOURCE;
    }
};

bool CreateLoading(PvLoadingDialog& dialog)
{
    // The dialog takes the loading picture's size, 360 x 120 in StandardSkin.
    wxBitmap* bg = ImageBitmap("surface/base/loading.png");
    // kDialogId is required because FakeImport posts its events with that id.
    if (!dialog.Create(nullptr, ImportJob::kDialogId, "", nullptr, bg, wxDefaultPosition, bg->GetSize()))
        return false;
    dialog.CentreOnScreen();
    return true;
}

TEST_F(DialogTest, LoadingDialogEndsOnTheImportsLastEvent)
{
    struct Case {
        const char* what;
        int range;
        std::vector<std::pair<int, std::string>> posts;
        int value;           // progress when the dialog ended
        const char* status;  // status text when it ended
    };
    // The cases expect a post whose count reaches the range to end the dialog, an empty name to
    // leave the status empty, and a count of 0 to end it at once with progress 0.
    const Case cases[] = {
        {"all accepted", 3, {{1, "a.mp4"}, {2, "b.mkv"}, {3, "c.avi"}}, 3, "c.avi"},
        {"one failed: closing event", 3, {{1, "a.mp4"}, {2, "b.mkv"}, {3, ""}}, 3, ""},
        {"none accepted: closing event", 2, {{2, ""}}, 2, ""},
        {"count 0 ends at once", 3, {{0, ""}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeImport job;
        job.posts = c.posts;
        // 150 ms before the first post keeps the dialog modal while the lambda tries to close it.
        job.gapMs = 150;
        {
            PvLoadingDialog dialog;
            ASSERT_TRUE(CreateLoading(dialog));
            EXPECT_EQ(dialog.GetId(), ImportJob::kDialogId);
            job.target = &dialog;
            dialog.SetRange(c.range);
            dialog.SetThread(new TaskThread(&job, &FakeImport::Run, nullptr, &FakeImport::End));
            dialog.ShowCloseButton(false);
            bool closeRefused = false;
            const int code = mvtest::ModalRun::Run(dialog, [&] {
                if (std::string(c.what) == "all accepted") {
                    dialog.Close();  // no one but the import may end it
                    // A dialog still modal after Close means the close was refused.
                    closeRefused = dialog.IsModal();
                    ctest::Screenshot("loading");
                }
            });
            // Every case expects the import to end the dialog with code 0.
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(dialog.IsStarted());
            EXPECT_EQ(dialog.GetProgress()->GetValue(), c.value);
            EXPECT_EQ(dialog.GetStatusLabel()->GetLabel(), wxString::FromUTF8(c.status));
            if (std::string(c.what) == "all accepted") {
                EXPECT_TRUE(closeRefused);
            }
        }
        // The end callback can arrive after the dialog is gone, so the test waits on the job,
        // which must have run exactly once.
        EXPECT_TRUE(mvtest::Await::Until([&] { return job.ended.load(); }));
        EXPECT_EQ(job.runs, 1);
        // Drains leftover events before the next case creates a new dialog.
        ctest::Pump(20);
    }
}

TEST_F(DialogTest, LoadingDialogWithNothingToLoadClosesAtOnce)
{
    FakeImport job;
    PvLoadingDialog dialog;
    ASSERT_TRUE(CreateLoading(dialog));
    job.target = &dialog;
    // A range of 0 means nothing to load. The test expects no run, a call to the end callback, and
    // a return well under 2 seconds.
    dialog.SetRange(0);
    dialog.SetThread(new TaskThread(&job, &FakeImport::Run, nullptr, &FakeImport::End));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mvtest::ModalRun::Run(dialog), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(job.runs, 0);
    EXPECT_TRUE(job.ended);  // the unstarted thread was released
}

TEST_F(DialogTest, LoadingDialogWhoseThreadCannotStartCloses)
{
    FakeImport job;
    FailingStartDialog dialog;
    ASSERT_TRUE(CreateLoading(dialog));
    job.target = &dialog;
    dialog.SetRange(2);
    dialog.SetThread(new TaskThread(&job, &FakeImport::Run, nullptr, &FakeImport::End));
    // The failed start must still end the dialog with 0; Run is never called, but End is.
    EXPECT_EQ(mvtest::ModalRun::Run(dialog), 0);
    EXPECT_EQ(job.runs, 0);
    EXPECT_TRUE(job.ended);
}

TEST_F(DialogTest, EscapeClosesEachDialogAsItsCloseButtonDoes)
{
    struct Case {
        const char* what;
        std::function<bool(PvInfoDialog&)> create;
        int code;  // -1: Escape must not end it
    };
    auto withBackground = [](const char* entry) {
        return [entry](PvInfoDialog& d) {
            wxBitmap* bg = ImageBitmap(entry);
            return d.Create(nullptr, wxID_ANY, "", nullptr, bg, wxDefaultPosition, bg->GetSize());
        };
    };
    // The dialogs outlive the loop, and each is paired with a creator that gives it its
    // background.
    PvAboutDialog about;
    PvLogDialog log;
    PlainDialog plain;
    PvLoadingDialog loading;
    const std::vector<std::pair<PvInfoDialog*, Case>> cases = {
        {&about, {"about", withBackground("surface/base/info_bg.png"), 5100}},
        {&log, {"log", withBackground("surface/window/fileinformation-bg.png"), 0}},
        {&plain, {"plain", withBackground("surface/base/loading.png"), 7}},
        {&loading, {"loading: only the import ends it",
                    [](PvInfoDialog& d) { return CreateLoading(static_cast<PvLoadingDialog&>(d)); },
                    -1}},
    };
    // The loading dialog gets a range of 1 and a default TaskThread, so Escape is the only thing
    // tried against it.
    loading.SetRange(1);
    loading.SetThread(new TaskThread);
    for (const auto& [dialog, c] : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.create(*dialog));
        dialog->CentreOnScreen();
        bool stayed = false;
        // dialog is copied into the capture because a lambda cannot capture a structured binding
        // before C++20.
        const int code = mvtest::ModalRun::Run(*dialog, [&, dialog = dialog] {
            // Puts the pointer inside the dialog before the key is sent through the server.
            ctest::MoveTo(dialog, {60, 60});
            wxUIActionSimulator().Char(WXK_ESCAPE);
            // 300 ms gives the key time to arrive and any close time to take effect before the
            // check.
            ctest::Pump(300);
            stayed = dialog->IsModal();
            // A dialog that Escape left open is ended here with -1, so Run can return.
            if (stayed)
                dialog->EndModal(-1);
        });
        EXPECT_EQ(code, c.code);
        // Only the case coded -1, the loading dialog, may stay open.
        EXPECT_EQ(stayed, c.code == -1);
    }
}

TEST_F(DialogTest, LogDialogListsTheFailedFiles)
{
    PvLogDialog log;
    wxBitmap* bg = ImageBitmap("surface/window/fileinformation-bg.png");
    ASSERT_TRUE(log.Create(nullptr, wxID_ANY, "", nullptr, bg, wxDefaultPosition, bg->GetSize()));
    for (const char* name : {"broken.mp4", "not a video.txt", "empty.mkv"})
        log.AddLine(name);
    log.CentreOnScreen();
    log.SetFailedCount(3);
    EXPECT_EQ(log.GetLog()->GetValue(), "broken.mp4\nnot a video.txt\nempty.mkv\n");
    EXPECT_EQ(log.GetCountLabel()->GetText(), "3 files failed.");
    EXPECT_GT(log.GetCountLabel()->GetSize().x, 0);
    // The log is 40 pixels narrower than the 420 x 420 background and 300 pixels high.
    EXPECT_EQ(log.GetLog()->GetSize(), wxSize(420 - 40, 300));
    const int code = mvtest::ModalRun::Run(log, [&] {
        ctest::Screenshot("log");
        // Sending the button event to the close button must end the log dialog with 0.
        wxCommandEvent close(wxEVT_BUTTON, 2141);
        log.GetCloseButton()->GetEventHandler()->ProcessEvent(close);
    });
    EXPECT_EQ(code, 0);
}

}  // namespace

namespace {

// The dialogs on the program's own skin, when the build has staged it.
TEST(RealSkinTest, DialogsOpenOnTheStagedSkin)
{
    const std::string stage = mvtest::StageDir();
    // The test is skipped unless the build has staged a folder holding the theme archive.
    if (stage.empty() || !mvtest::FileExists(stage + "/Themes/default.zip"))
        GTEST_SKIP() << "no staged skin";
    // Points the program root at the stage for all three dialogs; it is cleared again at the end.
    AppUtil::SetAppRootDir(wxString::FromUTF8(stage));
    {
        PvAboutDialog about;
        wxBitmap* bg = ImageBitmap("surface/base/info_bg.png");
        ASSERT_NE(bg, nullptr);
        ASSERT_TRUE(about.Create(nullptr, wxID_ANY, "", ImageBitmap("application/application.png"),
                                 bg, wxDefaultPosition, bg->GetSize()));
        about.CentreOnScreen();
        EXPECT_EQ(mvtest::ModalRun::Run(about, [&] {
                      ctest::Screenshot("real-about");
                      // Ending the dialog directly with wxID_OK makes that the expected code.
                      about.EndModal(wxID_OK);
                  }),
                  wxID_OK);
    }
    {
        FakeImport job;
        job.posts = {{1, "holiday.mp4"}, {2, "concert.mkv"}};
        // With 400 ms gaps the posts arrive at about 400 and 800 ms. The 550 ms screenshot falls
        // between them and shows the first file, with progress 1 of 2.
        job.gapMs = 400;
        PvLoadingDialog dialog;
        ASSERT_TRUE(CreateLoading(dialog));
        job.target = &dialog;
        dialog.SetRange(2);
        dialog.SetThread(new TaskThread(&job, &FakeImport::Run, nullptr, &FakeImport::End));
        dialog.ShowCloseButton(false);
        wxTimer shot;
        shot.Bind(wxEVT_TIMER, [](wxTimerEvent&) { ctest::Screenshot("real-loading"); });
        shot.StartOnce(550);
        EXPECT_EQ(mvtest::ModalRun::Run(dialog), 0);
        EXPECT_TRUE(mvtest::Await::Until([&] { return job.ended.load(); }));
    }
    {
        PvLogDialog log;
        wxBitmap* bg = ImageBitmap("surface/window/fileinformation-bg.png");
        ASSERT_TRUE(log.Create(nullptr, wxID_ANY, "", nullptr, bg, wxDefaultPosition, bg->GetSize()));
        log.AddLine("notes.txt");
        log.AddLine("broken clip.avi");
        log.CentreOnScreen();
        log.SetFailedCount(2);
        EXPECT_EQ(mvtest::ModalRun::Run(log, [&] {
                      ctest::Screenshot("real-log");
                      wxCommandEvent close(wxEVT_BUTTON, 2141);
                      log.GetCloseButton()->GetEventHandler()->ProcessEvent(close);
                  }),
                  0);
    }
    AppUtil::SetAppRootDir(wxString());
}

}  // namespace
