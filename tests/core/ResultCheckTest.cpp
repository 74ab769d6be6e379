// The verdict on a finished conversion, from ffmpeg's own report: what breaks
// a result, what the user is told when it holds less than its source lists,
// and the span a profile's options keep.
#include "ProfileSpan.h"
#include "ResultCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Stream = MediaStreams::Stream;

Stream Picture(int index, double start, double end, double stated = 0)
{
    Stream s;
    s.index = index;
    s.type = 'v';
    s.span = {start, end};
    s.statedEnd = stated;
    return s;
}

Stream Sound(int index, double start, double end, double stated = 0)
{
    Stream s = Picture(index, start, end, stated);
    s.type = 'a';
    return s;
}

Stream Subtitle(int index)
{
    Stream s = Picture(index, 0, 0);
    s.type = 's';
    return s;
}

Stream Cover(int index)
{
    Stream s = Picture(index, 0, 0);
    s.picture = true;
    return s;
}

MediaStreams Streams(std::vector<Stream> all, double stated = 0, bool estimated = false)
{
    MediaStreams m;
    m.all = std::move(all);
    for (const Stream& s : m.all)
        m.length = std::max(m.length, s.span.end);
    m.stated = stated;
    m.estimated = estimated;
    return m;
}

// An output stream of ffmpeg's report: picture (from a source stream, at a rate).
ZRCtOutputStream Out(char type, int from, long long samples = -1, int rate = 0, double fps = 0,
                     long long frames = -1)
{
    ZRCtOutputStream o{};
    o.type = type;
    o.sourceFile = from >= 0 ? 0 : -1;
    o.sourceStream = from;
    o.frames = frames;
    o.samples = samples;
    o.sampleRate = rate;
    o.frameRate = fps;
    return o;
}

ZRCtOutputStream Copy(char type, int from)
{
    ZRCtOutputStream o = Out(type, from);
    o.copied = 1;
    return o;
}

// A result is broken only by what ffmpeg itself wrote: a result that does
// not open, lacks a stream ffmpeg wrote, or ends clearly (more than a
// second and a packet) before the time ffmpeg converted, the sound by its
// samples. Nothing from a source's header takes part.
TEST(ResultCheckTest, BrokenOnlyAgainstWhatFfmpegWrote)
{
    const std::vector<ZRCtOutputStream> both = {Out('v', 0, -1, 0, 25), Out('a', 1, 44100 * 20, 44100)};
    const std::vector<ZRCtOutputStream> counted = {Out('v', 0, -1, 0, 25, 500), Out('a', 1, 44100 * 20, 44100)};
    const std::vector<ZRCtOutputStream> sound = {Out('a', 2, 44100 * 10, 44100)};
    const std::vector<ZRCtOutputStream> cover = {Out('a', 0, 48000 * 35, 48000), Out('v', 1)};
    struct Case {
        const char* what;
        std::vector<ZRCtOutputStream> wrote;
        double seconds;
        bool opens;
        MediaStreams result;
        const char* reason;
    } cases[] = {
        {"whole", both, 20.0, true, Streams({Picture(0, 0, 20), Sound(1, 0, 20.02)}), ""},
        {"within a second and a frame", both, 20.0, true, Streams({Picture(0, 0, 18.92), Sound(1, 0, 20)}), ""},
        {"does not open", both, 20.0, false, {}, "the result cannot be opened"},
        {"the sound stream missing", both, 20.0, true, Streams({Picture(0, 0, 20)}),
         "the result lacks the sound stream that was converted"},
        {"the picture stream missing", both, 20.0, true, Streams({Sound(0, 0, 20)}),
         "the result lacks the picture stream that was converted"},
        {"ends short of what was converted", both, 20.0, true, Streams({Picture(0, 0, 10), Sound(1, 0, 10)}),
         "the result's sound ends at 10.0 s of the 20.0 s converted"},
        {"the picture alone ends short, its count unknown", both, 20.0, true,
         Streams({Picture(0, 0, 10), Sound(1, 0, 20)}), ""},
        {"the picture alone ends short of its 500 pictures", counted, 20.0, true,
         Streams({Picture(0, 0, 10), Sound(1, 0, 20)}), "the result's picture ends at 10.0 s of the 20.0 s converted"},
        {"500 pictures that start late", counted, 21.0, true, Streams({Picture(0, 1, 21), Sound(1, 0, 20)}), ""},
        {"a picture stream that ends early, the whole reaching the end", both, 20.0, true,
         Streams({Picture(0, 0, 12), Sound(1, 0, 20)}), ""},
        // ffmpeg said nothing of its streams (a stand-in): its time decides.
        {"the whole short, no streams reported", {}, 20.0, true, Streams({Picture(0, 0, 17)}),
         "the result ends at 17.0 s of the 20.0 s converted"},
        // Copies have no counts; ffmpeg's time runs from the source's start
        // (sound from 3 s on) and over a subtitle at 20 s.
        {"a copied sound that starts late", {Copy('a', 1)}, 8.0, true, Streams({Sound(0, 0, 5.0)}), ""},
        {"a copied subtitle that ends last", {Copy('v', 0), Copy('a', 1), Copy('s', 2)}, 20.0, true,
         Streams({Picture(0, 0, 6), Sound(1, 0, 6), Subtitle(2)}), ""},
        // 60,000 pictures at 25/3 fps, printed 8.33: two hours, not 7202.9 s.
        {"a rate printed short", {Out('v', 0, -1, 0, 8.33, 60000)}, 7200.0, true, Streams({Picture(0, 0, 7200)}),
         ""},
        {"the same, cut", {Out('v', 0, -1, 0, 8.33, 60000)}, 7200.0, true, Streams({Picture(0, 0, 7000)}),
         "the result's picture ends at 7000.0 s of the 7198.6 s converted"},
        // ffmpeg converted the 10 s track it chose; the header's 20 s stereo track is no measure.
        {"a second, shorter sound track converted", sound, 10.0, true, Streams({Sound(0, 0, 10.01)}), ""},
        {"sound that starts late", {Out('a', 1, 44100 * 2.5, 44100)}, 4.0, true, Streams({Sound(0, 1.5, 4.0)}),
         ""},
        // A gap in the source's clock: ffmpeg's time runs over it, an MP3 closes it.
        {"a gap closed by a result without timestamps", {Out('a', 1, 44100 * 5, 44100)}, 10.1, true,
         Streams({Sound(0, 0, 5.0)}), ""},
        {"its sound short by its own samples", {Out('a', 1, 44100 * 20, 44100)}, 20.0, true,
         Streams({Sound(0, 0, 12)}), "the result's sound ends at 12.0 s of the 20.0 s converted"},
        {"cover art: a still picture and the sound", cover, 35.0, true, Streams({Sound(0, 0, 35), Cover(1)}), ""},
        {"an estimated result decides nothing", both, 20.0, true,
         Streams({Picture(0, 0, 10), Sound(1, 0, 10)}, 0, true), ""},
        {"a result that holds nothing", {}, 20.0, true, Streams({Picture(0, 0, 0), Sound(1, 0, 0)}),
         "the result holds nothing of the 20.0 s converted"},
        {"nothing reported converted", {}, 0.0, true, Streams({Sound(0, 0, 3)}), ""},
    };
    for (const Case& c : cases) {
        const ZRCtRunReport report = {c.seconds, int(c.wrote.size()), c.wrote.data(), ""};
        EXPECT_EQ(ResultCheck::Reject(report, c.opens ? &c.result : nullptr).utf8_string(), c.reason) << c.what;
    }
}

// What a source lists of the streams ffmpeg converted from it: the longest
// of what they hold and what their headers state, cut to what the profile
// keeps; and the note when ffmpeg converted clearly less.
TEST(ResultCheckTest, ANoteWhenLessWasConvertedThanTheSourceLists)
{
    const MediaStreams plain = Streams({Picture(0, 0, 20), Sound(1, 0, 20)}, 20);
    const MediaStreams shortSound = Streams({Picture(0, 0, 20), Sound(1, 0, 8)}, 20);
    const MediaStreams twoTracks = Streams({Picture(0, 0, 20), Sound(1, 0, 20), Sound(2, 0, 10)}, 20);
    // The header says 120 s, the file ends at 115.2 s.
    const MediaStreams cut = Streams({Picture(0, 0, 115.2, 120), Sound(1, 0, 115.2, 120)}, 120);
    // The header says 8 s (the first of two files joined), the file holds 20 s.
    const MediaStreams joined = Streams({Sound(0, 0, 20, 8)}, 8);
    const MediaStreams music = Streams({Sound(0, 0, 35, 60), Cover(1)}, 60);
    const MediaStreams guessed = Streams({Sound(0, 0, 2107)}, 0, true);
    const std::vector<ZRCtOutputStream> both = {Out('v', 0, -1, 0, 25), Out('a', 1)};
    struct Case {
        const char* what;
        MediaStreams source;
        std::vector<ZRCtOutputStream> wrote;  // empty: no report
        const char* profile;
        double converted;
        const char* note;
    } cases[] = {
        {"whole", plain, both, "", 20.0, ""},
        {"converted past a header that understates", joined, {Out('a', 0)}, "-vn", 20.0, ""},
        {"a download cut short", cut, both, "", 115.2, "holds 115.2 s of the 120.0 s it lists"},
        {"sound only, of a file whose sound ends first", shortSound, {Out('a', 1)}, "-vn", 8.0, ""},
        {"the chosen track is the shorter", twoTracks, {Out('a', 2)}, "-vn", 10.0, ""},
        {"the longer track chosen, and cut", twoTracks, {Out('a', 1)}, "-vn", 10.0,
         "holds 10.0 s of the 20.0 s it lists"},
        {"music with cover art, cut", music, {Out('a', 0), Out('v', 1)}, "-vn", 35.0,
         "holds 35.0 s of the 60.0 s it lists"},
        {"within a second", plain, both, "", 19.1, ""},
        {"no report: the file's length", plain, {}, "", 10.0, "holds 10.0 s of the 20.0 s it lists"},
        {"a profile that keeps 5 s", plain, both, "-t 5", 5.0, ""},
        {"a profile that keeps 5 s, cut to 3", plain, both, "-t 00:00:05", 3.0, "holds 3.0 s of the 5.0 s it lists"},
        {"a profile that starts at 15 s", plain, both, "-ss 15", 5.0, ""},
        {"a profile that keeps 50 frames", plain, both, "-frames:v 50", 2.0, ""},
        {"a profile that retimes", plain, both, "-vf setpts=0.5*PTS -af atempo=2", 10.0, ""},
        {"ended with the shortest stream", shortSound, both, "-shortest", 8.0, ""},
        {"an estimated length says nothing", guessed, {Out('a', 0)}, "-vn", 30.0, ""},
        // From 1.5 s to 4 s: an MP3 of its 2.5 s holds it all.
        {"sound that starts late", Streams({Picture(0, 0, 4), Sound(1, 1.5, 4)}, 4), {Out('a', 1)}, "-vn", 2.5, ""},
    };
    for (const Case& c : cases) {
        const ZRCtRunReport report = {c.converted, int(c.wrote.size()), c.wrote.data(), ""};
        const ResultCheck::Span lists = ResultCheck::Lists(c.source, c.wrote.empty() ? nullptr : &report, c.profile);
        EXPECT_EQ(ResultCheck::Note(c.converted, lists.length).utf8_string(), c.note)
            << c.what << ": lists " << lists.length;
    }
}

// How long a result is, from where its first stream begins: an MP3 drops a
// late start; nothing is known of an estimate or of a picture alone.
TEST(ResultCheckTest, WhatAResultHolds)
{
    EXPECT_DOUBLE_EQ(ResultCheck::Holds(Streams({Sound(0, 1.5, 4)})), 2.5);
    EXPECT_DOUBLE_EQ(ResultCheck::Holds(Streams({Picture(0, 0, 4), Sound(1, 1.5, 4)})), 4);
    EXPECT_DOUBLE_EQ(ResultCheck::Holds(Streams({Sound(0, 0, 35), Cover(1)})), 35);
    EXPECT_LT(ResultCheck::Holds(Streams({Sound(0, 0, 35)}, 0, true)), 0);
    EXPECT_LT(ResultCheck::Holds(Streams({Cover(0)})), 0);
}

// The options read as ffmpeg reads them: one tokenizer, quotes and times
// in every form it takes; a word inside a value is no option, a quoted
// option is one (ffmpeg gets it without its quotes).
TEST(ProfileSpanTest, TheSpanTheOptionsKeep)
{
    struct Case {
        const char* options;
        double seconds, frameRate;
        double kept;  // < 0: unknown
    } cases[] = {
        {"-vcodec mpeg4 -b 800k", 60, 25, 60},
        {"-t 5", 60, 25, 5},
        {"-t 1:30", 600, 25, 90},
        {"-t 01:00:00.5", 7200, 25, 3600.5},
        {"-t 1500ms", 60, 25, 1.5},
        {"-ss 10", 60, 25, 50},
        {"-ss 10 -to 25", 60, 25, 15},
        {"-ss 10 -to 25 -t 3", 60, 25, 3},
        {"-ss 90", 60, 25, 0},
        {"-vframes 50", 60, 25, 2},
        {"-frames:v 50", 60, 0, -1},
        {"-frames:a 50", 60, 25, -1},
        {"-fs 10M", 60, 25, -1},
        {"-vf scale=320:-2,setpts=2*PTS", 60, 25, -1},
        {"-af \"atempo=1.5\"", 60, 25, -1},
        {"-filter_complex \"[0:v]trim=0:5[v]\" -map [v]", 60, 25, -1},
        {"-vf scale=-2:480 -map 0:v:0 -map 0:a:1", 60, 25, 60},
        {"-metadata \"title=-t 5\"", 60, 25, 60},
        {"\"-t\" 5", 60, 25, 5},
        {"-metadata comment=setpts", 60, 25, 60},
        {"-t soon", 60, 25, -1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ProfileSpan::Of(c.options).Keep(c.seconds, c.frameRate), c.kept) << c.options;
    EXPECT_TRUE(ProfileSpan::Of("-vcodec mpeg4 -shortest").Shortest());
    EXPECT_FALSE(ProfileSpan::Of("-metadata x=-shortest").Shortest());
}

}  // namespace
