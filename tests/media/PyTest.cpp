// ZR_Py's player through its exported tables: real-time playback with its
// controls arriving from another thread. These tests measure time and run
// apart from each other (see CMakeLists.txt).
#include "Await.h"
#include "LookAlikes.h"
#include "MediaSet.h"
#include "PyFixture.h"
#include "RunQueueWait.h"
#include "TestSupport.h"
#include "ZR_Py.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

using namespace mvtest;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Playback takes the media's time: never much less, a little more on a busy
// machine, and more again when every memory access is instrumented.
#if defined(__SANITIZE_THREAD__)
constexpr double kLateAllowance = 4.0;
#else
constexpr double kLateAllowance = 1.0;
#endif


// `lost`: how late what the machine took meanwhile may make the player
// (RunQueueWait::MayRunLateBy). Playback cannot run early for any load.
void ExpectPlayTime(double seconds, double nominal, double lost)
{
    EXPECT_GT(seconds, nominal - 0.3);
    EXPECT_LT(seconds, nominal + kLateAllowance + lost) << "the machine may have made it " << lost << " s late";
}

// Pictures a player that late may rightly skip.
int SkippedAfterLoss(double fps, double lost) { return int(std::ceil(fps * lost)); }

// At least `frames` pictures, less those skipped as late.
size_t FramesAfterLoss(int frames, double fps, double lost)
{
    return size_t(std::max(1, frames - SkippedAfterLoss(fps, lost)));
}

struct Seen {
    std::mutex mutex;
    Clock::time_point start = Clock::now();
    std::vector<double> frameTimes;
    std::vector<int> positions;
    // Frames (their shown number) and positions in the order they came.
    std::vector<std::pair<char, int>> log;
    int width = 0, height = 0;
    intptr_t rowBytes = 0;
    std::vector<unsigned char> last;  // the last frame's pixels
    bool colourful = false;
    std::atomic<int> frames{0};
    std::atomic<int> calls{0};
};

int OnFrame(unsigned char* pixels, intptr_t rowBytes, int width, int height, void* ctx)
{
    auto* s = static_cast<Seen*>(ctx);
    std::lock_guard<std::mutex> lock(s->mutex);
    s->frameTimes.push_back(Since(s->start));
    s->width = width;
    s->height = height;
    s->rowBytes = rowBytes;
    // testsrc2 is full of colour; the last byte of the frame must be readable.
    size_t last = size_t(width) * size_t(height) * 3 - 1;
    volatile unsigned char tail = pixels[last];
    (void)tail;
    s->log.emplace_back('f', PictureNumber(pixels, width, height));
    s->last.assign(pixels, pixels + last + 1);
    for (size_t i = 0; i + 2 < last && !s->colourful; i += 997)
        if (pixels[i] != pixels[i + 1] || pixels[i] != pixels[i + 2])
            s->colourful = true;
    ++s->frames;
    ++s->calls;
    return 0;
}

int OnPosition(void*, intptr_t, intptr_t seconds, intptr_t, intptr_t, void* ctx)
{
    auto* s = static_cast<Seen*>(ctx);
    std::lock_guard<std::mutex> lock(s->mutex);
    s->positions.push_back(int(seconds));
    s->log.emplace_back('p', int(seconds));
    ++s->calls;
    return 0;
}

// The arguments of a, then those of b.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Makes a clip with ffmpeg: its arguments before the output, then the path.
void MakeClip(const std::string& path, std::vector<std::string> args)
{
    args.push_back(path);
    const RunResult r = Ffmpeg(args);
    ASSERT_EQ(r.status, 0) << path << "\n" << r.err;
}

std::string PlayArgs(const std::string& path)
{
    std::string quoted;
    for (char c : path) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return " -stats 1  -file \"" + quoted + "\" ";
}

class PyTest : public PyFixture {
protected:
    void TearDown() override
    {
        // A test that failed midway leaves no playback behind.
        if (worker.joinable())
            py->Stop(py->handle);
        if (worker.joinable())
            worker.join();
        PyFixture::TearDown();
    }
    // Starts Play on a worker thread with fresh callbacks, no frames,
    // positions or log seen yet.
    void Start(const std::string& path)
    {
        {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.positions.clear();
            seen.log.clear();
        }
        seen.frames = 0;
        waited.Restart();
        py->Reset(py->handle);
        py->SetFrameCallback(py->handle, OnFrame, &seen);
        py->SetPositionCallback(py->handle, OnPosition, &seen);
        seen.start = Clock::now();
        result = -1;
        worker = std::thread([this, path] {
            std::string args = PlayArgs(path);
            result = py->Play(py->handle, args.c_str(), 0);
            ended = Since(seen.start);
        });
    }
    // How late the machine may have made the player since Start.
    double Lost() { return waited.MayRunLateBy(); }
    void WaitFrames(int n)
    {
        ASSERT_TRUE(Await::Until([&] { return seen.frames >= n; })) << seen.frames.load() << " frames";
    }
    // Has the player draw its picture at width x 3/4 width (0: its own size)
    // and waits for that frame; a paused player redraws the picture it shows,
    // so each redraw proves that its loop went round. Returns the frames so far.
    int Redraw(int width)
    {
        py->SetDrawSize(py->handle, width, width * 3 / 4);
        const int before = seen.frames;
        EXPECT_TRUE(Await::Until([&] {
            std::lock_guard<std::mutex> lock(seen.mutex);
            return seen.frames > before && (width == 0 || seen.width == width);
        })) << "no redraw at width " << width;
        return seen.frames;
    }
    // After a pause: the player's loop has gone round since, so a frame that
    // was on its way at the pause has come. Returns the frames then.
    int Held()
    {
        Redraw(160);
        return Redraw(128);
    }
    // While paused: redraws at other sizes, back to the picture's own at the
    // end, over at least `span` seconds of the player's running loop, and
    // returns how many frames and positions came besides the redraws.
    int CallsBesidesRedraws(double span)
    {
        const auto t0 = Clock::now();
        Redraw(160);
        const int first = seen.calls;
        int redraws = 0;
        do
            Redraw(redraws++ % 2 ? 160 : 128);
        while (Since(t0) < span);
        Redraw(0);
        return seen.calls - first - (redraws + 1);
    }

    RunQueueWait waited;
    Seen seen;
    std::thread worker;
    std::atomic<int> result{-1};
    std::atomic<double> ended{0};
};

}  // namespace

TEST_F(PyTest, PlaysInRealTimeWithFramesAndPositions)
{
    Start(MediaPath(Media::Mp4));
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_ENDED);
    const double lost = Lost();
    ExpectPlayTime(ended.load(), 4.0, lost);
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_GE(seen.frameTimes.size(), FramesAfterLoss(90, 25, lost));  // 100 frames in the file
    EXPECT_EQ(seen.width, 320);
    EXPECT_EQ(seen.height, 240);
    EXPECT_EQ(seen.rowBytes, 320 * 3);
    EXPECT_TRUE(seen.colourful);
    // Frames come at their pace (25 fps) against the sound's clock; a loaded
    // machine may stall the dummy sound device now and then, and each gap
    // may grow by its share of the time the machine took.
    std::vector<double> gaps;
    for (size_t k = 1; k < seen.frameTimes.size(); ++k)
        gaps.push_back(seen.frameTimes[k] - seen.frameTimes[k - 1]);
    ASSERT_FALSE(gaps.empty());
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 0.04, 0.006 + lost / double(gaps.size()));
    ASSERT_FALSE(seen.positions.empty());
    EXPECT_EQ(seen.positions.front(), 0);
    EXPECT_EQ(seen.positions.back(), 4);
    EXPECT_TRUE(std::is_sorted(seen.positions.begin(), seen.positions.end()));
}

TEST_F(PyTest, PlaysSoundOnlyAndPictureOnlyFiles)
{
    for (Media kind : {Media::AudioOnly, Media::VideoOnly, Media::Webm, Media::Avi, Media::LateSound}) {
        SCOPED_TRACE(MediaPath(kind));
        Start(MediaPath(kind));
        worker.join();
        EXPECT_EQ(result.load(), ZR_PY_ENDED);
        const double lost = Lost();
        ExpectPlayTime(ended.load(), 4.0, lost);
        EXPECT_GE(seen.positions.size(), 4u);
        if (kind == Media::AudioOnly)
            EXPECT_EQ(seen.frames.load(), 0);
        else if (kind == Media::VideoOnly)
            EXPECT_GE(size_t(seen.frames.load()), FramesAfterLoss(108, 30, lost));
        else
            EXPECT_GE(size_t(seen.frames.load()), FramesAfterLoss(90, 25, lost));
    }
}

TEST(PyNoSoundTest, PlaysOnTheWallClockWithoutASoundDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    PlayerService* service = ZRCreatePyService();
    PlayerInstance* py = service->CreateInstance();
    for (Media kind : {Media::AudioOnly, Media::Mp4}) {
        Seen seen;
        py->Reset(py->handle);
        py->SetFrameCallback(py->handle, OnFrame, &seen);
        py->SetPositionCallback(py->handle, OnPosition, &seen);
        std::string args = PlayArgs(MediaPath(kind));
        RunQueueWait waited;
        auto t0 = Clock::now();
        EXPECT_EQ(py->Play(py->handle, args.c_str(), 0), ZR_PY_ENDED);
        ExpectPlayTime(Since(t0), 4.0, waited.MayRunLateBy());
        EXPECT_EQ(seen.positions.back(), 4);
    }
    service->FreeInstance(py);
    ZRFreePyService(service);
}

TEST_F(PyTest, StopFromAnotherThreadEndsPlayWithin100ms)
{
    Start(MediaPath(Media::Long));
    WaitFrames(5);
    auto t0 = Clock::now();
    py->Stop(py->handle);
    double stopTook = Since(t0);
    int callsAfterStop = seen.calls;
    worker.join();
    const double lost = Lost();
    EXPECT_LT(stopTook, 0.1 + lost);
    EXPECT_LT(Since(t0), 0.5 + lost);
    EXPECT_EQ(result.load(), ZR_PY_STOPPED);
    EXPECT_EQ(seen.calls.load(), callsAfterStop) << "a callback after Stop returned";
}

TEST_F(PyTest, PauseHoldsAndResumeContinues)
{
    Start(MediaPath(Media::Mp4));
    WaitFrames(10);
    auto pausedAt = Clock::now();
    py->TogglePause(py->handle);
    Held();
    EXPECT_EQ(CallsBesidesRedraws(0.7), 0) << "the player went on while paused";
    double pausedFor = Since(pausedAt);
    py->TogglePause(py->handle);
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_ENDED);
    const double lost = Lost();
    ExpectPlayTime(ended.load(), 4.0 + pausedFor, lost);
    EXPECT_GE(size_t(seen.frames.load()), FramesAfterLoss(90, 25, lost));
}

TEST_F(PyTest, StopWhilePausedAndStopBeforePlay)
{
    Start(MediaPath(Media::Long));
    WaitFrames(3);
    py->TogglePause(py->handle);
    Held();
    auto t0 = Clock::now();
    py->Stop(py->handle);
    EXPECT_LT(Since(t0), 0.1 + Lost());
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_STOPPED);

    // A stop that comes before Play holds until the next Reset.
    py->Stop(py->handle);
    std::string args = PlayArgs(MediaPath(Media::Mp4));
    EXPECT_EQ(py->Play(py->handle, args.c_str(), 0), ZR_PY_STOPPED);
}

TEST_F(PyTest, SeekJumpsForwardAndBack)
{
    Start(MediaPath(Media::Long));
    WaitFrames(5);
    py->Seek(py->handle, 30, 0);
    auto sawPosition = [this](int p) {
        std::lock_guard<std::mutex> lock(seen.mutex);
        return !seen.positions.empty() && seen.positions.back() == p;
    };
    EXPECT_TRUE(Await::Until([&] { return sawPosition(30); }));
    py->Seek(py->handle, 38, 0);
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_ENDED);
    EXPECT_LT(ended.load(), 5.0 + Lost()) << "the 40 s clip played from 38 s on";
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.positions.back(), 40);
}

// The positions run over what the file holds, not what its header states:
// the 10 s of a file that states 3 s play to their end, and one that states
// 30 s ends at 10 s, where the file list's length puts it.
TEST_F(PyTest, PositionsRunOverWhatTheFileHolds)
{
    ASSERT_TRUE(MakeAllLookAlikes());
    for (LookAlike kind : {LookAlike::Mp4StatesLess, LookAlike::MkvStatesMore}) {
        SCOPED_TRACE(NameOf(kind));
        Start(LookAlikePath(kind));
        WaitFrames(3);
        py->Seek(py->handle, 8, 0);
        worker.join();
        EXPECT_EQ(result.load(), ZR_PY_ENDED);
        std::lock_guard<std::mutex> lock(seen.mutex);
        ASSERT_FALSE(seen.positions.empty());
        EXPECT_EQ(seen.positions.back(), 10);
        EXPECT_EQ(*std::max_element(seen.positions.begin(), seen.positions.end()), 10);
        EXPECT_NE(std::find(seen.positions.begin(), seen.positions.end(), 9), seen.positions.end())
            << "the seek went to 8 s and played on";
    }
}

// A recording in MPEG-TS with one group of pictures (one key picture, at its
// start), with and without sound: the first picture shown is its first,
// whatever the player read of the file before it began to play.
TEST_F(PyTest, ARecordingShowsItsFirstPicture)
{
    TempDir dir;
    const std::string pictures = "testsrc2=size=320x240:rate=25:duration=3" + NumberBand(320, 240, 7);
    struct Case {
        std::string name;
        std::vector<std::string> args;
    } cases[] = {
        {"with-sound.ts", {"-f", "lavfi", "-i", pictures, "-f", "lavfi", "-i", "sine=duration=3", "-c:v", "libx264",
                           "-preset", "veryfast", "-c:a", "aac", "-f", "mpegts"}},
        {"pictures-only.ts", {"-f", "lavfi", "-i", pictures, "-c:v", "libx264", "-preset", "veryfast", "-f",
                              "mpegts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeClip(dir / c.name, c.args));
        Start(dir / c.name);
        WaitFrames(5);
        py->Stop(py->handle);
        worker.join();
        std::lock_guard<std::mutex> lock(seen.mutex);
        int first = -1;
        for (const auto& [kind, value] : seen.log)
            if (kind == 'f') {
                first = value;
                break;
            }
        EXPECT_EQ(first, 0);
    }
}

// Files whose clock jumps play through the jump at their own pace, as they
// convert: recordings joined with the second's clock an hour on or started
// over, and a chained Ogg file whose second part starts over at 0.
TEST_F(PyTest, AClockThatJumpsPlaysOnThroughTheJump)
{
    TempDir dir;
    const std::vector<std::string> sources = {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2",
                                              "-f", "lavfi", "-i", "sine=duration=2"};
    const std::vector<std::string> ts = {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-f", "mpegts"};
    const std::vector<std::string> later = With({"-output_ts_offset", "3600"}, ts);
    const std::vector<std::string> opus = {"-vn", "-c:a", "libopus"};
    const struct {
        std::string name;
        std::vector<std::string> codecs;
    } parts[] = {{"a.ts", ts}, {"b.ts", ts}, {"later.ts", later}, {"a.opus", opus}, {"b.opus", opus}};
    for (const auto& p : parts)
        ASSERT_NO_FATAL_FAILURE(MakeClip(dir / p.name, With(sources, p.codecs)));
    const struct {
        std::string name, first, second;
    } joined[] = {{"jump.ts", "a.ts", "later.ts"}, {"restart.ts", "a.ts", "b.ts"}, {"chained.opus", "a.opus", "b.opus"}};
    for (const auto& j : joined) {
        SCOPED_TRACE(j.name);
        WriteFile(dir / j.name, ReadFile(dir / j.first) + ReadFile(dir / j.second));
        Start(dir / j.name);
        worker.join();
        EXPECT_EQ(result.load(), ZR_PY_ENDED);
        ExpectPlayTime(ended.load(), 4.0, Lost());
        std::lock_guard<std::mutex> lock(seen.mutex);
        ASSERT_FALSE(seen.positions.empty());
        EXPECT_EQ(seen.positions.back(), 4);
        EXPECT_TRUE(std::is_sorted(seen.positions.begin(), seen.positions.end()));
        EXPECT_NE(std::find(seen.positions.begin(), seen.positions.end(), 3), seen.positions.end());
    }
}

TEST_F(PyTest, SeekWhilePausedShowsTheNewPicture)
{
    Start(MediaPath(Media::Long));
    WaitFrames(3);
    py->TogglePause(py->handle);
    int held = Held();
    py->Seek(py->handle, 20, 0);
    WaitFrames(held + 1);
    EXPECT_EQ(CallsBesidesRedraws(0.3), 0) << "more came after the paused seek's picture";
    {
        std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_EQ(seen.positions.back(), 20);
    }
    py->Stop(py->handle);
}

TEST_F(PyTest, SeekWhilePausedShowsAndReportsThePictureAtTheTarget)
{
    // 12 s at 25 fps: the last picture is number 299, at 11.96 s.
    const double frame = 1.0 / kNumberedRate;
    Start(MediaPath(Media::Numbered));
    WaitFrames(3);
    py->TogglePause(py->handle);
    Held();
    Redraw(0);
    struct Target {
        int seconds;
        double shown;  // time of the picture that stands for it
    } targets[] = {{6, 6.0}, {0, 0.0}, {11, 11.0}, {20, 299 * frame}, {3, 3.0}};
    for (const Target& target : targets) {
        SCOPED_TRACE(target.seconds);
        size_t from;
        {
            std::lock_guard<std::mutex> lock(seen.mutex);
            from = seen.log.size();
        }
        const int frames = seen.frames;
        py->Seek(py->handle, target.seconds, 0);
        WaitFrames(frames + 1);
        std::vector<std::pair<char, int>> after;
        {
            std::lock_guard<std::mutex> lock(seen.mutex);
            after.assign(seen.log.begin() + long(from), seen.log.end());
        }
        // Held: nothing more is decoded or reported until play.
        EXPECT_EQ(CallsBesidesRedraws(0.4), 0) << "more came after the paused seek's picture";
        ASSERT_EQ(after.size(), 2u) << "one position, then one picture";
        EXPECT_EQ(after[0].first, 'p');
        ASSERT_EQ(after[1].first, 'f');
        const double shown = after[1].second * frame;
        EXPECT_NEAR(shown, target.shown, frame / 2);
        EXPECT_EQ(after[0].second, int(std::floor(shown + frame / 2)));
    }

    // Play goes on from the picture shown (3 s), not from the wall clock.
    size_t from;
    {
        std::lock_guard<std::mutex> lock(seen.mutex);
        from = seen.log.size();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto resumed = Clock::now();
    waited.Restart();
    py->TogglePause(py->handle);
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_ENDED);
    const double lost = Lost();
    ExpectPlayTime(Since(resumed), 12.0 - 3.0, lost);
    std::lock_guard<std::mutex> lock(seen.mutex);
    std::vector<int> numbers, positions;
    for (size_t k = from; k < seen.log.size(); ++k)
        (seen.log[k].first == 'f' ? numbers : positions).push_back(seen.log[k].second);
    ASSERT_FALSE(numbers.empty());
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(numbers.front(), 3 * kNumberedRate);
    EXPECT_LE(numbers.front(), 3 * kNumberedRate + 2 + SkippedAfterLoss(kNumberedRate, lost));
    EXPECT_EQ(positions.front(), 3);
    EXPECT_EQ(positions.back(), 12);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_GE(numbers.size(), FramesAfterLoss(9 * kNumberedRate * 9 / 10, kNumberedRate, lost));
}

// Opening the decoders, filling their threads and decoding from the key
// frame up to a target take long on 2160p: the clock waits for them, so the
// first picture from the start, and from a seek while playing, is shown.
TEST_F(PyTest, PlayAndSeekShowTheFirstPictureHoweverLongDecodingTakes)
{
    Start(MediaPath(Media::NumberedUhd));
    auto numbers = [this] {
        std::lock_guard<std::mutex> lock(seen.mutex);
        std::vector<int> shown;
        for (const auto& entry : seen.log)
            if (entry.first == 'f')
                shown.push_back(entry.second);
        return shown;
    };
    // Well past the start, then back to it. A starved machine decodes the
    // pictures slowly: the seek waits for picture 30 however long it takes.
    auto past = [&] { return !numbers().empty() && numbers().back() >= 30; };
    Await::Until([&] { return result != -1 || past(); });
    ASSERT_TRUE(past()) << "picture 30 was not shown; the last was "
                        << (numbers().empty() ? -1 : numbers().back());
    py->Seek(py->handle, 0, 0);
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_ENDED);
    const std::vector<int> shown = numbers();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    const auto back = std::is_sorted_until(shown.begin(), shown.end());
    ASSERT_NE(back, shown.end()) << "the seek back was not seen";
    EXPECT_GE(*(back - 1), 30);
    EXPECT_EQ(*back, 0);
    EXPECT_TRUE(std::is_sorted(back, shown.end()));
}

TEST_F(PyTest, VolumeAndBadFiles)
{
    // Volume changes are accepted at any time, in and out of range.
    for (auto [v, m] : {std::pair{0, 100}, {50, 100}, {200, 100}, {-5, 100}, {3, 0}})
        py->SetVolume(py->handle, v, m);
    for (Media kind : {Media::ZeroByte, Media::Truncated, Media::Random}) {
        py->Reset(py->handle);
        std::string args = PlayArgs(MediaPath(kind));
        EXPECT_EQ(py->Play(py->handle, args.c_str(), 0), ZR_PY_FAILED) << MediaPath(kind);
    }
    EXPECT_EQ(py->Play(py->handle, " -stats 1 ", 0), ZR_PY_FAILED);
    EXPECT_EQ(py->Play(py->handle, nullptr, 0), ZR_PY_FAILED);
    TempDir dir;
    const std::string name = AwkwardNames()[4];  // backslashes and quotes
    ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), dir / name));
    Start(dir / name);
    WaitFrames(2);
    py->SetVolume(py->handle, 0, 100);
    py->Stop(py->handle);
    worker.join();
    EXPECT_EQ(result.load(), ZR_PY_STOPPED);
}

namespace {

// How far a file stores its sound behind the picture: the most by which the
// latest picture time read before a sound packet passes that packet's time.
double SoundStoredBehind(const std::string& path)
{
    RunResult r = Run({"ffprobe", "-v", "error", "-show_entries", "packet=codec_type,pts_time", "-of",
                       "csv=p=0", path});
    std::istringstream lines(r.out);
    std::string line;
    double video = -1, behind = -1;
    while (std::getline(lines, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        const double t = std::atof(line.c_str() + comma + 1);
        if (line.compare(0, comma, "video") == 0)
            video = std::max(video, t);
        else if (line.compare(0, comma, "audio") == 0 && video >= 0)
            behind = std::max(behind, video - t);
    }
    return behind;
}

// The mean brightness of a square of a packed RGB frame around (x, y).
int Brightness(const std::vector<unsigned char>& rgb, int width, int x, int y)
{
    long sum = 0, n = 0;
    for (int yy = y - 4; yy <= y + 4; ++yy)
        for (int xx = x - 4; xx <= x + 4; ++xx, ++n)
            sum += rgb[(size_t(yy) * size_t(width) + size_t(xx)) * 3 + 1];
    return int(sum / n);
}

// The share of pixels whose rows above and below both differ from them the
// same way by more than a step: the comb of two fields woven from moments
// apart, on moving edges.
double CombShare(const std::vector<unsigned char>& rgb, int width, int height)
{
    long combed = 0, all = 0;
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 0; x < width; ++x, ++all) {
            auto at = [&](int yy) { return int(rgb[(size_t(yy) * size_t(width) + size_t(x)) * 3 + 1]); };
            const int up = at(y - 1) - at(y), down = at(y + 1) - at(y);
            combed += (up > 24 && down > 24) || (up < -24 && down < -24);
        }
    return all ? double(combed) / double(all) : 0;
}

}  // namespace

// Sound stored up to a second behind its picture (as MPEG program streams
// and DVDs store it) plays in real time, as do the same streams well
// interleaved: after 10 s the picture shown and the position are at 10 s.
TEST_F(PyTest, PlaysInRealTimeWhateverTheInterleaving)
{
    TempDir dir;
    const std::string late = dir / "late-sound.mpg", even = dir / "even.mkv";
    MakeClip(late, {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=12" + NumberBand(320, 240, 9),
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=12", "-c:v",
                    "mpeg2video", "-q:v", "2", "-c:a", "mp2", "-b:a", "192k", "-f", "mpeg", "-muxdelay", "1"});
    MakeClip(even, {"-i", late, "-c", "copy"});
    EXPECT_GT(SoundStoredBehind(late), 0.7);
    EXPECT_LT(SoundStoredBehind(even), 0.2);
    for (const std::string& path : {late, even}) {
        SCOPED_TRACE(path);
        Start(path);
        WaitFrames(1);
        const Clock::time_point first = Clock::now();
        std::this_thread::sleep_until(first + std::chrono::seconds(10));
        int picture = -1, position = -1;
        {
            std::lock_guard<std::mutex> lock(seen.mutex);
            for (const auto& [kind, value] : seen.log)
                (kind == 'f' ? picture : position) = value;
        }
        const double lost = Lost();
        py->Stop(py->handle);
        worker.join();
        // Instrumented builds run late by what their allowance grants beyond the plain one.
        const double slack = 0.3 + lost + (kLateAllowance - 1.0);
        EXPECT_NEAR(picture / 25.0, 10.0, slack) << "the machine may have made it " << lost << " s late";
        // The position follows the sound's clock: in whole seconds, with the picture.
        EXPECT_NEAR(position, picture / 25.0, 1.0);
    }
}

// Pictures come turned as their display matrix says and in the shape their
// pixel aspect gives, at their own display size or at the size asked for.
TEST_F(PyTest, FramesComeUprightAndInShape)
{
    TempDir dir;
    // A white square in the stored picture's top-left corner, the rest dark.
    const std::string stored = dir / "stored.mp4";
    MakeClip(stored, {"-f", "lavfi", "-i", "color=c=0x202020:size=320x240:rate=25:duration=2,"
                      "drawbox=x=0:y=0:w=80:h=60:color=white:t=fill", "-c:v", "libx264"});
    struct Case {
        std::string name;
        std::vector<std::string> make;
        int drawWidth, drawHeight;  // asked for; 0: own size
        int width, height;          // what comes
        int corner;  // where the square is shown: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
    } cases[] = {
        {"upright.mp4", {"-i", stored, "-c", "copy"}, 0, 0, 320, 240, 0},
        {"phone.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=270"}, 0, 0, 240, 320, 1},
        {"upside.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=180"}, 0, 0, 320, 240, 2},
        {"left.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90"}, 0, 0, 240, 320, 3},
        {"phone-small.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=270"}, 120, 160, 120, 160, 1},
        {"wide.mpg", {"-f", "lavfi", "-i", "color=c=0x202020:size=720x576:rate=25:duration=2,"
                      "drawbox=x=0:y=0:w=180:h=144:color=white:t=fill,setsar=64/45", "-c:v", "mpeg2video"},
         0, 0, 1024, 576, 0},
        {"square.mpg", {"-f", "lavfi", "-i", "color=c=0x202020:size=720x576:rate=25:duration=2,"
                        "drawbox=x=0:y=0:w=180:h=144:color=white:t=fill,setsar=1", "-c:v", "mpeg2video"},
         0, 0, 720, 576, 0},
        {"wide-small.mpg", {"-f", "lavfi", "-i", "color=c=0x202020:size=720x576:rate=25:duration=2,"
                            "drawbox=x=0:y=0:w=180:h=144:color=white:t=fill,setsar=64/45", "-c:v", "mpeg2video"},
         304, 171, 304, 171, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeClip(dir / c.name, c.make);
        py->SetDrawSize(py->handle, c.drawWidth, c.drawHeight);
        Start(dir / c.name);
        WaitFrames(1);
        py->Stop(py->handle);
        worker.join();
        std::lock_guard<std::mutex> lock(seen.mutex);
        ASSERT_EQ(seen.width, c.width);
        ASSERT_EQ(seen.height, c.height);
        const int w = seen.width, h = seen.height;
        // The centres of the four corners' eighths.
        const int xs[4] = {w / 8, w - w / 8, w - w / 8, w / 8};
        const int ys[4] = {h / 8, h / 8, h - h / 8, h - h / 8};
        for (int k = 0; k < 4; ++k) {
            const int b = Brightness(seen.last, w, xs[k], ys[k]);
            if (k == c.corner)
                EXPECT_GT(b, 200) << "corner " << k;
            else
                EXPECT_LT(b, 60) << "corner " << k;
        }
    }
    py->SetDrawSize(py->handle, 0, 0);
}

// Pictures flagged interlaced (a top-field-first MPEG-2 of a moving
// pattern, a DV capture, a broadcast recording that turns interlaced after
// 2 s of progressive advert) come deinterlaced; progressive ones of the
// same pattern come untouched.
TEST_F(PyTest, InterlacedPicturesComeDeinterlaced)
{
    TempDir dir;
    const std::string moving = "testsrc2=size=720x576:rate=50:duration=3";
    // The recording: two parts on one clock, the second coded interlaced.
    const std::vector<std::string> ts = {"-c:v", "libx264", "-preset", "ultrafast", "-g", "12", "-f", "mpegts"};
    MakeClip(dir / "advert.ts", With({"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=2"}, ts));
    MakeClip(dir / "programme.ts",
             With({"-f", "lavfi", "-i", moving + ",interlace=scan=tff", "-flags", "+ildct+ilme"}, ts));
    WriteFile(dir / "parts.txt", "file '" + dir / "advert.ts" + "'\nfile '" + dir / "programme.ts" + "'\n");
    MakeClip(dir / "recording.ts", {"-f", "concat", "-safe", "0", "-i", dir / "parts.txt", "-c", "copy"});
    struct Case {
        std::string name;
        std::vector<std::string> make;  // none: made above
        bool interlaced;
        int from;  // the position whose pictures are looked at
    } cases[] = {
        {"top-first.mpg", {"-f", "lavfi", "-i", moving + ",interlace=scan=tff", "-c:v", "mpeg2video", "-q:v",
                           "2", "-flags", "+ilme+ildct", "-top", "1"}, true, 0},
        {"tape.avi", {"-f", "lavfi", "-i", moving + ",interlace=scan=bff", "-c:v", "dvvideo", "-pix_fmt", "yuv420p"},
         true, 0},
        {"recording.ts", {}, true, 3},
        {"progressive.mpg", {"-f", "lavfi", "-i", moving + ",fps=25", "-c:v", "mpeg2video", "-q:v", "2"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make.empty())
            MakeClip(dir / c.name, c.make);
        Start(dir / c.name);
        WaitFrames(25);
        const int frames = seen.frames;
        EXPECT_TRUE(Await::Until([&] {
            std::lock_guard<std::mutex> lock(seen.mutex);
            return !seen.positions.empty() && seen.positions.back() >= c.from;
        }));
        WaitFrames(frames + 1);
        py->Stop(py->handle);
        worker.join();
        std::lock_guard<std::mutex> lock(seen.mutex);
        ASSERT_EQ(seen.width, 720);
        // Woven, the moving pattern combs about 1 % of the picture; its
        // progressive frames keep their own fine lines (about 0.5 %).
        if (c.interlaced)
            EXPECT_LT(CombShare(seen.last, seen.width, seen.height), 0.002);
        else
            EXPECT_GT(CombShare(seen.last, seen.width, seen.height), 0.003);
    }
}

// Interlaced recordings from tape, camera, disc and broadcast play at their
// own speed, deinterlaced, in step with their sound, as progressive ones
// do: the picture of 8 s into the clip is shown 8 s after the first, with
// the position at 8 s.
TEST_F(PyTest, InterlacedClipsPlayInRealTime)
{
    TempDir dir;
    const std::vector<std::string> dv = {"-c:v", "dvvideo", "-c:a", "pcm_s16le", "-ac", "2"};
    const std::vector<std::string> h264 = {"-c:v", "libx264", "-preset", "ultrafast", "-flags", "+ildct+ilme"};
    struct Case {
        std::string name;
        int width, height;
        std::string fieldRate, first;  // fields per second; "tff" or "bff"
        double rate;                    // frames per second
        std::vector<std::string> codecs;
    } cases[] = {
        {"ntsc-dv.avi", 720, 480, "60000/1001", "bff", 30000 / 1001.0, With(dv, {"-pix_fmt", "yuv411p"})},
        {"ntsc-dv.dv", 720, 480, "60000/1001", "bff", 30000 / 1001.0, With(dv, {"-pix_fmt", "yuv411p", "-f", "dv"})},
        {"pal-dv.avi", 720, 576, "50", "bff", 25, With(dv, {"-pix_fmt", "yuv420p"})},
        {"pal-dv.dv", 720, 576, "50", "bff", 25, With(dv, {"-pix_fmt", "yuv420p", "-f", "dv"})},
        {"camera.mts", 1920, 1080, "60000/1001", "tff", 30000 / 1001.0,
         With(h264, {"-c:a", "ac3", "-f", "mpegts", "-mpegts_m2ts_mode", "1"})},
        {"disc.mpg", 720, 576, "50", "tff", 25,
         {"-c:v", "mpeg2video", "-q:v", "2", "-flags", "+ildct+ilme", "-top", "1", "-c:a", "mp2", "-f", "vob"}},
        {"top-first.mp4", 720, 576, "50", "tff", 25, With(h264, {"-c:a", "aac"})},
        {"bottom-first.mkv", 720, 576, "50", "bff", 25, With(h264, {"-x264opts", "bff=1", "-c:a", "aac"})},
    };
    // Small pictures keep the copies of each frame cheap; the numbers stay readable.
    py->SetDrawSize(py->handle, 320, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        MakeClip(dir / c.name, With({"-f", "lavfi", "-i",
                                     "testsrc2=s=" + size + ":r=" + c.fieldRate + ":d=10,interlace=scan=" + c.first +
                                         NumberBand(c.width, c.height, 9),
                                     "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=10"},
                                    c.codecs));
        Start(dir / c.name);
        WaitFrames(1);
        const Clock::time_point first = Clock::now();
        // The last picture and position shown.
        auto last = [this](char which) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            int value = -1;
            for (const auto& [kind, v] : seen.log)
                if (kind == which)
                    value = v;
            return value;
        };
        const int eight = int(std::ceil(8 * c.rate));
        EXPECT_TRUE(Await::Until([&] { return last('f') >= eight || result != -1; }));
        const double took = Since(first);
        const int picture = last('f'), position = last('p');
        const double lost = Lost();
        py->Stop(py->handle);
        worker.join();
        EXPECT_GE(picture, eight);
        EXPECT_GT(took, 8.0 - 0.3) << "picture " << picture;
        EXPECT_LT(took, 8.0 + 0.3 + lost + (kLateAllowance - 1.0))
            << "picture " << picture << "; the machine may have made it " << lost << " s late";
        // The position follows the sound's clock: in whole seconds, with the picture.
        EXPECT_NEAR(position, picture / c.rate, 1.0);
    }
    py->SetDrawSize(py->handle, 0, 0);
}

// Every sound packet is played, not only those read while the sound ran
// low: SDL's disk driver writes what the device played to a file, in real
// time, and the tone must fill the whole clip.
TEST_F(PyTest, PlaysAllTheSoundWhileReadingForPictures)
{
    TempDir dir;
    const std::string played = dir / "played.raw";
    // The tone lasts 4 s; the pictures as long, or only the first second.
    struct Case {
        std::string name;
        std::string pictures;
        std::vector<std::string> make;
    } cases[] = {
        {"even.mkv", "4", {"-c:a", "mp2", "-b:a", "192k"}},
        {"short-pictures.mkv", "1", {"-c:a", "mp2", "-b:a", "192k"}},
    };
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string before = driver ? driver : "";
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", played.c_str(), 1), 0);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make.insert(c.make.begin(), {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=" + c.pictures,
                                       "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=4",
                                       "-ac", "1", "-c:v", "mpeg2video", "-q:v", "2"});
        MakeClip(dir / c.name, c.make);
        Start(dir / c.name);
        worker.join();
        ASSERT_EQ(result.load(), ZR_PY_ENDED);
        // Mono 16-bit samples at 48 kHz; a 5 ms window of the tone never
        // stays quiet (its period is 2.3 ms, its peak about 4000).
        const std::string raw = ReadFile(played);
        const size_t window = 240, samples = raw.size() / 2;
        size_t loud = 0;
        for (size_t at = 0; at + window <= samples; at += window) {
            int peak = 0;
            for (size_t i = at; i < at + window; ++i) {
                int16_t v;
                std::memcpy(&v, raw.data() + 2 * i, 2);
                peak = std::max(peak, std::abs(int(v)));
            }
            loud += peak > 1000;
        }
        EXPECT_GT(double(loud * window) / 48000.0, 3.8) << "of 4 s of tone";
    }
    unsetenv("SDL_DISKAUDIOFILE");
    if (driver)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
