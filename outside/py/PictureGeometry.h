// How a stream's stored picture is meant to be seen: the turn and mirror of
// its display matrix, its pixel aspect ratio, and whether its pictures are
// fields to be deinterlaced.
#pragma once

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/rational.h>
}

#include <cstdint>

class AvInput;
struct AVStream;

class PictureGeometry {
public:
    // Packets read from each place FieldOrder looks at, for a key picture
    // of the stream.
    static constexpr int kFieldProbePackets = 256;

    // From the stream's display matrix side data and sample aspect ratio.
    static PictureGeometry Of(const AVStream* stream);
    // From a display matrix (nine 16.16 / 2.30 fixed-point words, as
    // libavutil's display.h has them); null is no turn and no mirror.
    static PictureGeometry FromMatrix(const int32_t* matrix);
    // The stream's field order as the file shows it: the codec parameters'
    // when they say interlaced, else that of the first picture flagged
    // interlaced among the key pictures at the file's start, middle and
    // end; progressive when all those are progressive, unknown when none
    // could be decoded. It may move the file's read position: a file that
    // is played is read for it through an input of its own.
    static AVFieldOrder FieldOrder(const AvInput& in, int stream);
    // TT, BB, TB or BT: the pictures are two fields each.
    static bool Interlaced(AVFieldOrder order);

    int turn = 0;         // degrees clockwise: 0, 90, 180 or 270
    bool mirror = false;  // mirrored left to right after the turn
    AVRational sar{1, 1}; // pixel aspect ratio; 1:1 when unknown

    bool Sideways() const { return turn == 90 || turn == 270; }
    // The size shown for a stored picture: its width times the pixel
    // aspect, then turned.
    void DisplaySize(int storedWidth, int storedHeight, int& width, int& height) const;
};
