#include "TempFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<unsigned> g_counter{0};
const char kPrefix[] = ".mv-";
const size_t kPrefixSize = sizeof kPrefix - 1;
const size_t kCheckDigits = 8;

// FNV-1a, as eight hex digits.
std::string CheckOf(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    char digits[kCheckDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(hash));
    return digits;
}

// At most `bytes` bytes of the text; a UTF-8 sequence is kept whole or not at all.
std::string CutUtf8(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    size_t cut = bytes;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
         ++back)
        --cut;
    return text.substr(0, cut);
}

// The name in at most `room` bytes: its stem is cut and its extension kept
// (ffmpeg picks the format by it), unless the extension alone is too long.
std::string Fit(const std::string& name, size_t room)
{
    if (name.size() <= room)
        return name;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= room)
        return CutUtf8(name.substr(0, dot), room - (name.size() - dot)) + name.substr(dot);
    return CutUtf8(name, room);
}

// A number as std::to_string writes it (no sign, no leading zero) and the
// '-' after it.
bool ReadNumber(const std::string& text, size_t& pos, unsigned long long& value)
{
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < 10 && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + unsigned(text[pos++] - '0');
    if (pos == start || pos >= text.size() || text[pos] != '-' || (text[start] == '0' && pos - start > 1))
        return false;
    ++pos;
    return true;
}

bool Alive(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// This process's temporaries that could not be removed: the very files, by
// name and identity. Guarded by g_leftoversMutex (Runs on several threads).
struct Leftover {
    std::string name;
    dev_t dev;
    ino_t ino;
};
std::mutex g_leftoversMutex;
std::vector<Leftover> g_leftovers;

void NoteLeftover(const std::string& name, dev_t dev, ino_t ino)
{
    std::lock_guard<std::mutex> lock(g_leftoversMutex);
    g_leftovers.push_back({name, dev, ino});
}

bool IsLeftover(const std::string& name, const struct stat& st)
{
    std::lock_guard<std::mutex> lock(g_leftoversMutex);
    for (const Leftover& l : g_leftovers)
        if (l.name == name && l.dev == st.st_dev && l.ino == st.st_ino)
            return true;
    return false;
}

void ForgetLeftover(const std::string& name, const struct stat& st)
{
    std::lock_guard<std::mutex> lock(g_leftoversMutex);
    for (auto it = g_leftovers.begin(); it != g_leftovers.end(); ++it)
        if (it->name == name && it->dev == st.st_dev && it->ino == st.st_ino) {
            g_leftovers.erase(it);
            return;
        }
}

// Where a folder descriptor's folder is now (it may have been moved).
std::string FolderNow(int dir, const std::string& otherwise)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(dir);
    const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : otherwise;
}

std::string SizeText(off_t bytes)
{
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024 * 1024));
    else
        std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
    return text;
}

// A folder's name limit as pathconf gives it; NAME_MAX where it gives none.
long LimitOf(long limit)
{
    return limit > 0 ? limit : NAME_MAX;
}

// What a temporary left by a writer that is gone looks like; anything else
// may be in use or someone else's.
bool LooksAbandoned(const struct stat& st, time_t now)
{
    return S_ISREG(st.st_mode) && (st.st_mode & 07777) == TempFile::kMode && st.st_uid == geteuid() &&
           st.st_nlink == 1 && st.st_mtime <= now - TempFile::kStaleSeconds;
}

}  // namespace

TempFile::~TempFile()
{
    if (fd_ >= 0 && StillOurs())
        unlinkat(dir_, name_.c_str(), 0);
    Close();
}

void TempFile::Close()
{
    if (fd_ >= 0)
        close(fd_);
    if (dir_ >= 0)
        close(dir_);
    fd_ = dir_ = -1;
}

bool TempFile::Create(const std::string& folder, const std::string& name)
{
    Close();
    const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const long limit = LimitOf(fpathconf(dir, _PC_NAME_MAX));
    if (name.size() > size_t(limit)) {
        close(dir);
        errno = ENAMETOOLONG;
        return false;
    }
    for (;;) {
        const std::string temp = NameFor(name, getpid(), g_counter++, size_t(limit));
        const int fd =
            openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            close(dir);
            errno = error;
            return false;
        }
        // Owner-only whatever the umask; a file system without modes keeps
        // its own, and a cleaner then leaves the file alone.
        fchmod(fd, kMode);
        // A cleaner looking at the new file lets go at once: it is young.
        int locked;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat st;
        // Where the file system keeps no locks, no cleaner can take one
        // either, and the file is never removed as stale.
        if ((locked != 0 && errno != ENOLCK) || fstat(fd, &st) != 0) {
            const int error = errno;
            unlinkat(dir, temp.c_str(), 0);
            close(fd);
            close(dir);
            errno = error;
            return false;
        }
        folder_ = folder;
        name_ = temp;
        dir_ = dir;
        fd_ = fd;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        return true;
    }
}

bool TempFile::StillOurs() const
{
    struct stat st;
    return fd_ >= 0 && fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == dev_ && st.st_ino == ino_;
}

void TempFile::Release()
{
    Close();
}

std::string TempFile::Path() const
{
    return FolderNow(dir_, folder_) + "/" + name_;
}

bool TempFile::SetMode(mode_t mode)
{
    return fd_ >= 0 && fchmod(fd_, mode) == 0;
}

bool TempFile::Keep()
{
    const mode_t usual = ResultMode();
    struct stat st;
    const bool marked = SetMode(usual == kMode ? kKeptMode : usual) && fstat(fd_, &st) == 0 &&
                        (st.st_mode & 07777) != kMode;
    Close();
    return marked;
}

mode_t TempFile::ResultMode()
{
    mode_t mask = S_IWGRP | S_IWOTH;  // the usual umask, where /proc says none
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = mode_t(value);
                break;
            }
        std::fclose(status);
    }
    return (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
}

std::string TempFile::Remove()
{
    if (fd_ < 0 || !StillOurs() || unlinkat(dir_, name_.c_str(), 0) == 0) {
        Close();
        return std::string();
    }
    const int error = errno;
    struct stat st;
    const off_t size = fstat(fd_, &st) == 0 ? st.st_size : 0;
    const std::string stays = Path() + " (" + SizeText(size) + ") could not be removed: " + std::strerror(error);
    NoteLeftover(name_, dev_, ino_);
    Close();
    return stays;
}

size_t TempFile::NameLimit(const std::string& folder)
{
    return size_t(LimitOf(pathconf(folder.c_str(), _PC_NAME_MAX)));
}

std::string TempFile::NameFor(const std::string& name, pid_t pid, unsigned n, size_t limit)
{
    const std::string head = std::to_string(pid) + "-" + std::to_string(n) + "-";
    const size_t fixed = kPrefixSize + head.size() + kCheckDigits + 1;
    const std::string part = Fit(name, limit > fixed ? limit - fixed : 0);
    return kPrefix + head + CheckOf(head + part) + "-" + part;
}

pid_t TempFile::OwnerOf(const std::string& name)
{
    if (name.compare(0, kPrefixSize, kPrefix) != 0)
        return 0;
    size_t pos = kPrefixSize;
    unsigned long long pid = 0, n = 0;
    if (!ReadNumber(name, pos, pid) || !ReadNumber(name, pos, n))
        return 0;
    const size_t check = pos;
    if (name.size() <= check + kCheckDigits || name[check + kCheckDigits] != '-')
        return 0;
    const std::string head = name.substr(kPrefixSize, check - kPrefixSize);
    if (name.compare(check, kCheckDigits, CheckOf(head + name.substr(check + kCheckDigits + 1))) != 0)
        return 0;
    return pid >= 1 && pid <= INT32_MAX && n <= UINT32_MAX ? pid_t(pid) : 0;
}

int TempFile::RemoveStale(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    const int at = dirfd(dir);
    const time_t now = time(nullptr);
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // A process of that pid here may be its writer, whatever the lock says.
        const pid_t owner = OwnerOf(name);
        if (owner <= 0)
            continue;
        struct stat seen;
        if (fstatat(at, name, &seen, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // This process's own leftover is that very file, whatever its age.
        const bool mine = owner == getpid() && S_ISREG(seen.st_mode) && IsLeftover(name, seen);
        if (!mine && (Alive(owner) || !LooksAbandoned(seen, now)))
            continue;
        const int fd = openat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // With the lock held no writer of ours can be at it, and none starts
        // on an existing name; the name must still be this very file.
        struct stat locked, again;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 && SameFile(seen, locked) &&
            (mine || LooksAbandoned(locked, now)) && fstatat(at, name, &again, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(locked, again) && unlinkat(at, name, 0) == 0) {
            ++removed;
            if (mine)
                ForgetLeftover(name, seen);
        }
        close(fd);
    }
    closedir(dir);
    return removed;
}
