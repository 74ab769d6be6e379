/*
 * Converts one file per Run by starting ffmpeg as a child process that writes into a locked
 * temporary in the destination's folder. Pump follows the child's progress on stdout and its
 * messages on stderr until both pipes close. An optional result check may then reject the file,
 * and the result takes its name by a no-replace rename, a hard link, or, where neither exists,
 * stays under its temporary name. Stop and TogglePause may come from another thread; they share
 * child_, stop_ and paused_ under mutex_, and a byte on the wake pipe makes Pump's poll return at
 * once. SetTaskContext clears stop_, so it goes before each Run.
 */
#include "Converter.h"

#include "FfmpegOutput.h"
#include "QuotedArgs.h"
#include "TempFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The longest error line read whole (more than PATH_MAX: a read error
// starts with the source's name).
const size_t kLongestErrorLine = 8192;
// Names asked for a result whose name was taken while it converted.
const int kNameTries = 100;
// renameat2's errors where a file system has no RENAME_NOREPLACE, and
// linkat's where it has no hard links (FAT, exFAT, some FUSE and network
// mounts).
const int kNoNoReplaceRename[] = {EINVAL, ENOSYS, EOPNOTSUPP};
const int kNoLinks[] = {EPERM, EOPNOTSUPP, ENOSYS, EXDEV, EMLINK};

// Linear search of a small errno table.
template <size_t N>
bool IsOneOf(int error, const int (&errors)[N])
{
    return std::find(std::begin(errors), std::end(errors), error) != std::end(errors);
}

// "a/b.mp4" gives "a", "/b.mp4" gives "/" and "b.mp4" gives ".".
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "a/b.mp4" gives "b.mp4"; a path with no slash is returned whole.
std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symlink at the destination still counts as taken.
    return lstat(path.c_str(), &st) == 0;
}

// Walks PATH in order and returns the first executable ffmpeg, or an empty string. An empty entry
// means the current folder, so "a::b" tries a, then ".", then b, and a trailing colon tries "."
// last. After the last entry start passes the string's size and the loop ends.
std::string FfmpegPath()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// ffmpeg runs in the output folder: a relative path is made absolute.
std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char here[PATH_MAX];
    // If getcwd fails, the path is returned unchanged, still relative.
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    // Reset to -1 so that closing twice is harmless.
    fd = -1;
}

}  // namespace

Converter::Converter()
{
    // Non-blocking, so Pump's drain loop ends and Stop's write never blocks. On failure both ends
    // are -1: Stop skips the write, and poll ignores the negative descriptor.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
}

Converter::~Converter()
{
    {
        // A child still running when the converter goes is killed under the same lock that Run and
        // Stop use.
        std::lock_guard<std::mutex> lock(mutex_);
        if (child_ > 0)
            kill(child_, SIGKILL);
    }
    CloseFd(wake_[0]);
    CloseFd(wake_[1]);
}

// Takes the first unquoted -ii as the source marker, the next part as the source and the last part
// as the destination, and passes the parts in between on. For example, "x -ii a.mp4 -c:v libx264
// -y out.mkv" gives output "out.mkv" and ffmpeg's fixed options, then "-i file:<cwd>/a.mp4 -c:v
// libx264". The -y is dropped here, and the destination is left for Run to append as the
// temporary.
std::vector<std::string> Converter::BuildArgs(const std::string& commandLine, std::string& output,
                                              std::string* input)
{
    std::vector<QuotedArg> parts = QuotedArgs::Split(commandLine);
    size_t ii = 0;
    // Without an unquoted -ii, ii ends at parts.size() and the check below returns no arguments.
    while (ii < parts.size() && !(parts[ii].text == "-ii" && !parts[ii].quoted))
        ++ii;
    // -ii, the source, and at least the destination after it.
    if (ii + 2 >= parts.size())
        return {};
    const std::string source = Absolute(parts[ii + 1].text);
    output = parts.back().text;
    if (source.empty() || output.empty())
        return {};
    if (input)
        *input = source;

    // -y: ffmpeg writes into the temporary that Run has created and locked;
    // the destination is kept by the no-replace rename. From level info on
    // the log names the source's format, and each message its level; at
    // verbose it ends with what each stream read and wrote.
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-nostats",
                                     "-loglevel", "level+verbose", "-y", "-progress", "pipe:1",
                                     "-i", "file:" + source};
    // Stops one short of the end so the destination is not copied.
    for (size_t i = ii + 2; i + 1 < parts.size(); ++i) {
        const std::string& p = parts[i].text;
        // Overwrite choices and the log's form belong to this layer.
        if (!parts[i].quoted && (p == "-y" || p == "-n"))
            continue;
        if (!parts[i].quoted && (p == "-loglevel" || p == "-v")) {
            // Skips the level value as well; a -v just before the destination also skips that,
            // which the loop would stop at anyway.
            ++i;
            continue;
        }
        args.push_back(p);
    }
    return args;
}

void Converter::SetProgressCallback(ZRCtProgressCallback callback)
{
    callback_ = callback;
    std::lock_guard<std::mutex> lock(mutex_);
    // Forgets which folders were swept, so the next Run into each folder removes stale temporaries
    // again.
    cleaned_.clear();
}

int Converter::Fail(const std::string& reason)
{
    lastError_ = reason;
    return ZR_CT_FAILED;
}

void Converter::SetResultHooks(ZRCtResultCheck check, ZRCtNextName nextName)
{
    check_ = check;
    nextName_ = nextName;
}

// Moves the temporary to the output's name inside the temporary's folder. On EEXIST it asks
// nextName_ for another name, of which only the last component is used. The first name plus up to
// kNameTries alternatives are tried, so 101 moves at most. kNoWay means the folder has neither a
// no-replace rename nor hard links.
Converter::Naming Converter::NameResult(const TempFile& temp, const std::string& output, std::string& named)
{
    std::string name = output;
    bool noWay = false;
    for (int tries = 0; !MoveNoReplaceAt(temp.Folder(), temp.Name(), temp.Folder(), NameOf(name), &noWay);
         ++tries) {
        if (noWay)
            return Naming::kNoWay;
        const ZRCtNextName next = nextName_;
        if (errno != EEXIST || !next || tries >= kNameTries)
            return Naming::kFailed;
        const char* free = next(context_, name.c_str());
        if (!free || !*free) {
            // Makes the caller's strerror report the clash instead of a stale errno.
            errno = EEXIST;
            return Naming::kFailed;
        }
        name = free;
    }
    named = name;
    return Naming::kNamed;
}

// The errno comes in as a value, taken before temp.Keep runs. The run ends with ZR_CT_UNNAMED, and
// resultPath_ names the kept temporary.
int Converter::KeepUnnamed(TempFile& temp, const std::string& output, int error)
{
    const std::string path = temp.Path();
    const bool marked = temp.Keep();
    resultPath_ = path;
    lastError_ = "the folder " + FolderOf(path) + " cannot give the converted file the name " + NameOf(output) +
                 " without the risk of replacing another file there (its file system has no rename that keeps an "
                 "existing file, and no hard links: " + std::strerror(error) + "); the converted file is kept as " +
                 path;
    if (!marked)
        lastError_ += "; it could not be marked as a result, so a later conversion into that folder may remove "
                      "it as an abandoned temporary: move it away";
    return ZR_CT_UNNAMED;
}

void Converter::SetTaskContext(void* context)
{
    context_ = context;
    std::lock_guard<std::mutex> lock(mutex_);
    // A Stop aimed at the previous task does not carry over into the next one.
    stop_ = false;
}

void Converter::Report(double seconds, int finished)
{
    // Copied once so the test and the call use the same pointer; finished is 0 for progress and 1
    // once the result is named.
    ZRCtProgressCallback cb = callback_;
    if (cb)
        cb(context_, seconds, finished);
}

// Returns the child's pid and the read ends of its stdout and stderr pipes, or -1. The program
// path and argv are built before fork because the child may only make async-signal-safe calls.
int Converter::Spawn(const std::vector<std::string>& args, int workDir, int& outFd, int& errFd)
{
    // Absolute: the child runs in workDir, not here.
    const std::string program = Absolute(FfmpegPath());
    if (program.empty())
        return -1;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull < 0 || dup2(devnull, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0 ||
            fchdir(workDir) != 0)
            _exit(127);
        // Leaves only stdin, stdout and stderr open in ffmpeg, including the wake pipe's and the
        // folder's descriptors among those closed.
        close_range(3, ~0U, 0);
        signal(SIGPIPE, SIG_DFL);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent drops the write ends so that the reads see end of file once ffmpeg and its
    // descendants close theirs.
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return -1;
    }
    outFd = out[0];
    errFd = err[0];
    return pid;
}

// Polls both pipes and the wake pipe every 500 ms until both pipes reach end of file or fail. It
// returns false only when poll itself fails with something other than EINTR.
bool Converter::Pump(int outFd, int errFd, FfmpegOutput& reader)
{
    std::string line, errorLine;
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 3, 500) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // The wake byte only makes poll return early; Stop's SIGKILL is what closes the pipes.
        if (fds[2].revents & POLLIN) {
            char drain[64];
            while (read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char chunk[4096];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                if (i == 1 && !errorLine.empty())
                    reader.ReadError(errorLine, '\n');
                // A negative fd makes poll skip this pipe from then on.
                fds[i].fd = -1;
                --open;
                continue;
            }
            if (i == 1) {
                // Splits stderr on either newline or carriage return and hands ReadError the
                // ending character. Bytes past 8192 in one line are dropped, and a partial line is
                // flushed with '\n' at end of file.
                for (ssize_t k = 0; k < n; ++k) {
                    if (chunk[k] != '\n' && chunk[k] != '\r') {
                        if (errorLine.size() < kLongestErrorLine)
                            errorLine += chunk[k];
                        continue;
                    }
                    if (!errorLine.empty())
                        reader.ReadError(errorLine, chunk[k]);
                    errorLine.clear();
                }
                continue;
            }
            // Progress lines from -progress pipe:1 end in '\n'; only those that ReadProgress reads
            // as progress update lastSeconds_ and the callback.
            for (ssize_t k = 0; k < n; ++k) {
                if (chunk[k] != '\n') {
                    line += chunk[k];
                    continue;
                }
                double seconds = 0;
                if (reader.ReadProgress(line, seconds) == FfmpegOutput::kProgress) {
                    lastSeconds_ = seconds;
                    Report(lastSeconds_, 0);
                }
                line.clear();
            }
        }
    }
    return true;
}

bool Converter::MoveNoReplace(const std::string& from, const std::string& to)
{
    // Paths relative to the current folder.
    return MoveNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

bool Converter::LinkNoReplace(const std::string& from, const std::string& to)
{
    return LinkNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

bool Converter::MoveNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to,
                                bool* noWay)
{
    if (noWay)
        *noWay = false;
    // Fails with EEXIST when the target exists, which NameResult relies on to ask for another
    // name.
    if (renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Some filesystems have no no-overwrite rename.
    if (!IsOneOf(errno, kNoNoReplaceRename))
        return false;
    if (LinkNoReplaceAt(fromDir, from, toDir, to))
        return true;
    // noWay is true only when the rename lacks no-replace and the link is not supported either.
    if (noWay)
        *noWay = IsOneOf(errno, kNoLinks);
    return false;
}

bool Converter::LinkNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to)
{
    // link fails with EEXIST when `to` has appeared, so nothing is overwritten.
    if (linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0)
        return false;
    // The move completes by removing the old name once the new one exists.
    unlinkat(fromDir, from.c_str(), 0);
    return true;
}

// Checks the command and paths, sweeps the folder's stale temporaries once, creates the temporary,
// runs ffmpeg and follows it, then checks and names the result. It returns ZR_CT_DONE, FAILED,
// STOPPED, REJECTED or UNNAMED, with lastError_ and resultPath_ saying why or where.
int Converter::Run(const char* commandLine)
{
    lastError_.clear();
    damage_.clear();
    resultPath_.clear();
    std::string output, input;
    std::vector<std::string> args =
        commandLine ? BuildArgs(commandLine, output, &input) : std::vector<std::string>();
    if (args.empty())
        return Fail("malformed command line");
    // A destination of PATH_MAX bytes or more is refused, since the system takes at most PATH_MAX
    // - 1.
    if (output.size() >= PATH_MAX)
        return Fail(output + ": the destination's path is " + std::to_string(output.size()) +
                    " bytes, longer than the system takes (" + std::to_string(PATH_MAX - 1) + ")");
    // Gives an early, clear failure; the final no-replace naming still guards against a file that
    // appears later.
    if (Exists(output))
        return Fail("the destination exists: " + output);
    // ffmpeg would wait for ever on a pipe, and read a device without end.
    struct stat source;
    // stat follows symlinks, so a link to a regular file is accepted.
    if (stat(input.c_str(), &source) != 0)
        return Fail(input + ": " + std::strerror(errno));
    if (!S_ISREG(source.st_mode))
        return Fail(input + ": not a regular file");

    int outFd = -1, errFd = -1;
    pid_t pid;
    bool clean;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // insert's second is true only the first time a folder is seen since the last
        // SetProgressCallback.
        clean = cleaned_.insert(FolderOf(output)).second;
    }
    if (clean)
        TempFile::RemoveStale(FolderOf(output));
    TempFile temp;
    if (!temp.Create(FolderOf(output), NameOf(output))) {
        // Names the length only when the name is over the folder's limit; otherwise the plain
        // errno text is used.
        if (errno == ENAMETOOLONG && NameOf(output).size() > TempFile::NameLimit(FolderOf(output)))
            return Fail(output + ": the destination's name is " + std::to_string(NameOf(output).size()) +
                        " bytes, longer than its folder takes (" +
                        std::to_string(TempFile::NameLimit(FolderOf(output))) + ")");
        return Fail(output + ": " + std::strerror(errno));
    }
    // ffmpeg runs in the folder and writes the temporary by its name there.
    // The file: prefix keeps a name from reading as an option or a protocol.
    args.push_back("file:" + temp.Name());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked under the same lock that sets child_, so a Stop either lands here or finds the
        // child to kill.
        if (stop_) {
            stop_ = false;
            return ZR_CT_STOPPED;
        }
        pid = Spawn(args, temp.Folder(), outFd, errFd);
        if (pid < 0)
            return Fail(FfmpegPath().empty() ? "ffmpeg was not found" : "ffmpeg could not be started");
        child_ = pid;
        // A pause asked for before the child existed takes effect as soon as it starts.
        if (paused_)
            kill(pid, SIGSTOP);
    }
    lastSeconds_ = 0;
    // Without a working poll the child's end can't be followed: stop it.
    FfmpegOutput reader("file:" + input, temp.Name(), args);
    bool followed = Pump(outFd, errFd, reader);
    damage_ = reader.Damage();
    if (!followed)
        kill(pid, SIGKILL);
    CloseFd(outFd);
    CloseFd(errFd);

    // Wait without reaping, so that Stop never signals a reused pid.
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    // WNOWAIT leaves the child unreaped, so its pid cannot be reused while child_ still holds it
    // and Stop might signal it.
    while (waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    bool stopped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        child_ = -1;
        stopped = stop_;
        stop_ = false;
    }
    int status = 0;
    // Reaps the child only after child_ is cleared under the lock.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // ffmpeg 5.1 ends with 0 after it failed to write the trailer.
    bool ok = followed && !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !reader.OutputFailed();
    // A stopped run keeps no reason; otherwise ffmpeg's own reason wins, then the signal or exit
    // status.
    if (!ok && !stopped) {
        std::string reason = reader.Reason(output);
        if (!followed)
            reason = "ffmpeg's progress could not be followed";
        else if (reason.empty() && WIFSIGNALED(status))
            reason = "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
        else if (reason.empty())
            reason = "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status));
        lastError_ = reason;
    }
    // The result's own check, before it takes a name; it reads the file
    // through the folder's descriptor, wherever the folder is now.
    bool rejected = false;
    const ZRCtResultCheck check = check_;
    // The check runs only on a successful conversion whose temporary is still the one created. It
    // gets the seconds converted, the output streams and the damage text, and any non-empty answer
    // rejects the file.
    if (ok && check && temp.StillOurs()) {
        const std::string path = "/proc/self/fd/" + std::to_string(temp.Folder()) + "/" + temp.Name();
        const std::vector<ZRCtOutputStream> streams = reader.Streams();
        const ZRCtRunReport report = {lastSeconds_, int(streams.size()), streams.data(), damage_.c_str()};
        const char* why = check(context_, path.c_str(), &report);
        if (why && *why) {
            lastError_ = why;
            ok = false;
            rejected = true;
        }
    }
    std::string named;
    if (ok && !temp.StillOurs()) {
        lastError_ = "cannot name the result " + output + ": the converted file was moved or replaced";
        ok = false;
    } else if (ok) {
        // A result, named or kept, has a result's mode, not a temporary's.
        temp.SetMode(TempFile::ResultMode());
        const Naming naming = NameResult(temp, output, named);
        // errno here still comes from the last link attempt in NameResult.
        if (naming == Naming::kNoWay)
            return KeepUnnamed(temp, output, errno);
        if (naming == Naming::kFailed) {
            lastError_ = "cannot name the result " + output + ": " + std::strerror(errno);
            temp.SetMode(TempFile::kMode);
            ok = false;
        }
    }
    // A failed or stopped conversion's temporary goes; one that cannot is named.
    if (!ok) {
        // Remove returns text only when the temporary could not be removed; a stopped run does not
        // report it.
        const std::string stays = temp.Remove();
        if (!stays.empty() && !stopped)
            lastError_ += (lastError_.empty() ? "" : "; ") + stays;
        // Stopped takes precedence over rejected, and rejected over failed.
        return stopped ? ZR_CT_STOPPED : rejected ? ZR_CT_REJECTED : ZR_CT_FAILED;
    }
    // From here the temporary's object no longer removes the file, which now lives under the name
    // NameResult chose.
    temp.Release();
    resultPath_ = named;
    Report(lastSeconds_, 1);
    return ZR_CT_DONE;
}

void Converter::Stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Sets stop_ for a Run not yet at its spawn and clears paused_; SIGKILL ends a child even
    // while it is stopped by SIGSTOP.
    stop_ = true;
    paused_ = false;
    if (child_ > 0)
        kill(child_, SIGKILL);
    if (wake_[1] >= 0) {
        char c = 1;
        // When the non-blocking pipe is full the write fails, but the unread bytes already wake
        // poll.
        ssize_t ignored = write(wake_[1], &c, 1);
        (void)ignored;
    }
}

void Converter::TogglePause()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With no child running, the flag alone changes and Run applies it at the next spawn; Stop
    // clears it.
    paused_ = !paused_;
    if (child_ > 0)
        kill(child_, paused_ ? SIGSTOP : SIGCONT);
}
