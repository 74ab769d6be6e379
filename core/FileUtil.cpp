/*
 * Gathers helpers for files, folders, byte-size texts, the daily log and a few XML child
 * operations, built on wxWidgets, POSIX stat and std::filesystem. Paths pass through ToNative
 * before any POSIX or std::filesystem call, so a name holding bytes that are invalid in the locale
 * reaches the system as its own bytes. DisplayName shows those same bytes as U+FFFD. WriteLogLine
 * relies on MakeDir and GetLogFilePath to put its line in today's file.
 */
#include "FileUtil.h"

#include "AppUtil.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The text after the last ".", empty for a name without one.
wxString ExtensionOf(const wxString& name)
{
    int dot = name.Find('.', true);
    return dot == wxNOT_FOUND ? wxString() : name.Mid(static_cast<size_t>(dot) + 1);
}

wxString FormatUnit(double value, const char* unit)
{
    // Locale-independent: a decimal point whatever LC_NUMERIC says.
    return wxString::FromCDouble(value, 1) + unit;
}

}  // namespace

wxString FileUtil::FormatByteSize(double bytes)
{
    // Nothing below zero or above what a 64-bit count holds; NaN as nothing.
    if (!(bytes > 0))
        bytes = 0;
    bytes = std::min(bytes, kMaxByteSize);
    // Each step divides by 1024, and the first quotient below 1 picks the unit before it. For
    // example, 1536 bytes gives kb 1.5, which is not below 1, then mb of about 0.0015, which is,
    // so the text is "1.5KB".
    double kb = bytes / 1024;
    if (kb < 1)
        return FormatUnit(bytes, "B");
    double mb = kb / 1024;
    if (mb < 1)
        return FormatUnit(kb, "KB");
    double gb = mb / 1024;
    if (gb < 1)
        return FormatUnit(mb, "MB");
    return FormatUnit(gb, "GB");
}

wxString FileUtil::FormatByteSizeU64(uint64_t bytes)
{
    return FormatByteSize(static_cast<double>(bytes));
}

bool FileUtil::MakeDir(const wxString& path, int permissions)
{
    if (path.empty())
        return false;
    if (wxFileName::DirExists(path))
        return true;
    // wxLogNull keeps a failed mkdir from logging through wx; only the returned bool reports the
    // failure.
    wxLogNull quiet;
    return wxFileName::Mkdir(path, permissions, wxPATH_MKDIR_FULL);
}

bool FileUtil::MakeDir(const wxString& path, wxString& problem)
{
    problem.clear();
    if (path.empty()) {
        problem = "no folder is named";
        return false;
    }
    const std::filesystem::path native(ToNative(path));
    std::error_code error;
    if (std::filesystem::is_directory(native, error))
        return true;
    // symlink_status looks at the path itself rather than its target, so a file or a dangling link
    // in the way is reported instead of being handed to create_directories.
    if (std::filesystem::exists(std::filesystem::symlink_status(native, error))) {
        problem = "it is not a folder";
        return false;
    }
    std::filesystem::create_directories(native, error);
    if (!error && std::filesystem::is_directory(native, error))
        return true;
    const std::string text = error ? error.message() : std::string("it is not a folder");
    // The system's error text is in the locale's encoding, hence wxConvCurrent. A failed
    // conversion leaves the text empty, and the generic wording below is used instead.
    problem = wxString(text.c_str(), *wxConvCurrent);
    if (problem.empty())
        problem = "it could not be created";
    return false;
}

bool FileUtil::FileExists(const wxString& path)
{
    return wxFile::Exists(path);
}

bool FileUtil::PathExists(const wxString& path)
{
    struct stat info;
    return !path.empty() && stat(ToNative(path).c_str(), &info) == 0;
}

wxString FileUtil::NearestFolder(const wxString& path)
{
    wxString folder = path;
    // Only absolute paths enter the loop. Each pass drops the last component, so "/a/b" is
    // followed by "/a", then "" becomes "/", which ends the walk after one more check.
    while (folder.StartsWith("/")) {
        struct stat info;
        const std::string native = ToNative(folder);
        // A folder qualifies only when it can be both listed and entered, which needs read and
        // execute access.
        if (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            access(native.c_str(), R_OK | X_OK) == 0)
            return folder;
        if (folder == "/")
            break;
        folder = folder.BeforeLast('/');
        if (folder.empty())
            folder = "/";
    }
    return wxGetHomeDir();
}

bool FileUtil::IsRegularFile(const wxString& path)
{
    struct stat info;
    return !path.empty() && stat(ToNative(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int64_t FileUtil::GetFileLength(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path, wxFile::read))
        return -1;
    return static_cast<int64_t>(file.Length());
}

bool FileUtil::RemoveDir(const wxString& path, int flags)
{
    wxLogNull quiet;
    return wxDir::Remove(path, flags);
}

void FileUtil::ListFilesWithExtension(const wxString& folder, wxArrayString& files,
                                      const wxString& referenceName)
{
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    // The extension is computed once. A reference name without a dot gives an empty extension,
    // which matches only names that have no dot.
    const wxString extension = ExtensionOf(referenceName);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name)) {
        if (ExtensionOf(name) == extension)
            files.Add(folder + "/" + name);
    }
}

namespace {

wxString LogFolder()
{
    return GetUserFilesDir() + "/Log";
}

}  // namespace

wxString FileUtil::GetLogFilePath()
{
    const wxString folder = LogFolder();
    MakeDir(folder);
    wxString day = wxDateTime::Now().Format("%Y-%m-%d");
    day.Replace("-", "");
    return folder + "/" + day + ".log";
}

bool FileUtil::WriteLogLine(const wxString& text, wxString* problem)
{
    wxString line = "# ";
    if (text.empty())
        line += wxString('.', 45);
    else
        line += wxDateTime::Now().Format("%H:%M:%S") + " " + text;
    line += "\n";
    wxString why;
    const wxString folder = LogFolder();
    if (!MakeDir(folder, why)) {
        if (problem)
            *problem = folder + ": " + why;
        return false;
    }
    const wxString path = GetLogFilePath();
    const wxScopedCharBuffer bytes = line.utf8_str();
    // errno is cleared so that a failing fopen or fwrite leaves its own code. The code is captured
    // before fclose can change it.
    errno = 0;
    std::FILE* file = std::fopen(ToNative(path).c_str(), "a");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.length(), file) == bytes.length();
    int error = errno;
    // A close failure replaces the result only when the write had succeeded, so the earlier error
    // stays the one reported.
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written && problem)
        *problem = path + ": " + wxSysErrorMsgStr(unsigned(error));
    return written;
}

void FileUtil::RemoveChildrenById(wxXmlNode* node, const wxString& id)
{
    if (!node)
        return;
    wxXmlNode* child = node->GetChildren();
    while (child) {
        // next is read before the child may be deleted, because the deleted node can no longer
        // give its link.
        wxXmlNode* next = child->GetNext();
        if (child->GetAttribute("id") == id) {
            node->RemoveChild(child);
            delete child;
        }
        child = next;
    }
}

void FileUtil::AddChildNode(int flag, wxXmlNode* parent, wxXmlNode* child)
{
    if (!parent || !child)
        return;
    if (flag != 0 && parent->GetChildren())
        parent->InsertChild(child, parent->GetChildren());
    else
        parent->AddChild(child);
}

int FileUtil::CountChildNodes(const wxXmlNode* node)
{
    int count = 0;
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child;
         child = child->GetNext())
        ++count;
    return count;
}

std::string FileUtil::ToNative(const wxString& path)
{
    wxCharBuffer native = path.fn_str();
    // fn_str can give a null or empty buffer when the path has characters the file-name encoding
    // cannot express. An empty buffer is accepted only for an empty path; any other case falls
    // back to the path's UTF-8 bytes.
    if (native.data() && (native.length() > 0 || path.empty()))
        return std::string(native.data(), native.length());
    return std::string(path.utf8_str());
}

wxString FileUtil::DisplayName(const wxString& path)
{
    // wxMBConvUTF8's MAP_INVALID_UTF8_TO_PUA range: byte b -> U+100000 + b.
    constexpr wxUniChar::value_type kFirst = 0x100000, kLast = 0x1000FF;
    wxString shown;
    shown.reserve(path.length());
    for (wxUniChar c : path)
        shown += (c.GetValue() >= kFirst && c.GetValue() <= kLast) ? wxUniChar(0xFFFD) : c;
    return shown;
}

wxString FileUtil::FromNative(const char* path)
{
    if (!path || !*path)
        return wxString();
    // An empty result from the file-name conversion means the bytes did not decode, so UTF-8 is
    // tried next. If both fail, the result is empty.
    wxString text(path, *wxConvFileName);
    if (text.empty())
        text = wxString::FromUTF8(path);
    return text;
}
