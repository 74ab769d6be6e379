// What an MP4 or MOV file's movie box states of its lengths: the movie
// header's (or a fragmented file's movie extends header's) and each track's,
// read from the box headers alone. libavformat replaces them with what the
// sample tables and fragments hold, so that the statement is lost there.
#pragma once

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdint>
#include <vector>

class MovieHeader {
public:
    // Boxes read before the search for the movie box gives up.
    static constexpr int kMaxBoxes = 4096;

    struct Track {
        uint32_t id = 0;      // as the demuxer's AVStream::id
        double seconds = 0;   // the track header's length, else the media header's; 0 none
    };

    bool found = false;       // a movie box was read
    bool fragmented = false;  // it has a movie extends box: samples come in fragments
    double seconds = 0;       // 0 when the movie states no length
    std::vector<Track> tracks;

    // Moves pb's read position.
    static MovieHeader Read(AVIOContext* pb, int64_t fileSize);
};
