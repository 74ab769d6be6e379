// The temporary file a conversion writes before it gets its destination's
// name: created here, locked (flock) from creation until it is renamed or
// removed, so that a cleaner in any process, in any PID namespace, can tell
// that its writer is still at work. It is reached through a descriptor of its
// folder, so that its name fits wherever the destination's fits, and it
// stays reachable when the folder is moved. A temporary is owner-only
// (kMode) and a result is not (ResultMode): a checked result kept under its
// temporary name is never taken for an abandoned temporary.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

class TempFile {
public:
    TempFile() = default;
    // Removes the file unless Release or Remove was called, then drops the lock.
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates and locks a new temporary for the destination name `name` in
    // `folder`; false with errno set (ENAMETOOLONG when `name` itself is
    // longer than the folder takes).
    bool Create(const std::string& folder, const std::string& name);
    // The folder's descriptor (an O_PATH one) and the temporary's name in it.
    int Folder() const { return dir_; }
    const std::string& Name() const { return name_; }
    // The name still names the file created, not something put there since.
    bool StillOurs() const;
    // Where the file is now: its folder as the descriptor finds it (else as
    // it was given) and its name.
    std::string Path() const;
    // Sets the file's permission bits; false with errno set when it cannot.
    bool SetMode(mode_t mode);
    // Once the file has its destination's name: only the lock is dropped.
    void Release();
    // The checked result stays under this name: it gets a result's mode
    // (ResultMode, or kKeptMode where that is kMode) and the lock is
    // dropped. False when the file system does not show a mode other than
    // kMode then: a cleaner may take the file for an abandoned temporary.
    bool Keep();
    // Removes the file while it is still ours and drops the lock. Returns
    // what stays when it cannot be removed ("<folder>/<name> (12.9 MB) could
    // not be removed: <error>", the folder where it is now); empty otherwise.
    // What stays is this process's leftover: RemoveStale takes it once it can.
    std::string Remove();

    // ".mv-<pid>-<n>-<check>-<part>": <part> is `name` shortened to fit
    // `limit` bytes in all (its extension kept, no UTF-8 sequence cut),
    // <check> eight hex digits computed from the rest of the name.
    static std::string NameFor(const std::string& name, pid_t pid, unsigned n, size_t limit);
    // The longest name the folder takes, in bytes.
    static size_t NameLimit(const std::string& folder);
    // The pid of a name of exactly that form, else 0.
    static pid_t OwnerOf(const std::string& name);
    // Removes the folder's temporaries that are abandoned beyond doubt: of
    // that form, no process of that pid here, a regular file of this user
    // with one link and mode kMode, its lock free, untouched for
    // kStaleSeconds; and this process's own leftovers (that very file, its
    // lock free). Returns how many.
    static int RemoveStale(const std::string& folder);
    static constexpr long kStaleSeconds = 10 * 60;
    // A temporary's permission bits, whatever the umask.
    static constexpr mode_t kMode = S_IRUSR | S_IWUSR;
    // A kept result's where ResultMode is kMode.
    static constexpr mode_t kKeptMode = S_IRUSR;
    // A result's permission bits: what a file created with 0666 gets under
    // this process's umask (read from /proc, as umask(2) would change it).
    static mode_t ResultMode();

private:
    void Close();

    std::string folder_;  // as Create was given it
    std::string name_;
    int dir_ = -1;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};
