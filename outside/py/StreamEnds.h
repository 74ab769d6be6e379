// Where a file's streams end, read from the packets near the file's end, for
// containers that store no length (pipe-written Matroska and WebM, some
// MPEG-TS). Nothing is decoded and only the file's tail is read.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <vector>

class StreamEnds {
public:
    // Per stream of fmt, where its last packet ends in seconds of the
    // stream's own clock (its timestamp plus its duration); negative where
    // none of its packets was found near the end. Moves fmt's read position:
    // read nothing through fmt afterwards without a seek.
    static std::vector<double> Measure(AVFormatContext* fmt);
};
