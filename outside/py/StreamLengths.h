// How long a file and each of its streams are: what the headers state, and
// what the file holds where its end shows it, read the cheap way for its
// container (Matroska's last clusters, the MP4, MOV or AVI index, the last
// packets of a container whose packets carry times, a walk of a stream
// without times of its own or of a small MPEG-TS or -PS whose clock may
// jump, the pages of a chained Ogg). Nothing is decoded.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <vector>

class StreamLengths {
public:
    // A measured end this much or less away from the stated one confirms
    // it: the stated end stays.
    static constexpr double kAgreeSeconds = 1.0;
    // An Ogg file whose last granule position gives a length further than
    // this (and than kRateShare of it) from the one its size gives at its
    // start's rate may be a chain of files: its pages are walked. A variable
    // rate may have them walked for nothing, which costs little.
    static constexpr double kRateSeconds = 2.0;
    static constexpr double kRateShare = 0.1;
    // An MPEG-TS or -PS too long to walk whose last times give more than
    // this many times the length its size gives at its start's rate (and
    // more than a jump's worth of seconds more) has a clock that jumped.
    static constexpr double kJumpShare = 4.0;

    struct Stream {
        AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
        bool picture = false;   // an attached picture: no span of time
        double start = 0;       // seconds from the file's start
        double end = 0;         // the measured end where it differs, else the stated one; 0 unknown
        double statedEnd = 0;   // what the headers state; 0 none
        bool measured = false;  // `end` was read from the file, not a header
    };

    std::vector<Stream> streams;  // one per stream of the file, in its order
    double length = 0;            // seconds, measured or stated as the ends are; 0 unknown
    double stated = 0;            // the container's own length; 0 none
    bool estimated = false;       // libavformat's guess from the bit rate

    // Moves fmt's read position: seek before reading packets again.
    static StreamLengths Of(AVFormatContext* fmt);

    // Where the file begins, in seconds of its streams' clocks.
    static double FileStart(const AVFormatContext* fmt);
    // A picture or sound stream that lasts: cover art does not.
    static bool Lasts(const AVStream* s);
};
