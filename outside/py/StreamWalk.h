// A file's streams read whole from the start, packet by packet through the
// demuxer and its parsers, nothing decoded: what a stream without timestamps
// of its own holds (a bare MPEG, H.264 or HEVC picture stream, MP3, ADTS AAC,
// two such files joined), and what a stream whose clock jumps or starts over
// holds (MPEG-TS recordings joined or with a gap in the signal). Files larger
// than kMaxBytes are not walked: their jumps go unseen.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <vector>

class StreamWalk {
public:
    // Files up to this size are walked whole. The walk reads 390 to 600 MB/s
    // (H.264, ADTS AAC, MPEG-TS) to 1,100 MB/s (MPEG-2, AC-3) from the page
    // cache: at most some 80 ms a file.
    static constexpr int64_t kMaxBytes = int64_t(32) << 20;
    // A stream's clock that moves on by more than this between two packets,
    // or back by more than kBackSeconds, has jumped: what lies between is no
    // content. ffmpeg takes the same steps for jumps when it converts such a
    // file (its -dts_delta_threshold, and a tenth of a second back).
    static constexpr double kJumpSeconds = 10.0;
    static constexpr double kBackSeconds = 0.1;
    // Packets read at the file's start to tell whether they carry times.
    static constexpr int kTimeProbePackets = 32;
    // The start's rate is read over this many seconds of one stream, or
    // fewer where these many bytes or packets come first.
    static constexpr double kRateSeconds = 3.0;
    static constexpr int64_t kRateBytes = int64_t(4) << 20;
    static constexpr int kRatePackets = 4000;

    // Whether the file's streams carry no timestamps of their own, so that
    // libavformat numbers their packets from wherever it starts to read:
    // the demuxer says so (AVFMT_NOTIMESTAMPS), or it builds its index from
    // the packets read (AVFMT_GENERIC_INDEX, a bare stream) and the first
    // packets come without a time before libavformat fills one in
    // (AVFMT_FLAG_NOFILLIN), or its parser times them from the last group of
    // pictures (bare MPEG-4 part 2). Moves the read position.
    static bool Untimed(AVFormatContext* fmt);

    // Per stream of fmt, the seconds its packets hold from the file's start
    // to its end, the parts between jumps of its clock added up; negative
    // for a stream without packets, an attached picture, or a file larger
    // than kMaxBytes (nothing is read then, and the walk gives up past as
    // many bytes of packets). The times of `untimed` streams
    // are libavformat's own, counted from where the walk starts: they are
    // taken to start with the file. Moves the read position.
    static std::vector<double> Ends(AVFormatContext* fmt, bool untimed);

    // The file's length at the rate (bytes per second) of its first
    // seconds of packets; 0 when that cannot be told. Moves the read
    // position.
    static double LengthAtStartRate(AVFormatContext* fmt, int64_t fileSize);
};
