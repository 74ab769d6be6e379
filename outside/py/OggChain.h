// The links of a chained Ogg file (Ogg files joined end to end), read from
// its page headers: libavformat gives the length of the last link alone,
// and ffmpeg converts the first link of a picture stream only (a sound
// stream's links it reads on). Opus, Vorbis and Theora streams are timed
// from their granule positions; nothing is decoded.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <vector>

class OggChain {
public:
    // Files up to this size have their pages walked; the walk reads each
    // page's header and skips its body.
    static constexpr int64_t kMaxBytes = int64_t(256) << 20;
    // Bytes of the file's end looked through for signs of a chain.
    static constexpr int64_t kTailBytes = int64_t(64) << 10;

    // Whether the file's end shows a chain: a page there, past the file's
    // first, that begins a logical stream, that follows the end of its own
    // stream, or whose stream the first link does not have. Moves the read
    // position.
    static bool Shows(AVFormatContext* fmt, int64_t fileSize);

    // Per stream of fmt (the first link's streams), where streams of its
    // kind end in the whole chain, in seconds from the file's start: the
    // links before the last one that has such a stream, added up, and that
    // stream's own end. Empty when the pages cannot tell (a link with no
    // stream of a known clock, a file larger than kMaxBytes, a page that
    // does not follow where the one before it ends). Moves the read
    // position.
    static std::vector<double> Ends(AVFormatContext* fmt, int64_t fileSize);

    // A page's fixed header, before its segment table, and its flags.
    static constexpr int kHeaderBytes = 27;
    static constexpr unsigned char kBeginsStream = 0x02;
    static constexpr unsigned char kEndsStream = 0x04;
    // The first bytes of a stream's first packet that tell its codec and
    // clock (Theora's identification header is the longest).
    static constexpr int kIdentBytes = 42;
};
