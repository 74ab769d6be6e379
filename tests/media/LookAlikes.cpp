/*
 * Builds, caches and describes media files whose headers disagree with their contents. RecipeOf
 * turns each kind into ffmpeg argument lists and an optional edit. Make runs each part through
 * ffmpeg, measures it with ffprobe through PacketSpans and joins the bytes, then edits the header
 * through State, cuts the file and writes it with a ".truth" text beside it. LookAlikePath makes a
 * missing file under a lock shared by test processes, and TruthOf reads the truth text back. The
 * header edits patch fixed offsets found by searching for box, chunk or frame names.
 */
#include "LookAlikes.h"

#include "TestSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mvtest {

namespace {

using Args = std::vector<std::string>;

// Make applies the state edit before the cut, so StateThenCut patches the whole joined file and
// then truncates it.
enum class Edit {
    None,
    State,         // the header made to state `seconds`
    Cut,           // the first `keep` share of the bytes kept
    StateThenCut,  // both
};

// Built positionally in RecipeOf, so the field order (file, parts, edit, seconds, keep, states)
// matters; the extension of `file` selects the header editor in State and the Ogg handling in
// PacketSpans.
struct Recipe {
    const char* file;
    std::vector<Args> parts;  // each part's ffmpeg arguments before its output; several are joined
    Edit edit = Edit::None;
    // `seconds` is read only when StatesEdited(); `keep` is a share of the bytes in (0, 1], read
    // only when Cuts(), and 1 means no cut.
    double seconds = 0;
    double keep = 1;
    // When false and the header is not edited, Make records 0 as the stated length.
    bool states = false;  // the first part's header states a length ffprobe reads

    bool StatesEdited() const { return edit == Edit::State || edit == Edit::StateThenCut; }
    bool Cuts() const { return edit == Edit::Cut || edit == Edit::StateThenCut; }
};

// The MP3 parts' sound: MPEG-1 layer III frames hold 1152 samples.
const int kMp3Rate = 44100;
// StateMp3 counts frames as seconds * 44100 / 1152, so 3 s gives 132300 / 1152 = 114.8, rounded to
// 115 frames, and 30 s gives 1148 frames.
const int kMp3FrameSamples = 1152;

// %g drops trailing zeros, so 10 prints "10" and a keep of 0.6 * 100 prints "60", both in filter
// strings and in Made's text.
std::string Num(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Picture(40, 25) gives "testsrc2=size=64x48:rate=25:duration=40".
std::string Picture(double seconds, int rate = 10)
{
    return "testsrc2=size=64x48:rate=" + std::to_string(rate) + ":duration=" + Num(seconds);
}

std::string Sound(double seconds, int rate = 8000)
{
    return "sine=frequency=440:sample_rate=" + std::to_string(rate) + ":duration=" + Num(seconds);
}

// `a` is taken by value so temporaries can be passed; the result is a followed by b.
Args Join(Args a, const Args& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An empty source adds no input, so Inputs("", audio) makes the sound input 0; the "-map 0:a" in
// RecipeOf relies on this numbering.
Args Inputs(const std::string& video, const std::string& audio)
{
    Args args;
    if (!video.empty())
        args.insert(args.end(), {"-f", "lavfi", "-i", video});
    if (!audio.empty())
        args.insert(args.end(), {"-f", "lavfi", "-i", audio});
    return args;
}

const Args kH264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
const Args kAac = {"-c:a", "aac", "-b:a", "16k"};

// The picture is input 0 and the sound input 1; Make appends the output path after the codec
// arguments.
Args PictureAndSound(double seconds, Args codecs)
{
    return Join(Inputs(Picture(seconds), Sound(seconds)), codecs);
}

Args Mp3(double seconds, const char* rate, bool xing)
{
    // Mono at kMp3Rate, so that StateMp3's frame arithmetic matches the frames ffmpeg writes.
    Args args = Join(Inputs("", Sound(seconds, kMp3Rate)), {"-ac", "1", "-c:a", "libmp3lame", "-b:a", rate});
    // Without a Xing frame the joined MP3 carries nothing that states a length.
    if (!xing)
        args.insert(args.end(), {"-write_xing", "0"});
    return args;
}

Args Fragmented(double seconds)
{
    // With the pictures' 10 fps, a keyframe every 20 pictures starts a fragment every 2 s, so 20 s
    // makes 10 fragments.
    return Join(PictureAndSound(seconds, Join(kH264, kAac)), {"-g", "20", "-movflags", "frag_keyframe+empty_moov"});
}

// Fields left out of a case take the Recipe defaults (Edit::None, 0 s, keep 1, states false). The
// StatesLess kinds state 3 s of 10 s and the StatesMore kinds 30 s.
Recipe RecipeOf(LookAlike kind)
{
    const Args h264Aac = Join(kH264, kAac);
    const Args mpeg4Mp3 = {"-c:v", "mpeg4", "-c:a", "libmp3lame", "-b:a", "32k"};
    const Args flac = Join(Inputs("", Sound(10)), {"-c:a", "flac"});
    const Args opus = {"-c:a", "libopus", "-b:a", "16k"};
    const Args theora = {"-c:v", "libtheora", "-q:v", "1"};
    // Each part is an MPEG-TS stream, so two of them can be joined byte for byte.
    const Args ts = Join(h264Aac, {"-f", "mpegts"});
    switch (kind) {
    case LookAlike::MkvStatesLess: return {"states-less.mkv", {PictureAndSound(10, h264Aac)}, Edit::State, 3};
    case LookAlike::MkvStatesMore: return {"states-more.mkv", {PictureAndSound(10, h264Aac)}, Edit::State, 30};
    case LookAlike::Mp4StatesLess: return {"states-less.mp4", {PictureAndSound(10, h264Aac)}, Edit::State, 3};
    case LookAlike::Mp4StatesMore: return {"states-more.mp4", {PictureAndSound(10, h264Aac)}, Edit::State, 30};
    case LookAlike::AviStatesLess: return {"states-less.avi", {PictureAndSound(10, mpeg4Mp3)}, Edit::State, 3};
    case LookAlike::AviStatesMore: return {"states-more.avi", {PictureAndSound(10, mpeg4Mp3)}, Edit::State, 30};
    case LookAlike::FlacStatesLess: return {"states-less.flac", {flac}, Edit::State, 3};
    case LookAlike::FlacStatesMore: return {"states-more.flac", {flac}, Edit::State, 30};
    case LookAlike::Mp3StatesLess: return {"states-less.mp3", {Mp3(10, "32k", true)}, Edit::State, 3};
    case LookAlike::Mp3StatesMore: return {"states-more.mp3", {Mp3(10, "32k", true)}, Edit::State, 30};
    case LookAlike::JoinedMp3: return {"joined.mp3", {Mp3(10, "32k", false), Mp3(6, "64k", false)}};
    case LookAlike::ChainedOpus:
        return {"chained.opus", {Join(Inputs("", Sound(10, 48000)), opus), Join(Inputs("", Sound(6, 48000)), opus)}};
    case LookAlike::ChainedTheora:
        return {"chained.ogv", {Join(Inputs(Picture(10), ""), theora), Join(Inputs(Picture(6), ""), theora)}};
    // Each part keeps its own timestamps, so the second part's clock starts again after the first.
    case LookAlike::TsClockRestart: return {"restart.ts", {PictureAndSound(10, ts), PictureAndSound(6, ts)}};
    case LookAlike::TsClockJump:
        // The second part's timestamps are offset by 3600 s.
        return {"jump.ts", {PictureAndSound(10, ts), PictureAndSound(6, Join(ts, {"-output_ts_offset", "3600"}))}};
    case LookAlike::Mp4UnequalTracks:
    case LookAlike::MkvShortTrackChosen: {
        // Input 0 is a 20 s sine; input 1 is a 10 s six-channel expression source. Both are mapped
        // and the first output track is forced to two channels.
        const Args tracks = Join(Inputs("", Sound(20)),
                                 {"-f", "lavfi", "-i", "aevalsrc=0.1*sin(2*PI*660*t):c=5.1:s=8000:d=10", "-map",
                                  "0:a", "-map", "1:a", "-ac:a:0", "2", "-c:a", "aac", "-b:a", "32k"});
        if (kind == LookAlike::Mp4UnequalTracks)
            return {"unequal.mp4", {tracks}, Edit::None, 0, 1, true};
        // Both tracks lose their default disposition, so neither is marked the default.
        return {"short-track-chosen.mkv", {Join(tracks, {"-disposition:a:0", "0", "-disposition:a:1", "0"})},
                Edit::None, 0, 1, true};
    }
    case LookAlike::Mp3Cover:
    case LookAlike::Mp3CoverCut: {
        // The single red 32 x 32 frame is stored as an MJPEG attached picture; PacketSpans marks
        // that stream as a picture and gives it 0 s.
        const Args cover = Join(Inputs("", Sound(30, kMp3Rate)),
                                {"-f", "lavfi", "-i", "color=c=red:size=32x32:duration=1", "-map", "0:a", "-map",
                                 "1:v", "-frames:v", "1", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k", "-c:v",
                                 "mjpeg", "-disposition:v", "attached_pic"});
        if (kind == LookAlike::Mp3Cover)
            return {"cover.mp3", {cover}, Edit::None, 0, 1, true};
        return {"cover-cut.mp3", {cover}, Edit::Cut, 0, 0.6, true};
    }
    // Five pictures per second for 120 s make 600 frames, with a keyframe every 25 frames; keep
    // 0.96 drops the last 4 % of bytes.
    case LookAlike::MkvCut:
        // Noise, so that the clusters hold nearly all the bytes.
        return {"cut.mkv",
                {Join(Inputs("nullsrc=size=32x32:rate=5:duration=120,format=gray,geq=lum='random(1)*255'", ""),
                      Join(kH264, {"-g", "25"}))},
                Edit::Cut, 0, 0.96, true};
    // FragmentedCut records 0 as stated; FragmentedStatedCut patches mvhd, mdhd and tkhd to 20 s
    // before the cut to 60 %.
    case LookAlike::FragmentedCut: return {"fragmented-cut.mp4", {Fragmented(20)}, Edit::Cut, 0, 0.6};
    case LookAlike::FragmentedStatedCut:
        return {"fragmented-stated-cut.mp4", {Fragmented(20)}, Edit::StateThenCut, 20, 0.6};
    case LookAlike::RawMpeg2:
        return {"bare.m2v", {Join(Inputs(Picture(40, 25), ""), {"-c:v", "mpeg2video", "-f", "mpeg2video"})}};
    case LookAlike::RawH264: return {"bare.h264", {Join(Inputs(Picture(20, 25), ""), Join(kH264, {"-f", "h264"}))}};
    case LookAlike::AviCut: return {"cut.avi", {PictureAndSound(10, mpeg4Mp3)}, Edit::Cut, 0, 0.6, true};
    case LookAlike::JoinedAvi:
        return {"joined.avi", {PictureAndSound(10, mpeg4Mp3), PictureAndSound(6, mpeg4Mp3)}, Edit::None, 0, 1, true};
    }
    // A recipe with no parts makes Make fail, because the joined bytes stay empty.
    return {"unknown", {}};
}

// ---- binary edits: each makes the header state `seconds` -----------------

uint32_t Be32(const std::string& b, size_t at)
{
    // Reads four bytes most significant first. The caller keeps at + 4 within the string, since
    // operator[] does not check.
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

uint32_t Le32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

void PutBe32(std::string& b, size_t at, uint32_t v)
{
    // k = 0 stores bits 24..31 first, giving big-endian order; PutLe32 stores the low byte first.
    for (int k = 0; k < 4; ++k)
        b[at + size_t(k)] = char(v >> (24 - 8 * k));
}

void PutLe32(std::string& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + size_t(k)] = char(v >> (8 * k));
}

// Matroska: the Segment's Duration (ID 0x4489, an 8-byte float in ms, as
// ffmpeg writes it with a 1 ms time scale) and every "HH:MM:SS.nnnnnnnnn"
// value (the tracks' DURATION tags).
bool StateMatroska(std::string& b, double seconds)
{
    // Only the first match of the three-byte marker is patched; the marker and the 8-byte float
    // need at + 11 bytes.
    const size_t at = b.find(std::string("\x44\x89\x88", 3));
    if (at == std::string::npos || at + 11 > b.size())
        return false;
    // For example, 3 s becomes 3000.0 ms. memcpy takes the double's bit pattern, and the loop
    // stores it most significant byte first.
    const double ms = seconds * 1000.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &ms, sizeof bits);
    for (int k = 0; k < 8; ++k)
        b[at + 3 + size_t(k)] = char(bits >> (56 - 8 * k));
    char tag[32];
    // 3 s gives "00:00:03.000000000" and 30 s gives "00:00:30.000000000"; width 12 with 9 decimals
    // leaves two digits before the point.
    std::snprintf(tag, sizeof tag, "%02d:%02d:%012.9f", int(seconds / 3600), int(std::fmod(seconds, 3600) / 60),
                  std::fmod(seconds, 60));
    const char* shape = "00:00:00.000000000";  // digits where the 0s are
    const size_t length = std::strlen(shape);
    // Every place that matches the shape is replaced. For 3 s and 30 s the tag is 18 characters
    // long, like the shape, so no other byte moves.
    for (size_t p = 0; p + length <= b.size(); ++p) {
        bool match = true;
        for (size_t k = 0; k < length && match; ++k)
            match = shape[k] == '0' ? std::isdigit(uint8_t(b[p + k])) != 0 : b[p + k] == shape[k];
        if (match)
            b.replace(p, length, tag);
    }
    // True even when no tag matched; only the Duration element is required.
    return true;
}

// MP4: in the movie box, the version 0 mvhd and mdhd (length after the
// time scale) and tkhd (length in the movie's time scale, after the
// track's id and 4 reserved bytes).
bool StateMp4(std::string& b, double seconds)
{
    const size_t moov = b.find("moov");
    // The box's 4-byte size comes just before its name, so "moov" must start at offset 4 or later.
    if (moov == std::string::npos || moov < 4)
        return false;
    // End of the moov box. For example, the name at 36 with a size of 1000 gives 32 + 1000 = 1032,
    // clamped to the file's size.
    const size_t end = std::min(b.size(), moov - 4 + Be32(b, moov - 4));
    // Collects the offset of every box of that type inside moov whose first 28 bytes fit before
    // its end; each offset points at the version byte, just after the name.
    const auto boxes = [&](const char* type) {
        std::vector<size_t> bodies;
        for (size_t p = b.find(type, moov); p != std::string::npos && p + 28 <= end; p = b.find(type, p + 4))
            bodies.push_back(p + 4);
        return bodies;
    };
    const std::vector<size_t> mvhd = boxes("mvhd");
    // Exactly one mvhd, of version 0, whose times are 32-bit words: after the version, flags and
    // two dates, the time scale is at +12 and the length at +16.
    if (mvhd.size() != 1 || b[mvhd[0]] != 0)
        return false;
    const uint32_t movieScale = Be32(b, mvhd[0] + 12);
    // With a movie scale of 1000, 3 s is written as 3000.
    PutBe32(b, mvhd[0] + 16, uint32_t(std::llround(seconds * movieScale)));
    for (size_t body : boxes("mdhd")) {
        if (b[body] != 0)
            return false;
        // Each mdhd uses its own time scale; for example, 8000 gives 24000 for 3 s.
        PutBe32(b, body + 16, uint32_t(std::llround(seconds * Be32(b, body + 12))));
    }
    for (size_t body : boxes("tkhd")) {
        if (b[body] != 0)
            return false;
        // In tkhd the track id and 4 reserved bytes push the length to +20; it uses the movie's
        // scale, not the track's.
        PutBe32(b, body + 20, uint32_t(std::llround(seconds * movieScale)));
    }
    return true;
}

// AVI: before the "movi" list, avih's total frames (after the frame time
// and three more words), each strh's length (in its scale and rate) and
// dmlh's total frames.
bool StateAvi(std::string& b, double seconds)
{
    // find returns npos when there is no "movi", and min then clamps the end to the file's size.
    const size_t end = std::min(b.find("movi"), b.size());
    const size_t avih = b.find("avih");
    if (avih == std::string::npos || avih + 32 > end)
        return false;
    // The body starts 8 bytes after the name (name and size); its first word is the time per frame
    // in microseconds, and 0 is refused to avoid dividing by zero.
    const uint32_t frameMicroseconds = Le32(b, avih + 8);
    if (!frameMicroseconds)
        return false;
    // For example, 100000 µs per frame (10 fps) gives 30 frames for 3 s.
    const uint32_t frames = uint32_t(std::llround(seconds * 1e6 / frameMicroseconds));
    PutLe32(b, avih + 8 + 16, frames);
    for (size_t p = b.find("strh"); p != std::string::npos && p + 48 <= end; p = b.find("strh", p + 4)) {
        // Each strh body holds its scale at +20, its rate at +24 and its length at +32, so length
        // = seconds * rate / scale; streams with a zero scale are left unchanged.
        const uint32_t scale = Le32(b, p + 8 + 20), rate = Le32(b, p + 8 + 24);
        if (scale)
            PutLe32(b, p + 8 + 32, uint32_t(std::llround(seconds * rate / scale)));
    }
    const size_t dmlh = b.find("dmlh");
    // dmlh is optional, and its total frames is the body's first word.
    if (dmlh != std::string::npos && dmlh + 12 <= end)
        PutLe32(b, dmlh + 8, frames);
    return true;
}

// FLAC: STREAMINFO (the first block, after "fLaC" and its 4-byte header):
// the 20-bit sample rate at its byte 10, the 36-bit total at byte 13.
bool StateFlac(std::string& b, double seconds)
{
    // 26 bytes reach the last byte patched: the 8 bytes before STREAMINFO plus 18.
    if (b.size() < 26 || b.compare(0, 4, "fLaC") != 0)
        return false;
    const size_t info = 8;
    // The 20-bit rate is all of byte 10, all of byte 11 and the top four bits of byte 12.
    const uint32_t rate = uint32_t(uint8_t(b[info + 10])) << 12 | uint32_t(uint8_t(b[info + 11])) << 4 |
                          uint8_t(b[info + 12]) >> 4;
    // For example, a rate of 8000 and 3 s give 24000 samples.
    const uint64_t total = uint64_t(std::llround(seconds * rate));
    // The total's top four bits go in the low half of byte 13; the high half belongs to the fields
    // before it and is kept.
    b[info + 13] = char((uint8_t(b[info + 13]) & 0xF0) | ((total >> 32) & 0x0F));
    PutBe32(b, info + 14, uint32_t(total));
    return rate > 0;
}

// MP3: the Xing or Info frame after the ID3v2 tag: its flags, then (flag 1)
// the frame count.
bool StateMp3(std::string& b, double seconds)
{
    size_t from = 0;
    // The ID3v2 size is four 7-bit bytes plus the 10-byte header. For example, bytes 0, 0, 2, 1
    // give 257 + 10 = 267.
    if (b.compare(0, 3, "ID3") == 0 && b.size() > 10)
        from = 10 + (size_t(b[6] & 0x7F) << 21 | size_t(b[7] & 0x7F) << 14 | size_t(b[8] & 0x7F) << 7 |
                     size_t(b[9] & 0x7F));
    size_t at = b.find("Xing", from);
    const size_t info = b.find("Info", from);
    // npos is the largest size_t, so min keeps whichever of the two names was found first.
    at = std::min(at, info);
    // The name must lie within 64 bytes of the tag's end, that is, in the first frame. Flag bit 1
    // says a frame count follows the 4-byte flags.
    if (at == std::string::npos || at > from + 64 || at + 12 > b.size() || !(Be32(b, at + 4) & 1))
        return false;
    PutBe32(b, at + 8, uint32_t(std::llround(seconds * kMp3Rate / kMp3FrameSamples)));
    return true;
}

// Picks the editor by the file's extension; .ogv, .opus, .ts, .m2v and .h264 return false, which
// makes Make fail if such a recipe asks for a state edit.
bool State(const std::string& file, std::string& bytes, double seconds)
{
    const std::string ext = fs::path(file).extension().string();
    if (ext == ".mkv")
        return StateMatroska(bytes, seconds);
    if (ext == ".mp4")
        return StateMp4(bytes, seconds);
    if (ext == ".avi")
        return StateAvi(bytes, seconds);
    if (ext == ".flac")
        return StateFlac(bytes, seconds);
    if (ext == ".mp3")
        return StateMp3(bytes, seconds);
    return false;
}

// ---- what the packets hold ------------------------------------------------

struct Spans {
    // All vectors are indexed by ffprobe's stream index; `picture` marks attached pictures, whose
    // offset and length are 0.
    std::vector<bool> picture;
    std::vector<double> offset;  // where each stream begins, from the file's start
    std::vector<double> length;  // from its first packet to where its last ends
    double stated = 0;           // the container's length as ffprobe reads it
};

// Every packet of the file as ffprobe reads it: a stream's packets with
// times span from the first to where the last ends; without times, their
// lengths add up. Ogg pages carry the times (granule positions), and
// libavformat times the packets between them only roughly (Theora): an
// Ogg stream lasts to its last page's time, the stream's duration.
Spans PacketSpans(const std::string& path)
{
    Spans spans;
    const std::string ext = fs::path(path).extension().string();
    // For Ogg files the stream's own duration stands for the length measured from the packets.
    const bool ogg = ext == ".ogv" || ext == ".opus";
    // "packet,index,pts,duration", "stream,index,duration,attached_pic" (MPEG-TS
    // lists its streams again per program, without their disposition) and
    // "format,duration" lines.
    std::istringstream lines(Run({"ffprobe", "-v", "error", "-show_entries",
                                  "packet=stream_index,pts_time,duration_time:stream=index,duration:"
                                  "stream_disposition=attached_pic:format=duration",
                                  "-of", "csv", path})
                                 .out);
    // Grown on demand per stream index. first starts at +inf and last at -inf so that min and max
    // work, and a finite first means some packet had a time.
    std::vector<double> first, last, sum, duration;
    // ffprobe prints N/A for missing values, which count as 0 here.
    const auto number = [](const std::string& text) { return text == "N/A" ? 0.0 : std::atof(text.c_str()); };
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        if (f.size() == 2 && f[0] == "format") {
            spans.stated = number(f[1]);
            continue;
        }
        // The stream lines repeated per program in MPEG-TS carry no disposition field, so they
        // fall below four fields and are skipped here.
        if (f.size() < 4 || (f[0] != "packet" && f[0] != "stream"))
            continue;
        const size_t i = size_t(std::atoi(f[1].c_str()));
        if (i >= first.size()) {
            spans.picture.resize(i + 1, false);
            first.resize(i + 1, INFINITY);
            last.resize(i + 1, -INFINITY);
            sum.resize(i + 1, 0.0);
            duration.resize(i + 1, 0.0);
        }
        if (f[0] == "stream") {
            duration[i] = number(f[2]);
            spans.picture[i] = f[3] == "1";
            continue;
        }
        // A packet line holds pts in f[2] and duration in f[3]. For example, packets at 0, 0.1,
        // ... 9.9 lasting 0.1 s each span from 0 to 10.
        const double length = number(f[3]);
        sum[i] += length;
        if (f[2] != "N/A") {
            first[i] = std::min(first[i], number(f[2]));
            last[i] = std::max(last[i], number(f[2]) + length);
        }
    }
    // Offsets are measured from the earliest timed stream that is not a picture.
    double start = INFINITY;
    for (size_t i = 0; i < first.size(); ++i)
        if (!spans.picture[i])
            start = std::min(start, first[i]);
    for (size_t i = 0; i < first.size(); ++i) {
        const bool timed = std::isfinite(first[i]);
        spans.offset.push_back(spans.picture[i] || !timed ? 0.0 : first[i] - start);
        // A picture gives 0, Ogg gives the stream's duration, timed packets give last - first, and
        // untimed ones give the sum of their lengths.
        spans.length.push_back(spans.picture[i] ? 0.0 : ogg ? duration[i] : timed ? last[i] - first[i] : sum[i]);
    }
    return spans;
}

// ---- the cache -------------------------------------------------------------

std::string CacheDir()
{
    const char* bin = std::getenv("MV_BINARY_DIR");
    // Uses MV_BINARY_DIR when it is set and not empty, otherwise /tmp; the directory is created if
    // missing.
    const std::string dir = std::string(bin && *bin ? bin : "/tmp") + "/tests/media-cache/look-alikes";
    fs::create_directories(dir);
    return dir;
}

std::string TruthPath(const std::string& path) { return path + ".truth"; }

// For example: "ffmpeg ... ; joined byte for byte with: ffmpeg ...; its header edited to state 3
// s".
std::string Made(const Recipe& r)
{
    std::string made;
    for (const Args& part : r.parts) {
        made += made.empty() ? "ffmpeg" : "; joined byte for byte with: ffmpeg";
        for (const std::string& a : part)
            made += " " + a;
    }
    if (r.StatesEdited())
        made += "; its header edited to state " + Num(r.seconds) + " s";
    if (r.Cuts())
        made += "; cut to its first " + Num(r.keep * 100) + " % of bytes";
    return made;
}

// Makes the file and its truth ("stated S" and one "stream S" line per
// stream) beside it.
bool Make(const Recipe& r, const std::string& out)
{
    const std::string ext = fs::path(r.file).extension().string();
    std::string bytes;
    Spans whole;
    double stated = 0;
    for (size_t k = 0; k < r.parts.size(); ++k) {
        // Each part keeps the recipe's extension, e.g. "<out>.part1.mp3", so ffmpeg picks the
        // container from it unless -f is given.
        const std::string part = out + ".part" + std::to_string(k) + ext;
        Args argv = r.parts[k];
        argv.push_back(part);
        if (Ffmpeg(argv).status != 0) {
            // Parts already measured were removed right after reading, so nothing is left behind.
            fs::remove(part);
            return false;
        }
        const Spans spans = PacketSpans(part);
        // Only the first part's stated length is kept, and only when the recipe says its header
        // states one.
        if (k == 0 && r.states)
            stated = spans.stated;
        // Joined parts: each stream holds what it held in every part.
        if (k == 0)
            whole = spans;
        else
            for (size_t i = 0; i < whole.length.size() && i < spans.length.size(); ++i)
                whole.length[i] += spans.length[i];
        // Parts are concatenated byte for byte. Lengths add, e.g. 10 s + 6 s = 16 s for JoinedMp3,
        // while offsets stay those of the first part.
        bytes += ReadFile(part);
        fs::remove(part);
    }
    if (bytes.empty())
        return false;
    if (r.StatesEdited()) {
        if (!State(r.file, bytes, r.seconds))
            return false;
        stated = r.seconds;
    }
    if (r.Cuts())
        bytes.resize(size_t(double(bytes.size()) * r.keep));
    WriteFile(out, bytes);
    if (r.Cuts())
        whole = PacketSpans(out);
    // std::to_string writes six decimals, e.g. "stated 3.000000", which TruthOf reads back as
    // numbers.
    std::string truth = "stated " + std::to_string(stated) + "\n";
    for (size_t i = 0; i < whole.length.size(); ++i)
        truth += "stream " + std::to_string(whole.picture[i] ? 0.0 : whole.offset[i] + whole.length[i]) + "\n";
    WriteFile(TruthPath(out), truth);
    // The call fails when no stream was measured; LookAlikePath then removes the file at `out`.
    return !whole.length.empty();
}

}  // namespace

std::string LookAlikePath(LookAlike kind)
{
    const Recipe r = RecipeOf(kind);
    const std::string dir = CacheDir();
    const std::string path = dir + "/" + r.file;
    // A cached file needs no lock, because it appears only by rename after its truth is in place.
    if (FileExists(path))
        return path;
    // One maker at a time across test processes.
    const int lock = open((dir + "/.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    // Checked again under the lock, since another process may have made the file while this one
    // waited.
    if (!FileExists(path)) {
        // The process id keeps the temporary names of concurrent makers apart.
        const std::string temp = dir + "/.make-" + std::to_string(getpid()) + "-" + r.file;
        // The truth first: the file's presence says both are there.
        if (Make(r, temp) && !std::rename(TruthPath(temp).c_str(), TruthPath(path).c_str()))
            fs::rename(temp, path);
        // Removes whatever was left by a failed make; after a successful rename both names are
        // gone and these removals do nothing.
        fs::remove(temp);
        fs::remove(TruthPath(temp));
    }
    // Closing the descriptor releases the flock.
    if (lock >= 0)
        close(lock);
    return FileExists(path) ? path : std::string();
}

LookAlikeTruth TruthOf(LookAlike kind)
{
    LookAlikeTruth truth;
    const Recipe r = RecipeOf(kind);
    // `made` and `edited` come from the recipe, so they are filled in even when the file cannot be
    // made.
    truth.made = Made(r);
    truth.edited = r.StatesEdited();
    const std::string path = LookAlikePath(kind);
    if (path.empty())
        return truth;
    std::istringstream lines(ReadFile(TruthPath(path)));
    std::string key;
    double value = 0;
    // Reads "key value" pairs until the text ends or a value fails to parse.
    while (lines >> key >> value) {
        if (key == "stated")
            truth.stated = value;
        else if (key == "stream")
            truth.streams.push_back(value);
    }
    // `holds` is the longest stream, or 0 when there are none.
    for (double s : truth.streams)
        truth.holds = std::max(truth.holds, s);
    return truth;
}

bool MakeAllLookAlikes()
{
    bool all = true;
    // Walks the enum as integers, which relies on the kinds from MkvStatesLess to kLastLookAlike
    // having consecutive values.
    for (int k = int(LookAlike::MkvStatesLess); k <= int(kLastLookAlike); ++k)
        all = !LookAlikePath(LookAlike(k)).empty() && all;
    return all;
}

const char* NameOf(LookAlike kind)
{
    switch (kind) {
    case LookAlike::MkvStatesLess: return "MkvStatesLess";
    case LookAlike::MkvStatesMore: return "MkvStatesMore";
    case LookAlike::Mp4StatesLess: return "Mp4StatesLess";
    case LookAlike::Mp4StatesMore: return "Mp4StatesMore";
    case LookAlike::AviStatesLess: return "AviStatesLess";
    case LookAlike::AviStatesMore: return "AviStatesMore";
    case LookAlike::FlacStatesLess: return "FlacStatesLess";
    case LookAlike::FlacStatesMore: return "FlacStatesMore";
    case LookAlike::Mp3StatesLess: return "Mp3StatesLess";
    case LookAlike::Mp3StatesMore: return "Mp3StatesMore";
    case LookAlike::JoinedMp3: return "JoinedMp3";
    case LookAlike::ChainedOpus: return "ChainedOpus";
    case LookAlike::ChainedTheora: return "ChainedTheora";
    case LookAlike::TsClockRestart: return "TsClockRestart";
    case LookAlike::TsClockJump: return "TsClockJump";
    case LookAlike::Mp4UnequalTracks: return "Mp4UnequalTracks";
    case LookAlike::Mp3Cover: return "Mp3Cover";
    case LookAlike::Mp3CoverCut: return "Mp3CoverCut";
    case LookAlike::MkvCut: return "MkvCut";
    case LookAlike::FragmentedCut: return "FragmentedCut";
    case LookAlike::FragmentedStatedCut: return "FragmentedStatedCut";
    case LookAlike::RawMpeg2: return "RawMpeg2";
    case LookAlike::RawH264: return "RawH264";
    case LookAlike::AviCut: return "AviCut";
    case LookAlike::JoinedAvi: return "JoinedAvi";
    case LookAlike::MkvShortTrackChosen: return "MkvShortTrackChosen";
    }
    return "unknown";
}

}  // namespace mvtest
