// How a stream's stored picture is meant to be seen: the turn and mirror of
// its display matrix and its pixel aspect ratio.
#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>

struct AVStream;

class PictureGeometry {
public:
    // From the stream's display matrix side data and sample aspect ratio.
    static PictureGeometry Of(const AVStream* stream);
    // From a display matrix (nine 16.16 / 2.30 fixed-point words, as
    // libavutil's display.h has them); null is no turn and no mirror.
    static PictureGeometry FromMatrix(const int32_t* matrix);

    int turn = 0;         // degrees clockwise: 0, 90, 180 or 270
    bool mirror = false;  // mirrored left to right after the turn
    AVRational sar{1, 1}; // pixel aspect ratio; 1:1 when unknown

    bool Sideways() const { return turn == 90 || turn == 270; }
    // The size shown for a stored picture: its width times the pixel
    // aspect, then turned.
    void DisplaySize(int storedWidth, int storedHeight, int& width, int& height) const;
};
