// Which of ffmpeg's error lines count as a report of damage in the source:
// lines as ffmpeg 5.1 prints them at -loglevel error for truncated, cut and
// corrupted sources, and for healthy ones.
#include "Converter.h"
#include "FfmpegLog.h"
#include "FfmpegOutput.h"
#include "SourceDamage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A line counts only when a demuxer reports a partial or prematurely ended file, when decoding a
// stream fails, or when the line begins with the source URL followed by ": ". Codec notes in [h264
// @ ...] and similar form don't count, nor do output errors or repeat notes. The ".part" case
// shows the URL must be followed by the colon, not just be a prefix of the file name.
TEST(SourceDamageTest, CountsReadAndDecodeFailuresNotDecoderNotes)
{
    const std::string url = "file:/media/in put.mp4";
    struct Case {
        const char* line;
        bool counts;
    } cases[] = {
        // An MP4 cut short (its index in front).
        {"[mov,mp4,m4a,3gp,3g2,mj2 @ 0x556cfd2f01c0] stream 1, offset 0x49e29: partial file", true},
        {"Error while decoding stream #0:0: Invalid data found when processing input", true},
        // Matroska and WebM cut short.
        {"[matroska,webm @ 0x5625ab5321c0] File ended prematurely", true},
        // A read error, after which ffmpeg takes the source as ended.
        {"file:/media/in put.mp4: Input/output error", true},
        {"file:/media/in put.mp4: Invalid data found when processing input", true},
        // Decoder notes: cut recordings and junk after the last frame say
        // these of files that convert whole.
        {"[h264 @ 0x55a9158fa380] Invalid NAL unit size (3534 > 1685).", false},
        {"[h264 @ 0x55a9158fa380] Error splitting the input into NAL units.", false},
        {"[NULL @ 0x55a91586d680] missing picture in access unit with size 1689", false},
        {"[h264 @ 0x5598c9d74480] non-existing PPS 0 referenced", false},
        {"[h264 @ 0x5598c9d74480] decode_slice_header error", false},
        {"[h264 @ 0x55f837794a00] error while decoding MB 17 1", false},
        {"[mpeg4 @ 0x563cb9ec49c0] ac-tex damaged at 6 1", false},
        {"[mp3float @ 0x556f716eac80] Header missing", false},
        {"    Last message repeated 1 times", false},
        // Warnings of healthy files (not printed at -loglevel error) and
        // errors about the output.
        {"[mp3 @ 0x5559190c71c0] Estimating duration from bitrate, this may be inaccurate", false},
        {"Please use -b:a or -b:v, -b is ambiguous", false},
        {"Output file #0 does not contain any stream", false},
        {"file:/out/.mv-1-0-out.avi: No space left on device", false},
        // Another file's name that begins like the source's.
        {"file:/media/in put.mp4.part: Input/output error", false},
    };
    // Each line is judged on its own against the URL, and the failing line is printed with the
    // expectation.
    for (const Case& c : cases)
        EXPECT_EQ(SourceDamage::Reports(c.line, url), c.counts) << c.line;
}

// Lines as ffmpeg 5.1 writes them at -loglevel level+verbose, read in order:
// each message's level and context, its text as -loglevel error printed it,
// the lines a newline in a name splits off, and the source's format.
TEST(FfmpegLogTest, ReadsLevelsContextsAndTheSourceFormat)
{
    // The demuxer is read from the log after each line, so the case shows what the log knows at
    // that point in the sequence. Lines with no level tag are the untagged ones.
    struct Case {
        const char* line;
        const char* context;
        const char* text;
        bool error;
        const char* demuxer;  // known after the line
        bool untagged = false;
    } cases[] = {
        // Written before ffmpeg's log starts, by the loader.
        {"ffmpeg: error while loading shared libraries: libx264.so.164: cannot open shared object file", "",
         "ffmpeg: error while loading shared libraries: libx264.so.164: cannot open shared object file", true,
         "", true},
        {"[info] Input #0, matroska,webm, from 'file:/m/a", "", "Input #0, matroska,webm, from 'file:/m/a", false,
         "matroska,webm"},
        {"b.mkv':", "", "b.mkv':", false, "matroska,webm", true},
        {"[info]   Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps", "",
         "  Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps", false, "matroska,webm"},
        {"[info] Input #1, mp3, from 'file:/m/c.mp3':", "", "Input #1, mp3, from 'file:/m/c.mp3':", false,
         "matroska,webm"},
        {"[aac @ 0x56183da4e540] [error] Number of scalefactor bands in group (56) exceeds limit (49).", "aac",
         "[aac @ 0x56183da4e540] Number of scalefactor bands in group (56) exceeds limit (49).", true,
         "matroska,webm"},
        {"[error] Error while decoding stream #0:1: Invalid data found when processing input", "",
         "Error while decoding stream #0:1: Invalid data found when processing input", true, "matroska,webm"},
        {"    Last message repeated 2 times", "", "    Last message repeated 2 times", true, "matroska,webm", true},
        {"[matroska,webm @ 0x56183da010c0] [error] Element at 0x78695 ending at 0x7b50a exceeds containing "
         "master element ending at 0x7a551",
         "matroska,webm",
         "[matroska,webm @ 0x56183da010c0] Element at 0x78695 ending at 0x7b50a exceeds containing master "
         "element ending at 0x7a551",
         true, "matroska,webm"},
        {"[mp4 @ 0x5601] [aac @ 0x5602] [warning] Qavg: 211.3", "aac", "[mp4 @ 0x5601] [aac @ 0x5602] Qavg: 211.3",
         false, "matroska,webm"},
        {"[error] file:/out/.mv-1-0-x", "", "file:/out/.mv-1-0-x", true, "matroska,webm"},
        {"y.avi: No space left on device", "", "y.avi: No space left on device", true, "matroska,webm", true},
        // Text that only looks like a level or a context.
        {"[info] [error] of mine", "", "[error] of mine", false, "matroska,webm"},
        {"[not a context] [error] x", "", "[not a context] [error] x", false, "matroska,webm", true},
        {"[info] Output #0, avi, to 'file:/out/.mv-1-0-x.avi':", "", "Output #0, avi, to 'file:/out/.mv-1-0-x.avi':",
         false, "matroska,webm"},
        {"[info] size=      76kB time=00:00:10.04 bitrate=  62.1kbits/s", "",
         "size=      76kB time=00:00:10.04 bitrate=  62.1kbits/s", false, "matroska,webm"},
        // A library that writes past the log, after an info line.
        {"x265 [error]: strict-cbr: bitrate must be set", "", "x265 [error]: strict-cbr: bitrate must be set", false,
         "matroska,webm", true},
    };
    // A new log knows no demuxer until an "Input #0" line names one.
    FfmpegLog log;
    EXPECT_EQ(log.Demuxer(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Read strips the first level tag from the text and keeps any "[name @ address]" prefixes.
        // The context is the name in the last such prefix, so "[mp4 @ ...] [aac @ ...]" gives
        // "aac". A second bracketed word after the level, as in "[info] [error] of mine", stays in
        // the text and does not set the level. A bracket not in "name @ address" form, as in "[not
        // a context] [error] x", leaves the whole line untagged.
        const FfmpegLog::Line line = log.Read(c.line);
        EXPECT_EQ(line.context, c.context);
        EXPECT_EQ(line.text, c.text);
        // Untagged lines take the error flag of the last tagged line. "Last message repeated" and
        // "y.avi: No space left on device" follow error lines and count as errors. "b.mkv':" and
        // the x265 line follow info lines and do not. The loader's line, read before any tagged
        // line, counts as an error.
        EXPECT_EQ(line.error, c.error);
        // Only "Input #0" sets the demuxer. The name split across two lines by the newline still
        // yields "matroska,webm", and the later "Input #1, mp3" leaves it unchanged.
        EXPECT_EQ(log.Demuxer(), c.demuxer);
        EXPECT_EQ(line.continued, c.untagged);
    }
    // The muxer comes from the "Output #0, avi" line, the only output line in the sequence.
    EXPECT_EQ(log.Muxer(), "avi");
}

// Whole runs as ffmpeg 5.1 prints them at -loglevel level+verbose: each
// line's class, whether an error about the output was reported (which fails
// a run even at exit 0), the damage noted in the source, and the reason's
// last line, the one that names the cause. The verbose lines (the source's
// demuxer's notes, the closing statistics naming the source and the output,
// some between two errors) change none of these.
TEST(FfmpegOutputTest, ClassesEachLineOnceAndNamesTheCause)
{
    using K = FfmpegOutput::Kind;
    // The temporary output name is what the output lines carry, and Reason must replace it with
    // the final name passed in.
    const std::string src = "file:/m/clip20.ts", temp = "/o/.mv-7-0-0badc0de-clip20.mp4";
    const std::string in = "[info] Input #0, mpegts, from '" + src + "':";
    const std::string out = "[info] Output #0, mp4, to 'file:" + temp + "':";
    struct Step {
        // The kind ReadError must return for this line, given every line before it in the same
        // run.
        std::string line;
        K kind;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool outputFailed;
        const char* cause;   // the reason's last line
        const char* damage;  // in the damage report; "" for none
    } cases[] = {
        {"music with cover art",
         {{in, K::kOther}, {out, K::kOutput},
          {"[mp4 @ 0x55fb8f1566c0] [error] Could not find tag for codec h264 in stream #0, codec not currently "
           "supported in container", K::kOutput},
          {"[error] Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument",
           K::kOutput},
          {"[error] Error initializing output stream 0:1 -- ", K::kOutput}},
         true,
         "[mp4 @ 0x55fb8f1566c0] Could not find tag for codec h264 in stream #0, codec not currently supported "
         "in container", ""},
        {"the index on a full disk (exit 0)",
         {{in, K::kOther}, {out, K::kOutput},
          {"[error] Error writing trailer of file:" + temp + ": No space left on device", K::kOutput},
          {"[error] Error closing file file:" + temp + ": No space left on device", K::kOutput}},
         true, "Error writing trailer of /o/clip20.mp4: No space left on device", ""},
        {"a full disk while writing",
         {{in, K::kOther}, {out, K::kOutput},
          {"[error] av_interleaved_write_frame(): No space left on device", K::kOutput},
          {"[error] Error writing trailer of file:" + temp + ": No space left on device", K::kOutput},
          {"[error] Error closing file file:" + temp + ": No space left on device", K::kOutput},
          {"[error] Conversion failed!", K::kOther}},
         true, "Error writing trailer of /o/clip20.mp4: No space left on device", ""},
        {"an encoder that cannot start",
         {{in, K::kOther}, {out, K::kOutput},
          {"[libx264 @ 0x5601] [error] width not divisible by 2 (321x240)", K::kOther},
          {"[error] Error initializing output stream 0:0 -- Error while opening encoder for output stream #0:0 - "
           "maybe incorrect parameters such as bit_rate, rate, width or height", K::kOutput},
          {"[error] Conversion failed!", K::kOther}},
         true, "[libx264 @ 0x5601] width not divisible by 2 (321x240)", ""},
        {"a TS cut to half its bytes (exit 0)",
         {{in, K::kOther}, {out, K::kOutput},
          {"[h264 @ 0x55ac12021100] [error] error while decoding MB 5 10, bytestream -30", K::kOther},
          {"[h264 @ 0x55ac12021100] [info] concealing 144 DC, 144 AC, 144 MV errors in I frame", K::kOther},
          {"[warning] " + src + ": corrupt decoded frame in stream 0", K::kSource},
          {"[info] size=     563kB time=00:00:10.04 bitrate= 459.3kbits/s speed=29.5x", K::kOther}},
         false, "[h264 @ 0x55ac12021100] error while decoding MB 5 10, bytestream -30",
         "corrupt decoded frame in stream 0"},
        {"an unreadable source",
         {{in, K::kOther}, {"[mpegts @ 0x5601] [error] Packet corrupt (stream = 0, dts = 2250).", K::kSource},
          {"[error] " + src + ": Invalid data found when processing input", K::kSource}},
         false, "file:/m/clip20.ts: Invalid data found when processing input", "Invalid data found"},
        {"an MPEG muxer's buffer notes (exit 0)",
         {{in, K::kOther}, {"[info] Output #0, dvd, to 'file:" + temp + "':", K::kOutput},
          {"[mpeg2video @ 0x5602] [error] rc buffer underflow", K::kOther},
          {"[dvd @ 0x5601] [error] buffer underflow st=0 bufi=1012 size=9189", K::kOutput},
          {"[dvd @ 0x5601] [error] buffer underflow st=0 bufi=0 size=63890", K::kOutput}},
         false, "[dvd @ 0x5601] buffer underflow st=0 bufi=0 size=63890", ""},
        {"an MPEG muxer's buffer notes, then a full disk",
         {{in, K::kOther}, {"[info] Output #0, dvd, to 'file:" + temp + "':", K::kOutput},
          {"[dvd @ 0x5601] [error] buffer underflow st=0 bufi=1012 size=9189", K::kOutput},
          {"[error] av_interleaved_write_frame(): No space left on device", K::kOutput},
          {"[dvd @ 0x5601] [error] buffer underflow st=0 bufi=0 size=63890", K::kOutput},
          {"[error] Error writing trailer of file:" + temp + ": No space left on device", K::kOutput},
          {"[error] Conversion failed!", K::kOther}},
         true, "Error writing trailer of /o/clip20.mp4: No space left on device", ""},
        {"a healthy run's warnings",
         {{"[mpegts @ 0x5600] [verbose] Skipping 0 bytes of junk at 440.", K::kOther},
          {in, K::kOther},
          {"[mpegts @ 0x5600] [verbose] Probe buffer size limit of 5000000 bytes reached", K::kSource},
          {out, K::kOutput},
          {"[mp4 @ 0x5601] [warning] Non-monotonous DTS in output stream 0:1", K::kOutput},
          {"[warning] " + src + ": Non-monotonous DTS in stream 0", K::kSource},
          {"[mp4 @ 0x5601] [info] Starting second pass: moving the moov atom to the beginning of the file",
           K::kOutput},
          {"[verbose] Input file #0 (" + src + "):", K::kOther},
          {"[verbose]   Input stream #0:0 (video): 100 packets read (361791 bytes); 100 frames decoded; ",
           K::kOther},
          {"[verbose] Output file #0 (file:" + temp + "):", K::kOutput},
          {"[verbose]   Output stream #0:0 (video): 100 frames encoded; 100 packets muxed (186858 bytes); ",
           K::kOther}},
         false, "", ""},
        {"the index on a full disk, the closing statistics between its errors",
         {{in, K::kOther}, {out, K::kOutput},
          {"[verbose] No more output streams to write to, finishing.", K::kOther},
          {"[error] Error writing trailer of file:" + temp + ": No space left on device", K::kOutput},
          {"[verbose] Input file #0 (" + src + "):", K::kOther},
          {"[verbose] Output file #0 (file:" + temp + "):", K::kOutput},
          {"[verbose]   Output stream #0:0 (video): 100 frames encoded; 100 packets muxed (186858 bytes); ",
           K::kOther},
          {"[AVIOContext @ 0x55b0093257c0] [verbose] Statistics: 0 bytes written, 1 seeks, 1 writeouts", K::kOther},
          {"[error] Error closing file file:" + temp + ": No space left on device", K::kOutput}},
         true, "Error writing trailer of /o/clip20.mp4: No space left on device", ""},
    };
    // Each case uses a new reader, so no error, cause or damage carries over between runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader is given the source URL and the temporary path, so it can tell which lines
        // are about the source and which are about the output.
        FfmpegOutput reader(src, temp);
        for (const Step& step : c.steps)
            EXPECT_EQ(reader.ReadError(step.line), step.kind) << step.line;
        // Output-kind lines do not all fail a run. The DVD muxer's buffer underflow lines are
        // kOutput, yet with nothing else they leave OutputFailed false. Add a no-space error and
        // it becomes true.
        EXPECT_EQ(reader.OutputFailed(), c.outputFailed);
        // The cause the cases expect is not simply the last error. In the full-disk runs it is the
        // trailer line, with "file:" plus the temporary path turned into "/o/clip20.mp4". Later
        // closing and "Conversion failed!" lines and the verbose statistics between them don't
        // displace it. For the encoder that cannot start, it is the libx264 line before the
        // kOutput line.
        const std::string reason = reader.Reason("/o/clip20.mp4");
        // If the reason has no newline, rfind returns npos, and npos + 1 wraps to 0, so the whole
        // reason is compared.
        EXPECT_EQ(reason.substr(reason.rfind('\n') + 1), c.cause) << reason;
        // The temporary file's name must never reach the reason the user sees.
        EXPECT_EQ(reason.find(".mv-"), std::string::npos) << reason;
        // Damage is checked as a substring, so the report may carry more text around the expected
        // phrase. A case with no expected damage requires an empty report, even for the healthy
        // run's kSource lines, such as the probe buffer and DTS notes.
        if (*c.damage)
            EXPECT_NE(reader.Damage().find(c.damage), std::string::npos) << reader.Damage();
        else
            EXPECT_EQ(reader.Damage(), "");
    }
}

// Only out_time_ms lines with a number count as progress, and the number is divided by 1000000:
// 1500000 gives 1.5 and 20040000 gives 20.04, with leading spaces allowed. The negative value,
// "N/A", out_time and progress=end all give kOther.
TEST(FfmpegOutputTest, ProgressIsTheTimeConvertedInMicroseconds)
{
    struct Case {
        const char* line;
        FfmpegOutput::Kind kind;
        double seconds;
    } cases[] = {
        {"out_time_ms=1500000", FfmpegOutput::kProgress, 1.5},
        {"out_time_ms=   20040000", FfmpegOutput::kProgress, 20.04},
        {"out_time_ms=-9223372036854775807", FfmpegOutput::kOther, 0},
        {"out_time_ms=N/A", FfmpegOutput::kOther, 0},
        {"out_time=00:00:01.500000", FfmpegOutput::kOther, 0},
        {"progress=end", FfmpegOutput::kOther, 0},
    };
    FfmpegOutput reader("file:/m/a.mp4", "/o/.mv-1-0-x.avi");
    for (const Case& c : cases) {
        // seconds is reset before each call, so the 0 expected for kOther lines shows ReadProgress
        // leaves it untouched.
        double seconds = 0;
        EXPECT_EQ(reader.ReadProgress(c.line, seconds), c.kind) << c.line;
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.line;
    }
}

// The profile's parameters cannot change the log's form the converter
// reads, nor the overwrite choice.
TEST(ConverterArgsTest, TheLogFormAndOverwriteStayTheConvertersOwn)
{
    // BuildArgs sets output to the last quoted path and keeps that path out of the argument list.
    std::string output;
    // In the profile's parameters, "-ii" becomes "-i" and its path gets the "file:" prefix. The
    // unquoted "-v quiet", "-loglevel repeat+error", "-y" and "-n" are dropped in favour of the
    // fixed leading arguments. "-vcodec mpeg4" and the quoted "-v" pass through in order after the
    // input.
    const std::vector<std::string> args = Converter::BuildArgs(
        "-ii \"/m/a.mp4\" -v quiet -loglevel repeat+error -y -n -vcodec mpeg4 \"-v\" \"/o/b.avi\"", output);
    EXPECT_EQ(output, "/o/b.avi");
    const std::vector<std::string> expected = {"ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-loglevel",
                                               "level+verbose", "-y", "-progress", "pipe:1", "-i", "file:/m/a.mp4",
                                               "-vcodec", "mpeg4", "-v"};
    EXPECT_EQ(args, expected);
}

}  // namespace
