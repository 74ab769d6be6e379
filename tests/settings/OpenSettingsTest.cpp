// The profile pane opens the settings editor from its settings button and on
// NOTIFY_OPEN_SETTINGS, and OK there reaches the pane's chooser; the
// chooser's customise button opens the Customize Profile dialog.
#include "Await.h"
#include "BoxDriver.h"
#include "CheckTreeDialog.h"
#include "CheckedTreeCtrl.h"
#include "CustomizeFrame.h"
#include "MyPopupMenu.h"
#include "NotifyCode.h"
#include "PaneIds.h"
#include "ProfileComboBox.h"
#include "ProfileTestEnv.h"
#include "ProfileWindow.h"
#include "PvBitmapButton.h"
#include "PvSubject.h"
#include "SettingDialog.h"
#include "SettingFrame.h"
#include "StagedCopy.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

using namespace stest;

// The editor is opened twice, first by a click on the pane's settings button and then by a
// PvSubject notification whose state is NOTIFY_OPEN_SETTINGS; one BoxDriver answers each
// SettingDialog as it appears.
TEST(OpenSettings, ButtonAndCodeSeventeenOpenTheEditor)
{
    StagedCopy copy;
    ASSERT_TRUE(copy.ok());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(800, 600), wxBORDER_NONE);
    auto* pane = new ProfileWindow;
    ASSERT_TRUE(pane->Create(frame, 2138, new wxBitmap(560, 28), wxPoint(0, 0), wxSize(560, 28)));
    ASSERT_TRUE(ptest::ShowAndWait(frame));
    pane->GetCombo()->SetValue("before");

    // The first opening ends with OK, the second with Cancel.
    int opened = 0;
    wxString shown;
    mvtest::BoxDriver answer(CLASSINFO(SettingDialog), [&](wxDialog* dialog) {
        auto* editor = dynamic_cast<SettingFrame*>(dialog->FindWindow(SettingFrame::ID_SETTING_FRAME));
        EXPECT_TRUE(editor);
        if (!editor)
            return wxID_CANCEL;
        // The editor chooser's value is recorded before any button is clicked, so the test can
        // check that OK passed this value on to the pane.
        shown = editor->GetChooser()->GetValue();
        // `++opened == 1` picks OK for the first opening and Cancel for any later one; the handler
        // returns wxID_CANCEL in both cases, so only the clicked button tells the two apart.
        ClickCentre(editor->FindWindow(++opened == 1 ? SettingFrame::ID_OK : SettingFrame::ID_CANCEL));
        return wxID_CANCEL;
    });
    ClickCentre(pane->GetSettingsButton());
    ASSERT_TRUE(mvtest::Await::Until([&] { return answer.handled() == 1; }));
    EXPECT_FALSE(shown.empty());
    // After OK, the pane's profile text must equal what the editor showed, replacing "before".
    EXPECT_EQ(pane->GetProfileText(), shown);

    PvSubject sender;
    sender.SetState(NOTIFY_OPEN_SETTINGS);
    // The text is set after the state, so after the Cancel in the second opening the pane must
    // still read "kept".
    pane->GetCombo()->SetValue("kept");
    sender.Attach(pane);
    sender.Notify(nullptr);
    // The count is checked right after Notify with no waiting: the test expects the editor to have
    // been opened and answered before Notify returns.
    EXPECT_EQ(answer.handled(), 2);
    EXPECT_EQ(pane->GetProfileText(), "kept");
    // Destroy defers the deletion of a top-level window, and the short pump lets it run before the
    // next test.
    frame->Destroy();
    ptest::Pump(50);
}

TEST(OpenSettings, ChoosersCustomiseButtonOpensTheCustomiser)
{
    StagedCopy copy;
    ASSERT_TRUE(copy.ok());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(800, 600), wxBORDER_NONE);
    auto* combo = new ProfileComboBox(frame, PANE_PROFILE_CHOOSER, wxPoint(10, 10), wxSize(288, 22));
    ASSERT_TRUE(ptest::ShowAndWait(frame));
    ptest::OpenChooser(combo);
    MyPopupMenu* popup = combo->GetPopup();
    wxWindow* customise = popup->FindWindow(MyPopupMenu::ID_CUSTOMIZE);
    ASSERT_TRUE(customise);

    // The flag is sampled inside the dialog handler, so it records whether the popup was already
    // hidden while the customiser was showing.
    bool popupHidden = false;
    mvtest::BoxDriver answer(CLASSINFO(CheckTreeDialog), [&](wxDialog* dialog) {
        popupHidden = !popup->IsShown();
        // A positive category count shows that the customiser's tree was filled before it was
        // answered.
        EXPECT_GT(static_cast<CheckTreeDialog*>(dialog)->GetFrame()->GetTree()->GetCategoryCount(), 0u);
        return wxID_OK;
    });
    ClickCentre(customise);
    EXPECT_TRUE(mvtest::Await::Until([&] { return answer.handled() == 1; }));
    EXPECT_TRUE(popupHidden);
    frame->Destroy();
    ptest::Pump(50);
}
