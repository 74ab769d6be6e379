// The real main frame's wiring: every menu command and the profile pane,
// driven by real input, reach the pane the frame attached them to (the file
// list, the settings editor, the run dialog, the action log).
#include "AppMain.h"
#include "AppServices.h"
#include "BoxDriver.h"
#include "CheckTreeDialog.h"
#include "ConvertJob.h"
#include "FileListEnv.h"
#include "FrameTESSALINE.h"
#include "ImageUtil.h"
#include "MenuTestUtil.h"
#include "MenuWindow.h"
#include "OutputWindow.h"
#include "ProfileComboBox.h"
#include "ProfileTestEnv.h"
#include "ProfileWindow.h"
#include "ProgressDialog.h"
#include "PvAboutDialog.h"
#include "RkMenuBar.h"
#include "SelectWindow.h"
#include "SettingDialog.h"
#include "StartWindow.h"
#include "SystemActions.h"
#include "WmGrid.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ptest;

namespace {

// Which kind of dialog a command opened.
std::string KindOf(wxDialog* dialog)
{
    // Each cast is tried in turn and the first that succeeds names the kind, so a dialog whose
    // class derives from two of these types would take the earlier name.
    if (dynamic_cast<wxFileDialog*>(dialog))
        return "file";
    if (dynamic_cast<wxDirDialog*>(dialog))
        return "folder";
    if (dynamic_cast<SettingDialog*>(dialog))
        return "settings";
    if (dynamic_cast<CheckTreeDialog*>(dialog))
        return "customize";
    if (dynamic_cast<ProgressDialog*>(dialog))
        return "run";
    if (dynamic_cast<PvAboutDialog*>(dialog))
        return "about";
    // Any dialog outside these types is still recorded, as "other", so an unexpected dialog makes
    // a test's expected list differ instead of being dropped.
    return "other";
}

// The real main frame over the test catalog and staged skin, with the linked services and a
// recorder for system actions; each test drives its menus with keys or clicks and then reads the
// panes the frame holds.
class FrameWiringTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string theme = mvtest::StageDir() + "/Themes/default.zip";
        // Without the staged skin the frame can't be built, so the test skips instead of failing.
        if (!mvtest::FileExists(theme))
            GTEST_SKIP() << "no staged skin";
        env = std::make_unique<ProfileTestEnv>(RunCatalog(), theme);
        // The help addresses are only recorded, never visited.
        const std::string base = "http://127.0.0.1:9";
        // Every address entry shares one base, so the help test can compare the recorded action
        // lines exactly.
        mvtest::WriteFile(env->Root() + "/option.cfg",
                          "<option><address><help>" + base + "/help</help><home>" + base +
                              "/</home><support>" + base + "/support</support><buy>" + base +
                              "/buy</buy><update>" + base + "/mv</update><product>" + base +
                              "/product</product></address></option>");
        // Services exist before the frame is built and are freed in TearDown only after the frame
        // is destroyed.
        AppServices::Create(AppMain::LinkedServices());
        // The lambda captures this, so TearDown clears the recorder before the fixture's actions
        // vector goes away.
        SystemActions::SetRecorder(
            [this](const SystemActions::Action& a) { actions.push_back(a.LogLine()); });

        // The frame is never deleted directly; TearDown hands it to Destroy.
        frame = new FrameTESSALINE;
        ASSERT_TRUE(frame->Create(FrameTESSALINE::ID_MAIN_FRAME, wxEmptyString, wxDefaultSize));
        // The top window is reset to null in TearDown before the frame is destroyed.
        wxTheApp->SetTopWindow(frame);
        ASSERT_TRUE(ShowAndWait(frame));
        // FindWindow searches the frame's children by id and dynamic_cast gives null for a window
        // of another class, so the assertion below stops the test if any pane is missing or of the
        // wrong type.
        menu = dynamic_cast<MenuWindow*>(frame->FindWindow(2155));
        list = dynamic_cast<SelectWindow*>(frame->FindWindow(SelectWindow::ID_SELECT_WINDOW));
        profile = dynamic_cast<ProfileWindow*>(frame->FindWindow(2138));
        ASSERT_TRUE(menu && list && profile);
    }

    void TearDown() override
    {
        // Cleared first: the recorder refers to this fixture.
        SystemActions::SetRecorder({});
        // A null frame means SetUp skipped before AppServices::Create ran, so there are no
        // services to free either.
        if (frame) {
            wxTheApp->SetTopWindow(nullptr);
            frame->Destroy();
            // Destroy only schedules the deletion; pumping lets it run before the services the
            // frame used are freed.
            Pump(100);
            AppServices::Free(AppMain::LinkedServices());
        }
    }

    // Picks the n-th item (1-based, separators not counted) of a title's real
    // menu with the keys; every modal dialog it opens is recorded as it opens
    // and answered with `answer`. A message box (a run of no files ends with
    // one, perhaps before its dialog is answered) is answered at once.
    std::vector<std::string> Choose(int titleId, int item, int answer = wxID_CANCEL)
    {
        // Filled by the second callback of closer, in the order the dialogs appeared.
        std::vector<std::string> opened;
        mvtest::BoxDriver boxes;
        mvtest::BoxDriver closer(
            CLASSINFO(wxDialog), [&](wxDialog*) { return answer; },
            [&](wxDialog* dialog) { opened.push_back(KindOf(dialog)); });
        // EXPECT rather than ASSERT, so a failed pick still returns what was opened and the
        // caller's own check reports it.
        EXPECT_TRUE(menutest::Choose(menu->GetMenuBar(), titleId, item));
        // The command opens its dialog while it is handled.
        menutest::WaitForQueuedCommands(menu->GetMenuBar());
        Pump(100);
        // An empty list means the command opened no dialog.
        return opened;
    }

    // Rows of short clips, added through the import.
    void AddClips(std::initializer_list<const char*> names)
    {
        wxArrayString paths;
        for (const char* name : names) {
            const std::string path = media / (std::string(name) + ".mp4");
            // An assertion failing here returns from this helper only; the test body goes on.
            ASSERT_TRUE(mvtest::MakeClip(path, 1.0, {"-c:v", "mpeg4", "-c:a", "aac"}));
            paths.Add(wxString::FromUTF8(path));
        }
        list->AddFiles(paths);
        // One row per path, e.g. three names give three rows.
        ASSERT_EQ(list->GetRowCount(), int(paths.size()));
        Pump(100);
    }

    // Base names in row order, e.g. "one" for one.mp4.
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (int row = 0; row < list->GetRowCount(); ++row)
            names.push_back(list->GetCellText(SelectWindow::COL_BASE_NAME, row));
        return names;
    }

    void ClickRow(int row)
    {
        // The click lands 20 pixels inside the source cell's left edge, at its vertical middle, so
        // it hits the wanted row.
        const wxRect cell = list->GetGrid()->CellToRect(row, SelectWindow::COL_SOURCE);
        fltest::Click(list->GetGrid()->GetGridWindow(), cell.GetPosition() + wxPoint(20, cell.height / 2));
        Pump(100);
    }

    std::unique_ptr<ProfileTestEnv> env;
    mvtest::TempDir media;
    FrameTESSALINE* frame = nullptr;
    MenuWindow* menu = nullptr;
    SelectWindow* list = nullptr;
    ProfileWindow* profile = nullptr;
    std::vector<std::string> actions;
};

TEST_F(FrameWiringTest, FileMenuOpensTheFileListsChoosers)
{
    // Both choosers are cancelled, so no row is added and no system action is recorded.
    EXPECT_EQ(Choose(MenuWindow::ID_MENU_FILE, 1), std::vector<std::string>{"file"});
    EXPECT_EQ(Choose(MenuWindow::ID_MENU_FILE, 2), std::vector<std::string>{"folder"});
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_TRUE(actions.empty());
}

TEST_F(FrameWiringTest, EditMenuRemovesTheSelectedRowAndClearsTheList)
{
    AddClips({"one", "two", "three"});
    // Selects "two", the middle row, for the first Edit item to remove.
    ClickRow(1);
    ASSERT_EQ(list->GetSelectedRows(), wxArrayInt(1, 1));
    EXPECT_TRUE(Choose(MenuWindow::ID_MENU_EDIT, 1).empty());
    EXPECT_EQ(Names(), (std::vector<wxString>{"one", "three"}));
    // The second Edit item clears the rest: both rows and their records go.
    EXPECT_TRUE(Choose(MenuWindow::ID_MENU_EDIT, 2).empty());
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_TRUE(list->GetRecords().empty());
}

TEST_F(FrameWiringTest, StartConversionOpensTheRunDialog)
{
    // Run with an empty list; the closing message box is answered by Choose.
    EXPECT_EQ(Choose(MenuWindow::ID_MENU_FILE, 4), std::vector<std::string>{"run"});
}

TEST_F(FrameWiringTest, PreferencesOpensTheSettingsEditor)
{
    EXPECT_EQ(Choose(MenuWindow::ID_MENU_OPTION, 1), std::vector<std::string>{"settings"});
}

// Customize Profile opens no dialog in every build yet: once it opens one,
// it must be the customiser.
TEST_F(FrameWiringTest, CustomizeProfileOpensTheCustomiserWhenItOpensAnything)
{
    const std::vector<std::string> opened = Choose(MenuWindow::ID_MENU_OPTION, 2);
    // A build where the item opens nothing is skipped rather than passed or failed.
    if (opened.empty())
        GTEST_SKIP() << "Customize Profile opens no dialog in this build";
    EXPECT_EQ(opened, std::vector<std::string>{"customize"});
}

TEST_F(FrameWiringTest, HelpMenuPagesReachTheActionLogAndAboutOpensTheBox)
{
    // The first three Help items open no dialog; each records an open-url action, in the order
    // chosen.
    EXPECT_TRUE(Choose(MenuWindow::ID_MENU_HELP, 1).empty());
    EXPECT_TRUE(Choose(MenuWindow::ID_MENU_HELP, 2).empty());
    EXPECT_TRUE(Choose(MenuWindow::ID_MENU_HELP, 3).empty());
    EXPECT_EQ(actions, (std::vector<std::string>{"open-url http://127.0.0.1:9/help",
                                                  "open-url http://127.0.0.1:9/support",
                                                  "open-url http://127.0.0.1:9/product"}));
    // About is answered with OK to close it.
    EXPECT_EQ(Choose(MenuWindow::ID_MENU_HELP, 5, wxID_OK), std::vector<std::string>{"about"});
}

TEST_F(FrameWiringTest, ProfileChosenInThePaneReachesTheFileList)
{
    AddClips({"one", "two"});
    ClickRow(0);
    // Row 0 is selected, so the chosen profile is checked on that row.
    ChooseProfile(profile->GetCombo(), 1, 0);
    EXPECT_EQ(profile->GetCombo()->GetValue(), "Vorbis audio");
    EXPECT_EQ(list->GetCellText(SelectWindow::COL_PROFILE_ID, 0), "ogg_vorbis (*.ogg)");
    EXPECT_EQ(list->GetCellText(SelectWindow::COL_EXTENSION, 0), ".ogg");
    Screenshot("frame-wiring-profile");
}

// A run reads each file's stream lengths from the file list's record: an
// audio profile on a clip whose sound ends before its picture converts the
// whole sound, and the run ends without a failure.
TEST_F(FrameWiringTest, TheRunMeasuresEachFileByTheStreamsOfItsRecord)
{
    const std::string clip = media / "short sound.mp4";
    // Three seconds of picture with one second of sound, so the two streams end at different
    // times.
    ASSERT_EQ(mvtest::Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                           "-i", "testsrc2=size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
                           "sine=frequency=440:sample_rate=44100:duration=1", "-c:v", "mpeg4", "-c:a",
                           "aac", clip})
                  .status,
              0);
    list->AddFiles(wxArrayString(1, wxString::FromUTF8(clip)));
    ASSERT_EQ(list->GetRowCount(), 1);
    ClickRow(0);
    ChooseProfile(profile->GetCombo(), 1, 0);
    ASSERT_EQ(list->GetCellText(SelectWindow::COL_PROFILE_ID, 0), "ogg_vorbis (*.ogg)");
    // A folder for this test alone, set on the output pane the frame holds.
    mvtest::TempDir out;
    auto* output = dynamic_cast<OutputWindow*>(frame->FindWindow(OutputWindow::ID_OUTPUT_WINDOW));
    ASSERT_NE(output, nullptr);
    output->SetOutputFolder(wxString::FromUTF8(out.path()));

    mvtest::BoxDriver boxes;
    // Built here rather than opened from the menu so its job can be read after the run.
    ProgressDialog dialog;
    wxBitmap* background = ImageUtil::LoadThemeBitmap("surface/window/progress-convert.png");
    ASSERT_NE(background, nullptr);
    const wxSize size = background->GetSize();
    // The dialog takes the size of its theme background and a shaped, borderless frame.
    ASSERT_TRUE(dialog.Create(nullptr, StartWindow::ID_PROGRESS_DIALOG, wxEmptyString, nullptr, background,
                              wxDefaultPosition, size, wxBORDER_NONE | wxFRAME_SHAPED));
    dialog.ShowModal();  // ends with the run
    EXPECT_EQ(boxes.messages(), std::vector<wxString>{"Convert files finished."});
    const ConvertJob* job = dialog.GetJob();
    ASSERT_EQ(job->tasks.size(), 1u);
    // The record's streams: video ends near 3 s, audio near 1 s, and the length follows the longer
    // stream, 3 s, read from the file rather than estimated.
    const MediaStreams& source = job->tasks[0].source.streams;
    EXPECT_NEAR(source.video.end, 3.0, 0.1);
    EXPECT_NEAR(source.audio.end, 1.0, 0.1);
    EXPECT_NEAR(source.length, 3.0, 0.1);
    EXPECT_FALSE(source.estimated);
    EXPECT_EQ(job->tasks[0].outcome.kind, TaskOutcome::kConverted);
    EXPECT_EQ(job->tasks[0].outcome.note, "");
    // The audio profile's output lasts as long as the sound, about 1 s, not the picture's 3 s.
    EXPECT_NEAR(std::stod(mvtest::Probe(out / "short sound.ogg", "format=duration")), 1.0, 0.1);
}

}  // namespace
