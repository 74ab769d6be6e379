// The main frame built from the staged skin, and the frame's update answers.
#include "AppUtil.h"
#include "BoxDriver.h"
#include "ControlsTestUtil.h"
#include "EventTypes.h"
#include "FrameTESSALINE.h"
#include "ImageUtil.h"
#include "TestSupport.h"
#include "WebPageOpener.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// After gtest and wx: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class MainFrameTest : public testing::Test {
protected:
    // Runs once for the suite: it points the program root at the staged folder, lets wxFileSystem
    // read inside archives and registers image decoders, so skin pictures can be loaded.
    static void SetUpTestSuite()
    {
        AppUtil::SetAppRootDir(wxString::FromUTF8(mvtest::StageDir()));
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        wxInitAllImageHandlers();
    }
    // Spins for ms milliseconds of wall time, handling pending events and yielding every 5 ms.
    // Shown windows, queued events and Destroy only take effect while events are processed.
    static void Pump(int ms)
    {
        const wxLongLong end = wxGetLocalTimeMillis() + ms;
        while (wxGetLocalTimeMillis() < end) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            wxMilliSleep(5);
        }
    }
};

TEST_F(MainFrameTest, OpensTitledAndSizedToItsBackgroundShowingIt)
{
    const wxImage background = ImageUtil::LoadThemeImage("surface/base/background.png");
    ASSERT_TRUE(background.IsOk()) << "no staged skin";

    auto* frame = new FrameTESSALINE;
    // The title and size passed here are overridden: the frame takes a fixed title and a client
    // size equal to the background picture.
    ASSERT_TRUE(frame->Create(2000, "ignored", wxSize(10, 10)));
    EXPECT_EQ(frame->GetId(), 2000);
    EXPECT_EQ(frame->GetTitle(), "Tarvelin Merovant");
    EXPECT_TRUE(frame->HasFlag(wxFRAME_SHAPED));
    EXPECT_EQ(frame->GetClientSize(), background.GetSize());
    frame->Show(true);
    // Gives the window time to map and paint before the screen is copied.
    Pump(400);

    // The frame's face on the screen is the background picture; look at
    // points away from the rounded corners.
    const wxPoint origin = frame->GetScreenPosition();
    const wxSize size = background.GetSize();
    wxBitmap grab(size);
    {
        wxScreenDC screen;
        wxMemoryDC memory(grab);
        // Copies a background-sized area of the screen, starting at the frame's screen position,
        // into grab.
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    const wxImage shown = grab.ConvertToImage();
    // The panes' controls and the title bar's program picture draw over the
    // background (a static picture shows it).
    std::vector<wxRect> controls{wxRect(13, 5, 16, 16)};
    // Walks the window tree depth first. A hidden child and its whole subtree are skipped. Static
    // bitmaps are left out because they show the background, but their children are still walked.
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (!child->IsShown())
                continue;
            if (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxStaticBitmap*>(child))
                controls.emplace_back(frame->ScreenToClient(child->GetScreenPosition()), child->GetSize());
            collect(child);
        }
    };
    collect(frame);
    int compared = 0, differing = 0;
    // Samples every 7th pixel, 12 pixels in from each edge. For an 846 x 530 background that is
    // 118 columns by 73 rows, or 8614 points before control areas are removed.
    for (int y = 12; y < size.y - 12; y += 7) {
        for (int x = 12; x < size.x - 12; x += 7) {
            if (std::any_of(controls.begin(), controls.end(),
                            [&](const wxRect& r) { return r.Contains(x, y); }))
                continue;
            ++compared;
            // Sums the absolute channel differences, so a drift of 2 in each channel (d = 6) still
            // counts as matching.
            const int d = std::abs(shown.GetRed(x, y) - background.GetRed(x, y)) +
                          std::abs(shown.GetGreen(x, y) - background.GetGreen(x, y)) +
                          std::abs(shown.GetBlue(x, y) - background.GetBlue(x, y));
            if (d > 6)
                ++differing;
        }
    }
    // Guards against a pass with almost nothing compared, for example if the control rectangles
    // covered most of the frame.
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "of " << compared << " points";
    frame->Destroy();
    Pump(50);
}

// The update answer, queued as the update check does, reaches the frame's handler.
class AnswerRecorder : public FrameBase {
public:
    std::vector<wxString> answers;

protected:
    // Overrides FrameBase's handler, so answers are recorded instead of shown in boxes. Both
    // strings, including the empty one, are expected in queue order.
    void OnUpdateResult(wxCommandEvent& event) override { answers.push_back(event.GetString()); }
};

TEST_F(MainFrameTest, UpdateAnswerReachesTheFrame)
{
    auto* frame = new AnswerRecorder;
    ASSERT_TRUE(frame->Create(2000, "answers", wxSize(100, 80)));
    for (const char* version : {"2.2.0", ""}) {
        auto* event = new wxCommandEvent(EVT_UPDATE_CHECK_RESULT, 0);
        event->SetString(version);
        frame->GetEventHandler()->QueueEvent(event);
    }
    Pump(100);
    EXPECT_EQ(frame->answers, (std::vector<wxString>{"2.2.0", ""}));
    frame->Destroy();
    Pump(20);
}

// The boxes an update answer shows lie on the screen whatever the reply
// said (the version is bounded before any box is sized by it), and Yes on a
// download page that is no web address gets a box of its own, on the
// screen too. The boxes are answered with the pointer.
TEST_F(MainFrameTest, UpdateAnswerBoxesLieOnTheScreen)
{
    const std::string stage = mvtest::StageDir();
    mvtest::TempDir root;
    // The temporary root shares the staged themes through a symlink but has its own option.cfg,
    // which the frame reads once the root is switched.
    std::filesystem::create_symlink(stage + "/Themes", root / "Themes");
    mvtest::WriteFile(root / "option.cfg",
                      "<option><a><b>http://127.0.0.1:9/help</b><b>h</b><b>s</b><b>b</b><b>u</b>"
                      "<b>javascript:alert(1)//</b></a></option>");
    AppUtil::SetAppRootDir(wxString::FromUTF8(root.path()));
    // A plain FrameBase, so its own update handler shows the boxes.
    auto* frame = new FrameBase;
    ASSERT_TRUE(frame->Create(2000, "answers", wxSize(300, 200)));
    frame->Show();
    Pump(200);

    const wxString failed = "Update failed!Please check if the network is available.";
    // "2.1.10" plus 25 zeros: its third part, 10, exceeds the 9 in 2.1.9, so the Yes question is
    // asked.
    const std::string newest = "2.1.10.0000000000000000000000000";  // 32 characters
    const struct {
        std::string latest;
        std::vector<wxString> messages;
    } cases[] = {
        {std::string(10000, '9'), {failed}},
        {"2.1.9", {"This version of Tarvelin Merovant(2.1.9) is the latest version."}},
        {newest,
         {"A new version of Tarvelin Merovant(" + newest + ") is available. Click Yes to open download page.",
          WebPageOpener::kRefusedText}},
    };
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const wxRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latest.substr(0, 40));
        // A fresh driver for each case, so boxes() holds only this case's boxes, each answered
        // with a click.
        mvtest::BoxDriver watcher(mvtest::BoxDriver::Answer::BY_CLICK);
        watcher.SetLook([](wxMessageDialog&, GtkWidget*) {
            // Static, so screenshots keep counting up across all cases.
            static int count = 0;
            ctest::Screenshot("update-answer-box-" + std::to_string(++count));
        });
        wxCommandEvent answer(EVT_UPDATE_CHECK_RESULT, 0);
        answer.SetString(c.latest);
        // ProcessEvent handles the event synchronously, so every box has been shown and answered
        // before the count is checked.
        frame->GetEventHandler()->ProcessEvent(answer);
        ASSERT_EQ(watcher.boxes().size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            const mvtest::BoxDriver::Box& box = watcher.boxes()[i];
            EXPECT_EQ(box.message, c.messages[i]);
            EXPECT_TRUE(screen.Contains(box.place))
                << "box at " << box.place.x << "," << box.place.y << " size " << box.place.width << "x"
                << box.place.height << " on a " << screen.width << "x" << screen.height << " screen";
        }
    }
    frame->Destroy();
    Pump(50);
    // Restores the root that SetUpTestSuite set, for the tests that follow.
    AppUtil::SetAppRootDir(wxString::FromUTF8(stage));
}

TEST(MainFrameLayoutTest, PanesLieOnTheBackgroundWithoutOverlapping)
{
    const wxSize background(846, 530);
    // Works from the size alone, without a frame. Only slots before i are checked against slot i,
    // so each pair is tested once.
    const auto slots = FrameTESSALINE::PaneLayout(background);
    ASSERT_EQ(slots.size(), 8u);
    const int ids[] = {2165, 2155, 2007, 2136, 2140, 2138, 2139, 2153};
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(slots[i].name);
        EXPECT_EQ(slots[i].id, ids[i]);
        EXPECT_TRUE(wxRect(background).Contains(slots[i].rect));
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(slots[i].rect.Intersects(slots[j].rect)) << slots[j].name;
    }
    EXPECT_EQ(slots[0].rect, wxRect(0, 0, 846, 20));
    EXPECT_EQ(slots[3].rect, wxRect(10, 108, 502, 320));
    EXPECT_EQ(slots[6].rect, wxRect(40, 490, 600, 28));
    EXPECT_EQ(slots[7].rect, wxRect(690, 450, 136, 64));
    EXPECT_EQ(slots[4].style, 0);
}

TEST(UpdateAnswerTest, MessageForEachAnswer)
{
    struct Case {
        std::string latest;
        bool ask;
        const char* text;
    };
    const char* const failed = "Update failed!Please check if the network is available.";
    const Case cases[] = {
        // Not a plain version: the failure notice, never a box sized by the reply.
        {std::string(10000, '9'), false, failed},
        {"2.3.0-beta", false, failed},
        {"2.3.0\nClick Yes", false, failed},
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.145", false, failed},
        // Numbers longer than a machine word still compare as numbers.
        {"2.1.100000000000000000000000", true,
         "A new version of Tarvelin Merovant(2.1.100000000000000000000000) is available. Click Yes to open "
         "download page."},
        {"2.1.0000000000000000000000009", false,
         "This version of Tarvelin Merovant(2.1.9) is the latest version."},
        {"", false, "Update failed!Please check if the network is available."},
        {"2.1.9", false, "This version of Tarvelin Merovant(2.1.9) is the latest version."},
        {"2.1.8", false, "This version of Tarvelin Merovant(2.1.9) is the latest version."},
        {"2.1.10", true,
         "A new version of Tarvelin Merovant(2.1.10) is available. Click Yes to open download page."},
        {"3", true,
         "A new version of Tarvelin Merovant(3) is available. Click Yes to open download page."},
        {"2.1.9.1", true,
         "A new version of Tarvelin Merovant(2.1.9.1) is available. Click Yes to open download page."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest.substr(0, 40));
        // The current version is 2.1.9. Parts are compared as numbers, so leading zeros make no
        // difference and an older answer such as 2.1.8 still gets the latest-version text naming
        // 2.1.9. The 33-character "1.2.3...145" fails, while the 32-character newest above is
        // accepted.
        const FrameBase::UpdateMessage m = FrameBase::DescribeUpdateResult(c.latest, "2.1.9");
        EXPECT_EQ(m.askToDownload, c.ask);
        EXPECT_EQ(m.text, c.text);
    }
}

}  // namespace
