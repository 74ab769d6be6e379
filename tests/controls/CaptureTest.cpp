// Every control that takes the pointer gives it back however its drag ends:
// a dialog ended by code under a held button, a control destroyed or hidden
// in the middle of a drag. Driven by the real pointer (XTest); a toolkit
// assert fails the test, a dangling capture crashes the next drag.
#include "Await.h"
#include "ControlsTestUtil.h"
#include "EventTypes.h"
#include "ImageUtil.h"
#include "ImportJob.h"
#include "MyTitle.h"
#include "PvClipSlider.h"
#include "PvInfoDialog.h"
#include "PvLoadingDialog.h"
#include "PvSlider.h"
#include "PvStaticText.h"
#include "TaskThread.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ctest::PlainDialog;

// A plain white dialog at (100, 100).
void CreatePlain(PlainDialog& dialog)
{
    // A white 300 x 150 background with no picture.
    EXPECT_TRUE(dialog.Create(nullptr, wxID_ANY, "", nullptr,
                              new wxBitmap(ctest::MakeBitmap({300, 150}, *wxWHITE)),
                              wxDefaultPosition, wxSize(300, 150)));
    // The dialog covers (100, 100) to (400, 250), which stays clear of the fixture's frame at x =
    // 500.
    dialog.Move(100, 100);
}

// A frame with a slider that a test drags after the fault, to prove the
// capture stack is sound again.
class CaptureTest : public ::testing::Test {
protected:
    // The frame sits at (500, 40), away from the test dialogs, so a press meant for a dialog never
    // lands on the slider.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "capture", wxPoint(500, 40), wxSize(300, 200),
                            wxBORDER_NONE);
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
        slider = MakeSlider(wxPoint(20, 20));
        // The slider reports its drag phases as button events with id 2142, no event object and
        // the phase in the integer. The list lets `DragSlider` check that a drag began with a
        // press and ended with a release.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            if (e.GetEventObject() == nullptr && e.GetId() == 2142)
                phases.push_back(e.GetInt());
        });
        ASSERT_TRUE(ctest::ShowAndWait(frame));
    }
    void TearDown() override
    {
        // Releases the real button first, in case a failed assert ended the test with it still
        // held.
        ctest::Release();
        frame->Destroy();
        ctest::Pump(50);
    }

    PvSlider* MakeSlider(const wxPoint& at)
    {
        // Track 200 x 6, thumb 10 x 16.
        auto* s = new PvSlider(ctest::MakeBitmap({200, 6}, wxColour(90, 90, 90)),
                               ctest::MakeBitmap({10, 16}, wxColour(250, 250, 0)), panel, 2142, at,
                               wxDefaultSize, wxBORDER_NONE);
        // Gives the slider a white background of its own size.
        s->SetBackgroundBitmap(ctest::MakeBitmap(s->GetSize(), *wxWHITE));
        return s;
    }

    // A real drag of the frame's slider thumb by 30 pixels.
    void DragSlider()
    {
        phases.clear();
        // The thumb is 10 px wide and starts at 0, so the press at x = 5 grabs it. Moving to x =
        // 35 drags it 30 px, which gives position 30.
        slider->SetThumbPos(0);
        ctest::MoveTo(slider, {5, 8});
        ctest::Press();
        EXPECT_TRUE(slider->HasCapture());
        for (int x = 10; x <= 35; x += 5)
            ctest::MoveTo(slider, {x, 8});
        ctest::Release();
        EXPECT_FALSE(slider->HasCapture());
        EXPECT_EQ(slider->GetThumbPos(), 30);
        ASSERT_FALSE(phases.empty());
        EXPECT_EQ(phases.front(), PvSlider::PHASE_PRESSED);
        EXPECT_EQ(phases.back(), PvSlider::PHASE_RELEASED);
        // After the release, no window may still hold the pointer.
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }

    // Loaded for the whole fixture. The dialog test asserts it is usable, since the loading dialog
    // takes its background from the theme.
    ctest::SkinArchive skin{ctest::StandardSkin()};
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    PvSlider* slider = nullptr;
    std::vector<int> phases;
};

TEST_F(CaptureTest, ADialogEndedByCodeUnderAHeldButtonLetsThePointerGo)
{
    ASSERT_TRUE(skin.ok());
    struct Case {
        const char* what;
        std::function<int()> run;
    };
    // Each case holds the button on the dialog's face, then the dialog ends
    // itself; it is destroyed while the button is still down.
    auto holdThen = [](wxDialog& dialog, std::function<void()> end) {
        bool captured = false;
        dialog.CallAfter([&dialog, &captured, end] {
            ctest::MoveTo(&dialog, {60, 30});
            ctest::Press();
            captured = dialog.HasCapture();
            end();
        });
        const int code = dialog.ShowModal();
        EXPECT_TRUE(captured) << "the press on the face started a drag";
        EXPECT_FALSE(dialog.HasCapture());
        return code;
    };
    const Case cases[] = {
        {"EndModal by code",
         [&] {
             PlainDialog dialog;
             CreatePlain(dialog);
             return holdThen(dialog, [&] { dialog.EndModal(3); });
         }},
        {"loading dialog finishing",
         [&] {
             PvLoadingDialog dialog;
             wxBitmap* bg = ImageUtil::LoadThemeBitmap("surface/base/loading.png", wxBITMAP_TYPE_PNG);
             // The same id serves as the dialog's id and as the id of the progress event queued
             // below.
             EXPECT_TRUE(dialog.Create(nullptr, ImportJob::kDialogId, "", nullptr, bg, wxDefaultPosition,
                                       bg->GetSize()));
             dialog.Move(100, 100);
             // A range of 1 means a single progress event with the value 1 is the last one.
             dialog.SetRange(1);
             dialog.SetThread(new TaskThread);  // stays open until the event below
             return holdThen(dialog, [&] {
                 // Waits until the dialog has started, so the final progress event is not queued
                 // too early.
                 mvtest::Await::Until([&] { return dialog.IsStarted(); });
                 auto* last = new wxCommandEvent(EVT_MEDIA_IMPORT_PROGRESS, ImportJob::kDialogId);
                 last->SetInt(1);
                 dialog.GetEventHandler()->QueueEvent(last);
                 // Stays inside the callback until the dialog has left its modal state.
                 mvtest::Await::Until([&] { return !dialog.IsModal(); });
             });
         }},
        {"hidden by code",
         [&] {
             PlainDialog dialog;
             CreatePlain(dialog);
             return holdThen(dialog, [&] {
                 dialog.Hide();  // a modal dialog hidden ends its loop
                 EXPECT_EQ(wxWindow::GetCapture(), nullptr);
             });
         }},
    };
    // After each case the pointer must be free. The real button is then released, and a full drag
    // of the frame's slider must work again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        ctest::Release();
        DragSlider();
    }
}

TEST_F(CaptureTest, AControlDestroyedOrHiddenMidDragLetsThePointerGo)
{
    // Each maker puts a capturing control on the panel and says where to press.
    struct Maker {
        const char* what;
        // Besides the control, each maker returns through `press` a point that starts a drag on
        // that control.
        std::function<wxWindow*(wxPoint& press)> make;
    };
    const Maker makers[] = {
        {"slider", [&](wxPoint& press) { press = {5, 8}; return MakeSlider({20, 80}); }},
        {"clip slider",
         [&](wxPoint& press) {
             // Two 8 x 14 images and a 260 x 14 strip at (20, 80). The press at (3, 7) falls
             // inside the first 8 x 14 image.
             auto* clip = new PvClipSlider;
             clip->Create(new wxBitmap(ctest::MakeBitmap({8, 14}, *wxGREEN)),
                          new wxBitmap(ctest::MakeBitmap({8, 14}, *wxRED)), panel, 2150,
                          wxPoint(20, 80), wxSize(260, 14), wxBORDER_NONE);
             press = {3, 7};
             return static_cast<wxWindow*>(clip);
         }},
        {"dragging label",
         [&](wxPoint& press) {
             // The frame is passed as the label's target, so a press on it starts a drag.
             auto* label = new PvStaticText(panel, wxID_ANY, "Drag me",
                                            wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                                            frame, wxPoint(20, 80));
             label->SetBackground(nullptr);
             press = {4, 4};
             return static_cast<wxWindow*>(label);
         }},
        {"title strip",
         [&](wxPoint& press) {
             press = {6, 6};
             return static_cast<wxWindow*>(
                 new MyTitle(panel, wxID_ANY,
                             new wxBitmap(ctest::MakeBitmap({60, 20}, *wxLIGHT_GREY)), frame,
                             wxPoint(20, 80), wxSize(60, 20)));
         }},
    };
    const wxPoint home = frame->GetPosition();
    for (const Maker& m : makers) {
        // Each control is tried twice: destroyed in the middle of a drag, and hidden in the middle
        // of one.
        for (bool destroy : {true, false}) {
            SCOPED_TRACE(std::string(m.what) + (destroy ? " destroyed" : " hidden"));
            wxPoint press;
            wxWindow* control = m.make(press);
            ctest::Pump(100);
            ctest::MoveTo(control, press);
            ctest::Press();
            // Without a capture this case would prove nothing, so it stops here.
            ASSERT_TRUE(control->HasCapture());
            if (destroy)
                control->Destroy();
            else
                control->Hide();
            // Lets a pending destroy finish before the capture is checked.
            ctest::Pump(50);
            EXPECT_EQ(wxWindow::GetCapture(), nullptr);
            ctest::Release();
            // The hidden control is destroyed now, so the next control is made at (20, 80) with
            // nothing under it.
            if (!destroy)
                control->Destroy();
            // The label and the title strip were given the frame as target, so the press could
            // have moved it. The frame is put back before the slider drag.
            frame->Move(home);
            DragSlider();
        }
    }
}

}  // namespace
