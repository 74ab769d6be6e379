// ZR_Py's prober through its exported tables: what it opens and the
// dictionary it returns, cross-checked against ffprobe of the same files.
#include "MediaSet.h"
#include "PictureGeometry.h"
#include "RgbScaler.h"
#include "PyDict.h"
#include "PyFixture.h"
#include "SpecialFiles.h"
#include "TestSupport.h"
#include "ZR_Py.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>
#include <unistd.h>

using namespace mvtest;

namespace {

using PyTest = PyFixture;

// What ffprobe says of a file, from one run: the format's duration and the
// first video and audio stream's fields, "" where there is none.
struct Probed {
    std::map<std::string, std::string> fields;  // "format.duration", "video.width", "audio.channels", ...

    std::string Text(const std::string& key) const
    {
        auto it = fields.find(key);
        return it == fields.end() ? "" : it->second;
    }
    uint64_t Uint(const std::string& key) const
    {
        std::string v = Text(key);
        return v.empty() || v == "N/A" ? 0 : uint64_t(std::atoll(v.c_str()));
    }
};

Probed ProbeOnce(const std::string& path)
{
    RunResult r = Run({"ffprobe", "-v", "error", "-show_entries",
                       "format=duration:stream=codec_type,codec_name,width,height,avg_frame_rate,"
                       "sample_rate,channels,channel_layout,bit_rate",
                       "-of", "flat", path});
    // Lines as: streams.stream.1.codec_type="audio" and format.duration="4.000000".
    std::map<std::string, std::map<std::string, std::string>> streams;
    Probed probed;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const std::string stream = "streams.stream.";
        if (key.rfind(stream, 0) == 0) {
            size_t dot = key.find('.', stream.size());
            if (dot != std::string::npos)
                streams[key.substr(stream.size(), dot - stream.size())][key.substr(dot + 1)] = value;
        } else {
            probed.fields[key] = value;
        }
    }
    // The first stream of each kind, in the file's order.
    std::vector<std::pair<int, const std::map<std::string, std::string>*>> ordered;
    for (const auto& [index, fields] : streams)
        ordered.emplace_back(std::atoi(index.c_str()), &fields);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [index, fields] : ordered) {
        const auto type = fields->find("codec_type");
        if (type == fields->end() || probed.fields.count(type->second + ".codec_name"))
            continue;
        for (const auto& [k, v] : *fields)
            probed.fields[type->second + "." + k] = v;
    }
    return probed;
}

// Bits per second of a stream's packets over the time they cover, by ffprobe.
uint64_t PacketRate(const std::string& path, const std::string& streams)
{
    RunResult r = Run({"ffprobe", "-v", "error", "-select_streams", streams, "-show_entries",
                       "packet=pts_time,duration_time,size", "-of", "csv=p=0", path});
    double first = -1, end = -1, bytes = 0;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        double pts = 0, dur = 0, size = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &pts, &dur, &size) != 3)
            continue;
        first = first < 0 ? pts : std::min(first, pts);
        end = std::max(end, pts + dur);
        bytes += size;
    }
    return end > first && first >= 0 ? uint64_t(bytes * 8 / (end - first)) : 0;
}

uint64_t FrameRate(const Probed& probed)
{
    std::string r = probed.Text("video.avg_frame_rate");
    size_t slash = r.find('/');
    if (slash == std::string::npos)
        return 0;
    double den = std::atof(r.c_str() + slash + 1);
    return den > 0 ? uint64_t(std::llround(std::atof(r.c_str()) / den)) : 0;
}

}  // namespace

TEST_F(PyTest, MediaInfoAgreesWithFfprobe)
{
    for (Media kind : {Media::Mp4, Media::Mkv, Media::MkvVideo, Media::Avi, Media::Webm,
                       Media::AudioOnly, Media::VideoOnly, Media::Hd}) {
        std::string path = MediaPath(kind);
        SCOPED_TRACE(path);
        plist_t info = static_cast<plist_t>(py->GetMediaInfo(path.c_str()));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(plist_get_node_type(info), PLIST_DICT);
        // One ffprobe run per file: bounded work on a loaded machine.
        const Probed probed = ProbeOnce(path);
        ASSERT_FALSE(probed.Text("format.duration").empty());
        bool hasVideo = !probed.Text("video.codec_name").empty();
        EXPECT_EQ(Uint(info, "media-length"),
                  uint64_t(std::llround(std::atof(probed.Text("format.duration").c_str()))));
        EXPECT_EQ(Uint(info, "frame-width"), probed.Uint("video.width"));
        EXPECT_EQ(Uint(info, "frame-height"), probed.Uint("video.height"));
        EXPECT_EQ(Uint(info, "frame-rate"), hasVideo ? FrameRate(probed) : 0);
        EXPECT_EQ(Uint(info, "sample-rate"), probed.Uint("audio.sample_rate"));
        EXPECT_EQ(Uint(info, "channel"), probed.Uint("audio.channels"));
        EXPECT_EQ(Text(info, "channel-layout"), probed.Text("audio.channel_layout"));
        // Where the container keeps no stream rate (Matroska, WebM), the rate
        // is the packets' bits over the time they cover.
        for (auto [key, kind, streams] : {std::tuple{"video-bit-rate", "video", "v:0"},
                                          std::tuple{"audio-bit-rate", "audio", "a:0"}}) {
            uint64_t want = probed.Uint(std::string(kind) + ".bit_rate");
            if (!want && !probed.Text(std::string(kind) + ".codec_name").empty()) {
                const double packets = double(PacketRate(path, streams));
                EXPECT_GT(Uint(info, key), 10000u) << key;
                EXPECT_NEAR(double(Uint(info, key)), packets, 0.02 * packets) << key;
            } else {
                EXPECT_EQ(Uint(info, key), want) << key;
            }
        }
        plist_free(info);
    }
}

// Containers that store only a channel count still name their layout, as
// ffmpeg names it when it converts them: "2 channel stereo", not "2 channels".
TEST_F(PyTest, ChannelsStoredAsACountAreNamed)
{
    struct Case {
        const char* name;
        int channels;
        const char* codec;
        const char* layout;
    } cases[] = {
        {"two.wav", 2, "pcm_s16le", "stereo"},
        {"one.wav", 1, "pcm_s16le", "mono"},
        {"six.wav", 6, "pcm_s16le", "5.1"},
        {"two.aiff", 2, "pcm_s16be", "stereo"},
        {"two.avi", 2, "pcm_s16le", "stereo"},
        {"two.mka", 2, "flac", "stereo"},  // a layout stored as such
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        const RunResult r = Ffmpeg({"-f", "lavfi", "-i", "sine=sample_rate=48000:duration=1", "-ac",
                                    std::to_string(c.channels), "-c:a", c.codec, path});
        ASSERT_EQ(r.status, 0) << r.err;
        plist_t info = static_cast<plist_t>(py->GetMediaInfo(path.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Uint(info, "channel"), uint64_t(c.channels));
        EXPECT_EQ(Text(info, "channel-layout"), c.layout);
        plist_free(info);
    }
}

// Where each stream begins and ends, whatever the container keeps of it (MP4
// stream durations, Matroska's DURATION tags, AVI headers), and that a VBR
// stream without timestamps is walked whole rather than guessed from its
// first packets' rate (several times too long for these).
TEST_F(PyTest, StreamEndsAndWalkedLengths)
{
    struct Case {
        Media kind;
        double video, audio;  // where they end, seconds; 0: no such stream
        double soundStart = 0;
    } cases[] = {
        {Media::Mp4, 4, 4},       {Media::Mkv, 4, 4},
        {Media::MkvVideo, 4, 0},  {Media::Avi, 4, 4},
        {Media::Webm, 4, 4},      {Media::AudioOnly, 0, 4},
        {Media::LateSound, 4, 4, 1.5},  // the sound starts at 1.5 s and ends with the picture
        {Media::ShortSound, 20, 8},
        {Media::VbrMp3, 0, 30},   {Media::VbrAdts, 0, 30},
    };
    for (const Case& c : cases) {
        const std::string path = MediaPath(c.kind);
        SCOPED_TRACE(path);
        plist_t info = static_cast<plist_t>(py->GetMediaInfo(path.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_NEAR(double(Uint(info, "video-length-ms")), c.video * 1000, 100);
        EXPECT_LT(Uint(info, "video-start-ms"), 100u);
        EXPECT_NEAR(double(Uint(info, "audio-length-ms")), c.audio * 1000, 100);
        EXPECT_NEAR(double(Uint(info, "audio-start-ms")), c.soundStart * 1000, 100);
        EXPECT_FALSE(Flag(info, "length-estimated"));
        plist_free(info);
    }
}

namespace {

// The same Matroska bytes with every cluster of unknown size, as browsers
// write a live recording: each cluster ends where the next element begins.
std::string UnknownSizeClusters(const std::string& in)
{
    const std::string cluster("\x1F\x43\xB6\x75", 4);
    size_t p = in.find(cluster);
    if (p == std::string::npos)
        return in;
    std::string out = in.substr(0, p);
    while (p < in.size()) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
        size_t idLength = 1;
        while (idLength < 4 && !(byte(p) & (0x80 >> (idLength - 1))))
            ++idLength;
        const size_t s = p + idLength;
        size_t sizeLength = 1;
        while (sizeLength < 8 && !(byte(s) & (0x80 >> (sizeLength - 1))))
            ++sizeLength;
        uint64_t size = byte(s) & (0xFF >> sizeLength);
        for (size_t k = 1; k < sizeLength; ++k)
            size = size << 8 | byte(s + k);
        const size_t body = s + sizeLength;
        if (in.compare(p, 4, cluster) == 0)
            out += cluster + std::string("\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
        else
            out += in.substr(p, body - p);
        out += in.substr(body, size_t(size));
        p = body + size_t(size);
    }
    return out;
}

}  // namespace

// Files written to a pipe, whose container stores no length (Matroska,
// WebM) or where libavformat reads it from the last packets (MPEG-TS): the
// length and each stream's end come from the packets near the file's end.
TEST_F(PyTest, LengthMeasuredWhereTheContainerStoresNone)
{
    struct Case {
        std::string name;
        std::vector<std::string> args;  // inputs, codecs and format
        double seconds;
        bool video, audio;
        double slack = 100;  // ms
        bool unknownSizes = false;  // clusters rewritten as of unknown size
    } cases[] = {
        {"vp8-opus.webm", {"-c:v", "libvpx", "-c:a", "libopus", "-f", "webm"}, 6, true, true},
        {"live.webm", {"-c:v", "libvpx", "-c:a", "libopus", "-f", "webm"}, 6, true, true, 100, true},
        {"opus.webm", {"-vn", "-c:a", "libopus", "-f", "webm"}, 5, false, true},
        // Matroska's check sums open every cluster.
        {"vp8.mkv", {"-an", "-c:v", "libvpx", "-f", "matroska"}, 7, true, false},
        // 1.5 MB of sound: the last packets lie beyond the first megabyte read.
        {"pcm.mkv", {"-c:v", "libvpx", "-c:a", "pcm_s16le", "-ac", "2", "-f", "matroska"}, 8, true, true},
        // Its AAC sound ends a few frames short.
        {"h264-aac.ts", {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"}, 6, true, true, 300},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sources end by themselves: "-t" would have ffmpeg store the length.
        const std::string seconds = std::to_string(c.seconds);
        std::vector<std::string> argv = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=" + seconds,
                                         "-f", "lavfi", "-i", "sine=sample_rate=48000:duration=" + seconds};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back("pipe:1");
        const RunResult r = Ffmpeg(argv);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string path = dir / c.name;
        WriteFile(path, c.unknownSizes ? UnknownSizeClusters(r.out) : r.out);
        plist_t info = static_cast<plist_t>(py->GetMediaInfo(path.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Uint(info, "media-length"), uint64_t(c.seconds));
        EXPECT_NEAR(double(Uint(info, "video-length-ms")), c.video ? c.seconds * 1000 : 0, c.slack);
        EXPECT_NEAR(double(Uint(info, "audio-length-ms")), c.audio ? c.seconds * 1000 : 0, c.slack);
        EXPECT_FALSE(Flag(info, "length-estimated"));
        plist_free(info);
    }
}

TEST_F(PyTest, CanOpenOnlyWhatDecodes)
{
    TempDir dir;
    WriteFile(dir / "notes.mp4", "this is a text file, not a video\n");
    struct Case {
        std::string path;
        bool playable;
    } cases[] = {
        {MediaPath(Media::Mp4), true},        {MediaPath(Media::Mkv), true},
        {MediaPath(Media::Avi), true},        {MediaPath(Media::Webm), true},
        {MediaPath(Media::AudioOnly), true},  {MediaPath(Media::VideoOnly), true},
        {MediaPath(Media::ZeroByte), false},  {MediaPath(Media::Truncated), false},
        {MediaPath(Media::Random), false},    {dir / "notes.mp4", false},
        {dir / "missing.mp4", false},         {dir.path(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(py->CanOpen(c.path.c_str()) != 0, c.playable) << c.path;
        if (!c.playable) {
            EXPECT_EQ(py->GetMediaInfo(c.path.c_str()), nullptr) << c.path;
        }
    }
    for (const std::string& name : AwkwardNames()) {
        ASSERT_TRUE(CopyFile(MediaPath(Media::Mp4), dir / name));
        EXPECT_NE(py->CanOpen((dir / name).c_str()), 0) << name;
        plist_t info = static_cast<plist_t>(py->GetMediaInfo((dir / name).c_str()));
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(Uint(info, "frame-width"), 320u);
        plist_free(info);
    }
}

// Pipes, sockets, devices and broken links are refused at once by probing
// and playing alike; a link to a real clip still opens.
TEST_F(PyTest, NonRegularFilesAreRefusedWithoutWaiting)
{
    TempDir dir;
    SpecialFiles special(dir.path());
    ASSERT_TRUE(special.ok());
    std::vector<std::string> refused = special.paths();
    refused.push_back("/dev/zero");
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(py->CanOpen(path.c_str()), 0);
        EXPECT_EQ(py->GetMediaInfo(path.c_str()), nullptr);
        const std::string args = " -stats 1  -file \"" + path + "\" ";
        py->Reset(py->handle);
        EXPECT_EQ(py->Play(py->handle, args.c_str(), 0), ZR_PY_FAILED);
    }
    EXPECT_FALSE(special.SomeoneBlocked()) << "an open waited on the pipe";

    ASSERT_EQ(symlink(MediaPath(Media::Mp4).c_str(), (dir / "linked.mp4").c_str()), 0);
    EXPECT_NE(py->CanOpen((dir / "linked.mp4").c_str()), 0);
}

// The picture's field order, as libavcodec's AVFieldOrder value: what a
// deinterlacer needs to know of a source.
TEST_F(PyTest, FieldOrderOfThePicture)
{
    TempDir dir;
    struct Case {
        std::string name;
        std::vector<std::string> encode;  // after the source, before the file
        uint64_t fieldOrder;
    } cases[] = {
        {"progressive.mpg", {"-c:v", "mpeg2video"}, 1},
        {"top-first.mpg", {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "1"}, 2},
        {"bottom-first.mpg", {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "0"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1"};
        argv.insert(argv.end(), c.encode.begin(), c.encode.end());
        argv.push_back(dir / c.name);
        ASSERT_EQ(Ffmpeg(argv).status, 0);
        plist_t info = static_cast<plist_t>(py->GetMediaInfo((dir / c.name).c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Uint(info, "field-order"), c.fieldOrder);
        plist_free(info);
    }
}

// Clips filmed turned or with non-square pixels: the size reported is the
// one shown (a quarter turn swaps it), with the turn and the pixel aspect.
TEST_F(PyTest, DisplayMatrixAndPixelAspect)
{
    TempDir dir;
    // ffmpeg 5.1 writes a "rotate" tag as a display matrix only when it
    // copies the stream; the tag's 270 reads back as a -90 matrix, a phone's.
    const std::string stored = dir / "stored.mp4";
    ASSERT_EQ(Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-c:v", "libx264", stored})
                  .status,
              0);
    struct Case {
        std::string name;
        std::vector<std::string> make;  // ffmpeg's arguments before the output
        uint64_t width, height, rotation, sarNum, sarDen;
    } cases[] = {
        {"upright.mp4", {"-i", stored, "-c", "copy"}, 320, 240, 0, 1, 1},
        {"phone.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=270"}, 240, 320, 90, 1, 1},
        {"upside.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=180"}, 320, 240, 180, 1, 1},
        {"left.mp4", {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90"}, 240, 320, 270, 1, 1},
        {"wide.mpg", {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=1,setsar=64/45",
                      "-c:v", "mpeg2video"}, 720, 576, 0, 64, 45},
        {"square.mpg", {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=1,setsar=1",
                        "-c:v", "mpeg2video"}, 720, 576, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = c.make;
        argv.push_back(dir / c.name);
        ASSERT_EQ(Ffmpeg(argv).status, 0);
        plist_t info = static_cast<plist_t>(py->GetMediaInfo((dir / c.name).c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Uint(info, "frame-width"), c.width);
        EXPECT_EQ(Uint(info, "frame-height"), c.height);
        EXPECT_EQ(Uint(info, "rotation"), c.rotation);
        EXPECT_EQ(Uint(info, "mirror"), 0u);
        EXPECT_EQ(Uint(info, "sample-aspect-num"), c.sarNum);
        EXPECT_EQ(Uint(info, "sample-aspect-den"), c.sarDen);
        plist_free(info);
    }
    RunResult r = mvtest::Run({"ffprobe", "-v", "error", "-show_entries", "stream_side_data=rotation",
                               "-of", "csv=p=0", dir / "phone.mp4"});
    EXPECT_EQ(r.out.substr(0, 3), "-90") << r.out;
}

// A display matrix's turn and mirror, mirrored matrices included (no
// encoder here writes one).
TEST(PictureGeometry, TurnAndMirrorOfAMatrix)
{
    struct Case {
        double angle;  // av_display_rotation_set's angle (it reads back negated)
        bool flip;
        int turn;
        bool mirror;
    } cases[] = {
        {0, false, 0, false},   {90, false, 90, false}, {-90, false, 270, false},
        {180, false, 180, false}, {0, true, 0, true},   {90, true, 90, true},
        {-90, true, 270, true}, {180, true, 180, true},
    };
    for (const Case& c : cases) {
        int32_t m[9];
        av_display_rotation_set(m, c.angle);
        if (c.flip)
            av_display_matrix_flip(m, 1, 0);
        const PictureGeometry g = PictureGeometry::FromMatrix(m);
        EXPECT_EQ(g.turn, c.turn) << c.angle << (c.flip ? " mirrored" : "");
        EXPECT_EQ(g.mirror, c.flip) << c.angle;
    }
    EXPECT_EQ(PictureGeometry::FromMatrix(nullptr).turn, 0);
}

// Pictures turned and mirrored pixel for pixel: a 3 x 2 picture whose pixels
// are numbered, at its own size (no scaling blurs them).
TEST(RgbScalerTest, TurnsAndMirrorsPixelForPixel)
{
    AVFrame* picture = av_frame_alloc();
    ASSERT_NE(picture, nullptr);
    picture->format = AV_PIX_FMT_RGB24;
    picture->width = 3;
    picture->height = 2;
    ASSERT_GE(av_frame_get_buffer(picture, 0), 0);
    // Stored:  1 2 3
    //          4 5 6   (the number in every byte of the pixel, times 10)
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            std::memset(picture->data[0] + y * picture->linesize[0] + x * 3, 10 * (1 + x + 3 * y), 3);
    struct Case {
        int turn;
        bool mirror;
        int width, height;
        std::vector<int> shown;  // row by row
    } cases[] = {
        {0, false, 3, 2, {1, 2, 3, 4, 5, 6}},   {90, false, 2, 3, {4, 1, 5, 2, 6, 3}},
        {180, false, 3, 2, {6, 5, 4, 3, 2, 1}}, {270, false, 2, 3, {3, 6, 2, 5, 1, 4}},
        {0, true, 3, 2, {3, 2, 1, 6, 5, 4}},    {90, true, 2, 3, {1, 4, 2, 5, 3, 6}},
        {180, true, 3, 2, {4, 5, 6, 1, 2, 3}},  {270, true, 2, 3, {6, 3, 5, 2, 4, 1}},
    };
    RgbScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn) + (c.mirror ? " mirrored" : ""));
        PictureGeometry g;
        g.turn = c.turn;
        g.mirror = c.mirror;
        ASSERT_TRUE(scaler.Convert(picture, g));
        ASSERT_EQ(scaler.Width(), c.width);
        ASSERT_EQ(scaler.Height(), c.height);
        std::vector<int> shown;
        for (int i = 0; i < c.width * c.height; ++i)
            shown.push_back(scaler.Pixels()[i * 3] / 10);
        EXPECT_EQ(shown, c.shown);
    }
    // The pixel aspect widens the picture it shows: 64:45 of 45 x 2 is 64 x 2.
    PictureGeometry wide;
    wide.sar = AVRational{64, 45};
    av_frame_unref(picture);
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = 46;
    picture->height = 2;
    ASSERT_GE(av_frame_get_buffer(picture, 0), 0);
    ASSERT_TRUE(scaler.Convert(picture, wide));
    EXPECT_EQ(scaler.Width(), 65);
    EXPECT_EQ(scaler.Height(), 2);
    av_frame_free(&picture);
}
