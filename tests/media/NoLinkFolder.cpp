/*
 * Replaces the process's renameat2 and linkat with versions that fail for names in one folder
 * while a NoLinkFolder is alive, and pass every other call to the kernel through syscall. The
 * constructor stores the canonical folder and the error before it raises g_active, and InFolder
 * compares a name's canonical parent folder with the stored one.
 */
#include "NoLinkFolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The folder and the error, written before `g_active` is set.
std::string g_folder;
int g_linkError = 0;
std::atomic<bool> g_active{false};

// Whether a name relative to descriptor `dir` lies in the folder.
bool InFolder(int dir, const char* name)
{
    if (!g_active || !name)
        return false;
    std::string folder;
    // Absolute names and names relative to the working directory resolve through weakly_canonical.
    // For other names, the descriptor's path is read from /proc/self/fd and the name's directory
    // part is appended, so a descriptor on /t/f with the name "a/b" gives /t/f/a.
    if (name[0] == '/' || dir == AT_FDCWD) {
        std::error_code error;
        folder = std::filesystem::weakly_canonical(name, error).parent_path().string();
    } else {
        char path[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(dir);
        const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
        folder = n > 0 ? std::string(path, size_t(n)) : std::string();
        const std::string relative = name;
        const size_t slash = relative.rfind('/');
        if (slash != std::string::npos)
            folder += "/" + relative.substr(0, slash);
    }
    return folder == g_folder;
}

}  // namespace

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    if ((flags & RENAME_NOREPLACE) && InFolder(fromDir, from)) {
        errno = EINVAL;
        return -1;
    }
    return int(syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept
{
    if (g_linkError && InFolder(fromDir, from)) {
        errno = g_linkError;
        return -1;
    }
    return int(syscall(SYS_linkat, fromDir, from, toDir, to, flags));
}

namespace mvtest {

NoLinkFolder::NoLinkFolder(const std::string& folder, int linkError)
{
    g_folder = std::filesystem::canonical(folder).string();
    g_linkError = linkError;
    // Set last, so a call that sees it true also sees the folder and the error.
    g_active = true;
}

NoLinkFolder::~NoLinkFolder()
{
    g_active = false;
}

}  // namespace mvtest
