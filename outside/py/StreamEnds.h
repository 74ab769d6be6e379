// Where a file's streams end, read from the packets near the file's end
// (Matroska and WebM, and any container whose packets carry their times) or
// from the container's index. Nothing is decoded and only the file's tail
// is read.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <vector>

class StreamEnds {
public:
    // Per stream of fmt, where its last packet ends in seconds of the
    // stream's own clock (its timestamp plus its duration); negative where
    // none of its packets was found near the end. Moves fmt's read position:
    // read nothing through fmt afterwards without a seek.
    static std::vector<double> Measure(AVFormatContext* fmt);

    // Per stream of fmt, where its last sample held in the file ends, in
    // seconds of the stream's own clock, from the index the demuxer read
    // (MP4 and MOV sample tables and fragments, AVI's index): the last entry
    // whose bytes lie within the file, lasting as long as the gap before it;
    // negative where the index holds no such entry. Reads nothing.
    static std::vector<double> FromIndex(AVFormatContext* fmt, int64_t fileSize);

    // Whether the demuxer's packets carry times the file stores (MPEG-TS and
    // -PS, Ogg, FLV, ASF, RealMedia, NUT, MXF, FLAC frames): read from a
    // byte position, they still say where they are. Other demuxers count
    // their packets' times from where they start (DV, AIFF), or read them
    // from an index (AVI, MP4).
    static bool CarriesTimes(const AVFormatContext* fmt);

    // Per stream of an AVI file with its whole index, where its last packet
    // ends in seconds of its own clock: the packets read after a seek by the
    // picture's index to a key frame before its end (the sound's entries
    // count bytes for some codecs); negative for every stream without a
    // picture stream to seek by. Moves fmt's read position.
    static std::vector<double> AviEnds(AVFormatContext* fmt, int64_t fileSize);
    // How far before the picture's last frame that key frame lies, at least.
    static constexpr double kAviLeadSeconds = 2.0;

    // Whether the demuxer's sample index reaches the file's end, but for
    // kIndexSlack or a hundredth of the file (an index of fragments after
    // them): a fragmented MP4 read through its fragments' index has only
    // the first fragments' samples indexed when it opens.
    static bool IndexReachesEnd(AVFormatContext* fmt, int64_t fileSize);
    static constexpr int64_t kIndexSlack = 1 << 20;

    // Bytes an AVI index entry takes (idx1), and the slack allowed beyond
    // the entries between the last sample and the file's end.
    static constexpr int64_t kAviEntryBytes = 16;
    static constexpr int64_t kAviIndexSlack = 16 << 10;
    // Whether the AVI demuxer's index is the file's own, whole: its entries
    // reach the file's end but for the index itself. Without one (a
    // recording cut short) the demuxer indexes only what it has read.
    static bool AviIndexWhole(AVFormatContext* fmt, int64_t fileSize);
};
