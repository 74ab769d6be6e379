// The lengths ZR_Py's prober lists of files whose headers disagree with what
// they hold (the look-alikes): what the file holds where its end shows it,
// what the header states, whether it is only an estimate, per stream; and
// GetStreamLengths, the same lengths without decoding anything. This program
// wraps libavcodec's avcodec_send_packet (libavformat's own probing calls it
// too) to count the packets sent to decoders.
#include "LookAlikes.h"
#include "PyDict.h"
#include "PyFixture.h"
#include "StreamWalk.h"
#include "TestSupport.h"
#include "ZR_Py.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

using namespace mvtest;

namespace {

std::atomic<long> g_sent{0};

using SendFunction = int (*)(AVCodecContext*, const AVPacket*);

}  // namespace

extern "C" int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt)
{
    static const auto real = reinterpret_cast<SendFunction>(dlsym(RTLD_NEXT, "avcodec_send_packet"));
    ++g_sent;
    return real ? real(avctx, avpkt) : AVERROR(ENOSYS);
}

namespace {

using PyLengths = PyFixture;

// Seconds from end-ms and the like; the listed length is whole seconds.
const double kEndSlack = 0.3;
const double kLengthSlack = 0.5 + kEndSlack;

// The keys GetStreamLengths gives, all of them from GetMediaInfo's dictionary.
const char* const kLengthKeys[] = {"media-length",   "stated-length-ms", "length-estimated", "video-length-ms",
                                   "audio-length-ms", "video-start-ms",   "audio-start-ms",   "streams"};

double Seconds(plist_t dict, const char* key) { return double(Uint(dict, key)) / 1000.0; }

// The dictionary's length keys written out, to compare two dictionaries.
std::string LengthsText(plist_t dict)
{
    plist_t only = plist_new_dict();
    for (const char* key : kLengthKeys)
        if (plist_t node = plist_dict_get_item(dict, key))
            plist_dict_set_item(only, key, plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(only, &xml, &length);
    const std::string text = xml ? std::string(xml, length) : "";
    std::free(xml);
    plist_free(only);
    return text;
}

std::set<std::string> Keys(plist_t dict)
{
    std::set<std::string> keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        if (!key)
            break;
        keys.insert(key);
        std::free(key);
    }
    std::free(it);
    return keys;
}

// Packets sent to decoders while libavformat opens the file and reads its
// streams' parameters, as every probe must.
long SentWhileOpening(const std::string& path)
{
    const long before = g_sent;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) == 0) {
        avformat_find_stream_info(fmt, nullptr);
        avformat_close_input(&fmt);
    }
    return g_sent - before;
}

}  // namespace

// Each look-alike lists what it holds: its measured length where its header
// states another by more than a second or states none, the header's own
// where they agree; what the header states; each stream's end the same way.
TEST_F(PyLengths, WhatTheFileHoldsNotWhatItsHeaderClaims)
{
    struct Case {
        LookAlike kind;
        bool measured;  // the streams' ends are read from the file, not a header
        // What the header states is listed. An AVI without its index has
        // libavformat read its lengths another way, in their place.
        bool stated = true;
    } cases[] = {
        {LookAlike::MkvStatesLess, true},    {LookAlike::MkvStatesMore, true},
        {LookAlike::Mp4StatesLess, true},    {LookAlike::Mp4StatesMore, true},
        {LookAlike::AviStatesLess, true},    {LookAlike::AviStatesMore, true},
        {LookAlike::FlacStatesLess, true},   {LookAlike::FlacStatesMore, true},
        {LookAlike::Mp3StatesLess, true},    {LookAlike::Mp3StatesMore, true},
        {LookAlike::JoinedMp3, true},        {LookAlike::ChainedOpus, true},
        {LookAlike::ChainedTheora, true},    {LookAlike::TsClockRestart, true},
        {LookAlike::TsClockJump, true},      {LookAlike::Mp4UnequalTracks, false},
        {LookAlike::Mp3Cover, false},        {LookAlike::Mp3CoverCut, true},
        {LookAlike::MkvCut, true},           {LookAlike::FragmentedCut, true},
        {LookAlike::FragmentedStatedCut, true}, {LookAlike::RawMpeg2, true},
        {LookAlike::RawH264, true},          {LookAlike::AviCut, false, false},
        {LookAlike::JoinedAvi, true},        {LookAlike::MkvShortTrackChosen, false},
    };
    for (const Case& c : cases) {
        const LookAlikeTruth truth = TruthOf(c.kind);
        const std::string path = LookAlikePath(c.kind);
        SCOPED_TRACE(std::string(NameOf(c.kind)) + ": " + truth.made);
        ASSERT_FALSE(path.empty());
        ASSERT_GT(truth.holds, 0);
        plist_t info = static_cast<plist_t>(py->GetMediaInfo(path.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_NEAR(double(Uint(info, "media-length")), truth.holds, kLengthSlack);
        if (c.stated) {
            EXPECT_NEAR(Seconds(info, "stated-length-ms"), truth.stated, kEndSlack);
        }
        EXPECT_FALSE(Flag(info, "length-estimated"));
        plist_t streams = plist_dict_get_item(info, "streams");
        ASSERT_NE(streams, nullptr);
        ASSERT_EQ(plist_get_node_type(streams), PLIST_ARRAY);
        ASSERT_EQ(plist_array_get_size(streams), truth.streams.size());
        for (uint32_t i = 0; i < plist_array_get_size(streams); ++i) {
            SCOPED_TRACE("stream " + std::to_string(i));
            plist_t s = plist_array_get_item(streams, i);
            EXPECT_EQ(Uint(s, "index"), i);
            const bool picture = Flag(s, "attached-picture");
            EXPECT_EQ(picture, truth.streams[i] == 0);
            EXPECT_NEAR(Seconds(s, "end-ms"), truth.streams[i], kEndSlack);
            EXPECT_EQ(Flag(s, "measured"), c.measured && !picture);
            // An edited header states the same length for every stream.
            if (truth.stated == 0 || truth.edited) {
                EXPECT_NEAR(Seconds(s, "stated-end-ms"), picture ? 0 : truth.stated, kEndSlack);
            }
        }

        plist_t lengths = static_cast<plist_t>(py->GetStreamLengths(path.c_str()));
        ASSERT_NE(lengths, nullptr);
        EXPECT_EQ(LengthsText(lengths), LengthsText(info));
        plist_free(lengths);
        plist_free(info);
    }
}

// GetStreamLengths gives the lengths alone and decodes nothing beyond what
// opening the file takes (libavformat decodes a few packets to learn the
// streams' parameters: the count sees the libraries' own calls).
TEST_F(PyLengths, StreamLengthsDecodeNothing)
{
    const std::set<std::string> keys(std::begin(kLengthKeys), std::end(kLengthKeys));
    for (LookAlike kind : {LookAlike::MkvCut, LookAlike::Mp4StatesLess, LookAlike::TsClockJump, LookAlike::JoinedMp3,
                           LookAlike::RawMpeg2, LookAlike::ChainedTheora}) {
        const std::string path = LookAlikePath(kind);
        SCOPED_TRACE(NameOf(kind));
        ASSERT_FALSE(path.empty());
        const long opening = SentWhileOpening(path);
        long before = g_sent;
        plist_t lengths = static_cast<plist_t>(py->GetStreamLengths(path.c_str()));
        EXPECT_EQ(g_sent - before, opening);
        ASSERT_NE(lengths, nullptr);
        EXPECT_EQ(Keys(lengths), keys);
        plist_free(lengths);
        if (kind == LookAlike::MkvCut) {
            EXPECT_GT(opening, 0);
        }
    }
    EXPECT_EQ(py->GetStreamLengths("/nonexistent/file.mp4"), nullptr);
}

// A stream without timestamps too large to walk: its length is a guess from
// the rate of its first packets, and says so.
TEST_F(PyLengths, StreamTooLongToWalkIsAnEstimate)
{
    TempDir dir;
    const std::string path = dir / "padded.m2v";
    WriteFile(path, ReadFile(LookAlikePath(LookAlike::RawMpeg2)));
    // Zeros hold no start code: the same 40 s, the file past the walk's limit
    // (a hole, so nothing is written).
    ASSERT_EQ(truncate(path.c_str(), StreamWalk::kMaxBytes + 1), 0);
    plist_t info = static_cast<plist_t>(py->GetStreamLengths(path.c_str()));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Flag(info, "length-estimated"));
    EXPECT_EQ(Uint(info, "stated-length-ms"), 0u);
    EXPECT_GT(Uint(info, "media-length"), 40u);
    plist_t streams = plist_dict_get_item(info, "streams");
    ASSERT_NE(streams, nullptr);
    ASSERT_EQ(plist_array_get_size(streams), 1u);
    EXPECT_FALSE(Flag(plist_array_get_item(streams, 0), "measured"));
    plist_free(info);
}

// Recordings joined where the middle one has a stream more: the demuxer
// adds it while the walk reads (the ends of the file, which libavformat
// reads when it opens it, have no such stream). The streams listed are
// those the file opens with.
TEST_F(PyLengths, StreamsFoundOnTheWayAreLeftOut)
{
    TempDir dir;
    // Noise past libavformat's probing size (5 MB), so that it opens the
    // file without reading the middle.
    const std::vector<std::string> ends = {
        "-f", "lavfi", "-i", "nullsrc=size=320x240:rate=25,format=gray,geq=lum='random(1)*255'", "-f", "lavfi",
        "-i", "sine=sample_rate=8000", "-t", "6", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-f", "mpegts", dir / "end.ts"};
    const std::vector<std::string> middle = {
        "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25", "-f", "lavfi", "-i", "sine=sample_rate=8000", "-f",
        "lavfi", "-i", "sine=frequency=660:sample_rate=8000", "-map", "0", "-map", "1", "-map", "2", "-t", "6",
        "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-f", "mpegts", dir / "middle.ts"};
    ASSERT_EQ(Ffmpeg(ends).status, 0);
    ASSERT_EQ(Ffmpeg(middle).status, 0);
    const std::string path = dir / "joined.ts";
    const std::string end = ReadFile(dir / "end.ts");
    WriteFile(path, end + ReadFile(dir / "middle.ts") + end);
    for (auto probe : {py->GetStreamLengths, py->GetMediaInfo}) {
        plist_t info = static_cast<plist_t>(probe(path.c_str()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Uint(info, "media-length"), 18u);
        plist_t streams = plist_dict_get_item(info, "streams");
        ASSERT_NE(streams, nullptr);
        EXPECT_EQ(plist_array_get_size(streams), 2u);
        plist_free(info);
    }
}

// Files as cameras, recorders, editors and servers write them, each 10 s,
// list their 10 s and no estimate: DV on its own and in AVI, AVI with PCM
// sound (whose index counts the sound in bytes), AIFF (whose packets are
// timed from where the reading starts), an MP4 of fragments with their
// index (read as they are played), and containers whose packets carry times.
TEST_F(PyLengths, EverydayContainersListTheirOwnLength)
{
    TempDir dir;
    const std::vector<std::string> picture = {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=10"};
    const std::vector<std::string> ntsc = {"-f", "lavfi", "-i", "testsrc2=size=720x480:rate=30000/1001:duration=10"};
    const std::vector<std::string> sound = {"-f", "lavfi", "-i", "sine=sample_rate=48000:duration=10"};
    struct Case {
        std::string name;
        std::vector<std::string> inputs, codecs;
    } cases[] = {
        {"pal.dv", {}, {"-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ac", "2", "-f", "dv"}},
        {"ntsc.dv", ntsc, {"-c:v", "dvvideo", "-pix_fmt", "yuv411p", "-c:a", "pcm_s16le", "-ac", "2", "-f", "dv"}},
        {"dv.avi", {}, {"-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ac", "2"}},
        {"pcm.avi", {}, {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}},
        {"mjpeg.avi", {}, {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}},
        {"pcm.mov", {}, {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}},
        // Fragments with their index (sidx) up front, as streaming servers write them.
        {"indexed-fragments.mp4", {}, {"-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-c:a", "aac",
                                       "-movflags", "+frag_keyframe+empty_moov+default_base_moof+global_sidx"}},
        {"sound.aiff", sound, {}},
        {"sound.wav", sound, {}},
        {"disc.mpg", {}, {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}},
        {"clip.flv", {}, {"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"}},
        {"clip.wmv", {}, {"-c:v", "wmv2", "-c:a", "wmav2"}},
        {"clip.mxf", {}, {"-c:v", "mpeg2video", "-c:a", "pcm_s16le"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string>& inputs = c.inputs.empty() ? picture : c.inputs;
        std::vector<std::string> args = inputs;
        if (inputs != sound)
            args.insert(args.end(), sound.begin(), sound.end());
        args.insert(args.end(), c.codecs.begin(), c.codecs.end());
        args.push_back(dir / c.name);
        ASSERT_EQ(Ffmpeg(args).status, 0);
        for (auto probe : {py->GetStreamLengths, py->GetMediaInfo}) {
            plist_t info = static_cast<plist_t>(probe((dir / c.name).c_str()));
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(Uint(info, "media-length"), 10u);
            EXPECT_FALSE(Flag(info, "length-estimated"));
            plist_t streams = plist_dict_get_item(info, "streams");
            ASSERT_NE(streams, nullptr);
            for (uint32_t k = 0; k < plist_array_get_size(streams); ++k)
                EXPECT_NEAR(Seconds(plist_array_get_item(streams, k), "end-ms"), 10.0, kEndSlack) << "stream " << k;
            plist_free(info);
        }
    }
}

// A recording too long to walk whose clock jumps an hour on (two joined):
// its last times say more than an hour, its size at its start's rate says
// what it holds, and the length is listed as that estimate.
TEST_F(PyLengths, ARecordingTooLongToWalkWithAJumpIsAnEstimate)
{
    TempDir dir;
    auto part = [&](const std::string& name, const std::string& pictures, const std::string& seconds,
                    const std::vector<std::string>& more) {
        std::vector<std::string> args = {"-f", "lavfi", "-i", pictures, "-f", "lavfi", "-i", "sine=sample_rate=8000",
                                         "-t", seconds, "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                         "yuv420p", "-c:a", "aac"};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), {"-f", "mpegts", dir / name});
        return Ffmpeg(args).status == 0;
    };
    // Noise, so that 12 s take more bytes than the walk's limit.
    ASSERT_TRUE(part("first.ts", "nullsrc=size=640x480:rate=25,format=gray,geq=lum='random(1)*255'", "12", {}));
    ASSERT_TRUE(part("second.ts", "testsrc2=size=640x480:rate=25", "2", {"-output_ts_offset", "3600"}));
    const std::string path = dir / "joined.ts";
    WriteFile(path, ReadFile(dir / "first.ts") + ReadFile(dir / "second.ts"));
    ASSERT_GT(int64_t(ReadFile(path).size()), StreamWalk::kMaxBytes);
    plist_t info = static_cast<plist_t>(py->GetStreamLengths(path.c_str()));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Flag(info, "length-estimated"));
    EXPECT_GE(Uint(info, "media-length"), 12u);
    EXPECT_LE(Uint(info, "media-length"), 16u);
    plist_free(info);
}
