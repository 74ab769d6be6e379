// Turns decoded pictures into packed RGB24 for the frame callback, in one
// scaling pass from the decoder's picture to the size drawn, turned and
// mirrored as the display matrix says. libswscale stores whole SIMD blocks,
// so it writes past a row's last pixel: it scales into a picture whose rows
// and end carry the padding and alignment that av_frame_get_buffer gives,
// and the rows are handed on tightly packed.
#pragma once

#include "PictureGeometry.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>
#include <vector>

struct SwsContext;

class RgbScaler {
public:
    RgbScaler();
    ~RgbScaler();
    RgbScaler(const RgbScaler&) = delete;
    RgbScaler& operator=(const RgbScaler&) = delete;

    // Converts one picture to width x height as shown (after the turn);
    // 0 x 0 is the picture's own display size (stored size with the pixel
    // aspect, turned). False when its size or format cannot be scaled.
    bool Convert(const AVFrame* picture, const PictureGeometry& geometry, int width = 0, int height = 0);
    // The last picture: Width() * 3 bytes a row, rows back to back; valid
    // until the next Convert.
    const uint8_t* Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowBytes() const { return width_ * 3; }

private:
    bool MakeRoom(int width, int height);
    // Copies the scaled picture into tight_, turned and mirrored.
    void Turn(const PictureGeometry& geometry);

    SwsContext* sws_ = nullptr;
    AVFrame* padded_ = nullptr;  // the scaler's destination, before the turn
    std::vector<uint8_t> tight_;  // rows without their padding, turned
    const uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
