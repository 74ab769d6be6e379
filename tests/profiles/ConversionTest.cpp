// The road from the chooser to a converted file: the profile pane over the
// real file list, output folder and start panes, with the real player and
// converter. A profile chosen with the pointer is the one the conversion
// uses, with "Apply to All" on and off.
#include "BoxDriver.h"
#include "ImageUtil.h"
#include "ProfileComboBox.h"
#include "ProfileTestEnv.h"
#include "ProfileWindow.h"
#include "PvCheckBox.h"
#include "RunPanes.h"
#include "SelectWindow.h"
#include "StartWindow.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <vector>

using namespace ptest;

TEST(ProfileConversion, ChosenProfileIsTheOneConverted)
{
    const std::string stage = mvtest::StageDir();
    const std::string theme = stage + "/Themes/default.zip";
    if (!mvtest::FileExists(theme) || !mvtest::HaveProgram("ffprobe"))
        GTEST_SKIP() << "no staged skin or no ffprobe";
    ProfileTestEnv env(RunCatalog(), theme);
    mvtest::TempDir media;
    mvtest::TempDir out;
    env.Settings().defaultOutputFolder = wxString::FromUTF8(out.path());
    RunPanes run(out.path());
    ASSERT_TRUE(run.ok());
    SelectWindow* list = run.list;
    ProfileWindow* pane = run.pane;

    wxArrayString paths;
    for (const char* name : {"one", "two", "three"}) {
        const std::string path = media / (std::string(name) + ".mp4");
        ASSERT_TRUE(mvtest::MakeClip(path, 1.0, {"-c:v", "mpeg4", "-c:a", "aac"}));
        paths.Add(wxString::FromUTF8(path));
    }
    list->AddFiles(paths);
    ASSERT_EQ(list->GetRowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->GetCellText(SelectWindow::COL_PROFILE_ID, row), "mp4v (*.mp4)");

    // "Apply to All" off, the second row selected: the chosen profile
    // reaches that row only.
    PvCheckBox* box = pane->GetApplyToAllBox();
    Click(box, wxPoint(box->GetBoxSize().x / 2, box->GetSize().y / 2));
    Pump(150);
    ASSERT_FALSE(pane->IsApplyToAll());
    wxWindow* cells = list->FindWindowByName("GridWindow");
    ASSERT_TRUE(cells);
    Click(cells, wxPoint(80, 28 + 14));
    ASSERT_EQ(list->GetSelectedRows().size(), 1u);
    ChooseProfile(pane->GetCombo(), 1, 0);
    EXPECT_EQ(pane->GetCombo()->GetValue(), "Vorbis audio");
    const wxString expected[] = {"mp4v (*.mp4)", "ogg_vorbis (*.ogg)", "mp4v (*.mp4)"};
    const wxString extensions[] = {".mp4", ".ogg", ".mp4"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->GetCellText(SelectWindow::COL_PROFILE_ID, row), expected[row]) << row;
        EXPECT_EQ(list->GetCellText(SelectWindow::COL_EXTENSION, row), extensions[row]) << row;
    }
    Screenshot("conversion-list");

    // Converted: each file with its own row's profile.
    {
        mvtest::BoxDriver answer(mvtest::BoxDriver::Answer::ONCE_MAPPED);
        run.start->RunConversion();
        EXPECT_EQ(answer.messages().size(), 1u) << "the run's end is told once";
    }
    Pump(200);
    EXPECT_EQ(mvtest::Probe(out / "one.mp4", "stream=codec_name", "v:0"), "mpeg4");
    const std::string vorbis = out / "two.ogg";
    ASSERT_TRUE(mvtest::FileExists(vorbis));
    EXPECT_EQ(mvtest::Probe(vorbis, "stream=codec_name", "a:0"), "vorbis");
    EXPECT_EQ(mvtest::Probe(vorbis, "stream=codec_name", "v:0"), "");
    EXPECT_FALSE(mvtest::FileExists(out / "two.mp4"));

    // "Apply to All" on and confirmed: every row takes the profile.
    {
        mvtest::BoxDriver answer(mvtest::BoxDriver::Answer::ONCE_MAPPED);
        Click(box, wxPoint(box->GetBoxSize().x / 2, box->GetSize().y / 2));
        Pump(300);
        EXPECT_EQ(answer.messages(), std::vector<wxString>{"Apply current profile and settings to all?\n"});
    }
    ASSERT_TRUE(pane->IsApplyToAll());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->GetCellText(SelectWindow::COL_PROFILE_ID, row), "ogg_vorbis (*.ogg)");

}
