/*
 * Tests where the program keeps its folders and files. The FreshHome fixture points HOME and
 * XDG_CONFIG_HOME at a temporary folder, so each test writes its own user-dirs.dirs and sees
 * folders made only under it. The tests check that the documents folder follows that file, that
 * the data and files folders are created under it, and that log lines go to a dated file or say
 * why they could not. They also check the program folder derived from the running executable, the
 * plain file queries and where a folder chooser starts.
 */
#include "AppUtil.h"
#include "FileUtil.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points HOME and XDG_CONFIG_HOME at a fresh folder for one test.
class FreshHome : public testing::Test {
protected:
    // Each variable is saved before it is overwritten; saving afterwards would record the
    // fixture's own values and leak them into later tests.
    void SetUp() override
    {
        Save("HOME");
        Save("XDG_CONFIG_HOME");
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        // The config folder is created up front so that it exists before user-dirs.dirs is written
        // into it.
        fs::create_directories(home / "config");
    }
    void TearDown() override
    {
        // A variable that was set gets its old value back; one that was unset is removed, not set
        // to an empty string, which is why the flag is kept beside the value.
        for (const auto& [name, value] : saved_) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // The value goes between quotes unchanged, so "$HOME" is left for the code under test to
    // expand.
    void SetDocumentsDir(const std::string& xdgValue)
    {
        mvtest::WriteFile(home / "config/user-dirs.dirs",
                          "# written by the test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                          "XDG_DOCUMENTS_DIR=\"" + xdgValue + "\"\n");
    }

    mvtest::TempDir home;

private:
    void Save(const std::string& name)
    {
        const char* v = std::getenv(name.c_str());
        // getenv gives null for an unset variable; that case is kept as false with an empty
        // string.
        saved_[name] = {v != nullptr, v ? v : ""};
    }
    std::map<std::string, std::pair<bool, std::string>> saved_;
};

}  // namespace

TEST_F(FreshHome, UserFoldersFollowTheXdgDocumentsDirAndAreCreatedWithParents)
{
    // As xdg-user-dir does, a documents folder that does not exist falls
    // back to the home folder.
    struct Case { std::string xdgValue; std::string documents; bool exists; };
    // "Missing" is never created, so the third case expects the home folder as the documents
    // folder.
    const Case cases[] = {
        {"$HOME/My Documents", home / "My Documents", true},
        {"$HOME/deep/er/Doc's", home / "deep/er/Doc's", true},
        {"$HOME/Missing", home.path(), false},
    };
    for (const auto& c : cases) {
        SetDocumentsDir(c.xdgValue);
        if (c.exists)
            fs::create_directories(c.documents);
        EXPECT_EQ(GetDocumentsFolder(), wxString::FromUTF8(c.documents));

        // The folders are checked for existence right after the getters return, so the getters
        // must create them, parents included.
        const std::string data = c.documents + "/Tarvelin/Tarvelin Merovant";
        const std::string files = c.documents + "/Tarvelin files/Tarvelin Merovant";
        EXPECT_EQ(GetUserDataDir(), wxString::FromUTF8(data));
        EXPECT_TRUE(fs::is_directory(data)) << data;
        EXPECT_EQ(GetUserFilesDir(), wxString::FromUTF8(files));
        EXPECT_TRUE(fs::is_directory(files)) << files;
        EXPECT_EQ(GetPropertiesFilePath(), wxString::FromUTF8(files + "/Merovant.cfg"));
        // A second call finds the folders there and gives the same path.
        EXPECT_EQ(GetUserDataDir(), wxString::FromUTF8(data));
    }
}

TEST_F(FreshHome, LogLinesGoToTodaysFileUnderTheFilesFolder)
{
    SetDocumentsDir("$HOME/Docs");
    fs::create_directories(home / "Docs");
    const wxString path = FileUtil::GetLogFilePath();
    const wxString folder = wxString::FromUTF8(home / "Docs/Tarvelin files/Tarvelin Merovant/Log/");
    ASSERT_TRUE(path.StartsWith(folder)) << path;
    // Today's log is eight characters and ".log" directly inside the Log folder.
    EXPECT_TRUE(wxString(path).Mid(folder.length()).Matches("????????.log")) << path;

    FileUtil::WriteLogLine("first");
    FileUtil::WriteLogLine("");
    FileUtil::WriteLogLine(wxString::FromUTF8("zweite Größe"));
    const std::string text = mvtest::ReadFile(FileUtil::ToNative(path));
    // An empty log line is expected to be written as "# " and 45 dots, with no time; other lines
    // get "# " and an HH:MM:SS time.
    const std::string dots(45, '.');
    EXPECT_TRUE(wxString::FromUTF8(text).Matches(
        "# ??:??:?? first\n# " + wxString(dots) + wxString::FromUTF8("\n# ??:??:?? zweite Größe\n")))
        << text;
}

// A log line that cannot be written says so, and why: a file where the
// files folder should be, a folder where today's log should be. Neither
// depends on permissions, which root ignores.
TEST_F(FreshHome, ALogLineThatCannotBeWrittenSaysWhy)
{
    SetDocumentsDir("$HOME/Docs");
    fs::create_directories(home / "Docs");
    wxString problem;
    EXPECT_TRUE(FileUtil::WriteLogLine("written", &problem));
    EXPECT_EQ(problem, "");

    const std::string log = FileUtil::ToNative(FileUtil::GetLogFilePath());
    // A folder put in place of today's log makes the write fail with "Is a directory" after the
    // path.
    fs::remove(log);
    fs::create_directory(log);
    EXPECT_FALSE(FileUtil::WriteLogLine("a folder in the way", &problem));
    EXPECT_EQ(problem, wxString::FromUTF8(log + ": Is a directory"));

    fs::remove_all(home / "Docs");
    fs::create_directories(home / "Docs");
    // A plain file where the "Tarvelin files" folder belongs stops the folders below it from being
    // made; the message names the Log folder.
    mvtest::WriteFile(home / "Docs/Tarvelin files", "a file in the way");
    EXPECT_FALSE(FileUtil::WriteLogLine("no folder", &problem));
    EXPECT_EQ(problem, wxString::FromUTF8(home / "Docs/Tarvelin files/Tarvelin Merovant/Log: Not a directory"));
}

TEST(Folders, ProgramFolderIsTheParentOfTheExecutablesFolder)
{
    // On Linux this link gives the path of the running test binary.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(AppUtil::GetExeDir(), wxString(exe.parent_path().string()));
    EXPECT_EQ(AppUtil::GetAppRootDir(), wxString(exe.parent_path().parent_path().string()));
    EXPECT_EQ(GetOptionFilePath(), AppUtil::GetAppRootDir() + "/option.cfg");

    // The trailing slash is dropped; setting an empty string returns to the folder derived from
    // the executable.
    AppUtil::SetAppRootDir("/opt/some where/");
    EXPECT_EQ(AppUtil::GetAppRootDir(), "/opt/some where");
    EXPECT_EQ(GetOptionFilePath(), "/opt/some where/option.cfg");
    AppUtil::SetAppRootDir(wxString());
    EXPECT_EQ(AppUtil::GetAppRootDir(), wxString(exe.parent_path().parent_path().string()));
}

TEST(Folders, FileQueries)
{
    mvtest::TempDir dir;
    mvtest::WriteFile(dir / "a.mp4", "12345");
    mvtest::WriteFile(dir / "b.mp4", "");
    // Only a.mp4 and b.mp4 should be listed: c.MP4 differs in case, "mp4" has no dot, and d.mp4 is
    // a folder whose e.mp4 lies in a subfolder.
    mvtest::WriteFile(dir / "c.MP4", "");
    mvtest::WriteFile(dir / "mp4", "");
    fs::create_directories(dir / "d.mp4");
    mvtest::WriteFile(dir / "d.mp4/e.mp4", "");

    EXPECT_EQ(FileUtil::GetFileLength(dir / "a.mp4"), 5);
    EXPECT_EQ(FileUtil::GetFileLength(dir / "none"), -1);
    EXPECT_TRUE(FileUtil::FileExists(dir / "a.mp4"));
    EXPECT_FALSE(FileUtil::FileExists(dir / "d.mp4"));
    EXPECT_TRUE(FileUtil::PathExists(dir / "d.mp4"));
    EXPECT_FALSE(FileUtil::PathExists(dir / "none"));

    wxArrayString files;
    FileUtil::ListFilesWithExtension(dir.path(), files, "x.mp4");
    // The listing is sorted so the checks below do not depend on the order the folder is read in.
    files.Sort();
    ASSERT_EQ(files.size(), 2u) << "files only, same case, not in subfolders";
    EXPECT_EQ(files[0], wxString(dir / "a.mp4"));
    EXPECT_EQ(files[1], wxString(dir / "b.mp4"));

    EXPECT_TRUE(FileUtil::MakeDir(dir / "x/y/z"));
    EXPECT_TRUE(FileUtil::RemoveDir(dir / "x", wxPATH_RMDIR_RECURSIVE));
    EXPECT_FALSE(FileUtil::PathExists(dir / "x"));
}

// Where a folder chooser starts: the folder, its nearest parent that can be
// listed, or home.
TEST_F(FreshHome, NearestFolderIsTheFolderOrItsNearestListableParentOrHome)
{
    mvtest::TempDir dir;
    fs::create_directories(dir / "a/b");
    mvtest::WriteFile(dir / "a/file", "x");
    fs::create_directories(dir / "locked/inner");
    fs::permissions(dir / "locked", fs::perms::none);
    // Root can still list a folder with no permissions, so the locked case is checked only when
    // access is really refused.
    const bool rootSeesAll = access((dir / "locked").c_str(), R_OK | X_OK) == 0;
    const wxString d = wxString::FromUTF8(dir.path());
    const wxString homeDir = wxString::FromUTF8(home.path());
    // A folder that exists comes back as given, trailing slash included; a missing path or a file
    // climbs to its nearest folder; relative and empty paths give home.
    const std::pair<wxString, wxString> cases[] = {
        {d + "/a/b", d + "/a/b"},
        {d + "/a/b/", d + "/a/b/"},
        {d + "/a/gone/deeper", d + "/a"},
        {d + "/a/file", d + "/a"},
        {d + "/a/file/x", d + "/a"},
        {"/", "/"},
        {"relative/path", homeDir},
        {"", homeDir},
    };
    for (const auto& [path, want] : cases)
        EXPECT_EQ(FileUtil::NearestFolder(path), want) << path;
    if (!rootSeesAll) {
        EXPECT_EQ(FileUtil::NearestFolder(d + "/locked/inner"), d);
    }
    // Permissions are given back so the temporary folder can be removed with its contents.
    fs::permissions(dir / "locked", fs::perms::owner_all);
}
