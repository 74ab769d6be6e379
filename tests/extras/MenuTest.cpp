// The owner-drawn menu row: lists opened and closed by the real pointer,
// rows highlighted under it, items run by a click, lists switched along
// the row.
#include "Await.h"
#include "ExtrasTestUtil.h"
#include "PvMenu.h"
#include "PvMenuManager.h"
#include "PvPopupMenu.h"
#include "Queued.h"

#include <wx/settings.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

// Records the items run on it.
class Target : public wxEvtHandler {
public:
    // Each handler appends one Call: 0 or 1 for which handler ran, then the event id, which the
    // tests expect to be the title's id, then the event's int, which they expect to be the row
    // that was clicked or lit.
    void OnFirst(wxCommandEvent& e) { calls.push_back({0, e.GetId(), e.GetInt()}); }
    void OnSecond(wxCommandEvent& e) { calls.push_back({1, e.GetId(), e.GetInt()}); }
    struct Call {
        int handler;
        int id;
        int row;
    };
    // Holds the runs in order. Tests that expect nothing to run check that it stays empty.
    std::vector<Call> calls;
};

// Each test starts with three titles on the shown pane: File, Edit and Help. Each holds the same
// three items wired to target, and all three are registered with one manager so the pointer and
// keys can move between them.
class MenuTest : public etest::ShownPane {
protected:
    void SetUp() override
    {
        ShownPane::SetUp();
        const char* labels[] = {"File", "Edit", "Help"};
        for (int i = 0; i < 3; ++i) {
            // Titles sit side by side, each 60 wide, at x 10, 70 and 130, so the row spans x 10 to
            // 190. Their ids run 4100 to 4102, and these are the ids the handlers record.
            titles[i] = new PvMenu(pane, 4100 + i, labels[i], wxPoint(10 + 60 * i, 10),
                                   wxSize(60, 22));
            titles[i]->AddItem("Open video", wxCommandEventHandler(Target::OnFirst), &target);
            titles[i]->AddItem("Convert all", wxCommandEventHandler(Target::OnSecond), &target);
            // The check picture test relies on this extra 1 on Quit: item 2 takes a check picture,
            // while item 0 does not.
            titles[i]->AddItem("Quit", wxCommandEventHandler(Target::OnFirst), &target, 1);
            // Adding gives each title its index in the row and a link back to this manager.
            manager.Add(titles[i]);
        }
        ctest::Pump(100);
    }
    void TearDown() override
    {
        // Closes any list that a test left shown, before the pane is torn down.
        for (PvMenu* title : titles)
            if (title->GetPopup()->IsShown())
                title->ClosePopup();
        ShownPane::TearDown();
    }
    wxPoint Row(int row) const
    {
        // All lists hold the same labels, so the first list's item height serves for every title.
        // With an item height of 20, row 1 gives the point (30, 30).
        const int h = titles[0]->GetPopup()->GetItemHeight();
        return {30, row * h + h / 2};
    }
    bool Open(int i)
    {
        // Await polls until the list is shown. Tests ASSERT on the result, so a list that never
        // opens ends the test there.
        return mvtest::Await::Until([&] { return titles[i]->GetPopup()->IsShown(); });
    }
    bool Closed(int i)
    {
        return mvtest::Await::Until([&] { return !titles[i]->GetPopup()->IsShown(); });
    }
    PvMenuManager manager;
    PvMenu* titles[3] = {};
    Target target;
};

TEST_F(MenuTest, ListIsSizedFromItsLabels)
{
    PvPopupMenu* list = titles[0]->GetPopup();
    int w = 0, h = 0, widest = 0;
    for (const char* label : {"Open video", "Convert all", "Quit"}) {
        // h ends as the last label's height. The expectations take every row to be the text height
        // plus 10, and the list to be 40 wider than its widest label. A widest label of 70 with a
        // height of 14 gives a list of 110 by 72.
        list->GetTextExtent(label, &w, &h);
        widest = std::max(widest, w);
    }
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItemHeight(), h + 10);
    EXPECT_EQ(list->GetSize(), wxSize(40 + widest, 3 * (h + 10)));
    EXPECT_EQ(list->GetItemLabel(1), "Convert all");
    // An index past the three items gives an empty label.
    EXPECT_EQ(list->GetItemLabel(7), "");
    EXPECT_EQ(list->GetItemTarget(2), &target);

    EXPECT_EQ(manager.GetCount(), 3);
    // The bar is the union of the three titles: it starts at x 10 and spans three widths of 60.
    EXPECT_EQ(manager.GetBarRect(), wxRect(10, 10, 180, 22));
    EXPECT_EQ(titles[2]->GetIndex(), 2);
    EXPECT_EQ(titles[2]->GetManager(), &manager);
}

TEST_F(MenuTest, HitTestFindsTheTitleAboveTheOpenList)
{
    EXPECT_EQ(manager.HitTest(5, -5), -1) << "no list open";
    // Points are in the open list's coordinates, and the list's left edge lies under its title's
    // left edge. So the title row is y -22 to -1, and x counts from the current title. With title
    // 0 current, x 125 gives 125 / 60 = title 2. The point x 185 lies past the bar and y 5 lies
    // inside the list, so both give -1.
    manager.SetCurrent(0);
    struct Case {
        wxPoint pt;
        int expected;
    };
    const Case cases[] = {
        {{5, -5}, 0},   {{65, -5}, 1},  {{125, -10}, 2}, {{179, -1}, 2},
        {{5, 5}, -1},   {{185, -5}, -1}, {{-5, -5}, -1},  {{5, -30}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.HitTest(c.pt.x, c.pt.y), c.expected) << c.pt.x << "," << c.pt.y;
    // With title 1 current, the same point lies 5 px into title 1, because the list now starts 60
    // px further right.
    manager.SetCurrent(1);
    EXPECT_EQ(manager.HitTest(5, -5), 1);
}

TEST_F(MenuTest, ClickOpensBelowTheTitleAndTheClickedItemRuns)
{
    // A real click opens the list at the title's bottom-left, 22 px down, in screen coordinates.
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    EXPECT_TRUE(titles[0]->IsOpen());
    EXPECT_EQ(manager.GetCurrent(), 0);
    PvPopupMenu* list = titles[0]->GetPopup();
    EXPECT_EQ(list->GetScreenPosition(), titles[0]->ClientToScreen(wxPoint(0, 22)));

    // Hovering lights the row under the pointer. The drawn face is then read back to check that
    // row 1 is in the menu highlight colour and row 0 is still white at x 5.
    ctest::MoveTo(list, Row(1));
    EXPECT_EQ(list->GetHighlighted(), 1);
    const wxBitmap face = etest::Face(list, list->GetSize());
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_MENUHILIGHT);
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 5, Row(1).y), highlight));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 5, Row(0).y), *wxWHITE));
    ctest::Screenshot("extras-menu-open");
    ctest::MoveTo(list, Row(0));
    EXPECT_EQ(list->GetHighlighted(), 0);

    // Clicking row 1 runs Convert all through OnSecond exactly once, with title 0's id, and closes
    // the list.
    ctest::Click(list, Row(1));
    ASSERT_TRUE(Closed(0));
    EXPECT_FALSE(titles[0]->IsOpen());
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].handler, 1);
    EXPECT_EQ(target.calls[0].id, 4100);
    EXPECT_EQ(target.calls[0].row, 1);

    // Opened again, nothing is highlighted.
    ctest::Pump(100);
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    EXPECT_EQ(list->GetHighlighted(), -1);
}

TEST_F(MenuTest, DisabledItemKeepsTheListOpenAndRunsNothing)
{
    // Item 0 of the second title is disabled before its list opens.
    titles[1]->DisableItem(0);
    ctest::Click(titles[1], {20, 10});
    ASSERT_TRUE(Open(1));
    PvPopupMenu* list = titles[1]->GetPopup();
    ctest::MoveTo(list, Row(0));
    const wxBitmap face = etest::Face(list, list->GetSize());
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 5, Row(0).y), *wxWHITE))
        << "a disabled row is never highlighted";
    ctest::Click(list, Row(0));
    // Drain runs what the click queued, so any deferred run of the item would show in calls before
    // they are checked.
    ASSERT_TRUE(mvtest::Queued::Drain());
    EXPECT_TRUE(list->IsShown());
    EXPECT_TRUE(target.calls.empty());

    // Enabling takes effect in the list that is already open, so the next click runs the item with
    // title 1's id.
    titles[1]->EnableItem(0);
    // Far enough from the first click not to make a double click with it.
    ctest::Click(list, Row(0) + wxPoint(20, 0));
    ASSERT_TRUE(Closed(1));
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].id, 4101);
    EXPECT_EQ(target.calls[0].row, 0);
}

void PressKey(int keyCode)
{
    // The simulated key goes to whichever window has focus. The pump lets the list handle it
    // before the next step checks.
    wxUIActionSimulator().Char(keyCode);
    ctest::Pump(120);
}

// Real keys in an open list, as in a native menu: Up and Down walk the
// enabled items round the ends, Left and Right go to the neighbouring
// titles' lists, Return runs the lit item, Escape closes.
TEST_F(MenuTest, KeysWalkTheListsRunTheLitItemAndClose)
{
    // Item 1 of title 0 is disabled, so Down and Up skip it.
    titles[0]->DisableItem(1);
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    PvPopupMenu* list = titles[0]->GetPopup();
    EXPECT_EQ(list->GetHighlighted(), -1);
    // Traced: with nothing lit, Down lights 0, the next Down skips item 1 to reach 2, and Down
    // again wraps to 0, then Up wraps to 2. Right opens title 1 with item 0 lit, and Down then
    // gives 1. Left returns to title 0 with item 0 lit again, and Left from title 0 wraps to title
    // 2.
    const struct {
        int key;
        int open;  // the title whose list is open
        int lit;   // its lit item
    } steps[] = {
        {WXK_DOWN, 0, 0}, {WXK_DOWN, 0, 2}, {WXK_DOWN, 0, 0}, {WXK_UP, 0, 2},
        {WXK_RIGHT, 1, 0}, {WXK_DOWN, 1, 1}, {WXK_LEFT, 0, 0}, {WXK_LEFT, 2, 0},
    };
    for (const auto& step : steps) {
        PressKey(step.key);
        ASSERT_TRUE(Open(step.open)) << step.key;
        // Exactly one list is shown at each step, and the manager's current title follows it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(titles[i]->GetPopup()->IsShown(), i == step.open) << step.key;
        EXPECT_EQ(manager.GetCurrent(), step.open);
        EXPECT_EQ(titles[step.open]->GetPopup()->GetHighlighted(), step.lit) << step.key;
    }
    // Escape closes title 2's list without running anything.
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(Closed(2));
    EXPECT_FALSE(titles[2]->IsOpen());
    EXPECT_TRUE(target.calls.empty());

    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    // Up with nothing lit goes to the last item, so Return runs Quit: handler 0, row 2, title 0's
    // id.
    PressKey(WXK_UP);
    PressKey(WXK_RETURN);
    ASSERT_TRUE(Closed(0));
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].handler, 0);
    EXPECT_EQ(target.calls[0].id, 4100);
    EXPECT_EQ(target.calls[0].row, 2);
}

TEST_F(MenuTest, PointerMovingOntoTheNextTitleSwitchesTheList)
{
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    // There is only movement, no click. While a list is open, reaching the next title opens its
    // list and closes the previous one.
    ctest::MoveTo(titles[0]->GetPopup(), Row(1));
    ctest::MoveTo(titles[1], {30, 10});
    ASSERT_TRUE(Open(1));
    EXPECT_TRUE(Closed(0));
    EXPECT_FALSE(titles[0]->IsOpen());
    EXPECT_TRUE(titles[1]->IsOpen());
    EXPECT_EQ(manager.GetCurrent(), 1);
    ctest::MoveTo(titles[2], {30, 10});
    ASSERT_TRUE(Open(2));
    EXPECT_TRUE(Closed(1));
    // Hover follows the pointer, so only the title under it reports it.
    EXPECT_FALSE(titles[0]->IsHover());
    EXPECT_FALSE(titles[1]->IsHover());
    EXPECT_TRUE(titles[2]->IsHover());
    ctest::Screenshot("extras-menu-switched");

    // The click runs the third item of the third title: id 4102, row 2.
    ctest::Click(titles[2]->GetPopup(), Row(2));
    ASSERT_TRUE(Closed(2));
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].id, 4102);
    EXPECT_EQ(target.calls[0].row, 2);
}

TEST_F(MenuTest, ClickOutsideOrOnTheOwnTitleCloses)
{
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    // A click on the pane away from the bar and the list closes the list and runs nothing.
    ctest::Click(pane, {350, 250});
    ASSERT_TRUE(Closed(0));
    EXPECT_FALSE(titles[0]->IsOpen());
    EXPECT_TRUE(target.calls.empty());

    ctest::Pump(100);
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Open(0));
    // A second click on the open list's own title closes it. After queued work is drained, the
    // list must still be closed rather than reopened.
    ctest::Click(titles[0], {20, 10});
    ASSERT_TRUE(Closed(0));
    ASSERT_TRUE(mvtest::Queued::Drain());
    EXPECT_FALSE(titles[0]->GetPopup()->IsShown());
    EXPECT_FALSE(titles[0]->IsOpen());
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(MenuTest, TitleFaceFollowsThePointerInColourAndPictureMode)
{
    const wxColour bar = wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR);
    const wxColour hover = wxSystemSettings::GetColour(wxSYS_COLOUR_MENUHILIGHT);
    // With the pointer away from the bar, the title shows the menu bar colour at (2, 2). With the
    // pointer over it, the title shows the highlight colour.
    ctest::MoveTo(pane, {350, 250});
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(titles[0], {60, 22}), 2, 2), bar));
    ctest::MoveTo(titles[0], {30, 11});
    EXPECT_TRUE(titles[0]->IsHover());
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(titles[0], {60, 22}), 2, 2), hover));
    ctest::MoveTo(pane, {350, 250});
    EXPECT_FALSE(titles[0]->IsHover());

    // A set background colour replaces the bar colour in the face.
    titles[1]->SetBackgroundColour(wxColour(10, 120, 10));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(titles[1], {60, 22}), 2, 2),
                                  wxColour(10, 120, 10)));
    // Once pictures are set, the face shows the plain picture instead of the colours, and the
    // hover picture while the pointer is over it.
    titles[2]->SetBitmap(wxBitmap(ctest::Solid({60, 22}, wxColour(200, 200, 0))));
    titles[2]->SetHoverBitmap(wxBitmap(ctest::Solid({60, 22}, wxColour(0, 200, 200))));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(titles[2], {60, 22}), 2, 2),
                                  wxColour(200, 200, 0)));
    ctest::MoveTo(titles[2], {30, 11});
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(titles[2], {60, 22}), 2, 2),
                                  wxColour(0, 200, 200)));
    ctest::Screenshot("extras-menu-titles");
}

TEST_F(MenuTest, CheckedItemShowsTheCheckPicture)
{
    titles[0]->SetCheckBitmap(wxBitmap(ctest::Solid({12, 12}, wxColour(0, 160, 0))));
    PvPopupMenu* list = titles[0]->GetPopup();
    EXPECT_FALSE(titles[0]->IsItemChecked(2));
    titles[0]->CheckItem(2, true);
    titles[0]->CheckItem(0, true);  // not checkable: no picture
    EXPECT_TRUE(titles[0]->IsItemChecked(2));
    const wxBitmap face = etest::Face(list, list->GetSize());
    const int h = list->GetItemHeight();
    // The check picture is expected 5 px across and 8 px into row 2; at the same spot in row 0 the
    // list stays white.
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 5, 2 * h + 8), wxColour(0, 160, 0)));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(face, 5, 8), *wxWHITE));
}

}  // namespace
