// The skinned list combo: its geometry, its face, and choosing from its
// list with the real pointer.
#include "Await.h"
#include "ExtrasTestUtil.h"
#include "PvComboCtrl.h"
#include "wxListViewComboPopup.h"

namespace {

class ComboTest : public etest::ShownPane {
protected:
    void SetUp() override
    {
        ShownPane::SetUp();
        // Asked for 30 px tall with a 20x24 blue normal button image and an orange hover image;
        // the tests expect the button image's height of 24 to replace the requested height.
        combo = new PvComboCtrl(pane, 3001, wxEmptyString, wxPoint(30, 40), wxSize(150, 30));
        combo->SetButtonBitmaps(wxBitmap(ctest::Solid({20, 24}, wxColour(30, 60, 200))), false,
                                wxNullBitmap,
                                wxBitmap(ctest::Solid({20, 24}, wxColour(250, 150, 0))));
        for (const char* item : {"MP4 Video", "AVI Video", "MKV Video"})
            combo->AppendItem(item);
        ctest::Pump(100);
    }
    // A point inside the 20 px button at the right end of the 150 px combo, centred in its 24 px
    // height.
    wxPoint Button() const { return {140, 12}; }
    PvComboCtrl* combo = nullptr;
};

TEST_F(ComboTest, ButtonImageSetsHeightTextAreaAndListSize)
{
    // Text width is 150 minus the 20 px button; the inner text sits 1 px in, is 129 wide and is
    // centred vertically.
    EXPECT_EQ(combo->GetSize(), wxSize(150, 24));
    EXPECT_EQ(combo->GetTextWidth(), 130);
    wxTextCtrl* text = combo->GetInnerText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetSize().x, 129);
    EXPECT_EQ(text->GetPosition().x, 1);
    EXPECT_EQ(text->GetPosition().y, (24 - text->GetSize().y) / 2);
    EXPECT_TRUE(text->HasFlag(wxTE_READONLY));

    int th = 0;
    combo->GetList()->GetTextExtent("T", nullptr, &th);
    // Adjusted height is rows times (text height + 1) plus 5; with three items the expected height
    // counts four rows, and with none one row, so with th of 15 that is 69 and then 21.
    EXPECT_EQ(combo->GetList()->GetAdjustedSize(10, 500, 900), wxSize(150, 4 * (th + 1) + 5));
    combo->ClearItems();
    EXPECT_EQ(combo->GetList()->GetAdjustedSize(10, 500, 900), wxSize(150, th + 1 + 5));
}

TEST_F(ComboTest, OnlyTheEditableBitLeavesTheTextEditable)
{
    auto* editable = new PvComboCtrl(pane, wxID_ANY, wxEmptyString, wxPoint(30, 120),
                                     wxSize(150, 30), PvComboCtrl::EDITABLE_TEXT | wxCB_SORT);
    EXPECT_FALSE(editable->GetInnerText()->HasFlag(wxTE_READONLY));
    EXPECT_TRUE(editable->HasFlag(wxCB_READONLY));
    EXPECT_FALSE(editable->HasFlag(wxCB_SORT)) << "the caller's style is not passed on";
    // Text width stays 0 until button bitmaps are set.
    EXPECT_EQ(editable->GetTextWidth(), 0) << "no button image yet";
}

TEST_F(ComboTest, ListValueBeforeAnyChoiceAndUnknownTexts)
{
    wxListViewComboPopup* list = combo->GetList();
    EXPECT_EQ(list->GetStringValue(), "");
    // An unknown text selects no row; a known text selects its row but leaves the chosen value
    // empty, since only a choice sets it.
    list->SetStringValue("WMV Video");
    EXPECT_EQ(list->GetFirstSelected(), -1);
    list->SetStringValue("AVI Video");
    EXPECT_EQ(list->GetFirstSelected(), 1);
    EXPECT_EQ(list->GetStringValue(), "") << "selecting is not choosing";

    // The combo's value and its inner text both accept a text that is not in the list.
    combo->SetValue("Custom");
    EXPECT_EQ(combo->GetValue(), "Custom");
    EXPECT_EQ(combo->GetInnerText()->GetValue(), "Custom");
}

TEST_F(ComboTest, FaceIsABorderedBoxWithTheButtonForItsHoverState)
{
    const wxBitmap idle = etest::Face(combo, {150, 24});
    // Sampled points: the top and left edges are the grey border, the inside is white up to x 129,
    // and the blue button starts by x 131.
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(idle, 60, 0), wxColour(124, 124, 124)));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(idle, 0, 12), wxColour(124, 124, 124)));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(idle, 60, 12), *wxWHITE));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(idle, 129, 12), *wxWHITE));
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(idle, 131, 12), wxColour(30, 60, 200)));

    // Button states seen here are 0 before any hover, 1 while the pointer is on the button and 4
    // after it leaves; the face shows the orange image only in state 1.
    EXPECT_EQ(combo->GetButtonState(), 0);
    ctest::MoveTo(combo, Button());
    EXPECT_EQ(combo->GetButtonState(), 1);
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(combo, {150, 24}), 140, 12),
                                  wxColour(250, 150, 0)));
    ctest::Screenshot("extras-combo-hover");
    ctest::MoveTo(pane, {300, 250});
    EXPECT_EQ(combo->GetButtonState(), 4);
    EXPECT_TRUE(ctest::SameColour(ctest::PixelAt(etest::Face(combo, {150, 24}), 140, 12),
                                  wxColour(30, 60, 200)));
}

TEST_F(ComboTest, ClickOpensTheListAndAClickedItemBecomesTheValue)
{
    ctest::Click(combo, Button());
    ASSERT_TRUE(mvtest::Await::Until([&] { return combo->IsPopupShown(); }));
    wxListViewComboPopup* list = combo->GetList();
    // Pumps so the popup finishes its layout before its size and item rectangles are read.
    ctest::Pump(150);
    const wxSize popupSize = combo->GetPopupWindow()->GetSize();
    EXPECT_EQ(popupSize.x, 150);
    ctest::Screenshot("extras-combo-open");

    wxRect item;
    ASSERT_TRUE(list->GetItemRect(1, item));
    // Clicks 10 px into row 1's rectangle, in the list's own coordinates.
    ctest::Click(list, item.GetPosition() + wxPoint(10, item.height / 2));
    ASSERT_TRUE(mvtest::Await::Until([&] { return !combo->IsPopupShown(); }));
    EXPECT_EQ(list->GetChosen(), 1);
    EXPECT_EQ(combo->GetValue(), "AVI Video");
    EXPECT_EQ(combo->GetInnerText()->GetValue(), "AVI Video");
    EXPECT_EQ(combo->GetButtonState(), 4) << "the pointer is on the list, not the combo";
    ctest::Screenshot("extras-combo-chosen");

    // Open again and click outside: closed, the value stays.
    ctest::Pump(200);
    ctest::Click(combo, Button());
    ASSERT_TRUE(mvtest::Await::Until([&] { return combo->IsPopupShown(); }));
    ctest::Pump(150);
    // A point on the pane outside both the combo and its popup.
    ctest::Click(pane, {380, 260});
    ASSERT_TRUE(mvtest::Await::Until([&] { return !combo->IsPopupShown(); }));
    EXPECT_EQ(combo->GetValue(), "AVI Video");
}

}  // namespace
