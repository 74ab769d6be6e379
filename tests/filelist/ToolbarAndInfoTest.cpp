// The toolbar's buttons and codes, the file dialog the add code opens, and
// the file information dialog's texts.
#include "Await.h"
#include "BoxDriver.h"
#include "FileListEnv.h"

#include "ImageUtil.h"
#include "MediaInfo.h"
#include "NotifyCode.h"
#include "PvBitmapButton.h"
#include "PvFileInfoDialog.h"
#include "SelectWindow.h"
#include "ToolbarWindow.h"
#include "WmGrid.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using fltest::Pump;

using ToolbarAndInfoTest = fltest::PaneTest;

// A file information dialog on its theme background.
bool CreateInfoDialog(PvFileInfoDialog& dialog)
{
    // LoadThemeBitmap hands back a pointer, and a null result makes the helper return false so
    // each caller's ASSERT_TRUE stops the test before a dialog is shown; on success the bitmap
    // goes to Create as the dialog's background.
    wxBitmap* background = ImageUtil::LoadThemeBitmap("surface/window/fileinformation-bg.png");
    if (!background)
        return false;
    // The dialog takes exactly the background's size, which is the client area that
    // FileInformationFieldsLineUp checks the last field's bottom against.
    const wxSize size = background->GetSize();
    return dialog.Create(nullptr, wxID_ANY, wxEmptyString, nullptr, background, wxDefaultPosition,
                         size, wxBORDER_NONE | wxFRAME_SHAPED);
}

// Builds a borderless 846 x 44 frame holding only a toolbar, so the toolbar can be tested without
// the main frame; its background is the 846 x 44 strip cropped at y 56 from the base background,
// the same place the main frame gives its toolbar.
struct ToolbarHost {
    ToolbarHost()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "toolbar", wxPoint(30, 30), wxSize(846, 44), wxBORDER_NONE);
        wxBitmap background = ImageUtil::LoadThemeBitmapValue("surface/base/background.png");
        toolbar = new ToolbarWindow;
        toolbar->Create(frame, ToolbarWindow::ID_TOOLBAR_WINDOW,
                        ImageUtil::CropBitmapNew(background, 0, 56, 846, 44), wxPoint(0, 0),
                        wxSize(846, 44), wxNO_BORDER, wxPanelNameStr);
        // The recorder is attached before any click, so observer.codes and observer.arguments hold
        // every notification the toolbar sends in order.
        toolbar->Attach(&observer);
        frame->Show();
        // The wait's result is not checked; the Pump after it lets layout and paint events run
        // before a test clicks.
        mvtest::Await::Until([&] { return frame->IsShownOnScreen(); });
        Pump(100);
    }
    ~ToolbarHost()
    {
        // Destroy only schedules the deletion, so the Pump lets it happen before the fixture's own
        // teardown.
        frame->Destroy();
        Pump(50);
    }
    wxFrame* frame = nullptr;
    ToolbarWindow* toolbar = nullptr;
    fltest::Recorder observer;
};

TEST_F(ToolbarAndInfoTest, ToolbarShowsOnlyTheAddButtonWhichSendsCodeEight)
{
    ToolbarHost bar;
    PvBitmapButton* add = bar.toolbar->GetAddButton();
    EXPECT_EQ(add->GetId(), 2122);
    // The add button spans x 20 to 152 (20 + 132), which is why the clip button is expected at x
    // 152 and the edit button right after it.
    EXPECT_EQ(add->GetPosition(), wxPoint(20, 0));
    EXPECT_EQ(add->GetSize(), wxSize(132, 44));
    EXPECT_TRUE(add->IsShown());
    EXPECT_TRUE(add->IsEnabled());
    EXPECT_EQ(bar.toolbar->GetClipButton()->GetPosition(), wxPoint(152, 0));
    EXPECT_EQ(bar.toolbar->GetEditButton()->GetPosition(),
              wxPoint(152 + bar.toolbar->GetClipButton()->GetSize().x, 0));
    // Before any selection, clip and edit are both hidden and disabled.
    for (PvBitmapButton* hidden : {bar.toolbar->GetClipButton(), bar.toolbar->GetEditButton()}) {
        EXPECT_FALSE(hidden->IsShown());
        EXPECT_FALSE(hidden->IsEnabled());
    }

    // The point (60, 22) lies inside the 132 x 44 button, and the click must yield exactly one
    // code, NOTIFY_ADD_FILES, with a null argument.
    fltest::Click(add, wxPoint(60, 22));
    EXPECT_EQ(bar.observer.codes, std::vector<int>{NOTIFY_ADD_FILES});
    EXPECT_EQ(bar.observer.arguments, std::vector<void*>{nullptr});
    fltest::Screenshot("toolbar");
}

// Clip and edit are hidden, so a simulated mouse click cannot reach them; button events with their
// ids go straight to the toolbar's handler instead.
TEST_F(ToolbarAndInfoTest, ClipAndEditButtonsSendTheirCodesAndWakeOnTheFirstSelection)
{
    ToolbarHost bar;
    const std::pair<int, int> clicks[] = {{ToolbarWindow::ID_CLIP_BUTTON, NOTIFY_CLIP},
                                          {ToolbarWindow::ID_EDIT_BUTTON, NOTIFY_EDIT}};
    for (const auto& click : clicks) {
        wxCommandEvent event(wxEVT_BUTTON, click.first);
        bar.toolbar->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(bar.observer.codes.back(), click.second);
    }
    // Exactly two codes show that each button event sends one notification and nothing more.
    EXPECT_EQ(bar.observer.codes.size(), 2u);

    // The sender attached to the toolbar delivers file list notifications to it, as the list does
    // in the main frame.
    fltest::Sender list;
    list.Attach(bar.toolbar);
    // After NOTIFY_CLEAR_ALL the clip button stays disabled; the two selection notifications then
    // enable both buttons, and the second one does not turn them off again, yet neither button
    // becomes visible.
    list.Send(NOTIFY_CLEAR_ALL);
    EXPECT_FALSE(bar.toolbar->GetClipButton()->IsEnabled());
    list.Send(NOTIFY_SELECTION_CHANGED);
    list.Send(NOTIFY_SELECTION_CHANGED);
    for (PvBitmapButton* button : {bar.toolbar->GetClipButton(), bar.toolbar->GetEditButton()}) {
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_FALSE(button->IsShown());
    }
}

TEST_F(ToolbarAndInfoTest, AddCodeOpensAMultipleFileDialogThatShowsNamesWithoutADot)
{
    long style = 0;
    wxString wildcard, message;
    // The driver reads the dialog's style, wildcard and message while it is open and cancels it,
    // so the test can check them after it closes.
    mvtest::BoxDriver closer(CLASSINFO(wxFileDialog), [&](wxDialog* dialog) {
        auto* files = static_cast<wxFileDialog*>(dialog);
        style = files->GetWindowStyle();
        wildcard = files->GetWildcard();
        message = files->GetMessage();
        return wxID_CANCEL;
    });
    fltest::Sender toolbar;
    toolbar.Attach(pane());
    toolbar.Send(NOTIFY_ADD_FILES);
    // handled() is checked right after Send with no wait, so the add code opens the dialog before
    // Send returns.
    EXPECT_EQ(closer.handled(), 1);
    EXPECT_TRUE(style & wxFD_MULTIPLE);
    EXPECT_TRUE(style & wxFD_OPEN);
    EXPECT_TRUE(style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(wildcard, "All Supported Video formats|*");
    EXPECT_EQ(message, "Select One or More Files");
    // Cancelled: nothing changes.
    EXPECT_EQ(pane()->GetRowCount(), 0);
    // With no rows added the grid stays hidden.
    EXPECT_FALSE(pane()->GetGrid()->IsShown());
}

TEST_F(ToolbarAndInfoTest, FileInformationTexts)
{
    struct Case {
        const char* what;
        MediaInfo info;
        const char* resolution;
        const char* videoRate;
        const char* frameRate;
        const char* channel;
        const char* audioRate;
    };
    // Only the fields that differ between cases are parameters; the file name, duration and 48000
    // Hz sample rate are the same in every record.
    auto record = [](uint64_t w, uint64_t h, uint64_t vbr, uint64_t fps, uint64_t ch, const char* layout,
                     uint64_t abr) {
        MediaInfo info;
        info.fileName = "movie.mkv";
        info.duration = "01:02:03";
        info.frameWidth = w;
        info.frameHeight = h;
        info.videoBitRate = vbr;
        info.frameRate = fps;
        info.sampleRate = 48000;
        info.channel = ch;
        info.channelLayout = layout;
        info.audioBitRate = abr;
        return info;
    };
    // Bit rates are shown in whole kbps, cut toward zero: 1499999 gives 1499, 1999 gives 1 and 999
    // gives 0. An empty layout still leaves the space after "channel". In the huge case the low 32
    // bits of 0x100000280 are 0x280, which is 640. 0x100000019 gives 25. 0xFFFFFFFF read as signed
    // is -1, and -1 cut toward zero in thousands is 0.
    const Case cases[] = {
        {"stereo", record(1920, 1080, 1499999, 25, 2, "stereo", 192000), "1920 x 1080", "1499 kbps",
         "25 fps", "2 channel stereo", "192 kbps"},
        {"empty layout", record(640, 360, 999, 30, 6, "", 1999), "640 x 360", "0 kbps", "30 fps",
         "6 channel ", "1 kbps"},
        {"audio only", record(0, 0, 0, 0, 1, "mono", 128000), "0 x 0", "0 kbps", "0 fps",
         "1 channel mono", "128 kbps"},
        // Only the low 32 bits count, read as signed.
        {"huge", record(0x100000280ull, 0x1E0, 0xFFFFFFFFull, 0x100000019ull, 2, "stereo", 0),
         "640 x 480", "0 kbps", "25 fps", "2 channel stereo", "0 kbps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new dialog, so no text can carry over from an earlier record.
        PvFileInfoDialog dialog;
        ASSERT_TRUE(CreateInfoDialog(dialog));
        dialog.ShowRecord(c.info);
        EXPECT_EQ(dialog.GetFileNameField()->GetValue(), "movie.mkv");
        EXPECT_EQ(dialog.GetMediaLengthField()->GetValue(), "01:02:03");
        EXPECT_EQ(dialog.GetResolutionField()->GetValue(), c.resolution);
        EXPECT_EQ(dialog.GetVideoBitRateField()->GetValue(), c.videoRate);
        EXPECT_EQ(dialog.GetFrameRateField()->GetValue(), c.frameRate);
        EXPECT_EQ(dialog.GetSampleRateField()->GetValue(), "48000 Hz");
        EXPECT_EQ(dialog.GetChannelField()->GetValue(), c.channel);
        EXPECT_EQ(dialog.GetAudioBitRateField()->GetValue(), c.audioRate);
    }
}

// Read-only 200 x 22 fields in one column; the group fields 32 apart and
// the Audio group one group height (130) and 10 below the Video group.
TEST_F(ToolbarAndInfoTest, FileInformationFieldsLineUp)
{
    PvFileInfoDialog dialog;
    ASSERT_TRUE(CreateInfoDialog(dialog));
    wxTextCtrl* const fields[] = {
        dialog.GetFileNameField(),   dialog.GetMediaLengthField(), dialog.GetResolutionField(),
        dialog.GetVideoBitRateField(), dialog.GetFrameRateField(), dialog.GetSampleRateField(),
        dialog.GetChannelField(),    dialog.GetAudioBitRateField(),
    };
    // The column's x comes from the first field, and every other field must share it.
    const int x = fields[0]->GetPosition().x;
    EXPECT_GT(x, 64);
    for (wxTextCtrl* field : fields) {
        EXPECT_EQ(field->GetPosition().x, x);
        EXPECT_EQ(field->GetSize(), wxSize(200, 22));
        EXPECT_FALSE(field->IsEditable());
    }
    auto y = [&](int i) { return fields[i]->GetPosition().y; };
    EXPECT_EQ(y(0), 46);
    EXPECT_GT(y(1), y(0) + 10);
    EXPECT_EQ(y(3) - y(2), 32);
    EXPECT_EQ(y(4) - y(3), 32);
    // The Audio group's first field (sample rate) sits 140 below the Video group's first
    // (resolution), which is the 130 group height plus 10.
    EXPECT_EQ(y(5) - y(2), 140);
    EXPECT_EQ(y(6) - y(5), 32);
    EXPECT_EQ(y(7) - y(6), 32);
    // The last field must end inside the client area, which is the background's size.
    EXPECT_LE(fields[7]->GetRect().GetBottom(), dialog.GetClientSize().y);
}

TEST_F(ToolbarAndInfoTest, FileInformationClosesByItsCloseButtonAndByOk)
{
    // Both ids must end the modal loop with return code 0.
    for (int id : {2141, int(wxID_OK)}) {
        SCOPED_TRACE(id);
        PvFileInfoDialog dialog;
        ASSERT_TRUE(CreateInfoDialog(dialog));
        // CallAfter queues the click, so it runs only once ShowModal's loop is processing events;
        // sent any earlier, there would be no modal loop yet to end.
        dialog.CallAfter([&dialog, id] {
            wxCommandEvent click(wxEVT_BUTTON, id);
            dialog.GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(dialog.ShowModal(), 0);
    }
}

}  // namespace
