// Adding files: probing behind the loading dialog, the log of unreadable
// files, drops of files and folders, and file names that the row text must
// carry intact.
#include "Await.h"
#include "BoxDriver.h"
#include "FileListEnv.h"
#include "Queued.h"

#include "MediaInfo.h"
#include "NotifyCode.h"
#include "PvLoadingDialog.h"
#include "PvLogDialog.h"
#include "PvPdfItemGridCellRenderer.h"
#include "PvStaticText.h"
#include "DnDFile.h"
#include "SelectWindow.h"
#include "SpecialFiles.h"
#include "WmGrid.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using fltest::Clip;

// Converts a UTF-8 path to wxString so names with non-ASCII bytes keep their characters.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// Copies source to folder/name, replacing any file already there, and returns the new path.
// std::filesystem throws if the copy fails.
std::string CopyAs(const std::string& source, const std::string& folder, const std::string& name)
{
    const std::string target = folder + "/" + name;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

// The source column's cell text is empty and its name is drawn by a renderer, so the text is read
// from the renderer. A row without that renderer yields a marker string, which fails the
// comparison instead of crashing.
wxString SourceText(SelectWindow* pane, int row)
{
    auto* renderer = dynamic_cast<PvPdfItemGridCellRenderer*>(
        pane->GetGrid()->PeekCellRenderer(row, SelectWindow::COL_SOURCE));
    return renderer ? renderer->GetText() : wxString("<no renderer>");
}

class AddFilesTest : public fltest::PaneTest {
protected:
    // A fresh temporary folder for each test's files.
    mvtest::TempDir dir;
};

TEST_F(AddFilesTest, UnreadableMiddleFileIsLoggedAndTheOthersKeepTheirOwnRecords)
{
    const std::string first = Clip("two.mp4", 2);
    const std::string third = Clip("four.mp4", 4);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(third.empty());
    const std::string bad = dir / "broken.mp4";
    // A text file with a video extension, so probing it fails.
    mvtest::WriteFile(bad, "this is not a video at all\n");

    wxString logText, countText;
    // Catches the log dialog when it is shown modally, copies its log and count text, and returns
    // 0 as its result so that AddFiles can continue.
    mvtest::BoxDriver closer(CLASSINFO(PvLogDialog), [&](wxDialog* dialog) {
        auto* log = static_cast<PvLogDialog*>(dialog);
        logText = log->GetLog()->GetValue();
        countText = log->GetCountLabel()->GetText();
        fltest::Screenshot("log-dialog");
        return 0;
    });
    wxArrayString paths;
    paths.Add(W(first));
    paths.Add(W(bad));
    paths.Add(W(third));
    // The grid stays hidden until the first row arrives.
    EXPECT_FALSE(pane()->GetGrid()->IsShown());
    pane()->AddFiles(paths);

    // AddFiles returns only after the log dialog, so the driver has run exactly once by this
    // point.
    EXPECT_EQ(closer.handled(), 1);
    EXPECT_EQ(logText, "broken.mp4\n");
    EXPECT_EQ(countText, "1 files failed.");

    // The broken middle file gets no row and no record. Row 1 holds four.mp4's own record, not a
    // neighbour's.
    ASSERT_EQ(pane()->GetRowCount(), 2);
    ASSERT_EQ(pane()->GetRecords().size(), 2u);
    EXPECT_TRUE(pane()->GetGrid()->IsShown());
    const char* names[] = {"two.mp4", "four.mp4"};
    const char* durations[] = {"00:00:02", "00:00:04"};
    const std::string sources[] = {first, third};
    const uint64_t seconds[] = {2, 4};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const MediaInfo* record = pane()->GetRecords()[size_t(row)];
        EXPECT_EQ(SourceText(pane(), row), names[row]);
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_DURATION, row), durations[row]);
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_PATH, row), W(sources[row]));
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_PROFILE_ID, row), fltest::kProfileA);
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_EXTENSION, row), ".mp4");
        EXPECT_FALSE(pane()->GetCellText(SelectWindow::COL_SIZE, row).empty());
        EXPECT_EQ(record->fileName, names[row]);
        EXPECT_EQ(record->duration, durations[row]);
        // mediaLength counts whole seconds, and 320 is the width of every generated clip.
        EXPECT_EQ(record->mediaLength, seconds[row]);
        EXPECT_EQ(record->frameWidth, 320u);
    }
    // Sizes follow each file's own length.
    EXPECT_NE(pane()->GetCellText(SelectWindow::COL_SIZE, 0), pane()->GetCellText(SelectWindow::COL_SIZE, 1));
    fltest::Screenshot("filelist-two-rows");
}

TEST_F(AddFilesTest, DroppedFolderGivesItsOwnFilesAndComesWithTheDroppedFile)
{
    const std::string folder = dir / "drop";
    std::filesystem::create_directories(folder + "/inner");
    // All copies come from one cached clip. The folder holds two visible files in reverse name
    // order, a hidden file and a subfolder.
    CopyAs(Clip("one.mp4", 1), folder, "b-second.mp4");
    CopyAs(Clip("one.mp4", 1), folder, "a-first.mp4");
    CopyAs(Clip("one.mp4", 1), folder, ".hidden.mp4");
    CopyAs(Clip("one.mp4", 1), folder + "/inner", "deeper.mp4");
    const std::string loose = CopyAs(Clip("two.mp4", 2), dir.path(), "loose.mp4");

    wxArrayString names;
    names.Add(W(folder));
    names.Add(W(loose));
    DnDFile target(pane());
    // The drop is handled later, so the test waits for three rows. It then drains the queue, so
    // any further row would arrive before the count is checked again.
    EXPECT_TRUE(target.OnDropFiles(5, 5, names));
    ASSERT_TRUE(mvtest::Await::Until([&] { return pane()->GetRowCount() == 3; }));
    ASSERT_TRUE(mvtest::Queued::Drain());
    EXPECT_EQ(pane()->GetRowCount(), 3);
    // The folder's files come sorted by name, without the hidden file or the subfolder's file. The
    // loose file follows them in drop order, and its length of 2 shows its record is its own.
    EXPECT_EQ(SourceText(pane(), 0), "a-first.mp4");
    EXPECT_EQ(SourceText(pane(), 1), "b-second.mp4");
    EXPECT_EQ(SourceText(pane(), 2), "loose.mp4");
    EXPECT_EQ(pane()->GetRecords()[2]->mediaLength, 2u);
}

// GTK's folder chooser may answer OK without a folder; that adds nothing.
TEST_F(AddFilesTest, AddFolderAnsweredWithoutAFolderAddsNothing)
{
    fltest::Sender menu;
    menu.Attach(pane());
    // OK is returned without a folder being chosen, so the dialog gives an empty path.
    mvtest::BoxDriver closer(CLASSINFO(wxDirDialog), [](wxDialog*) { return wxID_OK; });
    menu.Send(NOTIFY_ADD_FOLDER);
    EXPECT_EQ(closer.handled(), 1);
    EXPECT_EQ(pane()->GetRowCount(), 0);
    EXPECT_FALSE(pane()->GetGrid()->IsShown());
}

TEST_F(AddFilesTest, DropsAreAcceptedOnThePaneAndOnTheGridBody)
{
    EXPECT_NE(dynamic_cast<DnDFile*>(pane()->GetDropTarget()), nullptr);
    // Both the pane and the grid's cell area carry a file drop target.
    EXPECT_NE(dynamic_cast<DnDFile*>(pane()->GetGrid()->GetGridWindow()->GetDropTarget()), nullptr);
}

TEST_F(AddFilesTest, EmptyDropOrEmptyFolderAddsNothingAndOpensNoDialog)
{
    const std::string empty = dir / "empty";
    // The folder holds only a subfolder and a hidden file, so it yields nothing.
    std::filesystem::create_directories(empty + "/only-a-folder");
    mvtest::WriteFile(empty + "/.hidden", "x");

    int opened = 0;
    // The driver answers every dialog it sees with 0 and counts each one that opens. So opened
    // stays 0 only if no loading or log dialog appears.
    mvtest::BoxDriver closer(CLASSINFO(wxDialog), [](wxDialog*) { return 0; }, [&](wxDialog*) { ++opened; });
    DnDFile target(pane());
    // An empty drop and a drop of the empty folder, each drained before the next.
    for (const wxArrayString& names : {wxArrayString(), wxArrayString(1, W(empty))}) {
        EXPECT_TRUE(target.OnDropFiles(5, 5, names));
        ASSERT_TRUE(mvtest::Queued::Drain());  // what the drop queued has run
    }
    // Adding an empty list directly also opens nothing.
    pane()->AddFiles(wxArrayString());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(pane()->GetRowCount(), 0);
    EXPECT_FALSE(pane()->GetGrid()->IsShown());
}

// Names with the row text's separator and escape character, and without an
// extension, keep their source path and get a usable base name.
TEST_F(AddFilesTest, AwkwardFileNamesKeepTheirPathAndBaseName)
{
    struct Case {
        const char* name;
        const char* baseName;
    };
    // Base names drop only the last extension, so two.dots.mp4 gives two.dots. A name with no dot,
    // or with only a leading dot, stays whole.
    const Case cases[] = {
        {"pipe|in name.mp4", "pipe|in name"},
        {"back\\slash.mp4", "back\\slash"},
        {"trailing\\", "trailing\\"},
        {"both\\|mixed|.mkv", "both\\|mixed|"},
        {"no extension", "no extension"},
        {".dotfirst", ".dotfirst"},
        {"two.dots.mp4", "two.dots"},
    };
    wxArrayString paths;
    for (const Case& c : cases)
        paths.Add(W(CopyAs(Clip("one.mp4", 1), dir.path(), c.name)));
    pane()->AddFiles(paths);
    ASSERT_EQ(pane()->GetRowCount(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int row = int(i);
        EXPECT_EQ(SourceText(pane(), row), W(cases[i].name));
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_PATH, row), paths[i]);
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_BASE_NAME, row), W(cases[i].baseName));
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_DURATION, row), "00:00:01");
        EXPECT_EQ(pane()->GetCellText(SelectWindow::COL_PROFILE_ID, row), fltest::kProfileA);
        EXPECT_EQ(pane()->GetRecords()[i]->fileName, W(cases[i].name));
    }
}

}  // namespace

namespace {

// A folder of special names beside a clip and a link to it.
struct SpecialFolder {
    // special creates its entries inside path before the clip and its link are added. Members are
    // built in declaration order, so path is set first.
    explicit SpecialFolder(const std::string& path) : path(path), special(path)
    {
        clip = CopyAs(Clip("one.mp4", 1), path, "real.mp4");
        // The link points to a regular file, so it is listed as one. create_symlink throws if the
        // name already exists.
        fs::create_symlink(clip, path + "/via-link.mp4");
    }
    std::string path;
    mvtest::SpecialFiles special;
    std::string clip;
};

// One name per line, each ending with a newline, which is how the log dialog's text is laid out.
wxString LogLines(const std::vector<std::string>& names)
{
    wxString text;
    for (const std::string& name : names)
        text += W(name) + "\n";
    return text;
}

}  // namespace

// Only regular files are offered from a folder; pipes, sockets, devices and
// broken links in it are passed over without opening them.
TEST_F(AddFilesTest, FolderOffersOnlyRegularFiles)
{
    SpecialFolder folder(dir / "special");
    ASSERT_TRUE(folder.special.ok());
    wxArrayString paths;
    // Listing the folder yields only the clip and the link to it, in that order.
    SelectWindow::ListFolderFiles(W(folder.path), paths);
    EXPECT_EQ(std::vector<wxString>(paths.begin(), paths.end()),
              (std::vector<wxString>{W(folder.path + "/real.mp4"), W(folder.path + "/via-link.mp4")}));

    int opened = 0;
    // Entries skipped while reading a folder are not logged, so no log dialog may open.
    mvtest::BoxDriver logs(CLASSINFO(PvLogDialog), [](wxDialog*) { return 0; }, [&](wxDialog*) { ++opened; });
    DnDFile target(pane());
    EXPECT_TRUE(target.OnDropFiles(5, 5, wxArrayString(1, W(folder.path))));
    ASSERT_TRUE(mvtest::Await::Until([&] { return pane()->GetRowCount() == 2; }));
    ASSERT_TRUE(mvtest::Queued::Drain());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(SourceText(pane(), 0), "real.mp4");
    EXPECT_EQ(SourceText(pane(), 1), "via-link.mp4");
    EXPECT_FALSE(folder.special.SomeoneBlocked()) << "the import waited on the pipe";
}

// Special names dropped one by one are listed as failed, never probed; the
// clip dropped with them is added.
TEST_F(AddFilesTest, DroppedSpecialFilesAreLoggedWithoutBeingOpened)
{
    SpecialFolder folder(dir / "special");
    ASSERT_TRUE(folder.special.ok());
    wxArrayString names;
    // Each special entry is dropped by its own path, with the clip last.
    for (const std::string& path : folder.special.paths())
        names.Add(W(path));
    names.Add(W(folder.clip));

    wxString logText;
    mvtest::BoxDriver logs(CLASSINFO(PvLogDialog), [&](wxDialog* dialog) {
        logText = static_cast<PvLogDialog*>(dialog)->GetLog()->GetValue();
        return 0;
    });
    DnDFile target(pane());
    EXPECT_TRUE(target.OnDropFiles(5, 5, names));
    ASSERT_TRUE(mvtest::Await::Until([&] { return pane()->GetRowCount() == 1; }));
    // The row appears before the log is handled, so the pause lets the log dialog be driven before
    // it is counted.
    fltest::Pump(200);
    EXPECT_EQ(logs.handled(), 1);
    EXPECT_EQ(logText, LogLines(folder.special.names()));
    EXPECT_EQ(SourceText(pane(), 0), "real.mp4");
    EXPECT_FALSE(folder.special.SomeoneBlocked()) << "the import waited on the pipe";
}

// The pipe typed into the file dialog's location field comes back refused.
TEST_F(AddFilesTest, PipeChosenInTheFileDialogIsLoggedWithoutBeingOpened)
{
    SpecialFolder folder(dir / "special");
    ASSERT_TRUE(folder.special.ok());
    // The test expects the first special path to be the one logged as pipe.mp4.
    const std::string pipe = folder.special.paths().front();

    bool typed = false;
    wxString logText;
    // Runs while the file dialog is modal: it waits for the dialog to draw, puts the pointer over
    // it, types the pipe's full path and presses Return.
    mvtest::BoxDriver files(CLASSINFO(wxFileDialog), [&](wxDialog* dialog) {
        fltest::Pump(300);
        const wxRect rect = dialog->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        fltest::Pump(200);
        // A leading "/" opens GTK's location field.
        sim.Text(pipe.c_str());
        fltest::Pump(300);
        sim.Char(WXK_RETURN);
        typed = true;
        return wxID_NONE;
    });
    mvtest::BoxDriver logs(CLASSINFO(PvLogDialog), [&](wxDialog* dialog) {
        logText = static_cast<PvLogDialog*>(dialog)->GetLog()->GetValue();
        fltest::Screenshot("special-file-log");
        return 0;
    });
    fltest::Sender toolbar;
    toolbar.Attach(pane());
    // The add-files code opens the file dialog. The typed pipe comes back refused and is logged
    // once, and no row is added.
    toolbar.Send(NOTIFY_ADD_FILES);
    EXPECT_TRUE(typed);
    EXPECT_EQ(logs.handled(), 1);
    EXPECT_EQ(logText, "pipe.mp4\n");
    EXPECT_EQ(pane()->GetRowCount(), 0);
    EXPECT_FALSE(folder.special.SomeoneBlocked()) << "the import waited on the pipe";
}
