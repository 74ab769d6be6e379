// The Customize Profile dialog on a copy of the staged catalog: the tri-state
// tree worked with the pointer and Space, and what OK writes (isShow values
// only, "Recent" pruned, nothing on a failed write or without OK).
#include "Await.h"
#include "BoxDriver.h"
#include "ModalRun.h"
#include "CheckTreeDialog.h"
#include "CheckedTreeCtrl.h"
#include "CustomizeFrame.h"
#include "MenuRowPainter.h"
#include "MenuItemArray.h"
#include "MyLeafMenu.h"
#include "MyMenuItem.h"
#include "MyPopupMenu.h"
#include "PaneIds.h"
#include "ProfileComboBox.h"
#include "ProfileTestEnv.h"
#include "StagedCopy.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>

using namespace stest;

namespace {

constexpr long kDialogStyle = 0x200010;  // no border, shaped

// Wraps a Customize Profile dialog and its check tree, so tests can click boxes, labels and
// buttons at their real screen positions.
struct Customizer {
    // Builds a fresh dialog with no parent and marks it owned, so the destructor tears it down.
    Customizer()
        : Customizer(new CheckTreeDialog(nullptr, wxID_ANY, "Customize Profile", wxDefaultPosition,
                                         wxDefaultSize, kDialogStyle), true)
    {
    }
    // One that the program opened (and destroys itself) when not `owned`.
    Customizer(CheckTreeDialog* open, bool owned)
        : dialog(open), tree(open->GetFrame()->GetTree()), owned(owned)
    {
    }
    ~Customizer()
    {
        // Top-level windows are destroyed lazily, so the pump lets the pending deletion run before
        // the test reads the catalog or opens the next dialog.
        if (owned) {
            dialog->Destroy();
            ptest::Pump(50);
        }
    }

    bool Show() { return ptest::ShowAndWait(dialog); }
    // The item's check box, on the screen.
    wxPoint BoxPoint(const wxTreeItemId& item) const
    {
        // The scroll is pumped before the rect is read, so GetBoundingRect reports the item's
        // current row rather than its position before scrolling.
        tree->EnsureVisible(item);
        ptest::Pump(30);
        // The box lies just left of the text.
        wxRect rect;
        tree->GetBoundingRect(item, rect, true);
        // Aims 12 pixels left of the text's left edge, at the row's vertical middle; e.g. a text
        // rect at x=40, y=100, height 20 gives the client point (28, 110), which is then turned
        // into screen coordinates.
        return tree->ClientToScreen(wxPoint(rect.x - 12, rect.y + rect.height / 2));
    }
    void ClickBox(const wxTreeItemId& item) const
    {
        const wxPoint at = BoxPoint(item);
        // ptest::Click is given a point in the tree's client coordinates here, hence the
        // conversion back from BoxPoint's screen point.
        ptest::Click(tree, tree->ScreenToClient(at));
    }
    void ClickText(const wxTreeItemId& item) const
    {
        tree->EnsureVisible(item);
        ptest::Pump(30);
        wxRect rect;
        tree->GetBoundingRect(item, rect, true);
        // Clicks the middle of the text rect, away from the box, which TreeChecksAreTriState
        // expects to select the row without toggling it.
        ptest::Click(tree, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }
    void ClickButton(int id) const
    {
        // Buttons are looked up on the dialog's frame by id. In a void method, ASSERT_TRUE only
        // returns from this method, so a missing button records a failure and the test carries on.
        wxWindow* button = dialog->GetFrame()->FindWindow(id);
        ASSERT_TRUE(button);
        ClickCentre(button);
    }
    // Index of the category of this id in the catalog file.
    static size_t CategoryIndex(const wxXmlDocument& document, const wxString& id)
    {
        // Categories are the root's child elements in file order, and the tests assert that the
        // tree has the same count, so these indices also address tree rows.
        const auto groups = Elements(document.GetRoot());
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i]->GetAttribute("id") == id)
                return i;
        // An unknown id records a non-fatal failure and falls back to index 0, so the caller goes
        // on with the first category.
        ADD_FAILURE() << "no category " << id;
        return 0;
    }

    CheckTreeDialog* dialog;
    CheckedTreeCtrl* tree;
    bool owned;
};

// Collects the check state of each profile under one category, in tree order, so a whole row can
// be compared at once with an expected vector.
std::vector<int> ProfileStates(const CheckedTreeCtrl* tree, size_t category)
{
    std::vector<int> states;
    for (size_t j = 0; j < tree->GetProfileCount(category); ++j)
        states.push_back(tree->GetCheckState(tree->GetProfileItem(category, j)));
    return states;
}

// The catalog copy with "General Video"'s second profile hidden.
std::unique_ptr<wxXmlDocument> HideSecondGeneralProfile(StagedCopy& copy)
{
    auto document = copy.ReadCatalog();
    // Element [1] is the second profile. Its isShow is deleted and re-added as "0", then the
    // catalog is written back before any dialog is built, so the dialog loads the hidden state.
    wxXmlNode* second = Elements(Group(*document, "General Video"))[1];
    second->DeleteAttribute("isShow");
    second->AddAttribute("isShow", "0");
    copy.WriteCatalog(*document);
    return document;
}

class CustomizeTest : public ::testing::Test {
protected:
    // Every test needs a working staged copy, and a failed copy stops the test before any dialog
    // opens.
    void SetUp() override { ASSERT_TRUE(copy.ok()); }
    StagedCopy copy;
};

}  // namespace

TEST_F(CustomizeTest, TreeChecksAreTriState)
{
    const auto document = HideSecondGeneralProfile(copy);
    Customizer c;
    ASSERT_TRUE(c.Show());
    const size_t general = Customizer::CategoryIndex(*document, "General Video");
    // One tree category per catalog group, which lets catalog indices address tree items.
    ASSERT_EQ(c.tree->GetCategoryCount(), Elements(document->GetRoot()).size());
    const size_t n = c.tree->GetProfileCount(general);
    ASSERT_GE(n, 3u);
    const wxTreeItemId category = c.tree->GetCategoryItem(general);
    std::vector<int> expected(n, CheckedTreeCtrl::STATE_CHECKED);
    // All profiles start checked except index 1, the one that HideSecondGeneralProfile hid; e.g. n
    // = 4 gives {checked, unchecked, checked, checked}.
    expected[1] = CheckedTreeCtrl::STATE_UNCHECKED;

    // A shown category with one hidden profile opens partial.
    EXPECT_EQ(c.tree->GetCheckState(category), CheckedTreeCtrl::STATE_PARTIAL);
    EXPECT_EQ(ProfileStates(c.tree, general), expected);

    // The partial box checks the whole category, then unchecks it.
    c.ClickBox(category);
    EXPECT_EQ(c.tree->GetCheckState(category), CheckedTreeCtrl::STATE_CHECKED);
    EXPECT_EQ(ProfileStates(c.tree, general), std::vector<int>(n, CheckedTreeCtrl::STATE_CHECKED));
    // A second click on the now checked box unchecks the category and every profile under it.
    c.ClickBox(category);
    EXPECT_EQ(c.tree->GetCheckState(category), CheckedTreeCtrl::STATE_UNCHECKED);
    EXPECT_EQ(ProfileStates(c.tree, general), std::vector<int>(n, CheckedTreeCtrl::STATE_UNCHECKED));

    // One profile checked: the category goes partial; all of them: checked.
    c.ClickBox(c.tree->GetProfileItem(general, 0));
    EXPECT_EQ(c.tree->GetCheckState(c.tree->GetProfileItem(general, 0)), CheckedTreeCtrl::STATE_CHECKED);
    EXPECT_EQ(c.tree->GetCheckState(category), CheckedTreeCtrl::STATE_PARTIAL);
    // The remaining profiles are set directly rather than clicked; once all n are checked, the
    // category follows to checked.
    for (size_t j = 1; j < n; ++j)
        c.tree->SetItemState(c.tree->GetProfileItem(general, j), true);
    EXPECT_EQ(c.tree->GetCheckState(category), CheckedTreeCtrl::STATE_CHECKED);

    // A click on the text selects without toggling; Space toggles the selection.
    const wxTreeItemId third = c.tree->GetProfileItem(general, 2);
    // The third profile (index 2) is checked at this point, so a toggle would show up as
    // unchecked.
    c.ClickText(third);
    EXPECT_EQ(c.tree->GetSelection(), third);
    EXPECT_EQ(c.tree->GetCheckState(third), CheckedTreeCtrl::STATE_CHECKED);
    // The tree takes focus and the focus is pumped before the simulated Space, so the key event
    // goes to the tree.
    c.tree->SetFocus();
    ptest::Pump(50);
    wxUIActionSimulator sim;
    sim.Char(WXK_SPACE);
    // Polls until the keystroke has been handled instead of checking once, because the simulated
    // key arrives through the event queue.
    EXPECT_TRUE(mvtest::Await::Until([&] { return c.tree->GetCheckState(third) == CheckedTreeCtrl::STATE_UNCHECKED; }));
    // Unchecking one of the all-checked profiles drops the category back to partial.
    EXPECT_EQ(c.tree->GetCheckState(category), CheckedTreeCtrl::STATE_PARTIAL);
    ptest::Screenshot("customize-profile");
}

// The caption and every label of the tree fit their boxes: nothing runs
// past the tree's visible width or under its scroll bar, and a label cut to
// fit ends in "…" after a head of its alias.
TEST_F(CustomizeTest, EveryTextFitsItsBox)
{
    const auto document = copy.ReadCatalog();
    Customizer c;
    ASSERT_TRUE(c.Show());
    CustomizeFrame* frame = c.dialog->GetFrame();
    // The caption's box is a strip across the frame's full width, with the header's height; the
    // close button's rect is passed along with it.
    const wxRect header(0, 0, frame->GetSize().x, CustomizeFrame::kHeaderHeight);
    const wxRect close = frame->FindWindow(CustomizeFrame::ID_CLOSE)->GetRect();
    ptest::ExpectTextsFit(frame, {frame->GetCaption()}, header, {close}, "Customize Profile");

    CheckedTreeCtrl* tree = c.tree;
    // The client width leaves out the vertical scroll bar, so bounding the text by it also keeps
    // labels off the bar.
    const int width = tree->GetClientSize().x;
    EXPECT_LE(tree->GetVirtualSize().x, width);  // no sideways scrolling
    // Text is measured in the tree's own font, so the extents match what the tree draws.
    wxClientDC dc(tree);
    dc.SetFont(tree->GetFont());
    const auto groups = Elements(document->GetRoot());
    ASSERT_EQ(tree->GetCategoryCount(), groups.size());
    int labels = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        // The category row is checked against its group's alias, then each profile row against its
        // own profile's alias.
        std::vector<std::pair<wxTreeItemId, wxString>> items{
            {tree->GetCategoryItem(i), groups[i]->GetAttribute("alias")}};
        const auto profiles = Elements(groups[i]);
        ASSERT_EQ(tree->GetProfileCount(i), profiles.size());
        for (size_t j = 0; j < profiles.size(); ++j)
            items.emplace_back(tree->GetProfileItem(i, j), profiles[j]->GetAttribute("alias"));
        for (const auto& [item, alias] : items) {
            SCOPED_TRACE(alias.ToStdString());
            tree->EnsureVisible(item);
            ptest::Pump(10);
            wxRect rect;
            ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
            const wxString text = tree->GetItemText(item);
            const wxSize extent = dc.GetTextExtent(text);
            // The text's right end, the row's x plus the measured width, must not pass the client
            // width; e.g. x=40 and a 300-pixel label need a width of at least 340.
            EXPECT_LE(rect.x + extent.x, width);
            EXPECT_LE(extent.y, rect.height);
            const wxString& ellipsis = MenuRowPainter::Ellipsis();
            // A cut label minus its ellipsis must be a head of the alias, e.g. "MP4 H.264…" for
            // "MP4 H.264 720p (*.mp4)". An uncut label must equal the alias exactly.
            if (text.EndsWith(ellipsis))
                EXPECT_TRUE(alias.StartsWith(text.Left(text.length() - ellipsis.length())));
            else
                EXPECT_EQ(text, alias);
            ++labels;
        }
    }
    // Guards against a pass in which the loop checked almost nothing, such as a catalog with too
    // few entries.
    EXPECT_GT(labels, 50);
    // Scrolls back to the top before the screenshot.
    tree->EnsureVisible(tree->GetCategoryItem(0));
    ptest::Pump(100);
    ptest::Screenshot("customize-fit");
}

TEST_F(CustomizeTest, OkRewritesShowValuesOnly)
{
    const auto before = copy.ReadCatalog();
    const size_t general = Customizer::CategoryIndex(*before, "General Video");
    const size_t audio = Customizer::CategoryIndex(*before, "Audio");
    // The folder listing is kept to prove that OK neither adds nor removes files.
    const auto files = copy.FolderFiles();
    {
        Customizer c;
        ASSERT_TRUE(c.Show());
        // Unchecks General Video's first profile and the whole Audio category with real clicks,
        // the only changes the dialog should save.
        c.ClickBox(c.tree->GetProfileItem(general, 0));
        c.ClickBox(c.tree->GetCategoryItem(audio));
        // The lambda clicks OK while the dialog runs modally, and the code it ends with must be
        // wxID_OK.
        EXPECT_EQ(mvtest::ModalRun::Run(*c.dialog, [&] { c.ClickButton(CustomizeFrame::ID_OK); }), wxID_OK);
    }
    // Read after the Customizer's scope has ended, so the owned dialog has been destroyed and its
    // deletion pumped.
    const auto after = copy.ReadCatalog();
    ASSERT_TRUE(after);
    // Comparing the two texts with every isShow stripped proves that nothing else in the file
    // changed.
    EXPECT_EQ(TextWithoutShow(*after), TextWithoutShow(*before));
    EXPECT_EQ(copy.FolderFiles(), files);

    const auto groupsBefore = Elements(before->GetRoot());
    const auto groupsAfter = Elements(after->GetRoot());
    ASSERT_EQ(groupsAfter.size(), groupsBefore.size());
    for (size_t i = 0; i < groupsAfter.size(); ++i) {
        SCOPED_TRACE(groupsAfter[i]->GetAttribute("id"));
        // Only Audio's group flag becomes "0"; every other group keeps its old value.
        const wxString group = i == audio ? "0" : groupsBefore[i]->GetAttribute("isShow");
        EXPECT_EQ(groupsAfter[i]->GetAttribute("isShow"), group);
        const auto profilesBefore = Elements(groupsBefore[i]);
        const auto profilesAfter = Elements(groupsAfter[i]);
        for (size_t j = 0; j < profilesAfter.size(); ++j) {
            wxString expected = profilesBefore[j]->GetAttribute("isShow");
            // Every Audio profile goes off with its category, as does General Video's first
            // profile; all others keep their old values.
            if (i == audio || (i == general && j == 0))
                expected = "0";
            EXPECT_EQ(profilesAfter[j]->GetAttribute("isShow"), expected) << j;
        }
    }
}

TEST_F(CustomizeTest, CheckAllAndUncheckAllThenOk)
{
    struct Case {
        const char* name;
        int button;
        const char* group;    // every category but "Recent"
        const char* profile;  // every profile
    };
    // Each case presses one bulk button and then OK.
    const Case cases[] = {
        {"check all", CustomizeFrame::ID_CHECK_ALL, "1", "1"},
        {"uncheck all", CustomizeFrame::ID_UNCHECK_ALL, "0", "0"},
    };
    const auto original = copy.ReadCatalog();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Restores the original catalog before each case, so the second case does not start from
        // the first one's result.
        copy.WriteCatalog(*original);
        {
            Customizer c;
            ASSERT_TRUE(c.Show());
            c.ClickButton(k.button);
            EXPECT_EQ(mvtest::ModalRun::Run(*c.dialog, [&] { c.ClickButton(CustomizeFrame::ID_OK); }), wxID_OK);
        }
        const auto after = copy.ReadCatalog();
        ASSERT_TRUE(after);
        EXPECT_EQ(TextWithoutShow(*after), TextWithoutShow(*original));
        for (const wxXmlNode* group : Elements(after->GetRoot())) {
            const bool recent = group->GetAttribute("id") == "Recent";
            // A hidden "Recent" is saved shown (and emptied).
            EXPECT_EQ(group->GetAttribute("isShow"), recent ? "1" : k.group) << group->GetAttribute("id");
            for (const wxXmlNode* profile : Elements(group))
                EXPECT_EQ(profile->GetAttribute("isShow"), k.profile) << profile->GetAttribute("id");
        }
    }
}

TEST_F(CustomizeTest, OkPrunesRecent)
{
    struct Case {
        const char* name;
        const char* recentShow;
        std::vector<const char*> profileShow;
        std::vector<size_t> kept;  // the profiles left, by index
    };
    // profileShow gives the isShow values of copies of General Video's first profiles, which are
    // added to Recent; kept gives which of those copies should survive OK.
    const Case cases[] = {
        {"hidden recent is emptied and shown", "0", {"0", "0"}, {}},
        {"shown recent keeps its checked profiles", "1", {"1", "0", "1"}, {0, 2}},
        {"shown recent, all checked", "1", {"1", "1"}, {0, 1}},
    };
    const auto original = copy.ReadCatalog();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case edits a fresh copy of the original document, so the cases do not build on each
        // other.
        wxXmlDocument document(*original);
        wxXmlNode* recent = Group(document, "Recent");
        ASSERT_TRUE(recent);
        recent->DeleteAttribute("isShow");
        recent->AddAttribute("isShow", k.recentShow);
        const auto general = Elements(Group(document, "General Video"));
        std::vector<wxString> ids;
        for (size_t j = 0; j < k.profileShow.size(); ++j) {
            // Copies General Video's profile j into Recent, so Recent holds real profile entries,
            // and replaces the copy's isShow with the case's value.
            auto* profile = new wxXmlNode(*general[j]);
            profile->DeleteAttribute("isShow");
            profile->AddAttribute("isShow", k.profileShow[j]);
            recent->AddChild(profile);
            // Ids are recorded in the order they were added, so the indices in kept map onto them.
            ids.push_back(profile->GetAttribute("id"));
        }
        copy.WriteCatalog(document);
        {
            Customizer c;
            ASSERT_TRUE(c.Show());
            // There are no clicks: pressing OK alone must prune Recent.
            EXPECT_EQ(mvtest::ModalRun::Run(*c.dialog, [&] { c.ClickButton(CustomizeFrame::ID_OK); }), wxID_OK);
        }
        const auto after = copy.ReadCatalog();
        ASSERT_TRUE(after);
        const wxXmlNode* saved = Group(*after, "Recent");
        ASSERT_TRUE(saved);
        // Recent is saved shown in every case, even when it was hidden.
        EXPECT_EQ(saved->GetAttribute("isShow"), "1");
        std::vector<wxString> left;
        for (const wxXmlNode* profile : Elements(saved))
            left.push_back(profile->GetAttribute("id"));
        std::vector<wxString> expected;
        for (size_t index : k.kept)
            expected.push_back(ids[index]);
        // E.g. for {"1", "0", "1"} with kept {0, 2}, Recent must hold the first and third ids, in
        // that order.
        EXPECT_EQ(left, expected);
        // Pruning touches only Recent's children, so the number of categories stays the same.
        EXPECT_EQ(Elements(after->GetRoot()).size(), Elements(original->GetRoot()).size());
    }
}

TEST_F(CustomizeTest, WithoutOkTheCatalogStays)
{
    // Keeps the exact bytes, a stricter check than comparing parsed XML.
    const std::string bytes = copy.CatalogBytes();
    const auto files = copy.FolderFiles();
    const auto before = copy.ReadCatalog();
    const size_t general = Customizer::CategoryIndex(*before, "General Video");
    // Escape, a real key press on the shown dialog, is the close button.
    constexpr int kEscape = -1;
    // Tries Cancel, the close button and Escape in turn. Each dialog first gets changes, a click
    // on General Video and Uncheck all, that must be thrown away.
    for (const int button : {int(CustomizeFrame::ID_CANCEL), int(CustomizeFrame::ID_CLOSE), kEscape}) {
        SCOPED_TRACE(button);
        Customizer c;
        ASSERT_TRUE(c.Show());
        c.ClickBox(c.tree->GetCategoryItem(general));
        c.ClickButton(CustomizeFrame::ID_UNCHECK_ALL);
        const int code = mvtest::ModalRun::Run(*c.dialog, [&] {
            if (button != kEscape)
                return c.ClickButton(button);
            // Escape is sent as a real key press after the pointer moves over the dialog at (60,
            // 20).
            ptest::MoveTo(c.dialog, wxPoint(60, 20));
            ptest::PressKey(WXK_ESCAPE);
            ptest::Pump(300);
            // If Escape left the dialog open, it is ended with -1 so the run returns, and the
            // check below then fails instead of the test hanging.
            if (c.dialog->IsModal())
                c.dialog->EndModal(-1);
        });
        EXPECT_NE(code, -1) << "the dialog stayed open";
        EXPECT_EQ(copy.CatalogBytes(), bytes);
        EXPECT_EQ(copy.FolderFiles(), files);
    }
}

TEST_F(CustomizeTest, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    // The catalog's bytes, the folder's files and the in-memory catalog's XML text are captured
    // first, to prove that a failed save changes none of them.
    const std::string bytes = copy.CatalogBytes();
    const auto files = copy.FolderFiles();
    const wxString memory = XmlText(*copy.Settings().catalog);
    const auto before = copy.ReadCatalog();
    const size_t general = Customizer::CategoryIndex(*before, "General Video");
    struct Case {
        const char* name;
        int fault;  // a FolderFault kind, or -1 for the file size limit
        const char* reason;
    };
    const Case cases[] = {
        {"file size limit", -1, "File too large"},
        {"read-only program folder", FolderFault::READ_ONLY, "Read-only file system"},
        {"full disk", FolderFault::FULL_DISK, "No space left on device"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<FolderFault> folder;
        // A FolderFault is set up only for the folder cases; the size-limit case uses
        // FileSizeLimit around the OK click instead.
        if (k.fault >= 0) {
            folder = std::make_unique<FolderFault>(copy, FolderFault::Kind(k.fault));
            ASSERT_TRUE(folder->ok()) << folder->failure();
        }
        Customizer c;
        ASSERT_TRUE(c.Show());
        // The category is clicked once, so the tree holds an unsaved change; its state now is what
        // must survive the failed OK.
        c.ClickBox(c.tree->GetCategoryItem(general));
        const int unchecked = c.tree->GetCheckState(c.tree->GetCategoryItem(general));
        mvtest::BoxDriver boxes(mvtest::BoxDriver::Answer::BY_KEY);
        // k.fault + 1 keeps the names non-negative and distinct: -1 gives "customize-failed-0",
        // and each FolderFault kind gives its value plus one.
        const std::string shot = std::string("customize-failed-") + std::to_string(k.fault + 1);
        boxes.SetLook([shot](wxMessageDialog&, GtkWidget*) {
            ptest::Screenshot(shot);
        });
        bool openAfterOk = false;
        int stateAfterOk = -1;
        const int code = mvtest::ModalRun::Run(*c.dialog, [&] {
            {
                // The limit of 200 exists only inside this inner scope, around the OK click and
                // the wait for the box, so Cancel and the later checks run without it.
                std::unique_ptr<FileSizeLimit> limit;
                if (k.fault < 0)
                    limit = std::make_unique<FileSizeLimit>(200);
                c.ClickButton(CustomizeFrame::ID_OK);
                // Waits for the error message to arrive before leaving the scope, so the limit is
                // still in force while the failed write happens.
                mvtest::Await::Until([&] { return !boxes.messages().empty(); });
            }
            // Once the box has been answered and events have run, the dialog must still be modal
            // and the category's unchecked state must be kept.
            ptest::Pump(600);
            openAfterOk = c.dialog->IsModal();
            stateAfterOk = c.tree->GetCheckState(c.tree->GetCategoryItem(general));
            // Cancel ends the dialog, and the code it returns is then checked not to be -1.
            c.ClickButton(CustomizeFrame::ID_CANCEL);
        });
        EXPECT_NE(code, -1) << "Cancel did not close the dialog";
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(stateAfterOk, unchecked) << "the checks were kept";
        ASSERT_EQ(boxes.messages().size(), 1u);
        EXPECT_TRUE(boxes.messages()[0].Contains(copy.CatalogPath())) << boxes.messages()[0];
        EXPECT_TRUE(boxes.messages()[0].Contains(k.reason)) << boxes.messages()[0];
        // The fault is removed before the files are compared.
        folder.reset();
        EXPECT_EQ(copy.CatalogBytes(), bytes);
        EXPECT_EQ(copy.FolderFiles(), files);
        // The program's in-memory catalog must be unchanged as well, not just the file.
        EXPECT_EQ(XmlText(*copy.Settings().catalog), memory);
    }
}

namespace {

// Lists the aliases of a menu's items in order, for comparing what the chooser shows.
std::vector<wxString> Aliases(const MenuItemArray* items)
{
    std::vector<wxString> aliases;
    for (size_t i = 0; i < items->GetCount(); ++i)
        aliases.push_back(items->Item(i)->GetAlias());
    return aliases;
}

bool Holds(const std::vector<wxString>& list, const wxString& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

TEST_F(CustomizeTest, WhatOkHidesLeavesBothLevelsOfTheChooserAndComesBack)
{
    const wxString kHiddenProfile = "MP4 H.264 720p (*.mp4)";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(400, 60),
                              wxBORDER_NONE);
    auto* combo = new ProfileComboBox(frame, PANE_PROFILE_CHOOSER, wxPoint(10, 10), wxSize(288, 22));
    ASSERT_TRUE(ptest::ShowAndWait(frame));
    MyPopupMenu* popup = combo->GetPopup();
    // The chooser's category list before any change; after Check all it must come back exactly.
    const auto categories = Aliases(popup->GetItems());
    ASSERT_TRUE(Holds(categories, "Web Video"));

    // The chooser's customise button, then in the dialog: one profile of
    // "General Video" and all of "Web Video" unchecked, OK; or check all, OK.
    auto customise = [&](bool hide) {
        // The driver answers the CheckTreeDialog that the program opens from the chooser. It wraps
        // the dialog in a non-owning Customizer, makes the clicks, presses OK and returns wxID_OK.
        mvtest::BoxDriver answer(CLASSINFO(CheckTreeDialog), [&](wxDialog* open) {
            Customizer c(static_cast<CheckTreeDialog*>(open), false);
            const auto document = copy.ReadCatalog();
            if (hide) {
                const size_t general = Customizer::CategoryIndex(*document, "General Video");
                const auto profiles = Elements(Elements(document->GetRoot())[general]);
                // The profile is found by its alias in the catalog, and its index addresses the
                // same row in the tree.
                for (size_t j = 0; j < profiles.size(); ++j)
                    if (profiles[j]->GetAttribute("alias") == kHiddenProfile)
                        c.ClickBox(c.tree->GetProfileItem(general, j));
                // Unchecking the Web Video category row hides that whole category.
                c.ClickBox(c.tree->GetCategoryItem(Customizer::CategoryIndex(*document, "Web Video")));
            } else {
                c.ClickButton(CustomizeFrame::ID_CHECK_ALL);
            }
            c.ClickButton(CustomizeFrame::ID_OK);
            return wxID_OK;
        });
        ptest::OpenChooser(combo);
        ClickCentre(popup->FindWindow(MyPopupMenu::ID_CUSTOMIZE));
        // Waits until the driver has handled exactly one dialog.
        EXPECT_TRUE(mvtest::Await::Until([&] { return answer.handled() == 1; }));
        ptest::Pump(200);
    };
    // What the opened chooser lists: its categories, and its profiles
    // under "General Video".
    struct Listed {
        std::vector<wxString> categories;
        std::vector<wxString> general;
    };
    // Opens the chooser and reads its categories, then hovers over General Video's row to open the
    // leaf menu, reads its profiles and closes the popup.
    auto listed = [&] {
        Listed now;
        ptest::OpenChooser(combo);
        now.categories = Aliases(popup->GetItems());
        const auto at = std::find(now.categories.begin(), now.categories.end(), "General Video");
        EXPECT_NE(at, now.categories.end());
        ptest::MoveTo(ptest::CategoryRowPoint(combo, int(at - now.categories.begin())));
        // Hovering opens the leaf menu through events, so the wait lasts until it shows General
        // Video.
        mvtest::Await::Until([&] { return popup->GetLeafMenu()->GetCategory() == "General Video"; });
        now.general = Aliases(popup->GetLeafMenu()->GetItems());
        ptest::Screenshot("chooser-after-customise");
        popup->HidePopup();
        return now;
    };
    // The profile must be listed before any change, or its later absence would prove nothing.
    ASSERT_TRUE(Holds(listed().general, kHiddenProfile));

    customise(true);
    Listed now = listed();
    EXPECT_FALSE(Holds(now.categories, "Web Video"));
    // Exactly one category disappears, Web Video; General Video stays because only one of its
    // profiles was hidden.
    EXPECT_EQ(now.categories.size(), categories.size() - 1);
    EXPECT_FALSE(Holds(now.general, kHiddenProfile));

    customise(false);
    now = listed();
    // Check all restores the original categories in their original order.
    EXPECT_EQ(now.categories, categories);
    EXPECT_TRUE(Holds(now.general, kHiddenProfile));
    frame->Destroy();
    ptest::Pump(50);
}
