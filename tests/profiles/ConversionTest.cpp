// The road from the chooser to a converted file: the profile pane over the
// real file list, output folder and start panes, with the real player and
// converter. A profile chosen with the pointer is the one the conversion
// uses, with "Apply to All" on and off.
#include "BoxDriver.h"
#include "EventTypes.h"
#include "ImageUtil.h"
#include "ProfileComboBox.h"
#include "ProfileTestEnv.h"
#include "ProfileWindow.h"
#include "PvCheckBox.h"
#include "PvGridCellRenderCommandEvent.h"
#include "ProgressTarget.h"
#include "RunPanes.h"
#include "SelectWindow.h"
#include "StartWindow.h"

#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ptest;

// The panes over the test catalog, converting into a folder of their own.
class ProfileConversion : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string theme = mvtest::StageDir() + "/Themes/default.zip";
        if (!mvtest::FileExists(theme) || !mvtest::HaveProgram("ffprobe"))
            GTEST_SKIP() << "no staged skin or no ffprobe";
        env = std::make_unique<ProfileTestEnv>(RunCatalog(), theme);
        env->Settings().defaultOutputFolder = wxString::FromUTF8(out.path());
        run = std::make_unique<RunPanes>(out.path());
        ASSERT_TRUE(run->ok());
    }

    mvtest::TempDir media;
    mvtest::TempDir out;
    std::unique_ptr<ProfileTestEnv> env;
    std::unique_ptr<RunPanes> run;  // gone before the environment
};

TEST_F(ProfileConversion, ChosenProfileIsTheOneConverted)
{
    SelectWindow* list = run->list;
    ProfileWindow* pane = run->pane;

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
        run->start->RunConversion();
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

namespace {

// The run dialog's cell events as the GUI thread handles them: status and
// integer (percent, or seconds where no percent applies).
class CellEvents : public wxEventFilter {
public:
    CellEvents() { wxEvtHandler::AddFilter(this); }
    ~CellEvents() override { wxEvtHandler::RemoveFilter(this); }
    std::vector<std::pair<int, int>> seen;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == EVT_CONVERT_PROGRESS)
            if (auto* cell = dynamic_cast<PvGridCellRenderCommandEvent*>(&event))
                seen.emplace_back(cell->GetStatus(), cell->GetInt());
        return Event_Skip;
    }
};

}  // namespace

// A recording written to a pipe (VP8 and Opus in WebM, no stored length):
// the list shows its length and the size that gives, and the run's State
// cell counts percents of that length up to the end.
TEST_F(ProfileConversion, PipeWrittenRecordingRunsByItsLength)
{

    const mvtest::RunResult r = mvtest::Run(
        {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
         "testsrc=size=320x240:rate=25:duration=40", "-f", "lavfi", "-i", "sine=duration=40", "-c:v", "libvpx", "-deadline",
         "realtime", "-cpu-used", "8", "-c:a", "libopus", "-f", "webm", "pipe:1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string path = media / "recording.webm";
    mvtest::WriteFile(path, r.out);
    run->list->AddFiles(wxArrayString(1, wxString::FromUTF8(path)));
    ASSERT_EQ(run->list->GetRowCount(), 1);
    EXPECT_EQ(run->list->GetCellText(SelectWindow::COL_DURATION, 0), "00:00:40");
    EXPECT_NE(run->list->GetCellText(SelectWindow::COL_SIZE, 0), "0.0B");
    EXPECT_FALSE(run->list->GetCellText(SelectWindow::COL_SIZE, 0).empty());

    CellEvents cells;
    {
        mvtest::BoxDriver answer(mvtest::BoxDriver::Answer::ONCE_MAPPED);
        run->start->RunConversion();
        EXPECT_EQ(answer.messages(), std::vector<wxString>{"Convert files finished."});
    }
    ASSERT_FALSE(cells.seen.empty());
    int between = 0;
    for (const auto& [status, value] : cells.seen) {
        EXPECT_EQ(status, ProgressTarget::STATUS_PROGRESS) << value;
        between += value > 0 && value < 100;
    }
    EXPECT_GT(between, 0) << "no percent before the end";
    EXPECT_EQ(cells.seen.back(), std::make_pair(int(ProgressTarget::STATUS_PROGRESS), 100));
    EXPECT_NEAR(std::stod(mvtest::Probe(out / "recording.mp4", "format=duration")), 40.0, 0.5);
}
