// The conversion run dialog over rows of a stand-in file list (a panel with
// id 2136 holding a grid), the real output folder pane and a stand-in
// converter; buttons are pressed with real pointer events.
#include "AppSettings.h"
#include "AppUtil.h"
#include "Await.h"
#include "BoxDriver.h"
#include "ControlsTestUtil.h"
#include "ConvertJob.h"
#include "FakeConverter.h"
#include "FileUtil.h"
#include "ImageUtil.h"
#include "OutputWindow.h"
#include "ProgressDialog.h"
#include "SelectWindow.h"
#include "EventTypes.h"
#include "PvGridCellRenderCommandEvent.h"
#include "PvBitmapButton.h"
#include "PvCheckBox.h"
#include "RunTestUtil.h"
#include "ScreenFitText.h"
#include "StartWindow.h"
#include "SystemActions.h"
#include "TestSupport.h"
#include "TfGridCellRenderer.h"
#include "WmGrid.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sstream.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using runtest::Click;
using runtest::Pump;

const char* const kCatalog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n"
    " <section seq=\"1\" level=\"1\" isShow=\"1\" id=\"Video\" alias=\"Video\" image=\"\">\n"
    "  <subsection seq=\"1\" level=\"2\" isShow=\"1\" id=\"mp4v (*.mp4)\" alias=\"MP4\" image=\"\""
    "   description=\"\" transfer_extra_param=\"-vcodec mpeg4 -acodec aac\"/>\n"
    "  <subsection seq=\"2\" level=\"2\" isShow=\"1\" id=\"avi (*.avi)\" alias=\"AVI\" image=\"\""
    "   description=\"\" transfer_extra_param=\"-vcodec mjpeg -acodec pcm_s16le\"/>\n"
    " </section>\n</catalog>\n";

wxString StateLabel(ProgressDialog& dialog, int row)
{
    auto* renderer = dynamic_cast<TfGridCellRenderer*>(
        dialog.GetGrid()->PeekCellRenderer(row, ProgressDialog::COL_STATE));
    return renderer ? renderer->GetLabel() : wxString("?");
}

class RunDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { runtest::UseStagedProgramFolder(); }

    void SetUp() override
    {
        m_converter.Install();
        wxStringInputStream in(kCatalog);
        m_catalog = std::make_unique<wxXmlDocument>(in);
        ASSERT_TRUE(m_catalog->IsOk());
        m_settings.catalog = m_catalog.get();
        wxTheApp->SetClientData(&m_settings);
        SystemActions::SetRecorder(
            [this](const SystemActions::Action& a) { m_actions.push_back(a.LogLine()); });

        m_frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(620, 300));
        auto* list = new wxPanel(m_frame, SelectWindow::ID_SELECT_WINDOW, wxPoint(0, 0),
                                 wxSize(600, 200));
        m_list = new wxGrid(list, wxID_ANY, wxPoint(0, 0), wxSize(600, 200));
        m_list->CreateGrid(0, 7);
        m_output = new OutputWindow;
        m_output->Create(m_frame, OutputWindow::ID_OUTPUT_WINDOW, new wxBitmap(600, 28),
                         wxPoint(0, 210), wxSize(600, 28));
        m_output->SetOutputFolder(wxString::FromUTF8(m_out.path()));
        m_frame->Show();
        Pump(50);
    }

    void TearDown() override
    {
        m_converter.ReleaseAll();
        m_frame->Destroy();
        Pump(20);
        SystemActions::SetRecorder({});
        wxTheApp->SetClientData(nullptr);
        FakeConverter::Uninstall();
    }

    // A file list row: its base name, extension, source path, profile id and duration.
    void AddRow(const wxString& base, const wxString& extension, const wxString& path,
                const wxString& profile, const wxString& duration = "00:00:10")
    {
        const int row = m_list->GetNumberRows();
        m_list->AppendRows(1);
        m_list->SetCellValue(row, 1, duration);
        m_list->SetCellValue(row, 3, base);
        m_list->SetCellValue(row, 4, extension);
        m_list->SetCellValue(row, 5, path);
        m_list->SetCellValue(row, 6, profile);
    }

    wxString Out(const std::string& name) const { return wxString::FromUTF8(m_out / name); }

    // Opens the dialog as the start pane does and runs the script inside its
    // modal loop; whatever the script leaves open is closed afterwards.
    void RunDialog(const std::function<void(ProgressDialog&)>& script,
                   const std::function<void(ProgressDialog&)>& prepare = {})
    {
        ProgressDialog dialog;
        CreateDialog(dialog);
        if (prepare)
            prepare(dialog);
        m_closedByScript = false;
        dialog.CallAfter([&] {
            mvtest::Await::Until([&] { return dialog.IsShownOnScreen(); });
            Pump(100);
            script(dialog);
            if (dialog.IsModal()) {
                m_closedByScript = true;
                m_converter.ReleaseAll();
                dialog.EndModal(99);
            }
        });
        dialog.ShowModal();
        m_converter.ReleaseAll();
    }

    // As the start pane does.
    static void CreateDialog(ProgressDialog& dialog)
    {
        wxBitmap* background = ImageUtil::LoadThemeBitmap("surface/window/progress-convert.png");
        ASSERT_NE(background, nullptr) << "no staged skin";
        const wxSize size = background->GetSize();
        ASSERT_TRUE(dialog.Create(nullptr, StartWindow::ID_PROGRESS_DIALOG, "", nullptr,
                                  background, wxDefaultPosition, size,
                                  wxBORDER_NONE | wxFRAME_SHAPED));
        dialog.CentreOnScreen();
    }

    mvtest::TempDir m_out;
    FakeConverter m_converter;
    std::unique_ptr<wxXmlDocument> m_catalog;
    AppSettings m_settings;
    std::vector<std::string> m_actions;
    wxFrame* m_frame = nullptr;
    wxGrid* m_list = nullptr;
    OutputWindow* m_output = nullptr;
    bool m_closedByScript = false;
};

TEST(RunDialogMessageTest, FinishedTextNamesFailuresOnlyWhenThereAreSome)
{
    struct Case {
        int failed, total;
        const char* text;
    };
    for (const Case& c : {Case{0, 0, "Convert files finished."},
                          Case{0, 3, "Convert files finished."},
                          Case{1, 3, "Convert files finished. 1 of 3 files failed."},
                          Case{3, 3, "Convert files finished. 3 of 3 files failed."}})
        EXPECT_EQ(ProgressDialog::FinishedMessage(c.failed, c.total), c.text);
}

// Fourteen failures with names of 240 bytes, on a large, a middling and a
// small screen: the box lists every entry up to the list's limit where a
// line each fits (each name cut in its middle, its head and its end on the
// same line; on the small screen the reasons too), in order, and counts
// exactly the ones it leaves out.
TEST(RunDialogMessageTest, ALongFailureListShowsWholeEntriesAndCountsTheRest)
{
    const std::string letters[] = {std::string(228, 'w'), [] {
                                       std::string cjk;
                                       for (int i = 0; i < 76; ++i)
                                           cjk += "\xE6\x97\xA5";  // 3 bytes a character
                                       return cjk;
                                   }()};
    const wxString reason = "source damaged: 4.9 of 10.0 s converted; the shorter output is kept";
    for (const wxSize screen : {wxSize(1280, 1024), wxSize(1024, 600), wxSize(512, 384)}) {
        for (const std::string& middle : letters) {
            SCOPED_TRACE(wxString::Format("%dx%d, %zu-byte middle", screen.x, screen.y, middle.size()));
            std::vector<ConvertReport::Failure> failures;
            for (int i = 0; i < 14; ++i)
                failures.push_back({wxString::FromUTF8(wxString::Format("clip%02d_", i).ToStdString() + middle +
                                                       wxString::Format("_%02d.mp3", i).ToStdString()),
                                    reason});
            ASSERT_GE(failures[0].name.utf8_str().length(), 236u);
            const ScreenFitText fit = ScreenFitText::ForScreenArea(screen);
            // As the dialog shows it.
            const wxString text = fit.Fit(ProgressDialog::EndMessage(14, failures, fit));
            EXPECT_LE(fit.LineCount(text), fit.MaxLines());

            wxString plain = text;
            plain.Replace(wxString(ScreenFitText::kWrapPoint), "");
            const wxArrayString lines = wxSplit(plain, '\n', '\0');
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[0], "Convert files finished. 14 of 14 files failed.");
            size_t shown = 0;
            size_t line = 2;
            for (; line < lines.size() && lines[line].StartsWith("clip"); ++line, ++shown) {
                const wxString head = wxString::Format("clip%02d_", int(shown));
                const wxString nameEnd = wxString::Format("_%02d.mp3: ", int(shown));
                const bool roomy = screen.y >= 600;
                EXPECT_TRUE(lines[line].StartsWith(head) && lines[line].Contains(nameEnd) &&
                            lines[line].EndsWith(roomy ? nameEnd + reason : wxString("output is kept")))
                    << lines[line];
            }
            EXPECT_GE(shown, 1u);
            EXPECT_LE(shown, ConvertReport::kListed);
            if (screen.y >= 600) {
                EXPECT_EQ(shown, ConvertReport::kListed);
            }
            if (shown < failures.size()) {
                ASSERT_LT(line, lines.size());
                EXPECT_EQ(lines[line], wxString::Format("and %d more", int(failures.size() - shown)));
            }
            EXPECT_TRUE(plain.Contains("\n\nDetails are in "));
        }
    }
}

// A reason longer than the box (a destination path of 4,086 bytes, a
// temporary named with its folder) is cut in its middle, never dropped:
// every failed file keeps its line up to the list's limit on any screen with
// a line for each (down to 800x480), and only the rows past the limit are
// counted.
TEST(RunDialogMessageTest, ALongReasonIsCutNeverDropped)
{
    std::string folder = "/home/u";
    while (folder.size() < 4070)
        folder += "/" + std::string(std::min<size_t>(200, 4070 - folder.size() - 1), 'd');
    const wxString path = wxString::FromUTF8(folder + "/clip-4086b.avi");
    const wxString tooLong = path + ": File name too long";
    const wxString stays = "cannot name the result " + path + ": Permission denied; " +
                           wxString::FromUTF8(folder) + "/.mv-4242-0-0badc0de-clip-4086b.avi (12.9 MB) could "
                           "not be removed: Permission denied";
    struct Case {
        size_t count;
        wxString reason;
        const char* end;  // what its cut keeps
    } cases[] = {
        {1, tooLong, "avi: File name too long"},
        {3, stays, "could not be removed: Permission denied"},
        {ConvertReport::kListed + 2, tooLong, "avi: File name too long"},
    };
    for (const wxSize screen : {wxSize(1280, 1024), wxSize(1024, 600), wxSize(800, 480)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(wxString::Format("%dx%d, %zu failures", screen.x, screen.y, c.count));
            std::vector<ConvertReport::Failure> failures;
            for (size_t i = 0; i < c.count; ++i)
                failures.push_back({wxString::Format("clip%02d.avi", int(i)), c.reason});
            const ScreenFitText fit = ScreenFitText::ForScreenArea(screen);
            const wxString text = fit.Fit(ProgressDialog::EndMessage(int(c.count), failures, fit));
            EXPECT_LE(fit.LineCount(text), fit.MaxLines());
            wxString plain = text;
            plain.Replace(wxString(ScreenFitText::kWrapPoint), "");
            const size_t listed = std::min(c.count, ConvertReport::kListed);
            size_t shown = 0;
            for (const wxString& line : wxSplit(plain, '\n', '\0'))
                if (line.StartsWith(wxString::Format("clip%02d.avi: ", int(shown))))
                    ++shown;
            EXPECT_EQ(shown, listed) << plain;
            // The reason's head and end are there, its middle cut.
            EXPECT_TRUE(plain.Contains("clip00.avi: " + c.reason.Left(12))) << plain;
            EXPECT_TRUE(plain.Contains(wxString(c.end) + "\n")) << plain;
            EXPECT_EQ(plain.Contains("more"), c.count > listed) << plain;
            if (c.count > listed) {
                EXPECT_TRUE(plain.Contains(wxString::Format("\nand %d more", int(c.count - listed)))) << plain;
            }
        }
    }
}

// Destinations never overwrite: an existing file, another row's destination
// and a source all push a name on. Rows whose profile is unknown fail and
// take no other row's parameters; a failed conversion shows "Fail"; with
// both finish boxes the folder opens, the power-off is asked for, the
// dialog stays, pause is off, and cancel closes it.
TEST_F(RunDialogTest, NamesTasksFailuresAndFinishActions)
{
    mvtest::WriteFile(m_out / "a.mp4", "kept");
    mvtest::WriteFile(m_out / "x.mp4", "source");
    AddRow("a", ".mp4", "/src/a.avi", "mp4v (*.mp4)", "00:01:05");
    AddRow("a", ".mp4", "/src/a.mkv", "mp4v (*.mp4)", "1:02:03");
    AddRow("x", ".mp4", Out("x.mp4"), "mp4v (*.mp4)");
    AddRow("lost", ".mp4", "/src/lost.mov", "gone (*.mp4)");
    AddRow("b\\c", ".avi", "/src/b\\c.mov", "avi (*.avi)", "");
    m_converter.failing = {3};

    auto bothBoxes = [](ProgressDialog& dialog) {
        dialog.GetOpenFolderBox()->SetValue(true);
        dialog.GetShutdownBox()->SetValue(true);
    };
    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return dialog.GetPauseButton()->IsEnabled() == false; }))
            << "the run did not finish";
        ConvertJob* job = dialog.GetJob();
        std::vector<wxString> outputs, inputs, params;
        std::vector<double> listed;
        for (const ConvertTask& task : job->tasks) {
            outputs.push_back(task.output);
            inputs.push_back(task.input);
            params.push_back(task.params);
            listed.push_back(task.Listed());
        }
        EXPECT_EQ(outputs, (std::vector<wxString>{Out("a_1.mp4"), Out("a_2.mp4"), Out("x_1.mp4"),
                                                  Out("b\\c.avi")}));
        EXPECT_EQ(inputs, (std::vector<wxString>{"/src/a.avi", "/src/a.mkv", Out("x.mp4"), "/src/b\\c.mov"}));
        // Each profile's options, with the source's tags kept.
        EXPECT_EQ(params, (std::vector<wxString>{"-vcodec mpeg4 -acodec aac -map_metadata 0",
                                                 "-vcodec mpeg4 -acodec aac -map_metadata 0",
                                                 "-vcodec mpeg4 -acodec aac -map_metadata 0",
                                                 "-vcodec mjpeg -acodec pcm_s16le -map_metadata 0"}));
        EXPECT_EQ(listed, (std::vector<double>{65, 3723, 10, 0}));
        EXPECT_EQ(m_converter.LineCount(), 4u);

        WmGrid* grid = dialog.GetGrid();
        EXPECT_EQ(grid->GetCellValue(0, ProgressDialog::COL_DESTINATION), "a_1.mp4");
        EXPECT_EQ(grid->GetCellValue(4, ProgressDialog::COL_DESTINATION), "b\\c.avi");
        const std::vector<wxString> states{"100%", "100%", "100%", "Fail", "Fail"};
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(StateLabel(dialog, row), states[size_t(row)]) << "row " << row;
        EXPECT_EQ(dialog.GetFailedCount(), 2);
        EXPECT_EQ(m_actions, (std::vector<std::string>{"open-folder " + m_out.path(),
                                                        "poweroff"}));
        EXPECT_EQ(mvtest::ReadFile(m_out / "a.mp4"), "kept");

        // The run is over: pause does nothing, cancel closes at once.
        Click(dialog.GetPauseButton());
        EXPECT_TRUE(dialog.GetPauseButton()->IsShown());
        Click(dialog.GetCancelButton());
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
    }, bothBoxes);
    EXPECT_FALSE(m_closedByScript);
}

// Without finish boxes the run ends with one message box that counts the
// failed files (conversion failures and unknown profiles alike), names each
// with its reason's last line and points at the log, or says just "Convert
// files finished." when there are none, and then closes. Each failure is in
// the log file.
TEST_F(RunDialogTest, FinishedMessageCountsAndNamesTheFailedFiles)
{
    for (const bool failures : {false, true}) {
        if (m_list->GetNumberRows() > 0)
            m_list->DeleteRows(0, m_list->GetNumberRows());
        AddRow("one", ".mp4", "/src/one.avi", "mp4v (*.mp4)");
        AddRow("two", ".avi", "/src/two.avi", failures ? "gone (*.avi)" : "avi (*.avi)");
        AddRow("three", ".mp4", "/src/three.avi", "mp4v (*.mp4)");
        const int third = int(m_converter.LineCount()) + 1;
        m_converter.failing = {};
        if (failures)
            m_converter.failing = {third};
        mvtest::BoxDriver boxes;
        RunDialog([&](ProgressDialog& dialog) {
            EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
        });
        EXPECT_FALSE(m_closedByScript);
        const wxString log = FileUtil::GetLogFilePath();
        const wxString expected =
            failures ? wxString::Format("Convert files finished. 2 of 3 files failed.\n\n"
                                        "two.avi: profile not found: gone (*.avi)\n"
                                        "three.mp4: failure of run %d\n\n"
                                        "Details are in %s",
                                        third, log)
                     : wxString("Convert files finished.");
        EXPECT_EQ(boxes.messages(), std::vector<wxString>{expected});
        if (failures) {
            const std::string logged = mvtest::ReadFile(std::string(log.utf8_str()));
            EXPECT_NE(logged.find("/src/two.avi to two.avi failed: profile not found: gone (*.avi)"),
                      std::string::npos) << logged;
            EXPECT_NE(logged.find(wxString::Format("/src/three.avi to three.mp4 failed: first line | "
                                                   "failure of run %d", third).ToStdString()),
                      std::string::npos) << logged;
        }
    }
    EXPECT_TRUE(m_actions.empty());
}

// HOME on a folder that cannot be written: a read-only file system, which
// root cannot write either; HOME comes back as it was.
class UnwritableHome {
public:
    UnwritableHome() : m_home(m_base / "home"), m_oldHome(std::getenv("HOME"))
    {
        EXPECT_EQ(mkdir(m_home.c_str(), 0755), 0);
        if (Root())
            m_mounted = mount("tmpfs", m_home.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        EXPECT_TRUE(Root() ? m_mounted : chmod(m_home.c_str(), 0555) == 0) << std::strerror(errno);
        setenv("HOME", m_home.c_str(), 1);
    }
    ~UnwritableHome()
    {
        setenv("HOME", m_oldHome.c_str(), 1);
        if (m_mounted)
            umount2(m_home.c_str(), MNT_DETACH);
    }
    UnwritableHome(const UnwritableHome&) = delete;
    UnwritableHome& operator=(const UnwritableHome&) = delete;
    // Why writing the log fails.
    static int Error() { return Root() ? EROFS : EACCES; }

private:
    static bool Root() { return geteuid() == 0; }
    mvtest::TempDir m_base;
    std::string m_home;
    std::string m_oldHome;
    bool m_mounted = false;
};

// The end message names no log where it could not be written, says why,
// and holds each failure's reason itself.
TEST_F(RunDialogTest, AnUnwritableLogIsSaidAndNotPointedAt)
{
    UnwritableHome home;
    AddRow("one", ".mp4", "/src/one.avi", "mp4v (*.mp4)");
    AddRow("two", ".avi", "/src/two.avi", "gone (*.avi)");
    const int first = int(m_converter.LineCount());
    m_converter.failing = {first};
    mvtest::BoxDriver boxes;
    RunDialog(
        [&](ProgressDialog& dialog) { EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); })); });
    EXPECT_FALSE(m_closedByScript);
    const wxString folder = GetUserFilesDir() + "/Log";
    EXPECT_EQ(boxes.messages(),
              std::vector<wxString>{wxString::Format("Convert files finished. 2 of 2 files failed.\n\n"
                                                     "one.mp4: failure of run %d\n"
                                                     "two.avi: profile not found: gone (*.avi)\n\n"
                                                     "The log could not be written: %s: %s",
                                                     first, folder, std::strerror(UnwritableHome::Error()))});
}

// The same where the run only has notes to tell: the notes' log lines could
// not be written either, so the message points at no log.
TEST_F(RunDialogTest, AnUnwritableLogIsSaidForNotesToo)
{
    UnwritableHome home;
    AddRow("one", ".mp4", "/src/one.avi", "mp4v (*.mp4)");
    m_converter.ends = {{0, 3.0}};
    mvtest::BoxDriver boxes;
    RunDialog(
        [&](ProgressDialog& dialog) { EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); })); });
    EXPECT_EQ(boxes.messages(),
              std::vector<wxString>{wxString::Format("Convert files finished.\n\n"
                                                     "one.mp4: holds 3.0 s of the 10.0 s it lists\n\n"
                                                     "The log could not be written: %s: %s",
                                                     GetUserFilesDir() + "/Log",
                                                     std::strerror(UnwritableHome::Error()))});
}

// A run of 1,000 rows: a progress update repaints its own State cell and
// nothing else; one that changes nothing, or one for a row out of view,
// repaints nothing.
TEST_F(RunDialogTest, AProgressUpdateRepaintsOnlyItsOwnCell)
{
    for (int i = 0; i < 1000; ++i)
        AddRow(wxString::Format("clip%d", i), ".mp4", wxString::Format("/src/clip%d.avi", i),
               "mp4v (*.mp4)");
    m_converter.hold = true;
    mvtest::BoxDriver boxes;  // should the released run end before the dialog

    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 0; }));
        Pump(300);
        WmGrid* grid = dialog.GetGrid();
        wxWindow* body = grid->GetGridWindow();
        ctest::PaintRecorder recorder(body);
        const auto update = [&](int task, int percent) {
            Pump(50);
            recorder.Clear();
            PvGridCellRenderCommandEvent event(EVT_CONVERT_PROGRESS, dialog.GetId());
            event.SetInt(percent);
            event.SetRow(task);
            event.SetColumn(ProgressDialog::COL_STATE);
            event.SetStatus(ProgressTarget::STATUS_PROGRESS);
            dialog.GetEventHandler()->ProcessEvent(event);
            body->Update();
            Pump(100);
            return recorder.Painted();
        };
        wxRect cell = grid->CellToRect(3, ProgressDialog::COL_STATE);
        grid->CalcScrolledPosition(cell.x, cell.y, &cell.x, &cell.y);

        const std::vector<wxRect> first = update(3, 40);
        EXPECT_FALSE(first.empty()) << "the changed cell was not drawn";
        for (const wxRect& rect : first)
            EXPECT_TRUE(cell.Contains(rect)) << "painted beyond the cell: " << rect.x << ","
                                             << rect.y << " " << rect.width << "x"
                                             << rect.height;
        EXPECT_EQ(StateLabel(dialog, 3), "40%");
        EXPECT_TRUE(update(3, 40).empty()) << "the same percent again was drawn";
        EXPECT_TRUE(update(900, 10).empty()) << "a row out of view was drawn";
        EXPECT_EQ(StateLabel(dialog, 900), "10%");
    });
}

// Files converted clearly short of what their sources list are no
// failures: the end message gives their figures after the failed files, the
// row shows "Short", and the log has them with what ffmpeg reported. A file
// that fails because its destination appeared during the run (someone
// else's) leaves that file as it was.
TEST_F(RunDialogTest, ShortConversionsAreSaidAfterTheFailures)
{
    AddRow("one", ".mp4", "/src/one.avi", "mp4v (*.mp4)");
    AddRow("two", ".mp4", "/src/two.avi", "mp4v (*.mp4)");
    AddRow("three", ".mp4", "/src/three.avi", "mp4v (*.mp4)");
    m_converter.ends = {{0, 3.0}, {2, 9.5}};
    m_converter.damage = {{0, "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x1] stream 1, offset 0x49e29: partial file\n"}};
    m_converter.failing = {1};
    m_converter.reasons = {{1, "the destination exists: " + (m_out / "two.mp4")}};
    m_converter.writeOutputs = true;
    m_converter.hold = true;
    mvtest::BoxDriver boxes;
    RunDialog([&](ProgressDialog& dialog) {
        for (int run = 0; run < 3; ++run) {
            ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == run; })) << "run " << run;
            if (run == 1)
                mvtest::WriteFile(m_out / "two.mp4", "someone else's");
            m_converter.Release();
        }
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
        EXPECT_EQ(StateLabel(dialog, 0), "Short");
        EXPECT_EQ(StateLabel(dialog, 1), "Fail");
        EXPECT_EQ(StateLabel(dialog, 2), "100%");
    });
    EXPECT_FALSE(m_closedByScript);
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].utf8_string(),
              ("Convert files finished. 1 of 3 files failed.\n\n"
               "two.mp4: the destination exists: " + Out("two.mp4") + "\n"
               "one.mp4: holds 3.0 s of the 10.0 s it lists"
               "\n\nDetails are in " + FileUtil::GetLogFilePath()).utf8_string());
    EXPECT_EQ(mvtest::ReadFile(m_out / "one.mp4"), "converted");
    EXPECT_EQ(mvtest::ReadFile(m_out / "two.mp4"), "someone else's");
    EXPECT_EQ(mvtest::ReadFile(m_out / "three.mp4"), "converted");
    const std::string logged = mvtest::ReadFile(FileUtil::GetLogFilePath().utf8_string());
    EXPECT_NE(logged.find("/src/one.avi to one.mp4: holds 3.0 s of the 10.0 s it lists; ffmpeg reported: "
                          "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x1] stream 1, offset 0x49e29: partial file"),
              std::string::npos) << logged;
}

// A destination taken while its file converted: the result goes under the
// next free name, and the row names it and the name that was taken.
TEST_F(RunDialogTest, ARowTellsOfANameTakenWhileItConverted)
{
    AddRow("one", ".mp4", "/src/one.avi", "mp4v (*.mp4)");
    AddRow("two", ".mp4", "/src/two.avi", "mp4v (*.mp4)");
    m_converter.nameTaken = {0};
    m_converter.writeOutputs = true;
    m_converter.hold = true;
    mvtest::BoxDriver boxes;
    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 0; }));
        mvtest::WriteFile(m_out / "one.mp4", "someone else's");
        m_converter.Release();
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 1; }));
        WmGrid* grid = dialog.GetGrid();
        EXPECT_TRUE(mvtest::Await::Until([&] {
            return grid->GetCellValue(0, ProgressDialog::COL_DESTINATION) == "one_1.mp4 (one.mp4 was taken)";
        })) << grid->GetCellValue(0, ProgressDialog::COL_DESTINATION);
        EXPECT_EQ(grid->GetCellValue(1, ProgressDialog::COL_DESTINATION), "two.mp4");
        m_converter.Release();
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
    });
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0], "Convert files finished.");
    EXPECT_EQ(mvtest::ReadFile(m_out / "one.mp4"), "someone else's");
    EXPECT_EQ(mvtest::ReadFile(m_out / "one_1.mp4"), "converted");
}

// A file converted past its listed length (a recording still written) and
// one listed without a length show the time converted in their State cell,
// neither a percent stuck where it was nor "Waiting...": on the screen a full
// bar for the first, none for the second.
TEST_F(RunDialogTest, StateCellCountsTimeWithoutAPercent)
{
    AddRow("growing", ".mp4", "/src/growing.ts", "mp4v (*.mp4)", "00:00:10");
    AddRow("unknown", ".mp4", "/src/unknown.webm", "mp4v (*.mp4)", "00:00:00");
    m_converter.steps = {{0, 25.4}, {1, 3.0}};
    m_converter.ends = {{0, 25.4}, {1, 3.0}};
    m_converter.hold = true;
    mvtest::BoxDriver boxes;
    const wxColour bar(252, 156, 0);
    RunDialog([&](ProgressDialog& dialog) {
        const struct {
            const char* label;
            bool fullBar;
        } rows[] = {{"00:00:25", true}, {"00:00:03", false}};
        for (int row = 0; row < 2; ++row) {
            ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == row; })) << row;
            ASSERT_TRUE(mvtest::Await::Until([&] { return StateLabel(dialog, row) == rows[row].label; }))
                << StateLabel(dialog, row);
            Pump(200);
            WmGrid* grid = dialog.GetGrid();
            wxRect cell = grid->CellToRect(row, ProgressDialog::COL_STATE);
            grid->CalcScrolledPosition(cell.x, cell.y, &cell.x, &cell.y);
            cell.SetPosition(grid->GetGridWindow()->ClientToScreen(cell.GetPosition()));
            const wxRect rightEnd(cell.GetRight() - 12, cell.y + 2, 8, cell.height - 4);
            const int barPixels = ctest::CountColour(ctest::GrabScreen(), rightEnd, bar);
            if (rows[row].fullBar)
                EXPECT_GT(barPixels, rightEnd.width * rightEnd.height / 2) << row;
            else
                EXPECT_EQ(barPixels, 0) << row;
            ctest::Screenshot(std::string("run-time-converted-") + char('0' + row));
            m_converter.Release();
        }
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
    });
    EXPECT_FALSE(m_closedByScript);
    // More than the list's length converted: a plain success.
    EXPECT_EQ(boxes.messages(), std::vector<wxString>{"Convert files finished."});
}

// Pausing during the first file holds the run after it; cancelling then
// stops without ever starting the second file.
TEST_F(RunDialogTest, CancelWhilePausedBetweenFilesStartsNoOtherFile)
{
    for (const char* name : {"one", "two", "three"})
        AddRow(name, ".mp4", wxString("/src/") + name + ".avi", "mp4v (*.mp4)");
    m_converter.hold = true;

    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 0; }));
        Click(dialog.GetPauseButton());
        EXPECT_FALSE(dialog.GetPauseButton()->IsShown());
        EXPECT_TRUE(dialog.GetResumeButton()->IsShown());
        EXPECT_EQ(m_converter.pauseToggles, 1);
        m_converter.Release();  // the first file ends while paused
        Pump(300);
        EXPECT_EQ(m_converter.LineCount(), 1u) << "the second file started while paused";
        Click(dialog.GetCancelButton());
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
    });
    EXPECT_FALSE(m_closedByScript);
    Pump(200);
    EXPECT_EQ(m_converter.LineCount(), 1u);
    EXPECT_EQ(m_converter.pauseToggles, 1) << "cancel resumed the paused run";
}

// Pause and resume swap the buttons; cancel during the second of three files
// stops it and closes the dialog, the third never starts, and the window
// keeps handling events while the stop takes its time.
TEST_F(RunDialogTest, CancelDuringSecondFileKeepsTheWindowResponsive)
{
    for (const char* name : {"one", "two", "three"})
        AddRow(name, ".mp4", wxString("/src/") + name + ".avi", "mp4v (*.mp4)");
    m_converter.hold = true;
    m_converter.stopDelayMs = 400;

    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 0; }));
        Click(dialog.GetPauseButton());
        Click(dialog.GetResumeButton());
        EXPECT_TRUE(dialog.GetPauseButton()->IsShown());
        EXPECT_FALSE(dialog.GetResumeButton()->IsShown());
        EXPECT_EQ(m_converter.pauseToggles, 2);
        m_converter.Release();
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 1; }));
        EXPECT_TRUE(mvtest::Await::Until([&] { return StateLabel(dialog, 0) == "100%"; }));

        int handled = 0;
        wxTimer ticker;
        ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++handled; });
        ticker.Start(20);
        Click(dialog.GetCancelButton());
        const int handledAfterClick = handled;
        EXPECT_TRUE(dialog.IsModal()) << "closed before the stop ended";
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
        EXPECT_GT(handled - handledAfterClick, 5) << "the wait froze the window";
        EXPECT_EQ(StateLabel(dialog, 2), "Waiting...");
    });
    EXPECT_FALSE(m_closedByScript);
    Pump(200);
    EXPECT_EQ(m_converter.LineCount(), 2u);
    EXPECT_EQ(m_converter.stops, 1);
}

// Closing the dialog as a window manager does is a cancel.
TEST_F(RunDialogTest, WindowCloseCancelsTheRun)
{
    AddRow("one", ".mp4", "/src/one.avi", "mp4v (*.mp4)");
    AddRow("two", ".mp4", "/src/two.avi", "mp4v (*.mp4)");
    m_converter.hold = true;

    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 0; }));
        dialog.Close();
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
    });
    EXPECT_FALSE(m_closedByScript);
    EXPECT_EQ(m_converter.stops, 1);
    EXPECT_EQ(m_converter.LineCount(), 1u);
}

// A dialog that goes away while its run is going (its modal loop ended by
// anything but cancel or the run's end) stops the run rather than waiting
// for every file to be converted.
TEST_F(RunDialogTest, DestroyedDuringTheRunStopsIt)
{
    for (const char* name : {"one", "two", "three"})
        AddRow(name, ".mp4", wxString("/src/") + name + ".avi", "mp4v (*.mp4)");
    m_converter.hold = true;
    // Should the dialog wait for the held file instead, let it go in the end.
    std::thread watchdog([this] {
        std::unique_lock<std::mutex> lock(m_converter.mutex);
        if (!m_converter.changed.wait_for(lock, std::chrono::seconds(5),
                                          [this] { return m_converter.stops > 0; })) {
            m_converter.hold = false;
            m_converter.released = 1 << 20;
            m_converter.changed.notify_all();
        }
    });
    {
        ProgressDialog dialog;
        CreateDialog(dialog);
        dialog.CallAfter([&] {
            EXPECT_TRUE(mvtest::Await::Until([&] { return m_converter.Running() == 0; }));
            dialog.EndModal(5);
        });
        dialog.ShowModal();
    }
    watchdog.join();
    EXPECT_EQ(m_converter.stops, 1);
    EXPECT_EQ(m_converter.LineCount(), 1u);
}

// The run starts once, on the first idle event, and an empty list still
// runs to its end.
TEST_F(RunDialogTest, EmptyListRunsToItsFinishActions)
{
    RunDialog([&](ProgressDialog& dialog) {
        ASSERT_TRUE(mvtest::Await::Until([&] { return !m_actions.empty(); }));
        EXPECT_TRUE(dialog.IsStarted());
        EXPECT_EQ(dialog.GetGrid()->GetNumberRows(), 0);
        wxIdleEvent idle;
        dialog.ProcessWindowEvent(idle);
        Pump(100);
        EXPECT_EQ(m_actions, (std::vector<std::string>{"poweroff"}));
        Click(dialog.GetCancelButton());
        EXPECT_TRUE(mvtest::Await::Until([&] { return !dialog.IsModal(); }));
    }, [](ProgressDialog& dialog) { dialog.GetShutdownBox()->SetValue(true); });
    EXPECT_FALSE(m_closedByScript);
    EXPECT_EQ(m_converter.LineCount(), 0u);
}

}  // namespace
