// Image button and check box driven by the real pointer (XTest).
#include "ControlsTestUtil.h"
#include "PvBitmapButton.h"
#include "PvCheckBox.h"
#include "Queued.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each state image is one solid colour and every colour differs, so a single pixel sampled from a
// drawn face shows which image the button chose.
const wxColour kNormal(200, 0, 0), kCurrent(0, 200, 0), kPressed(0, 0, 200), kDisabled(90, 90, 90);

// Builds a borderless frame at (60, 60) with a panel, a 60 x 30 image button (id 3001) and a check
// box (id 3002). It records what both controls report, so every test reads `clicks` and
// `checkEvents` instead of binding its own handlers.
class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(60, 60), wxSize(320, 200),
                            wxBORDER_NONE);
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(320, 200));
        button = new PvBitmapButton(panel, 3001, wxPoint(40, 40), wxSize(60, 30));
        // Each setter returns the button, so the four state images are set in one chain. Each
        // image is the button's own size.
        button->SetBitmapNormal(new wxBitmap(ctest::MakeBitmap({60, 30}, kNormal)))
            ->SetBitmapCurrent(new wxBitmap(ctest::MakeBitmap({60, 30}, kCurrent)))
            ->SetBitmapPressed(new wxBitmap(ctest::MakeBitmap({60, 30}, kPressed)))
            ->SetBitmapDisable(new wxBitmap(ctest::MakeBitmap({60, 30}, kDisabled)));
        // A white background of the button's size sits under the state image.
        button->SetBackgroundBitmap(ctest::MakeBitmap({60, 30}, *wxWHITE));
        // The handler is bound on the panel, so it hears the event only after it leaves the
        // button. It checks both the id and the event object, so the extra buttons other tests
        // create with `wxID_ANY` can never add to `clicks`.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            if (e.GetId() == 3001 && e.GetEventObject() == button)
                ++clicks;
        });
        check = new PvCheckBox(panel, 3002, "Apply to All", wxPoint(40, 120));
        // The box is fitted to its label first, because the background bitmap on the next line
        // takes the box's size, and that size is only final after fitting.
        check->FitToLabel();
        check->SetBackgroundBitmap(ctest::MakeBitmap(check->GetSize(), *wxWHITE));
        // Stores the integer each event carries. The tests expect 1 after a click that checks the
        // box and 0 after one that clears it.
        panel->Bind(wxEVT_COMMAND_PVCHECKBOX_CLICKED, [this](wxCommandEvent& e) {
            if (e.GetId() == 3002)
                checkEvents.push_back(e.GetInt());
        });
        // An assert in `SetUp` stops the test before its body runs, so no step can act on a frame
        // that never appeared.
        ASSERT_TRUE(ctest::ShowAndWait(frame));
    }
    void TearDown() override
    {
        // The pump lets the pending destroy finish before the next test builds a new frame at the
        // same place.
        frame->Destroy();
        ctest::Pump(50);
    }
    // Draws the button's face into a memory bitmap of the button's size and reads the centre pixel
    // (30, 15). This tests which image the current state picks, whatever the screen shows.
    wxColour FaceColour() const
    {
        wxBitmap face(60, 30);
        wxMemoryDC dc(face);
        button->DrawFace(dc);
        // The bitmap is taken out of the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return ctest::PixelAt(face, 30, 15);
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    PvBitmapButton* button = nullptr;
    PvCheckBox* check = nullptr;
    int clicks = 0;
    std::vector<int> checkEvents;
};

TEST_F(ButtonFixture, StatesAndClickReportsFollowThePointer)
{
    // `inside` is the button's centre. `outside` lies 150 px right of the button's left edge, past
    // its 60 px width but still on the 320 px panel.
    const wxPoint inside(30, 15), outside(150, 15);
    struct Case {
        const char* what;
        std::string steps;  // i = move inside, o = move outside, d = press, u = release, 2 = double click
        int state;
        int clicks;
        wxColour face;
    };
    // Each case gives the expected state, the number of button events and the face colour after
    // its steps. For example, "idoiu" presses, leaves, comes back and releases: the pointer ends
    // over the button, so the state is current, yet no click is reported.
    const Case cases[] = {
        {"hover", "i", PvBitmapButton::STATE_CURRENT, 0, kCurrent},
        {"press", "id", PvBitmapButton::STATE_PRESSED, 0, kPressed},
        {"click", "idu", PvBitmapButton::STATE_RELEASED, 1, kNormal},
        {"click then leave", "iduo", PvBitmapButton::STATE_LEFT, 1, kNormal},
        {"press, leave, release outside", "idou", PvBitmapButton::STATE_LEFT, 0, kNormal},
        {"press, leave, come back, release", "idoiu", PvBitmapButton::STATE_CURRENT, 0, kCurrent},
        {"double click reports two clicks", "i2", PvBitmapButton::STATE_RELEASED, 2, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same place: pointer off the button, button enabled and the
        // counter at zero.
        ctest::MoveTo(panel, outside);
        button->Enable(true);
        clicks = 0;
        for (char step : c.steps) {
            switch (step) {
            case 'i': ctest::MoveTo(button, inside); break;
            case 'o': ctest::MoveTo(button, outside); break;
            case 'd': ctest::Press(); break;
            case 'u': ctest::Release(); break;
            // The double click goes straight to the simulator. The 150 ms pump lets both clicks
            // arrive before the checks.
            case '2': {
                wxUIActionSimulator sim;
                sim.MouseDblClick();
                ctest::Pump(150);
                break;
            }
            }
        }
        EXPECT_EQ(button->GetState(), c.state);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(ctest::SameColour(FaceColour(), c.face));
        // A case such as "press" ends with the button still held down, so it is released here
        // before the next case moves the pointer.
        ctest::Release();
    }
}

TEST_F(ButtonFixture, DisabledButtonShowsItsImageAndReportsNothing)
{
    // Disabling must switch the state at once and pick the disabled image.
    button->Enable(false);
    EXPECT_EQ(button->GetState(), PvBitmapButton::STATE_DISABLED);
    EXPECT_TRUE(ctest::SameColour(FaceColour(), kDisabled));
    // A real click on a disabled button must not raise a button event.
    ctest::Click(button, wxPoint(30, 15));
    EXPECT_EQ(clicks, 0);
    // Enabling the button again puts it back to the normal state.
    button->Enable(true);
    EXPECT_EQ(button->GetState(), PvBitmapButton::STATE_NORMAL);
    ctest::Screenshot("buttons");
}

TEST_F(ButtonFixture, OnlyANormalImageIsShownInEveryState)
{
    // This 20 x 20 button gets only a normal image, so each other state has to fall back to that
    // image.
    auto* plain = new PvBitmapButton(panel, wxID_ANY, wxPoint(150, 40), wxSize(20, 20));
    plain->SetBitmapNormal(new wxBitmap(ctest::MakeBitmap({20, 20}, kNormal)));
    // The three steps build on one another: hover, then press while over the button, then disable
    // while it is pressed. After each step the face centre must still be the normal colour.
    for (const char* how : {"hover", "press", "disable"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "hover")
            ctest::MoveTo(plain, {10, 10});
        else if (std::string(how) == "press")
            ctest::Press();
        else
            plain->Enable(false);
        wxBitmap face(20, 20);
        wxMemoryDC dc(face);
        plain->DrawFace(dc);
        dc.SelectObject(wxNullBitmap);
        EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 10, 10), kNormal));
    }
    // Lets go of the button and re-enables the plain button, so `TearDown` finds neither held.
    ctest::Release();
    plain->Enable(true);
}

TEST_F(ButtonFixture, FlatColourReplacesTheSnapshot)
{
    // The 10 x 10 image is smaller than the 30 x 30 button. Pixel (5, 5) falls on the image and
    // (25, 25) on what lies around it. This checks that the flat colour is drawn there instead of
    // the white background bitmap.
    auto* framed = new PvBitmapButton(panel, wxID_ANY, wxPoint(150, 80), wxSize(30, 30));
    framed->SetBitmapNormal(new wxBitmap(ctest::MakeBitmap({10, 10}, kNormal)));
    framed->SetBackgroundBitmap(ctest::MakeBitmap({30, 30}, *wxWHITE));
    framed->SetBackgroundColour(wxColour(10, 120, 10));
    wxBitmap face(30, 30);
    wxMemoryDC dc(face);
    framed->DrawFace(dc);
    dc.SelectObject(wxNullBitmap);
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 25, 25), wxColour(10, 120, 10)));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 5, 5), kNormal));
}

// What reaches the screen around a small picture: the snapshot of the
// parent's skin, or the flat colour that replaces it.
TEST_F(ButtonFixture, BackgroundShowsAroundTheImageOnTheScreen)
{
    // The skin colour differs from white, from the flat colour and from `kNormal`, so each sampled
    // pixel points to one source only.
    const wxColour skin(250, 200, 0), flat(10, 120, 10);
    auto* snapshot = new PvBitmapButton(panel, wxID_ANY, wxPoint(150, 40), wxSize(30, 30));
    snapshot->SetBitmapNormal(new wxBitmap(ctest::MakeBitmap({10, 10}, kNormal)));
    snapshot->SetBackgroundBitmap(ctest::MakeBitmap({30, 30}, skin));
    auto* framed = new PvBitmapButton(panel, wxID_ANY, wxPoint(200, 40), wxSize(30, 30));
    framed->SetBitmapNormal(new wxBitmap(ctest::MakeBitmap({10, 10}, kNormal)));
    framed->SetBackgroundBitmap(ctest::MakeBitmap({30, 30}, skin));
    framed->SetBackgroundColour(flat);
    // Gives both new buttons time to paint before the screen is grabbed.
    ctest::Pump(150);
    const wxImage screen = ctest::GrabScreen();
    // For each button, three points outside its 10 x 10 image must show that button's expected
    // background. The snapshot button must show the skin, the framed button the flat colour.
    for (const auto& [button, colour] : {std::pair{snapshot, skin}, std::pair{framed, flat}}) {
        for (const wxPoint& p : {wxPoint(25, 25), wxPoint(15, 2), wxPoint(2, 28)})
            EXPECT_TRUE(ctest::SameColour(ctest::ScreenColour(screen, button, p), colour))
                << p.x << "," << p.y;
        EXPECT_TRUE(ctest::SameColour(ctest::ScreenColour(screen, button, {5, 5}), kNormal));
    }
}

TEST_F(ButtonFixture, CheckBoxQueuesOneEventPerClickAndNoneFromSetValue)
{
    // Halfway across the box and halfway down the control.
    const wxPoint onBox(check->GetBoxSize().x / 2, check->GetSize().y / 2);
    ctest::Click(check, onBox);
    ctest::Pump(50);
    EXPECT_EQ(checkEvents, std::vector<int>{1});
    EXPECT_TRUE(check->GetValue());

    // Three pixels in from the right edge lands on the label. Clicking there also toggles the box,
    // from checked to clear.
    ctest::Click(check, wxPoint(check->GetSize().x - 3, onBox.y));  // on the label
    ctest::Pump(50);
    EXPECT_EQ(checkEvents, (std::vector<int>{1, 0}));
    EXPECT_FALSE(check->GetValue());

    // Setting the value from code changes the box but queues no event, so the count stays at 2.
    check->SetValue(true);
    check->SetValue(false);
    ctest::Pump(50);
    EXPECT_EQ(checkEvents.size(), 2u);

    // The event is queued, not sent: nothing arrives before the loop runs.
    ctest::SendMouse(check, wxEVT_LEFT_DOWN, onBox, true);
    ctest::SendMouse(check, wxEVT_LEFT_UP, onBox, false);
    // The box has handled the synthetic press and release, yet the event list is unchanged until
    // the pump runs the queue.
    EXPECT_EQ(checkEvents.size(), 2u);
    ctest::Pump(50);
    EXPECT_EQ(checkEvents, (std::vector<int>{1, 0, 1}));

    // A release without a press on the box changes nothing.
    ctest::SendMouse(check, wxEVT_LEFT_UP, onBox, false);
    // The queue has to drain without failure before the count is read. Had the lone release queued
    // an event, it would have been counted by now.
    ASSERT_TRUE(mvtest::Queued::Drain());
    EXPECT_EQ(checkEvents.size(), 3u);
    EXPECT_TRUE(check->GetValue());
}

TEST_F(ButtonFixture, CheckBoxTogglesOnlyOnAPressAndReleaseOnIt)
{
    // The run dialog's power-off box is such a box: a press dragged off and
    // let go elsewhere is a cancelled click, as on a native check box.
    const wxPoint onBox(check->GetBoxSize().x / 2, check->GetSize().y / 2);
    // 30 px past the control's right edge and 40 px below the box's centre.
    const wxPoint off(check->GetSize().x + 30, onBox.y + 40);
    struct Case {
        const char* what;
        std::vector<wxPoint> path;  // after the press on the box, then the release
        bool toggles;
    };
    // Only the point of release decides the result. Releasing on the label still counts as on the
    // box, while releasing one pixel past the right edge cancels the click.
    const Case cases[] = {
        {"released off the box", {off}, false},
        {"released on the label", {wxPoint(check->GetSize().x - 3, onBox.y)}, true},
        {"off and back", {off, onBox}, true},
        {"just outside the right edge", {wxPoint(check->GetSize().x + 1, onBox.y)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        checkEvents.clear();
        // The value carries over from case to case, so each case compares with what it found at
        // its start.
        const bool before = check->GetValue();
        ctest::MoveTo(check, onBox);
        ctest::Press();
        for (const wxPoint& p : c.path)
            ctest::MoveTo(check, p);
        ctest::Release();
        ctest::Pump(50);
        // If the box was clear and the case toggles, `before != toggles` gives true, so the box
        // must now be checked.
        EXPECT_EQ(check->GetValue(), before != c.toggles);
        EXPECT_EQ(checkEvents.size(), c.toggles ? 1u : 0u);
    }
    // A press elsewhere released on the box does nothing either.
    checkEvents.clear();
    const bool before = check->GetValue();
    // Press away from the box, then release on it.
    ctest::MoveTo(check, off);
    ctest::Press();
    ctest::MoveTo(check, onBox);
    ctest::Release();
    ASSERT_TRUE(mvtest::Queued::Drain());
    EXPECT_EQ(check->GetValue(), before);
    EXPECT_TRUE(checkEvents.empty());
}

TEST_F(ButtonFixture, CheckBoxFitsItsLabel)
{
    const wxSize box = check->GetBoxSize();
    int tw = 0, th = 0;
    check->GetTextExtent("Apply to All", &tw, &th);
    // Width is the box, a 6 px gap and the text; height is the taller of box and text. For
    // example, a 13 x 13 box and 80 x 15 text give 99 x 15.
    EXPECT_EQ(check->GetSize(), wxSize(box.x + 6 + tw, std::max(box.y, th)));
    EXPECT_EQ(check->GetLabelPosition().x, box.x + 6);

    // A label taller than the box sits at the label top.
    auto* tall = new PvCheckBox(panel, wxID_ANY, "Tall", wxPoint(150, 120));
    wxFont big = tall->GetFont();
    big.SetPointSize(28);
    tall->SetFont(big);
    tall->FitToLabel();
    // With the label taller than the box, the label sits at the top given here, while its x keeps
    // the box-plus-gap offset.
    tall->SetLabelTop(3);
    ASSERT_GT(tall->GetSize().y, tall->GetBoxSize().y);
    EXPECT_EQ(tall->GetLabelPosition(), wxPoint(tall->GetBoxSize().x + 6, 3));
}

}  // namespace
