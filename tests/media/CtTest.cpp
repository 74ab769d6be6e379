// ZR_Ct through its exported tables: real conversions with ffmpeg, stop, pause,
// failures, awkward names, and the quoting of command lines.
#include "Await.h"
#include "MediaSet.h"
#include "NoLinkFolder.h"
#include "QuotedArgs.h"
#include "SpecialFiles.h"
#include "TestSupport.h"
#include "ZR_Ct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <climits>
#include <iostream>
#include <map>
#include <mutex>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace mvtest;
using Clock = std::chrono::steady_clock;

namespace {

// One encoder thread in every conversion: bounded work beside a loaded machine.
const char* kFastParams = "-vcodec mpeg4 -b 800k -acodec libmp3lame -ab 128k -threads 1";

std::string Quote(const std::string& path)
{
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string CommandLine(const std::string& in, const std::string& params, const std::string& out)
{
    return "-ii " + Quote(in) + " " + params + " " + Quote(out) + " ";
}

struct Progress {
    std::mutex mutex;
    std::vector<double> seconds;
    int finished = 0;
    bool finishedLast = true;
    std::atomic<int> calls{0};
    // What the result check was given (its streams copied), and what it
    // does: its verdict (null accepts), a file it puts under the
    // destination's name, the name NextName gives then.
    int checks = 0;
    double reportedSeconds = -1;
    std::vector<ZRCtOutputStream> streams;
    std::string damage;
    off_t resultSize = -1;
    const char* verdict = nullptr;
    std::string takeName, nextName;
};

int OnProgress(void* context, double seconds, int finished)
{
    auto* p = static_cast<Progress*>(context);
    std::lock_guard<std::mutex> lock(p->mutex);
    if (finished) {
        ++p->finished;
    } else {
        if (p->finished)
            p->finishedLast = false;
        p->seconds.push_back(seconds);
    }
    ++p->calls;
    return finished ? -1 : 0;
}

const char* RecordCheck(void* context, const char* resultPath, const ZRCtRunReport* report)
{
    auto* p = static_cast<Progress*>(context);
    ++p->checks;
    p->reportedSeconds = report->seconds;
    p->streams.assign(report->streams, report->streams + report->streamCount);
    p->damage = report->sourceDamage;
    struct stat st;
    p->resultSize = stat(resultPath, &st) == 0 ? st.st_size : -1;
    if (!p->takeName.empty())
        WriteFile(p->takeName, "someone else's");
    return p->verdict;
}

const char* NextName(void* context, const char*)
{
    return static_cast<Progress*>(context)->nextName.c_str();
}

class CtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = ZRCreateCtService();
        ASSERT_NE(service, nullptr);
        ct = service->CreateInstance();
        ASSERT_NE(ct, nullptr);
        ct->SetProgressCallback(ct->handle, OnProgress);
        ct->SetTaskContext(ct->handle, &progress);
    }
    void TearDown() override
    {
        service->FreeInstance(ct);
        ZRFreeCtService(service);
    }
    int Run(const std::string& line) { return ct->Run(ct->handle, line.c_str()); }

    // Converts with a stand-in ffmpeg first on PATH that writes `errors`
    // (printf %b) to its error output and exits 1.
    int RunStandIn(const std::string& errors, const std::string& out)
    {
        const char* path = std::getenv("PATH");
        const std::string saved = path ? path : "";
        TempDir bin;
        WriteFile(bin / "ffmpeg", "#!/bin/sh\nprintf '%b\\n' \"" + errors + "\" >&2\nexit 1\n");
        if (chmod((bin / "ffmpeg").c_str(), 0755) != 0)
            return -1;
        setenv("PATH", (bin.path() + ":" + saved).c_str(), 1);
        const int result = Run(CommandLine(MediaPath(Media::Mp4), kFastParams, out));
        setenv("PATH", saved.c_str(), 1);
        return result;
    }

    // Files in the output folder other than the expected ones.
    std::vector<std::string> Leftovers(const std::vector<std::string>& keep = {})
    {
        std::vector<std::string> extra;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            if (std::find(keep.begin(), keep.end(), name) == keep.end())
                extra.push_back(name);
        }
        return extra;
    }

    // Starts a long conversion on a worker thread and waits for its first
    // progress. The fastest encoder settings still take seconds on an idle
    // machine, and keep the whole run bounded on a loaded one.
    void StartLong(std::thread& worker, std::atomic<int>& result, const std::string& out)
    {
        std::string line = CommandLine(MediaPath(Media::Long),
                                       "-vcodec libx264 -preset ultrafast -threads 1 -acodec aac", out);
        result = -1;
        worker = std::thread([this, line, &result] { result = Run(line); });
        ASSERT_TRUE(Await::Until([&] { return progress.calls > 0; }));
    }

    TempDir dir;
    ConverterService* service = nullptr;
    ConverterInstance* ct = nullptr;
    Progress progress;
};

// Process ids whose command line mentions the text.
std::vector<int> ProcessesMentioning(const std::string& text)
{
    std::vector<int> pids;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string cmd = ReadFile(e.path().string() + "/cmdline");
        if (cmd.find(text) != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

// A program of its own that runs one conversion; returns once its first
// progress has arrived, with the conversion paused then when asked. -1 when
// it never got that far.
pid_t StartConverterProgram(const std::string& line, bool pause)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        static int fd;
        static bool pauseFirst;
        static ConverterInstance* c;
        fd = ready[1];
        pauseFirst = pause;
        ConverterService* s = ZRCreateCtService();
        c = s->CreateInstance();
        c->SetProgressCallback(c->handle, [](void*, double, int) {
            if (fd >= 0) {
                if (pauseFirst)
                    c->TogglePause(c->handle);
                char x = 1;
                ssize_t ignored = write(fd, &x, 1);
                (void)ignored;
                close(fd);
                fd = -1;
            }
            return 0;
        });
        c->Run(c->handle, line.c_str());
        _exit(0);
    }
    close(ready[1]);
    char x;
    const bool started = pid > 0 && read(ready[0], &x, 1) == 1;
    close(ready[0]);
    if (pid > 0 && !started) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Another copy of the program in a PID namespace of its own (a sandbox, a
// container) still at work on a temporary: it holds the file's lock, and its
// pid means nothing here.
class ForeignWriter {
public:
    explicit ForeignWriter(const std::string& path)
    {
        int report[2];
        if (pipe(report) != 0)
            return;
        middle_ = fork();
        if (middle_ == 0) {
            close(report[0]);
            Middle(path, report[1]);
        }
        close(report[1]);
        if (read(report[0], &state_, sizeof state_) != sizeof state_)
            state_ = State{};
        close(report[0]);
    }
    ~ForeignWriter()
    {
        // The pid 1 of a namespace ignores what it does not handle, but SIGKILL.
        if (state_.holder > 0)
            kill(state_.holder, SIGKILL);
        if (middle_ > 0) {
            kill(middle_, SIGKILL);
            waitpid(middle_, nullptr, 0);
        }
    }
    ForeignWriter(const ForeignWriter&) = delete;
    ForeignWriter& operator=(const ForeignWriter&) = delete;

    bool Holding() const { return state_.what == 'k'; }
    std::string Why() const
    {
        return state_.what == 'u' ? "a PID namespace cannot be made here (unshare refused)"
                                  : "the process in its own PID namespace could not lock the file";
    }

private:
    struct State {
        char what = 0;  // k: holding, u: unshare refused, f: failed
        pid_t holder = -1;
    };

    [[noreturn]] static void Middle(const std::string& path, int report)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        State state;
        state.what = 'u';
        if (unshare(CLONE_NEWPID) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0) {
            int held[2];
            state.what = 'f';
            if (pipe(held) == 0 && (state.holder = fork()) == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                const char what = getpid() == 1 && fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'k' : 'f';
                ssize_t ignored = write(held[1], &what, 1);
                (void)ignored;
                for (;;)
                    pause();
            }
            if (state.holder > 0) {
                close(held[1]);
                if (read(held[0], &state.what, 1) != 1)
                    state.what = 'f';
            }
        }
        ssize_t ignored = write(report, &state, sizeof state);
        (void)ignored;
        if (state.holder > 0)
            waitpid(state.holder, nullptr, 0);
        _exit(0);
    }

    pid_t middle_ = -1;
    State state_;
};

// A file's (or a link's own) times set to `minutes` ago.
void Age(const std::string& path, int minutes)
{
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= minutes * 60;
    times[1] = times[0];
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Music with a cover picture: 3 s of MP3, a PNG as its attached picture.
bool MakeCoverMp3(const std::string& path)
{
    return mvtest::Ffmpeg({"-f", "lavfi", "-i", "sine=duration=3", "-f", "lavfi", "-i",
                           "color=red:size=64x64:duration=1", "-map", "0", "-map", "1", "-c:a", "libmp3lame", "-c:v",
                           "png", "-disposition:v", "attached_pic", path})
               .status == 0;
}

bool LockIsFree(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

}  // namespace

TEST(QuotedArgsTest, SplitsHonouringQuotesAndEscapes)
{
    struct Case {
        std::string line;
        std::vector<std::string> args;
    } cases[] = {
        {"-ii \"a b\" -x 1 \"c\" ", {"-ii", "a b", "-x", "1", "c"}},
        {"\"q\\\"uote\" \"back\\\\slash\"", {"q\"uote", "back\\slash"}},
        {"\"C:\\dir\\file\"", {"C:\\dir\\file"}},  // other backslashes stay
        {"  -a   -b\t", {"-a", "-b"}},
        {"\"\" x", {"", "x"}},
        {"\"a|b\" \"ü\"", {"a|b", "ü"}},
        {"\"unterminated", {"unterminated"}},
        // A filter chain is one argument, its punctuation untouched.
        {"-vf scale=w=min(iw\\,720):h=-2,pad=720:576:-1:-1,setsar=64/45 -r 25",
         {"-vf", "scale=w=min(iw\\,720):h=-2,pad=720:576:-1:-1,setsar=64/45", "-r", "25"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& a : QuotedArgs::Split(c.line))
            got.push_back(a.text);
        EXPECT_EQ(got, c.args) << c.line;
    }
}

TEST_F(CtTest, ConvertsEachContainerWithProgressThenFinishedOnce)
{
    struct Case {
        Media source;
        std::string params, out;
    } cases[] = {
        {Media::Mp4, kFastParams, "mp4.avi"},
        {Media::Mkv, "-vcodec libx264 -preset ultrafast -acodec aac -ab 96k -threads 1", "mkv.mp4"},
        {Media::Avi, "-vcodec libvpx -deadline realtime -cpu-used 8 -acodec libvorbis -threads 1", "avi.webm"},
        {Media::Webm, kFastParams, "webm.avi"},
        {Media::AudioOnly, "-acodec libmp3lame -ab 128k -threads 1", "audio.mp3"},
        {Media::VideoOnly, "-vcodec mpeg4 -b 800k -threads 1", "video.mp4"},
    };
    std::vector<std::string> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        progress.seconds.clear();
        progress.finished = 0;
        std::string out = dir / c.out;
        ASSERT_EQ(Run(CommandLine(MediaPath(c.source), c.params, out)), ZR_CT_DONE);
        made.push_back(c.out);
        EXPECT_TRUE(FileExists(out));
        EXPECT_NEAR(ProbeSeconds(out), ProbeSeconds(MediaPath(c.source)), 0.3);
        EXPECT_STREQ(ct->GetSourceDamage(ct->handle), "") << "a healthy source reported damaged";
        EXPECT_EQ(progress.finished, 1);
        EXPECT_TRUE(progress.finishedLast);
        ASSERT_FALSE(progress.seconds.empty());
        EXPECT_TRUE(std::is_sorted(progress.seconds.begin(), progress.seconds.end()));
        // Seconds, not micro- or milliseconds.
        EXPECT_LE(progress.seconds.back(), 4.5);
        EXPECT_GE(progress.seconds.back(), 3.0);
    }
    EXPECT_EQ(Leftovers(made), std::vector<std::string>());
}

TEST_F(CtTest, AwkwardNamesReachFfmpegUnchanged)
{
    for (const std::string& name : AwkwardNames()) {
        SCOPED_TRACE(name);
        std::string in = dir / name;
        ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), in));
        std::string outName = name + ".avi";  // "-i.mp4.avi", "pipe:1.mp4.avi", ...
        std::string out = dir / outName;
        ASSERT_EQ(Run(CommandLine(in, kFastParams, out)), ZR_CT_DONE);
        EXPECT_TRUE(FileExists(out));
        EXPECT_EQ(Probe(out, "stream=codec_name", "v:0"), "mpeg4");
        fs::remove(out);
        fs::remove(in);
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

// What others than ffmpeg's log write (the loader that cannot start it, a
// library printing its own errors) is the reason when the log holds none.
TEST_F(CtTest, WhatIsWrittenPastFfmpegsLogStillSaysWhyItFailed)
{
    struct Case {
        const char* what;
        const char* script;  // the stand-in ffmpeg's error output
        const char* reason;
    } cases[] = {
        {"a library missing", "ffmpeg: error while loading shared libraries: libx264.so.164: cannot open shared "
                              "object file: No such file or directory", "error while loading shared libraries"},
        {"an encoder's own words", "[info] Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'file:in.mp4':\n"
                                   "x265 [error]: strict-cbr: bitrate must be set", "x265 [error]: strict-cbr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunStandIn(c.script, dir / "past-the-log.avi"), ZR_CT_FAILED);
        const std::string reason = ct->GetLastError(ct->handle);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    EXPECT_FALSE(FileExists(dir / "past-the-log.avi"));
}

// Damage is what the source's own demuxer says, also before ffmpeg names its
// format; never a muxer of the same name, another context, or a line that
// only continues a message (an output name holding a newline).
TEST_F(CtTest, OnlyTheSourcesDemuxerReportsDamage)
{
    const std::string mkv = "[info] Input #0, matroska,webm, from 'file:in.mkv':\n";
    const std::string exceeds =
        "[matroska,webm @ 0x55d0c1a2b3c0] [error] Element at 0x2f1 ending at 0x9c0 exceeds containing master element";
    struct Case {
        const char* what;
        std::string errors;
        const char* damage;  // in the report; null for none
    } cases[] = {
        {"the source's demuxer", mkv + exceeds, "exceeds containing master element"},
        {"the demuxer before its format is named", exceeds + "\n" + mkv, "exceeds containing master element"},
        {"a muxer of the same name", "[info] Input #0, avi, from 'file:in.avi':\n"
                                     "[info] Output #0, avi, to 'file:out.avi':\n"
                                     "[avi @ 0x55d0c1a2b3c0] [error] Too large number of skipped frames 1 > 0", nullptr},
        {"another context", mkv + "[libx264 @ 0x55d0c1a2b3c0] [error] broken ffmpeg default settings", nullptr},
        {"a continued line", mkv + "[error] Could not write header for output file 'file:/o/a\n"
                                   "File ended prematurely.avi': Invalid argument", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunStandIn(c.errors, dir / "damage.avi"), ZR_CT_FAILED);
        const std::string report = ct->GetSourceDamage(ct->handle);
        if (c.damage)
            EXPECT_NE(report.find(c.damage), std::string::npos) << report;
        else
            EXPECT_EQ(report, "");
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

TEST_F(CtTest, FailuresReportWhyAndLeaveNothingBehind)
{
    std::string existing = dir / "existing.avi";
    WriteFile(existing, "keep me");
    std::string source = dir / "source.mp4";
    ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), source));
    std::string sourceBytes = ReadFile(source);
    struct Case {
        std::string what, line, reason;
    } cases[] = {
        {"existing destination", CommandLine(source, kFastParams, existing), "the destination exists: " + existing},
        {"existing destination, -y in params", CommandLine(source, std::string("-y ") + kFastParams, existing), "the destination exists"},
        {"source is destination", CommandLine(source, kFastParams, source), "the destination exists"},
        {"unknown encoder", CommandLine(source, "-vcodec no-such-codec", dir / "bad.avi"), "Unknown encoder 'no-such-codec'"},
        {"zero-byte source", CommandLine(MediaPath(Media::ZeroByte), kFastParams, dir / "zero.avi"), "Invalid data found"},
        {"truncated source", CommandLine(MediaPath(Media::Truncated), kFastParams, dir / "trunc.avi"), "Invalid data found"},
        {"random source", CommandLine(MediaPath(Media::Random), kFastParams, dir / "random.avi"), "Invalid data found"},
        {"missing source", CommandLine(dir / "nope.mp4", kFastParams, dir / "nope.avi"), dir / "nope.mp4: No such file or directory"},
        {"missing folder", CommandLine(source, kFastParams, dir / "no/such/folder.avi"), dir / "no/such/folder.avi: No such file or directory"},
        {"folder as source", CommandLine(dir.path(), kFastParams, dir / "folder.avi"), dir.path() + ": not a regular file"},
        {"no -ii", "\"" + source + "\" " + kFastParams + " \"" + (dir / "x.avi") + "\" ", "malformed command line"},
        {"empty line", "", "malformed command line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        progress.finished = 0;
        EXPECT_EQ(Run(c.line), ZR_CT_FAILED);
        EXPECT_EQ(progress.finished, 0);
        const std::string reason = ct->GetLastError(ct->handle);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // The temporary name is no concern of the user's.
        EXPECT_EQ(reason.find(".mv-"), std::string::npos) << reason;
    }
    EXPECT_EQ(ReadFile(existing), "keep me");
    EXPECT_EQ(ReadFile(source), sourceBytes);
    EXPECT_EQ(ct->Run(ct->handle, nullptr), ZR_CT_FAILED);
    EXPECT_EQ(Leftovers({"existing.avi", "source.mp4"}), std::vector<std::string>());
    // A success clears the reason.
    ASSERT_EQ(Run(CommandLine(source, kFastParams, dir / "good.avi")), ZR_CT_DONE);
    EXPECT_STREQ(ct->GetLastError(ct->handle), "");
}

namespace {

// A tmpfs mounted for the test's life (the tests run as root).
struct TmpfsMount {
    TmpfsMount(const std::string& at, const char* options, unsigned long flags = 0) : path(at)
    {
        fs::create_directories(at);
        ok = mount("tmpfs", at.c_str(), "tmpfs", flags, options) == 0;
    }
    ~TmpfsMount()
    {
        if (ok)
            umount2(path.c_str(), MNT_DETACH);
    }
    std::string path;
    bool ok = false;
};

}  // namespace

// A full disk, a read-only disk and sources that are no regular files each
// fail with the system's word for it, leave no partial file, and never wait
// on a pipe.
TEST_F(CtTest, FullAndReadOnlyDisksAndSpecialSourcesSayWhy)
{
    TmpfsMount full(dir / "full", "size=192k");
    TmpfsMount readOnly(dir / "ro", "size=1m", MS_RDONLY);
    if (!full.ok || !readOnly.ok)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    SpecialFiles special(dir / "special");
    ASSERT_TRUE(special.ok());
    const std::string source = MediaPath(Media::Mp4);
    struct Case {
        std::string what, line, reason;
    } cases[] = {
        {"full disk", CommandLine(source, kFastParams, full.path + "/out.avi"), "No space left on device"},
        {"read-only disk", CommandLine(source, kFastParams, readOnly.path + "/out.avi"), "Read-only file system"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const std::string& path : special.paths())
        all.push_back({path, CommandLine(path, kFastParams, dir / "special.avi"), path + ": "});
    for (const auto& c : all) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.line), ZR_CT_FAILED);
        const std::string reason = ct->GetLastError(ct->handle);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(reason.find(".mv-"), std::string::npos) << reason;
    }
    EXPECT_FALSE(special.SomeoneBlocked()) << "ffmpeg waited on the pipe";
    EXPECT_TRUE(fs::is_empty(full.path));
    EXPECT_FALSE(FileExists(dir / "special.avi"));
}

// An MP4 whose index goes to the front: on a disk that holds its data but
// not the index's second pass ffmpeg 5.1 fails to write the trailer and
// still exits 0. The run fails with ffmpeg's words and leaves nothing.
TEST_F(CtTest, AnIndexThatDoesNotFitFailsAtExitZero)
{
    const std::string params = "-vcodec mpeg4 -b:v 800k -acodec aac -movflags +faststart -threads 1";
    const std::string source = MediaPath(Media::Numbered);
    ASSERT_EQ(Run(CommandLine(source, params, dir / "roomy.mp4")), ZR_CT_DONE);
    // Room for about 97 % of the whole: every packet, not the index's pass.
    const uintmax_t room = (fs::file_size(dir / "roomy.mp4") * 97 / 100 + 4095) / 4096 * 4;
    TmpfsMount small(dir / "small", ("size=" + std::to_string(room) + "k").c_str());
    if (!small.ok)
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    const std::string out = small.path + "/clip.mp4";
    const std::vector<std::string> argv = {"ffmpeg", "-v", "quiet", "-y", "-i", source, "-vcodec", "mpeg4", "-b:v",
                                           "800k", "-acodec", "aac", "-movflags", "+faststart", "-threads", "1",
                                           small.path + "/plain.mp4"};
    EXPECT_EQ(mvtest::Run(argv).status, 0) << "ffmpeg no longer exits 0 here";
    fs::remove(small.path + "/plain.mp4");

    progress.finished = 0;
    EXPECT_EQ(Run(CommandLine(source, params, out)), ZR_CT_FAILED);
    EXPECT_EQ(progress.finished, 0);
    const std::string reason = ct->GetLastError(ct->handle);
    const std::string last = reason.substr(reason.rfind('\n') + 1);
    EXPECT_EQ(last, "Error writing trailer of " + out + ": No space left on device") << reason;
    EXPECT_TRUE(fs::is_empty(small.path));
}

// Music with cover art into a container that takes no pictures: ffmpeg
// names the cause in the muxer's line and follows it with two summaries;
// the reason ends with the cause.
TEST_F(CtTest, TheReasonEndsWithTheLineThatNamesTheCause)
{
    const std::string music = dir / "cover.mp3";
    ASSERT_TRUE(MakeCoverMp3(music));
    EXPECT_EQ(Run(CommandLine(music, "-vcodec libx264 -acodec libvorbis -threads 1", dir / "music.ogg")),
              ZR_CT_FAILED);
    const std::string reason = ct->GetLastError(ct->handle);
    const std::string last = reason.substr(reason.rfind('\n') + 1);
    EXPECT_EQ(last.substr(0, 6), "[ogg @") << reason;
    EXPECT_NE(last.find("] Unsupported codec id in stream 0"), std::string::npos) << reason;
    EXPECT_FALSE(FileExists(dir / "music.ogg"));
}

// The first 30 % of an MP4 with its index in front converts without an
// error, to what it holds: the engine reports how far it got and what ffmpeg
// said of the source, with and without the picture; so does a Matroska file
// damaged in its middle; the next run of a healthy file reports nothing.
TEST_F(CtTest, DamagedSourceConvertsWhatItHolds)
{
    for (const char* params : {kFastParams, "-vn -acodec libmp3lame -ab 128k -threads 1"}) {
        SCOPED_TRACE(params);
        progress.seconds.clear();
        const std::string out = dir / (std::string(params).rfind("-vn", 0) == 0 ? "damaged.mp3" : "damaged.avi");
        ASSERT_EQ(Run(CommandLine(MediaPath(Media::Damaged), params, out)), ZR_CT_DONE);
        EXPECT_TRUE(FileExists(out));
        ASSERT_FALSE(progress.seconds.empty());
        EXPECT_LT(progress.seconds.back(), 5.0);
        EXPECT_GT(progress.seconds.back(), 1.0);
        const std::string report = ct->GetSourceDamage(ct->handle);
        EXPECT_NE(report.find(": partial file\n"), std::string::npos) << report;
        EXPECT_LE(std::count(report.begin(), report.end(), '\n'), 3) << report;
    }
    // Damaged in its middle: only the demuxer says so, and the progress
    // still runs to the end.
    progress.seconds.clear();
    ASSERT_EQ(Run(CommandLine(MediaPath(Media::Corrupted), "-vn -acodec libmp3lame -ab 128k -threads 1",
                              dir / "corrupted.mp3")),
              ZR_CT_DONE);
    ASSERT_FALSE(progress.seconds.empty());
    EXPECT_GT(progress.seconds.back(), 9.5);
    const std::string report = ct->GetSourceDamage(ct->handle);
    EXPECT_EQ(report.rfind("[matroska,webm @ 0x", 0), 0u) << report;
    EXPECT_EQ(report.find("[error]"), std::string::npos) << report;
    ASSERT_EQ(Run(CommandLine(MediaPath(Media::Mp4), kFastParams, dir / "healthy.avi")), ZR_CT_DONE);
    EXPECT_STREQ(ct->GetSourceDamage(ct->handle), "");
}

// A run's cleanup removes a temporary only when it is ours beyond doubt
// abandoned. The temporaries are real ones, left by programs that died in
// the middle of a conversion, then made into each look-alike.
TEST_F(CtTest, RunStartRemovesOnlyAbandonedTemporaries)
{
    const std::vector<std::string> roles = {"stale",  "fresh",   "held",   "other-uid", "unreadable", "shared",
                                            "linked", "symlink", "folder", "later"};
    std::map<std::string, std::string> temp;  // role -> the temporary's name
    pid_t deadPid = -1;
    {
        std::vector<pid_t> writers;
        for (const std::string& role : roles) {
            writers.push_back(StartConverterProgram(
                CommandLine(MediaPath(Media::Long), kFastParams, dir / (role + ".avi")), true));
            ASSERT_GT(writers.back(), 0) << role;
        }
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            for (const std::string& role : roles) {
                const std::string tail = "-" + role + ".avi";
                if (name.compare(0, 4, ".mv-") == 0 && name.size() > tail.size() &&
                    name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                    temp[role] = name;
            }
        }
        ASSERT_EQ(temp.size(), roles.size());
        // The converting side holds the lock while ffmpeg writes.
        for (const auto& [role, name] : temp)
            EXPECT_FALSE(LockIsFree(dir / name)) << role;
        for (pid_t writer : writers) {
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }
        deadPid = writers.front();
        // Each writer's ffmpeg names its temporary, which holds the writer's pid.
        auto ffmpegsLeft = [&] {
            size_t left = 0;
            for (pid_t writer : writers)
                left += ProcessesMentioning(".mv-" + std::to_string(writer) + "-").size();
            return left;
        };
        ASSERT_TRUE(Await::Until([&] { return ffmpegsLeft() == 0; }));
    }
    const int old = 11;  // minutes
    // A case that cannot be made here is a plain abandoned temporary.
    std::vector<std::string> notTried;
    std::set<std::string> removed = {"stale"};
    auto at = [&](const std::string& role) { return dir / temp[role]; };

    // Names of the form the cleanup once took for its own, and one of the
    // whole form but for its check digits.
    const std::string dead = std::to_string(deadPid);
    const std::vector<std::string> userFiles = {".mv-2023-01-notes.txt", ".mv-" + dead + "-0-a.avi",
                                                ".mv-" + dead + "-0-0badc0de-a.avi"};
    for (const std::string& name : userFiles) {
        WriteFile(dir / name, "the user's");
        Age(dir / name, old);
    }
    for (const char* role : {"stale", "held", "other-uid", "unreadable", "shared", "linked"})
        Age(at(role), old);
    if (geteuid() == 0) {
        EXPECT_EQ(chown(at("other-uid").c_str(), 65534, 65534), 0);
    } else {
        notTried.push_back("another user's file (needs root to make)");
        removed.insert("other-uid");
    }
    // Only an owner-only file is a temporary: a result has the usual mode,
    // and a file that cannot be opened none.
    ASSERT_EQ(chmod(at("unreadable").c_str(), 0), 0);
    ASSERT_EQ(chmod(at("shared").c_str(), 0644), 0);
    ASSERT_EQ(link(at("linked").c_str(), (dir / "linked-copy.avi").c_str()), 0);
    fs::rename(at("symlink"), dir / "symlink-target.avi");
    fs::create_symlink("symlink-target.avi", at("symlink"));
    Age(dir / "symlink-target.avi", old);
    Age(at("symlink"), old);
    fs::remove(at("folder"));
    fs::create_directory(at("folder"));
    Age(at("folder"), old);
    ForeignWriter holder(at("held"));
    if (!holder.Holding()) {
        notTried.push_back("a temporary held in another PID namespace: " + holder.Why());
        removed.insert("held");
    }

    std::vector<std::string> kept = userFiles;
    for (const auto& [role, name] : temp)
        if (!removed.count(role))
            kept.push_back(name);
    kept.insert(kept.end(), {"linked-copy.avi", "symlink-target.avi", "one.avi"});

    const std::string source = MediaPath(Media::Mp4);
    ct->SetProgressCallback(ct->handle, OnProgress);
    ASSERT_EQ(Run(CommandLine(source, kFastParams, dir / "one.avi")), ZR_CT_DONE);
    for (const std::string& role : removed)
        EXPECT_FALSE(fs::exists(fs::symlink_status(at(role)))) << "the abandoned " << role << " stays";
    EXPECT_EQ(Leftovers(kept), std::vector<std::string>());
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name << " was removed";
    EXPECT_TRUE(fs::is_symlink(at("symlink")));
    EXPECT_TRUE(fs::is_directory(at("folder")));
    for (const std::string& name : userFiles)
        EXPECT_EQ(ReadFile(dir / name), "the user's");

    // The folder is looked at once in a run of files; the next run looks again.
    Age(at("later"), old);
    ASSERT_EQ(Run(CommandLine(source, kFastParams, dir / "two.avi")), ZR_CT_DONE);
    EXPECT_TRUE(fs::exists(at("later")));
    ct->SetProgressCallback(ct->handle, OnProgress);
    ASSERT_EQ(Run(CommandLine(source, "-bad-option", dir / "three.avi")), ZR_CT_FAILED);
    EXPECT_FALSE(fs::exists(at("later")));
    kept.erase(std::find(kept.begin(), kept.end(), temp["later"]));
    kept.push_back("two.avi");
    EXPECT_EQ(Leftovers(kept), std::vector<std::string>());

    // Cases this user cannot make are told; without the foreign writer, the
    // case this test is about, it counts as skipped.
    for (const std::string& what : notTried)
        std::cout << "[   NOTE   ] not tried: " << what << std::endl;
    if (!holder.Holding())
        GTEST_SKIP() << holder.Why();
}

// Names as long as the file system takes, in bytes and in 3-byte
// characters, and names with a newline or a control character convert
// (their temporaries are longer still), and a failure names the
// destination, never the temporary.
TEST_F(CtTest, LongAndOddNamesConvertAndFailuresNameTheDestination)
{
    std::string threeByte;
    for (int i = 0; i < 80; ++i)
        threeByte += "\xE2\x82\xAC";  // the euro sign
    const std::string stems[] = {std::string(251, 'n'), threeByte, "two\nlines", "bell\x07here"};
    struct Output {
        std::string extension, params, format;
    } outputs[] = {
        {".avi", kFastParams, "avi"},
        // The MP4 muxer seeks back, and reopens its file to move the index.
        {".mp4", "-vcodec libx264 -preset ultrafast -acodec aac -threads 1 -movflags +faststart",
         "mov,mp4,m4a,3gp,3g2,mj2"},
    };
    const std::string out = dir / "out";
    fs::create_directory(out);
    std::vector<std::string> made;
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem.size());
        const std::string in = dir / (stem + ".mp4");
        ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), in));
        for (const Output& o : outputs) {
            const std::string name = stem + o.extension;
            ASSERT_LE(name.size(), 255u);
            ASSERT_EQ(Run(CommandLine(in, o.params, out + "/" + name)), ZR_CT_DONE)
                << ct->GetLastError(ct->handle);
            EXPECT_EQ(Probe(out + "/" + name, "format=format_name"), o.format);
            made.push_back(name);
        }
        // No muxer for the extension: ffmpeg names the file it was given.
        const std::string bad = out + "/" + stem + ".xyz";
        EXPECT_EQ(Run(CommandLine(in, kFastParams, bad)), ZR_CT_FAILED);
        const std::string reason = ct->GetLastError(ct->handle);
        EXPECT_NE(reason.find("Unable to find a suitable output format for '" + bad + "'"),
                  std::string::npos)
            << reason;
        EXPECT_EQ(reason.find(".mv-"), std::string::npos) << reason;
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(NamesIn(out), made);
}

namespace {

// A folder whose path is exactly `bytes` bytes long, made under `base`.
std::string DeepFolder(const std::string& base, size_t bytes)
{
    std::string path = base;
    while (path.size() < bytes) {
        const size_t room = bytes - path.size() - 1;
        // Never leave a single byte, which no "/" and name could fill.
        const size_t part = room > 200 ? (room == 201 ? 199 : 200) : room;
        path += "/" + std::string(part, 'd');
    }
    fs::create_directories(path);
    return path;
}

}  // namespace

// Destinations up to PATH_MAX - 1 bytes convert in a folder of 4,070 bytes,
// whose temporaries' names would not fit beside it as paths; a path or a
// name that is too long is refused before ffmpeg starts, saying so.
TEST_F(CtTest, DestinationsAsLongAsTheSystemTakesConvert)
{
    const std::string folder = DeepFolder(dir.path(), 4070);
    ASSERT_EQ(folder.size(), 4070u);
    const auto named = [&](const std::string& where, size_t total) {
        return where + "/" + std::string(total - where.size() - 1 - 4, 'c') + ".avi";
    };
    struct Case {
        std::string out;
        const char* refusal;  // null: it converts
    } cases[] = {
        {named(folder, 4086), nullptr},
        {named(folder, PATH_MAX - 1), nullptr},
        {named(folder, PATH_MAX), "the destination's path is 4096 bytes, longer than the system takes (4095)"},
        {named(dir.path(), dir.path().size() + 1 + 256), "the destination's name is 256 bytes, longer than its folder takes (255)"},
    };
    std::vector<std::string> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.size());
        progress.calls = 0;
        const int result = Run(CommandLine(MediaPath(Media::Mp4), kFastParams, c.out));
        const std::string reason = ct->GetLastError(ct->handle);
        if (!c.refusal) {
            EXPECT_EQ(result, ZR_CT_DONE) << reason;
            struct stat st;
            EXPECT_EQ(lstat(c.out.c_str(), &st), 0);
            EXPECT_GT(st.st_size, 10000);
            made.push_back(c.out.substr(folder.size() + 1));
            continue;
        }
        EXPECT_EQ(result, ZR_CT_FAILED);
        EXPECT_EQ(reason, c.out + ": " + c.refusal);
        EXPECT_EQ(progress.calls.load(), 0) << "ffmpeg was started";
    }
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(folder))
        there.push_back(e.path().filename().string());
    EXPECT_EQ(there.size(), made.size());
    for (const std::string& name : made)
        EXPECT_NE(std::find(there.begin(), there.end(), name), there.end());
}

// The output folder moved while its file converts (paused, moved, then
// resumed or stopped): the result gets its name in the folder where it is
// now, and a stopped conversion leaves nothing there.
TEST_F(CtTest, AFolderMovedWhileConvertingKeepsItsFileAndNoTemporary)
{
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resumed" : "stopped");
        const std::string live = dir / "live", moved = dir / (resume ? "moved-resumed" : "moved-stopped");
        fs::create_directory(live);
        progress.calls = 0;
        std::thread worker;
        std::atomic<int> result;
        StartLong(worker, result, live + "/long.mp4");
        ct->TogglePause(ct->handle);
        fs::rename(live, moved);
        if (resume)
            ct->TogglePause(ct->handle);
        else
            ct->Stop(ct->handle);
        worker.join();
        ct->SetTaskContext(ct->handle, &progress);
        std::vector<std::string> there;
        for (const auto& e : fs::directory_iterator(moved))
            there.push_back(e.path().filename().string());
        if (resume) {
            EXPECT_EQ(result.load(), ZR_CT_DONE) << ct->GetLastError(ct->handle);
            EXPECT_EQ(there, std::vector<std::string>{"long.mp4"});
            EXPECT_NEAR(ProbeSeconds(moved + "/long.mp4"), 40.0, 0.5);
        } else {
            EXPECT_EQ(result.load(), ZR_CT_STOPPED);
            EXPECT_EQ(there, std::vector<std::string>());
        }
        EXPECT_FALSE(fs::exists(live));
    }
}

namespace {

void WriteAll(int fd, const void* data, size_t size)
{
    ssize_t ignored = write(fd, data, size);
    (void)ignored;
}

void SendText(int fd, const std::string& text)
{
    const uint32_t size = uint32_t(text.size());
    WriteAll(fd, &size, sizeof size);
    WriteAll(fd, text.data(), size);
}

bool ReadFull(int fd, void* data, size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

std::string ReceiveText(int fd)
{
    uint32_t size = 0;
    if (!ReadFull(fd, &size, sizeof size))
        return "(nothing)";
    std::string text(size, '\0');
    return ReadFull(fd, text.data(), size) ? text : "(cut)";
}

}  // namespace

// A folder made read-only while its file converts: the temporary cannot be
// removed, and the failure names it with its folder and size; the next run
// of files into the folder, once it is writable again, removes it. Root
// ignores permissions, so the converting program runs as another user then.
TEST_F(CtTest, ATemporaryThatCannotBeRemovedIsNamedAndGoesAtTheNextRun)
{
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string out = dir / "out";
    fs::create_directory(out);
    ASSERT_EQ(chmod(out.c_str(), 0777), 0);
    const std::string first = CommandLine(MediaPath(Media::Long), kFastParams, out + "/one.avi");
    const std::string second = CommandLine(MediaPath(Media::Mp4), kFastParams, out + "/two.avi");
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        static int in, report;
        in = toChild[0];
        report = fromChild[1];
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
                               setresuid(nobody, nobody, nobody) != 0)) {
            SendText(report, "skip");
            _exit(0);
        }
        SendText(report, "ready");
        ConverterService* s = ZRCreateCtService();
        ConverterInstance* c = s->CreateInstance();
        // At the first progress the temporary exists: the parent changes the
        // folder while the conversion waits here.
        const ZRCtProgressCallback held = [](void*, double, int) {
            static bool once = false;
            if (!once) {
                once = true;
                SendText(report, "converting");
                char go;
                ssize_t ignored = read(in, &go, 1);
                (void)ignored;
            }
            return 0;
        };
        for (const std::string* line : {&first, &second}) {
            c->SetProgressCallback(c->handle, held);
            const int result = c->Run(c->handle, line->c_str());
            SendText(report, std::to_string(result) + " " + c->GetLastError(c->handle));
            char go;
            if (line == &first && read(in, &go, 1) != 1)
                _exit(1);
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    close(toChild[0]);
    close(fromChild[1]);
    const auto go = [&] { WriteAll(toChild[1], "g", 1); };
    const std::string hello = ReceiveText(fromChild[0]);
    if (hello == "skip") {
        waitpid(child, nullptr, 0);
        GTEST_SKIP() << "no other user to convert as (setresuid refused)";
    }
    ASSERT_EQ(hello, "ready");
    ASSERT_EQ(ReceiveText(fromChild[0]), "converting");
    ASSERT_EQ(chmod(out.c_str(), 0555), 0);
    go();
    const std::string firstResult = ReceiveText(fromChild[0]);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(out))
        left.push_back(e.path().filename().string());
    ASSERT_EQ(left.size(), 1u) << firstResult;
    ASSERT_EQ(left[0].rfind(".mv-" + std::to_string(child) + "-", 0), 0u) << left[0];
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", double(fs::file_size(out + "/" + left[0])) / (1024 * 1024));
    EXPECT_EQ(firstResult.rfind("2 ", 0), 0u) << firstResult;
    EXPECT_NE(firstResult.find("; " + out + "/" + left[0] + " (" + size + ") could not be removed: Permission denied"),
              std::string::npos)
        << firstResult;

    ASSERT_EQ(chmod(out.c_str(), 0777), 0);
    go();
    const std::string secondResult = ReceiveText(fromChild[0]);
    EXPECT_EQ(secondResult, "0 ");
    int status = -1;
    waitpid(child, &status, 0);
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(out))
        after.push_back(e.path().filename().string());
    EXPECT_EQ(after, std::vector<std::string>{"two.avi"});
}

TEST_F(CtTest, StopEndsARunningConversionWithinOneSecond)
{
    std::thread worker;
    std::atomic<int> result;
    StartLong(worker, result, dir / "long.mp4");
    auto t0 = Clock::now();
    ct->Stop(ct->handle);
    worker.join();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(result.load(), ZR_CT_STOPPED);
    EXPECT_EQ(progress.finished, 0);
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

TEST_F(CtTest, PauseHoldsTheChildAndResumeFinishes)
{
    std::thread worker;
    std::atomic<int> result;
    StartLong(worker, result, dir / "long.mp4");
    ct->TogglePause(ct->handle);
    // The child is stopped (state T): it can neither convert nor report
    // while paused, however long the pause.
    const std::string ownTemporary = ".mv-" + std::to_string(getpid()) + "-";
    const auto childStopped = [&] {
        const std::vector<int> children = ProcessesMentioning(ownTemporary);
        if (children.size() != 1)
            return false;
        const std::string stat = ReadFile("/proc/" + std::to_string(children[0]) + "/stat");
        const size_t name = stat.rfind(')');
        return name != std::string::npos && stat.compare(name, 3, ") T") == 0;
    };
    EXPECT_TRUE(Await::Until(childStopped)) << "the child was not stopped";
    const int before = progress.calls;
    EXPECT_EQ(result.load(), -1);
    ct->TogglePause(ct->handle);
    worker.join();
    EXPECT_EQ(result.load(), ZR_CT_DONE);
    EXPECT_GT(progress.calls.load(), before);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_NEAR(ProbeSeconds(dir / "long.mp4"), 40.0, 0.5);
    EXPECT_EQ(Leftovers({"long.mp4"}), std::vector<std::string>());
}

TEST_F(CtTest, StopWhilePausedEndsWithinOneSecond)
{
    std::thread worker;
    std::atomic<int> result;
    StartLong(worker, result, dir / "long.mp4");
    ct->TogglePause(ct->handle);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto t0 = Clock::now();
    ct->Stop(ct->handle);
    worker.join();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(result.load(), ZR_CT_STOPPED);
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
    // The next run is not paused.
    ct->SetTaskContext(ct->handle, &progress);
    EXPECT_EQ(Run(CommandLine(MediaPath(Media::Mp4), kFastParams, dir / "next.avi")), ZR_CT_DONE);
}

TEST_F(CtTest, StopBeforeRunHoldsUntilTheNextTaskContext)
{
    ct->Stop(ct->handle);
    EXPECT_EQ(Run(CommandLine(MediaPath(Media::Mp4), kFastParams, dir / "a.avi")), ZR_CT_STOPPED);
    EXPECT_FALSE(FileExists(dir / "a.avi"));
    ct->Stop(ct->handle);
    ct->SetTaskContext(ct->handle, &progress);
    EXPECT_EQ(Run(CommandLine(MediaPath(Media::Mp4), kFastParams, dir / "a.avi")), ZR_CT_DONE);
}

TEST_F(CtTest, NoChildOutlivesTheProgram)
{
    std::string out = dir / "orphan-check.mp4";
    // A program that dies hard in the middle of a conversion.
    pid_t pid = StartConverterProgram(
        CommandLine(MediaPath(Media::Long), "-vcodec libx264 -preset medium", out), false);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(ProcessesMentioning("orphan-check.mp4").empty());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Short: an orphan would finish its conversion and go unnoticed.
    auto until = Clock::now() + std::chrono::seconds(2);
    while (!ProcessesMentioning("orphan-check.mp4").empty() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ProcessesMentioning("orphan-check.mp4").empty());
}

// ffmpeg found through a relative folder on PATH is the one beside the
// program's working folder, although ffmpeg runs in the output folder; a
// program of that name under the output folder never runs.
TEST_F(CtTest, AnFfmpegFoundThroughARelativePathIsTheOneStarted)
{
    std::string real;
    for (const char* bin : {"/usr/local/bin/ffmpeg", "/usr/bin/ffmpeg", "/bin/ffmpeg"})
        if (real.empty() && access(bin, X_OK) == 0)
            real = bin;
    ASSERT_FALSE(real.empty());
    TempDir here;
    const std::string out = dir / "out";
    fs::create_directories(here / "bin");
    fs::create_directories(out + "/bin");
    fs::create_symlink(real, here / "bin/ffmpeg");
    WriteFile(out + "/bin/ffmpeg", "#!/bin/sh\n: > ran-in-output\nexit 3\n");
    ASSERT_EQ(chmod((out + "/bin/ffmpeg").c_str(), 0755), 0);

    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    setenv("PATH", "bin", 1);
    const int result = Run(CommandLine(MediaPath(Media::Mp4), kFastParams, out + "/a.avi"));
    setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(result, ZR_CT_DONE) << ct->GetLastError(ct->handle);
    EXPECT_TRUE(FileExists(out + "/a.avi"));
    EXPECT_FALSE(FileExists(out + "/ran-in-output"));
}

// A busy picture overflows the small buffers of VCD and DVD: their muxer
// reports each packet at the error level, ffmpeg exits 0, and the result
// plays to its end. Such a conversion is done.
TEST_F(CtTest, AnMpegMuxersBufferNotesDoNotFailAGoodConversion)
{
    const std::string noise = dir / "noise.mkv";
    ASSERT_EQ(mvtest::Ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=352x288:r=25:d=2,geq=random(1)*255:128:128", "-f",
                              "lavfi", "-i", "sine=d=2:r=44100", "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0",
                              "-c:a", "aac", noise})
                  .status,
              0);
    const std::string vcd = "-vcodec mpeg1video -s 352x288 -r 25 -minrate 1150k -maxrate 1150k -bufsize 327k "
                            "-b 1150k -acodec mp2 -ab 224k -ar 44100 -ac 2 -sn -f vcd -threads 1";
    const std::string out = dir / "noise.mpg";
    EXPECT_EQ(Run(CommandLine(noise, vcd, out)), ZR_CT_DONE) << ct->GetLastError(ct->handle);
    EXPECT_TRUE(FileExists(out));
}

namespace {

// Streams of every kind, 2 s: H.264 at 25 fps, a mono sound at 44.1 kHz
// and a stereo one at 48 kHz (neither the default, so that ffmpeg picks by
// channels), and ASS subtitles. Empty when it could not be made.
std::string MakeManyStreams(const TempDir& dir)
{
    WriteFile(dir / "subs.srt", "1\n00:00:00,200 --> 00:00:00,800\nOne\n\n2\n00:00:01,000 --> 00:00:01,500\nTwo\n\n");
    const std::string out = dir / "many.mkv";
    const RunResult made = mvtest::Ffmpeg(
        {"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=2", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2", "-f",
         "lavfi", "-i", "sine=f=880:r=48000:d=2", "-i", dir / "subs.srt",
         "-filter_complex", "[2]aformat=channel_layouts=stereo[st]", "-map", "0", "-map", "1", "-map", "[st]", "-map",
         "3", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-c:s", "ass", "-disposition:a:0", "0",
         "-disposition:a:1", "0", out});
    return made.status == 0 ? out : "";
}

// A stream of a file as ffprobe counts it.
struct Probed {
    char type = 0;
    long long packets = -1;
    long long samples = -1;  // decoded, sound only
    int sampleRate = 0;
    double frameRate = 0;
};

std::vector<Probed> ProbeStreams(const std::string& path)
{
    const RunResult listed =
        mvtest::Run({"ffprobe", "-v", "error", "-count_packets", "-show_entries",
                     "stream=codec_type,nb_read_packets,sample_rate,avg_frame_rate", "-of", "compact", path});
    std::vector<Probed> streams;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> field;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '|');)
            if (part.find('=') != std::string::npos)
                field[part.substr(0, part.find('='))] = part.substr(part.find('=') + 1);
        Probed s;
        const std::string type = field["codec_type"];
        s.type = type == "attachment" ? 't' : type.empty() ? '?' : type[0];
        s.packets = std::atoll(field["nb_read_packets"].c_str());
        s.sampleRate = std::atoi(field["sample_rate"].c_str());
        int num = 0, den = 0;
        if (std::sscanf(field["avg_frame_rate"].c_str(), "%d/%d", &num, &den) == 2 && den > 0)
            s.frameRate = double(num) / den;
        if (s.type == 'a') {
            const RunResult frames = mvtest::Run({"ffprobe", "-v", "error", "-select_streams",
                                                  std::to_string(streams.size()), "-show_entries",
                                                  "frame=nb_samples", "-of", "csv=p=0", path});
            std::istringstream counts(frames.out);
            s.samples = 0;
            for (long long n = 0; counts >> n;)
                s.samples += n;
        }
        streams.push_back(s);
    }
    return streams;
}

// The k-th stream of a type.
const Probed* NthOfType(const std::vector<Probed>& streams, char type, int k)
{
    for (const Probed& s : streams)
        if (s.type == type && k-- == 0)
            return &s;
    return nullptr;
}

// The longest sound frame of the encoders here (MP3's), in samples.
const long long kLongestSoundFrame = 1152;

}  // namespace

// What ffmpeg reported of a run reaches the result's check: where each
// output stream came from (ffmpeg's own choice of two sound tracks, -map
// with a copy, -vn, a copied cover picture, filter graphs of one input and
// of two, subtitles encoded and copied), and what each holds as ffprobe
// counts it in the result: a copy's or a picture's packets exactly, an
// encoder's sound frames and samples within its delay and its last frame.
TEST_F(CtTest, TheCheckGetsWhatFfmpegReportedOfEachStream)
{
    const std::string many = MakeManyStreams(dir), cover = dir / "cover.mp3";
    ASSERT_FALSE(many.empty());
    ASSERT_TRUE(MakeCoverMp3(cover));
    struct Out {
        char type;
        int file, stream;
        bool copied;
    };
    const std::string encode = "-vcodec mpeg4 -acodec libmp3lame -threads 1";
    struct Case {
        const char* what;
        std::string source, params, out;
        std::vector<Out> streams;
    } cases[] = {
        {"ffmpeg's own choice", many, encode, "choice.mkv",
         {{'v', 0, 0, false}, {'a', 0, 2, false}, {'s', 0, 3, false}}},
        {"-map, a copy", many, "-map 0:v -map 0:a:1 -map 0:a:0 -vcodec mpeg4 -c:a:0 copy -c:a:1 libmp3lame -threads 1",
         "map.mkv", {{'v', 0, 0, false}, {'a', 0, 2, true}, {'a', 0, 1, false}}},
        {"-vn", many, "-vn -acodec libmp3lame -threads 1", "vn.mp3", {{'a', 0, 2, false}}},
        {"a copied cover picture", cover, "-c:v copy -disposition:v:0 attached_pic -acodec libmp3lame -ac 2 -threads 1",
         "covered.mp3", {{'v', 0, 1, true}, {'a', 0, 0, false}}},
        {"a graph of one input", many, "-filter_complex [0:v]scale=80:60[v] -map [v] -map 0:a:0 " + encode,
         "graph.avi", {{'v', 0, 0, false}, {'a', 0, 1, false}}},
        {"a graph of two inputs", many, "-filter_complex [0:a:0][0:a:1]amix=inputs=2[a] -map 0:v -map [a] " + encode,
         "amix.mkv", {{'v', 0, 0, false}, {'a', -1, -1, false}}},
        {"all copied, subtitles too", many, "-map 0 -c copy", "copied.mkv",
         {{'v', 0, 0, true}, {'a', 0, 1, true}, {'a', 0, 2, true}, {'s', 0, 3, true}}},
    };
    ct->SetResultHooks(ct->handle, RecordCheck, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress.checks = 0;
        const std::string out = dir / c.out;
        ASSERT_EQ(Run(CommandLine(c.source, c.params, out)), ZR_CT_DONE) << ct->GetLastError(ct->handle);
        EXPECT_EQ(progress.checks, 1);
        EXPECT_EQ(ct->GetResultPath(ct->handle), out);
        EXPECT_EQ(progress.resultSize, off_t(fs::file_size(out))) << "the check did not see the whole result";
        EXPECT_NEAR(progress.reportedSeconds, ProbeSeconds(out), 0.25);
        EXPECT_EQ(progress.damage, "");
        ASSERT_EQ(progress.streams.size(), c.streams.size());
        const std::vector<Probed> probed = ProbeStreams(out);
        std::map<char, int> before;  // streams of each type before this one
        for (size_t i = 0; i < c.streams.size(); ++i) {
            SCOPED_TRACE("output stream " + std::to_string(i));
            const ZRCtOutputStream& s = progress.streams[i];
            const Out& want = c.streams[i];
            EXPECT_EQ(s.type, want.type);
            EXPECT_EQ(s.sourceFile, want.file);
            EXPECT_EQ(s.sourceStream, want.stream);
            EXPECT_EQ(s.copied != 0, want.copied);
            const Probed* in = NthOfType(probed, want.type, before[want.type]++);
            ASSERT_NE(in, nullptr) << "not in the result";
            if (s.type == 'a' && !s.copied) {
                // An encoder's last call flushes a frame it counts as none.
                EXPECT_GE(in->packets - s.frames, 0);
                EXPECT_LE(in->packets - s.frames, 2);
                EXPECT_LE(std::llabs(in->samples - s.samples), 2 * kLongestSoundFrame) << s.samples;
            } else {
                EXPECT_EQ(s.frames, in->packets);
                EXPECT_EQ(s.samples, -1);
            }
            EXPECT_EQ(s.sampleRate, in->sampleRate);
            EXPECT_DOUBLE_EQ(s.frameRate, in->frameRate);
        }
    }
}

// The check decides before the result takes a name: one that rejects ends
// the run as REJECTED with its reason, and nothing stays; one that accepts
// lets the result take the destination's name, or the next free one where
// that was taken meanwhile. GetResultPath says where the result stands.
TEST_F(CtTest, TheCheckDecidesAndTheResultPathSaysWhereTheResultStands)
{
    struct Case {
        const char* what;
        const char* verdict;
        bool taken;
        int result;
    } cases[] = {
        {"rejected", "the result is 2 s short", false, ZR_CT_REJECTED},
        {"accepted", nullptr, false, ZR_CT_DONE},
        {"accepted, its name taken meanwhile", nullptr, true, ZR_CT_DONE},
    };
    ct->SetResultHooks(ct->handle, RecordCheck, NextName);
    std::vector<std::string> there;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::to_string(&c - cases);
        const std::string out = dir / (name + ".avi");
        progress.checks = progress.finished = 0;
        progress.verdict = c.verdict;
        progress.takeName = c.taken ? out : "";
        progress.nextName = dir / (name + " (2).avi");
        const int result = Run(CommandLine(MediaPath(Media::Mp4), kFastParams, out));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(progress.checks, 1);
        EXPECT_GT(progress.resultSize, 10000);
        EXPECT_EQ(progress.streams.size(), 2u);
        EXPECT_EQ(ct->GetLastError(ct->handle), std::string(c.verdict ? c.verdict : ""));
        EXPECT_EQ(progress.finished, result == ZR_CT_DONE ? 1 : 0);
        const std::string stands = result != ZR_CT_DONE ? "" : c.taken ? progress.nextName : out;
        EXPECT_EQ(ct->GetResultPath(ct->handle), stands);
        if (c.taken) {
            EXPECT_EQ(ReadFile(out), "someone else's");
            there.push_back(name + ".avi");
        }
        if (!stands.empty()) {
            EXPECT_NEAR(ProbeSeconds(stands), 4.0, 0.3);
            there.push_back(stands.substr(dir.path().size() + 1));
        }
    }
    EXPECT_EQ(Leftovers(there), std::vector<std::string>());
}

// A folder whose file system can neither rename without replacing nor make
// hard links (some FUSE and network mounts) cannot name a result without
// risking another file: the checked result stays, complete, under its
// temporary name, which GetResultPath and the reason give, with a result's
// mode (read-only where the umask leaves only the owner's bits). Each runs
// in a program of its own that has ended since; a later run of files into
// the folder, with the files' times set back, leaves them while it removes
// a real abandoned temporary beside them. Where links work, the result
// takes its name through one.
TEST_F(CtTest, AResultTheFolderCannotNameStaysAndIsNeverTakenForATemporary)
{
    const std::string out = dir / "out";
    fs::create_directory(out);
    struct Case {
        const char* what;
        int linkError;  // 0: links work
        mode_t umask;
        int result;
        mode_t mode;
    } cases[] = {
        {"no rename that keeps a file, links", 0, 022, ZR_CT_DONE, 0644},
        {"neither (EPERM)", EPERM, 022, ZR_CT_UNNAMED, 0644},
        {"neither (EXDEV), an owner-only umask", EXDEV, 077, ZR_CT_UNNAMED, 0400},
    };
    std::vector<std::string> stay;
    std::map<std::string, uintmax_t> sizes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::to_string(&c - cases) + ".avi";
        const std::string line = CommandLine(MediaPath(Media::Mp4), kFastParams, out + "/" + name);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            umask(c.umask);
            NoLinkFolder noLinks(out, c.linkError);
            ConverterService* s = ZRCreateCtService();
            ConverterInstance* converter = s->CreateInstance();
            converter->SetProgressCallback(converter->handle, [](void*, double, int) { return 0; });
            const int result = converter->Run(converter->handle, line.c_str());
            SendText(report[1], std::to_string(result));
            SendText(report[1], converter->GetResultPath(converter->handle));
            SendText(report[1], converter->GetLastError(converter->handle));
            _exit(0);
        }
        ASSERT_GT(child, 0);
        close(report[1]);
        const std::string result = ReceiveText(report[0]), path = ReceiveText(report[0]),
                          reason = ReceiveText(report[0]);
        close(report[0]);
        waitpid(child, nullptr, 0);
        ASSERT_EQ(result, std::to_string(c.result)) << reason;
        if (c.result == ZR_CT_DONE) {
            EXPECT_EQ(path, out + "/" + name);
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(path.rfind(out + "/.mv-" + std::to_string(child) + "-", 0), 0u) << path;
            EXPECT_EQ(reason, "the folder " + out + " cannot give the converted file the name " + name +
                                  " without the risk of replacing another file there (its file system has no "
                                  "rename that keeps an existing file, and no hard links: " +
                                  std::strerror(c.linkError) + "); the converted file is kept as " + path);
            EXPECT_FALSE(fs::exists(out + "/" + name));
        }
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_NEAR(ProbeSeconds(path), ProbeSeconds(MediaPath(Media::Mp4)), 0.3);
        stay.push_back(fs::path(path).filename().string());
        sizes[path] = fs::file_size(path);
    }

    // A real abandoned temporary: its writer killed while converting.
    const pid_t writer =
        StartConverterProgram(CommandLine(MediaPath(Media::Long), kFastParams, out + "/gone.avi"), true);
    ASSERT_GT(writer, 0);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    const std::string writers = ".mv-" + std::to_string(writer) + "-";
    ASSERT_TRUE(Await::Until([&] { return ProcessesMentioning(writers).empty(); }));
    std::string abandoned;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().filename().string().rfind(writers, 0) == 0)
            abandoned = e.path().string();
    ASSERT_FALSE(abandoned.empty());
    for (const auto& e : fs::directory_iterator(out))
        Age(e.path().string(), 11);

    ct->SetProgressCallback(ct->handle, OnProgress);
    ASSERT_EQ(Run(CommandLine(MediaPath(Media::Mp4), kFastParams, out + "/later.avi")), ZR_CT_DONE);
    EXPECT_FALSE(fs::exists(abandoned)) << "the abandoned temporary stays";
    stay.push_back("later.avi");
    std::sort(stay.begin(), stay.end());
    EXPECT_EQ(NamesIn(out), stay);
    for (const auto& [path, size] : sizes)
        EXPECT_EQ(fs::exists(path) ? fs::file_size(path) : 0, size) << path;
}
