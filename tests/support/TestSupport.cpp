/*
 * Runs child programs and manages temporary files for the tests. Run forks and execs without a
 * shell, giving the child /dev/null as input and collecting both output streams through pipes;
 * HaveProgram, Ffmpeg, MakeClip and Probe build argument vectors and go through it. TempDir owns a
 * folder made by mkdtemp for its lifetime.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mvtest {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated buffer
    // rather than the string's own data.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/mvtest-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

RunResult Run(const std::vector<std::string>& argv)
{
    RunResult result;
    int out[2], err[2];
    // On an empty argv or a pipe failure the result keeps status -1 and empty output.
    if (argv.empty() || pipe2(out, O_CLOEXEC) != 0)
        return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    // Made before the fork: the child of a threaded process may only make
    // async-signal-safe calls (an allocator lock held by another thread at
    // the fork stays held in the child).
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The child reads /dev/null and writes into the pipes; O_CLOEXEC closes the original pipe
        // ends at exec, and 127 is the status when exec fails.
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent closes its copies of the write ends, or its reads would never see end of file.
    close(out[1]);
    close(err[1]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are read as data arrives, so a child filling one is not stuck while the other is
    // awaited; a read of 0 or an error closes that stream.
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char chunk[4096];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives status 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool HaveProgram(const std::string& name)
{
    // The name is passed to sh as $0 rather than spliced into the script text.
    return Run({"sh", "-c", "command -v \"$0\" >/dev/null", name}).status == 0;
}

RunResult Ffmpeg(std::vector<std::string> args)
{
    // -y overwrites an existing output; -nostdin keeps ffmpeg from reading standard input.
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"});
    return Run(args);
}

bool MakeClip(const std::string& path, double seconds, const std::vector<std::string>& extraArgs)
{
    std::string len = std::to_string(seconds);
    std::vector<std::string> argv = {
        "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=" + len,
        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + len,
        "-shortest"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back(path);
    return Ffmpeg(argv).status == 0;
}

std::string Probe(const std::string& path, const std::string& entry, const std::string& streams)
{
    std::vector<std::string> argv = {"ffprobe", "-v", "error"};
    if (!streams.empty()) {
        argv.push_back("-select_streams");
        argv.push_back(streams);
    }
    argv.insert(argv.end(), {"-show_entries", entry, "-of", "default=nw=1:nk=1", path});
    std::string out = Run(argv).out;
    // Trailing newlines are stripped, so a single value compares as, e.g., "h264".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

double ProbeSeconds(const std::string& path)
{
    // "N/A" and nothing read as 0.
    return std::atof(Probe(path, "format=duration").c_str());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

static std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string StageDir() { return Env("MV_STAGE_DIR"); }
std::string SourceDir() { return Env("MV_SOURCE_DIR"); }

}  // namespace mvtest
