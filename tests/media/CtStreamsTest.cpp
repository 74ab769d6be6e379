// What ffmpeg's own lines say of the output's streams, read from whole runs
// as ffmpeg 5.1 prints them at -loglevel level+verbose: the stream list, the
// mapping and the closing statistics; names that hold lines of their own
// and tags that repeat a stream's line never make the report say other.
#include "FfmpegLog.h"
#include "FfmpegStreams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The input and output names that the reader is constructed with and that the logs print; lines
// count for the output only when they name these.
const std::string kSource = "file:/m/two.mkv";
const std::string kOutput = "file:.mv-7-0-0badc0de-out.mkv";

// A stream as one line: type, source, copy, frames, samples, rate, fps.
std::string Text(const ZRCtOutputStream& s)
{
    // snprintf truncates instead of writing past the buffer; an unset type prints as '?'. Example:
    // a video stream encoded from 0:0 with 100 frames, unknown samples and 25 fps reads "v 0:0 enc
    // 100f -1s 0Hz 25fps".
    char text[160];
    std::snprintf(text, sizeof text, "%c %d:%d %s %lldf %llds %dHz %gfps", s.type ? s.type : '?', s.sourceFile,
                  s.sourceStream, s.copied ? "copy" : "enc", s.frames, s.samples, s.sampleRate, s.frameRate);
    return text;
}

// Order is kept, so comparing the vectors also checks the order of the output's streams.
std::vector<std::string> Texts(const std::vector<ZRCtOutputStream>& streams)
{
    std::vector<std::string> texts;
    for (const ZRCtOutputStream& s : streams)
        texts.push_back(Text(s));
    return texts;
}

// Reads the error output as the converter hands it over: split at "\r" and
// "\n", empty lines left out.
std::vector<std::string> ReadRun(const std::string& log, const std::string& output = kOutput,
                                 const std::vector<std::string>& inputs = {kSource},
                                 const std::vector<std::string>& attachments = {})
{
    // The reader is given every name in advance, so it can recognise each name whole wherever a
    // line prints it.
    FfmpegStreams streams(output, inputs, attachments);
    std::string line;
    // The appended "\n" flushes a last line that has no break; skipping empty pieces makes "\r\n"
    // end one line, not two. A name holding a break is split here as well, just as in the
    // converter's own output.
    for (char c : log + "\n") {
        if (c != '\n' && c != '\r') {
            line += c;
        } else if (!line.empty()) {
            // Lines are handed over one at a time and in log order; the reader has to keep
            // whatever state it needs from one line to the next.
            streams.Read(line);
            line.clear();
        }
    }
    return Texts(streams.Streams());
}

// The lines of ffmpeg's report that hold no names: the source's list.
const std::string kInputList =
    "[info]   Stream #0:0: Video: h264 (High 4:4:4 Predictive), 1 reference frame, yuv444p(tv, progressive, "
    "left), 320x240 [SAR 1:1 DAR 4:3], 25 fps, 25 tbr, 1k tbn\n"
    "[info]     Metadata:\n"
    "[info]       DURATION        : 00:00:04.023000000\n"
    "[info]   Stream #0:1: Audio: aac (LC), 44100 Hz, mono, fltp (default)\n"
    "[info]   Stream #0:2: Audio: aac (LC), 48000 Hz, stereo, fltp\n";

// A decoder note, then the input's header naming `source` as FfmpegLog::Printed gives it, then the
// input's stream list, which must not be taken for the output's.
std::string Head(const std::string& source = kSource)
{
    return "[h264 @ 0x563ca985dfc0] [verbose] Reinit context to 320x240, pix_fmt: yuv444p\n"
           "[info] Input #0, matroska,webm, from '" +
           FfmpegLog::Printed(source) + "':\n" + kInputList;
}

// The output's header names the container format and `output`; the metadata lines that follow
// belong to the file, not to any stream.
std::string OutputHead(const std::string& format = "matroska", const std::string& output = kOutput)
{
    return "[info] Output #0, " + format + ", to '" + FfmpegLog::Printed(output) + "':\n" +
           "[info]   Metadata:\n"
           "[info]     encoder         : Lavf59.27.100\n";
}

// The closing statistics up to the output file's header; the input file's section comes first and
// its "Input stream" lines must not be counted for the output.
std::string StatsHead(const std::string& source = kSource, const std::string& output = kOutput)
{
    return "[verbose] No more output streams to write to, finishing.\n"
           "[info] video:77kB audio:95kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 2%\n"
           "[verbose] Input file #0 (" +
           FfmpegLog::Printed(source) +
           "):\n"
           "[verbose]   Input stream #0:0 (video): 100 packets read (78551 bytes); \n"
           "[verbose]   Total: 463 packets (177951 bytes) demuxed\n"
           "[verbose] Output file #0 (" +
           FfmpegLog::Printed(output) + "):\n";
}

// Output stream 0 as an encoded mpeg4 video at 25 fps, followed by its Metadata and Side data
// lines, which belong to that stream.
const std::string kVideoList =
    "[info]   Stream #0:0: Video: mpeg4, 1 reference frame (FMP4 / 0x34504D46), yuv420p(tv, progressive, left), "
    "320x240 (0x0) [SAR 1:1 DAR 4:3], q=2-31, 200 kb/s, 25 fps, 1k tbn\n"
    "[info]     Metadata:\n"
    "[info]       encoder         : Lavc59.37.100 mpeg4\n"
    "[info]     Side data:\n"
    "[info]       cpb: bitrate max/min/avg: 0/0/200000 buffer size: 0 vbv_delay: N/A\n";
// The lines that follow the last output stream's statistics and close the run.
const std::string kTotal = "[verbose]   Total: 445 packets (175633 bytes) muxed\n"
                           "[AVIOContext @ 0x563ca98845c0] [verbose] Statistics: 216360 bytes written, 1 seeks\n";

TEST(FfmpegStreamsTest, ReadsTheListTheMappingAndTheStatistics)
{
    // Each case pairs a whole log with the expected stream texts in output order and with the
    // attachment names given to the reader. Frames come from "frames encoded" for encoded streams
    // (155f, not the 156 packets) and from "packets muxed" for copied ones (189f). Samples are
    // known only when encoded audio reports them, and the rate of copied audio comes from the list
    // (48000Hz). Only video gets a frame rate: "29.97 fps" is taken over "25 tbr", "1k fps"
    // becomes 1000, and an attached picture without fps gets 0. A graph fed by one input keeps
    // that input as its source (0:0, and 0:1 and 0:2 for two graphs); one fed by several inputs
    // gives -1:-1. Attachments are 't' with source -1:-1. Without statistics the frames stay -1,
    // and a run that names no streams gives none.
    struct Case {
        const char* what;
        std::string log;
        std::vector<std::string> streams;
        std::vector<std::string> attachments;
    } cases[] = {
        {"encoded and copied, two sound tracks",
         Head() +
             "[info] Stream mapping:\n"
             "[info]   Stream #0:0 -> #0:0 (h264 (native) -> mpeg4 (native))\n"
             "[info]   Stream #0:2 -> #0:1 (copy)\n"
             "[info]   Stream #0:1 -> #0:2 [sync #0:0] (aac (native) -> mp3 (libmp3lame))\n"
             "[graph_1_in_0_1 @ 0x563ca98c8a80] [verbose] tb:1/44100 samplefmt:fltp samplerate:44100 chlayout:mono\n" +
             OutputHead() + kVideoList +
             "[info]   Stream #0:1: Audio: aac (LC) ([255][0][0][0] / 0x00FF), 48000 Hz, stereo, fltp\n"
             "[info]   Stream #0:2: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, mono, fltp, delay 1105 (default)\n"
             "[info] frame=  100 fps=0.0 q=-1.0 Lsize=     175kB time=00:00:04.05 bitrate= 355.0kbits/s\n" +
             StatsHead() +
             "[verbose]   Output stream #0:0 (video): 100 frames encoded; 100 packets muxed (172889 bytes); \n"
             "[verbose]   Output stream #0:1 (audio): 189 packets muxed (64482 bytes); \n"
             "[verbose]   Output stream #0:2 (audio): 155 frames encoded (178176 samples); 156 packets muxed "
             "(32600 bytes); \n" +
             kTotal,
         {"v 0:0 enc 100f -1s 0Hz 25fps", "a 0:2 copy 189f -1s 48000Hz 0fps", "a 0:1 enc 155f 178176s 44100Hz 0fps"},
         {}},
        {"all copied: the list before the mapping; subtitles, an attachment",
         Head() + OutputHead() +
             "[info]   Stream #0:0: Video: h264 (High 4:4:4 Predictive), 1 reference frame (H264 / 0x34363248), "
             "yuv444p(tv, progressive, left), 320x240 (0x0) [SAR 1:1 DAR 4:3], q=2-31, 29.97 fps, 25 tbr, 1k tbn\n"
             "[info]   Stream #0:1(eng): Subtitle: ass\n"
             "[info]   Stream #0:2: Attachment: none\n"
             "[info]     Metadata:\n"
             "[info]       filename        : font.ttf\n"
             "[info] Stream mapping:\n"
             "[info]   Stream #0:0 -> #0:0 (copy)\n"
             "[info]   Stream #0:3 -> #0:1 (copy)\n"
             "[info]   File font.ttf -> Stream #0:2\n" +
             StatsHead() +
             "[verbose]   Output stream #0:0 (video): 100 packets muxed (78551 bytes); \n"
             "[verbose]   Output stream #0:1 (subtitle): 2 packets muxed (50 bytes); \n"
             "[verbose]   Output stream #0:2 (attachment): 0 packets muxed (0 bytes); \n" +
             kTotal,
         {"v 0:0 copy 100f -1s 0Hz 29.97fps", "s 0:3 copy 2f -1s 0Hz 0fps", "t -1:-1 copy 0f -1s 0Hz 0fps"},
         {"font.ttf"}},
        {"a copied cover picture into MP3",
         "[mp3 @ 0x564a0fc86100] [verbose] Skipping 0 bytes of junk at 440.\n"
         "[info] Input #0, mp3, from 'file:/m/two.mkv':\n"
         "[info] Stream mapping:\n"
         "[info]   Stream #0:1 -> #0:0 (copy)\n"
         "[info]   Stream #0:0 -> #0:1 (mp3 (mp3float) -> mp3 (libmp3lame))\n"
         "[auto_aresample_0 @ 0x564a0fca7380] [verbose] ch:1 chl:mono fmt:fltp r:44100Hz -> ch:2 chl:stereo\n" +
             OutputHead("mp3") +
             "[info]   Stream #0:0: Video: png, 1 reference frame, rgb24(pc), 64x64 (0x0) [SAR 1:1 DAR 1:1], "
             "q=2-31, 90k tbr, 90k tbn (attached pic)\n"
             "[info]   Stream #0:1: Audio: mp3, 44100 Hz, stereo, fltp, delay 1105\n" +
             StatsHead() +
             "[verbose]   Output stream #0:0 (video): 1 packets muxed (190 bytes); \n"
             "[verbose]   Output stream #0:1 (audio): 115 frames encoded (132300 samples); 116 packets muxed "
             "(48483 bytes); \n" +
             kTotal,
         {"v 0:1 copy 1f -1s 0Hz 0fps", "a 0:0 enc 115f 132300s 44100Hz 0fps"}, {}},
        {"one graph of one input beside a simple one",
         Head() +
             "[info] Stream mapping:\n"
             "[info]   Stream #0:0 (h264) -> scale:default (graph 0)\n"
             "[info]   scale:default (graph 0) -> Stream #0:0 (mpeg4)\n"
             "[info]   Stream #0:1 -> #0:1 (aac (native) -> mp3 (libmp3lame))\n"
             "[mpeg4 @ 0x5645de087cc0] [warning] too many threads/slices (9), reducing to 8\n" +
             OutputHead("avi") + kVideoList +
             "[info]   Stream #0:1: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, mono, fltp, delay 1105\n" +
             StatsHead() +
             "[verbose]   Output stream #0:0 (video): 100 frames encoded; 100 packets muxed (104665 bytes); \n"
             "[verbose]   Output stream #0:1 (audio): 155 frames encoded (178176 samples); 156 packets muxed "
             "(32600 bytes); \n" +
             kTotal,
         {"v 0:0 enc 100f -1s 0Hz 25fps", "a 0:1 enc 155f 178176s 44100Hz 0fps"}, {}},
        {"one graph of several inputs making two outputs",
         Head() +
             "[info] Stream mapping:\n"
             "[info]   Stream #0:0 (h264) -> split:default\n"
             "[info]   Stream #0:1 (aac) -> amix\n"
             "[info]   Stream #0:2 (aac) -> amix\n"
             "[info]   split -> Stream #0:0 (mpeg4)\n"
             "[info]   amix:default -> Stream #0:1 (libmp3lame)\n"
             "[info]   split -> Stream #0:2 (mpeg4)\n" +
             OutputHead() + kVideoList +
             "[info]   Stream #0:1: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, mono, fltp, delay 1105\n"
             "[info]   Stream #0:2: Video: mpeg4, yuv420p(tv, progressive, left), 320x240 (0x0), q=2-31, 200 kb/s, "
             "1k fps, 1k tbn\n" +
             StatsHead() +
             "[verbose]   Output stream #0:0 (video): 100 frames encoded; 100 packets muxed (172889 bytes); \n"
             "[verbose]   Output stream #0:1 (audio): 155 frames encoded (177812 samples); 156 packets muxed "
             "(32600 bytes); \n"
             "[verbose]   Output stream #0:2 (video): 100 frames encoded; 100 packets muxed (172889 bytes); \n" +
             kTotal,
         {"v -1:-1 enc 100f -1s 0Hz 25fps", "a -1:-1 enc 155f 177812s 44100Hz 0fps",
          "v -1:-1 enc 100f -1s 0Hz 1000fps"}, {}},
        {"two graphs, each of one input",
         Head() +
             "[info] Stream mapping:\n"
             "[info]   Stream #0:1 (aac) -> volume:default (graph 0)\n"
             "[info]   Stream #0:2 (aac) -> volume:default (graph 1)\n"
             "[info]   volume:default (graph 0) -> Stream #0:0 (libmp3lame)\n"
             "[info]   volume:default (graph 1) -> Stream #0:1 (libmp3lame)\n" +
             OutputHead() +
             "[info]   Stream #0:0: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, mono, fltp, delay 1105 (default)\n"
             "[info]   Stream #0:1: Audio: mp3 (U[0][0][0] / 0x0055), 48000 Hz, stereo, fltp, delay 1105\n" +
             StatsHead() +
             "[verbose]   Output stream #0:0 (audio): 155 frames encoded (178176 samples); 156 packets muxed "
             "(32600 bytes); \n"
             "[verbose]   Output stream #0:1 (audio): 168 frames encoded (193536 samples); 169 packets muxed "
             "(64896 bytes); \n" +
             kTotal,
         {"a 0:1 enc 155f 178176s 44100Hz 0fps", "a 0:2 enc 168f 193536s 48000Hz 0fps"}, {}},
        {"a run that ended before its statistics",
         Head() +
             "[info] Stream mapping:\n"
             "[info]   Stream #0:0 -> #0:0 (h264 (native) -> mpeg4 (native))\n" +
             OutputHead() + kVideoList,
         {"v 0:0 enc -1f -1s 0Hz 25fps"}, {}},
        {"nothing said", "[error] Unrecognized option 'bad-option'.\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same output and source names as the logs print, plus each case's attachments.
        EXPECT_EQ(ReadRun(c.log, kOutput, {kSource}, c.attachments), c.streams);
    }
}

// A run with every name ffmpeg prints whole: the source's (its header, a
// note of damage, its statistics), the output's (its list's header and its
// statistics') and an attachment's in the mapping.
std::string NamedRun(const std::string& source, const std::string& output, const std::string& attachment)
{
    // The list comes before the mapping here; the attachment is mapped by a "File ... -> Stream"
    // line, a warning begins with the source's name, and the statistics name both files, so every
    // name appears in a different kind of line.
    return Head(source) + OutputHead("matroska", output) +
           "[info]   Stream #0:0: Video: h264 (High), yuv420p(progressive), 320x240, q=2-31, 25 fps, 1k tbn\n"
           "[info]   Stream #0:1: Attachment: none\n"
           "[info] Stream mapping:\n"
           "[info]   Stream #0:0 -> #0:0 (copy)\n"
           "[info]   File " +
           FfmpegLog::Printed(attachment) + " -> Stream #0:1\n" + "[warning] " + FfmpegLog::Printed(source) +
           ": corrupt input packet in stream 0\n" + StatsHead(source, output) +
           "[verbose]   Output stream #0:0 (video): 100 packets muxed (78551 bytes); \n"
           "[verbose]   Output stream #0:1 (attachment): 0 packets muxed (0 bytes); \n" +
           kTotal;
}

// Names may hold line breaks and whole lines of ffmpeg's: each is read as
// part of the line it stands in, wherever it stands.
TEST(FfmpegStreamsTest, NamesNeverMakeLinesOfTheirOwn)
{
    // Each fake text would read as a real mapping, list or statistics line if a break inside a
    // name were taken for the end of a line; fakeStats ends in "\r\n" so that both kinds of break
    // are covered.
    const std::string fakeMapping = "\n[info] Stream mapping:\n[info]   Stream #0:2 -> #0:0 (copy)\n";
    const std::string fakeList = "\n[info]   Stream #0:0: Audio: mp3, 8000 Hz\n";
    const std::string fakeStats =
        "\n[verbose]   Output stream #0:0 (audio): 1 frames encoded (1 samples); 1 packets muxed (1 bytes); \r\n";
    // Each case gives three names that are printed into the log and also handed to the reader.
    struct Case {
        const char* what;
        std::string source, output, attachment;
    } cases[] = {
        {"plain names", kSource, kOutput, "font.ttf"},
        {"a source naming a mapping", "file:/m/two" + fakeMapping + ".mkv", kOutput, "font.ttf"},
        {"a source naming statistics", "file:/m/two" + fakeStats + "\n[verbose] Output file #0 (" + kOutput + "):",
         kOutput, "font.ttf"},
        {"an output naming a list and statistics", kSource, "file:.mv-7-0-0badc0de-out" + fakeList + fakeStats + ".mkv",
         "font.ttf"},
        {"an output name ending in a break", kSource, kOutput + "\n", "font.ttf"},
        {"an attachment naming a mapping", kSource, kOutput, "font" + fakeMapping + " -> Stream #0:0"},
        {"an attachment's name starting with a break", kSource, kOutput, fakeMapping + "\r\rfont.ttf"},
        {"control characters", "file:/m/t\x01wo\x1b[0m" + fakeMapping, kOutput, "\x07" + fakeMapping},
    };
    // The same result for every case: one copied video of 100 packets at 25 fps and the
    // attachment. Any fake line taken as real would change it; fakeMapping would make the source
    // 0:2, fakeList would give audio at 8000Hz, and fakeStats would give 1f.
    const std::vector<std::string> expected = {"v 0:0 copy 100f -1s 0Hz 25fps", "t -1:-1 copy 0f -1s 0Hz 0fps"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader gets exactly the names the log prints, so it can step over each one whole.
        EXPECT_EQ(ReadRun(NamedRun(c.source, c.output, c.attachment), c.output, {c.source}, {c.attachment}),
                  expected);
    }
}

// A tag's key or a language tag holds what ffmpeg prints as it is: lines
// that repeat a stream's line or a header leave that part unknown, never
// taken for ffmpeg's.
TEST(FfmpegStreamsTest, APartSaidTwiceTellsNothing)
{
    // Output stream 0 is encoded from 0:0 and output stream 1 is copied from 0:2.
    const std::string mapping = "[info] Stream mapping:\n"
                                "[info]   Stream #0:0 -> #0:0 (h264 (native) -> mpeg4 (native))\n"
                                "[info]   Stream #0:2 -> #0:1 (copy)\n";
    // Output stream 1's real list line, which carries the 48000 Hz expected for the copied track.
    const std::string audio = "[info]   Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp\n";
    // The statistics give 100 encoded frames for the video and 189 muxed packets for the copied
    // audio.
    const std::string stats = StatsHead() +
                              "[verbose]   Output stream #0:0 (video): 100 frames encoded; 100 packets muxed "
                              "(172889 bytes); \n"
                              "[verbose]   Output stream #0:1 (audio): 189 packets muxed (64482 bytes); \n" +
                              kTotal;
    // When a part is said twice and the two disagree, that part stays unknown. A second list line
    // or a list whose type differs from the statistics leaves the copied track at 0Hz, while its
    // type still comes from the statistics ('a'). A repeated mapping leaves both sources at -1:-1.
    // A language tag holding text that looks like another type does not change the result, because
    // the line is still one stream's line.
    struct Case {
        const char* what;
        std::string log;
        std::vector<std::string> streams;
    } cases[] = {
        {"as ffmpeg said it", Head() + mapping + OutputHead() + kVideoList + audio + stats,
         {"v 0:0 enc 100f -1s 0Hz 25fps", "a 0:2 copy 189f -1s 48000Hz 0fps"}},
        {"a tag's key holding a stream's line", Head() + mapping + OutputHead() + kVideoList +
             "[info]     Metadata:\n[info]       x\n[info]   Stream #0:1: Audio: mp3, 8000 Hz: y\n" + audio + stats,
         {"v 0:0 enc 100f -1s 0Hz 25fps", "a 0:2 copy 189f -1s 0Hz 0fps"}},
        {"a language tag naming another type", Head() + mapping + OutputHead() + kVideoList +
             "[info]   Stream #0:1(x): Audio: mp3, 8000 Hz, 9 fps): Audio: aac (LC), 48000 Hz, stereo, fltp\n" + stats,
         {"v 0:0 enc 100f -1s 0Hz 25fps", "a 0:2 copy 189f -1s 48000Hz 0fps"}},
        {"a list naming another type than the statistics", Head() + mapping + OutputHead() + kVideoList +
             "[info]   Stream #0:1: Video: mpeg4, 320x240, 5 fps\n" + stats,
         {"v 0:0 enc 100f -1s 0Hz 25fps", "a 0:2 copy 189f -1s 0Hz 0fps"}},
        {"a tag's key holding a mapping in the source's list",
         Head() + "[info]     Metadata:\n[info]       x\n[info] Stream mapping:\n"
                  "[info]   Stream #0:1 -> #0:0 (copy)\n[info]   Stream #0:1 -> #0:1 (copy)\n" +
             mapping + OutputHead() + kVideoList + audio + stats,
         {"v -1:-1 enc 100f -1s 0Hz 25fps", "a -1:-1 copy 189f -1s 48000Hz 0fps"}},
        {"a tag's key holding a mapping in the output's list",
         Head() + mapping + OutputHead() + kVideoList + "[info]       x\n[info] Stream mapping:\n" +
             "[info]   Stream #0:1 -> #0:0 (copy)\n" + audio + stats,
         {"v -1:-1 enc 100f -1s 0Hz 25fps", "a -1:-1 copy 189f -1s 0Hz 0fps"}},
    };
    // The default output and source names and no attachments, as every log here prints them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadRun(c.log), c.streams);
    }
}

}  // namespace
