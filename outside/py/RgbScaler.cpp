#include "RgbScaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>

RgbScaler::RgbScaler() : padded_(av_frame_alloc()) {}

RgbScaler::~RgbScaler()
{
    sws_freeContext(sws_);
    av_frame_free(&padded_);
}

bool RgbScaler::MakeRoom(int width, int height)
{
    if (padded_->buf[0] && padded_->width == width && padded_->height == height)
        return true;
    av_frame_unref(padded_);
    padded_->format = AV_PIX_FMT_RGB24;
    padded_->width = width;
    padded_->height = height;
    // Alignment 0: the one the running CPU's SIMD code needs, rows widened
    // to it and padding after the last row.
    return av_frame_get_buffer(padded_, 0) >= 0;
}

void RgbScaler::Turn(const PictureGeometry& geometry)
{
    // Scaled picture s (sw x sh) to shown picture (width_ x height_): each
    // shown pixel (x, y) is read from s at (sx + x * dx + y * ex, ...).
    const int sw = padded_->width, sh = padded_->height;
    const int stride = padded_->linesize[0];
    const uint8_t* s = padded_->data[0];
    // Where shown pixel (0, 0) comes from, and the step in s for one pixel
    // right and one row down, in bytes.
    long origin = 0, right = 3, down = stride;
    switch (geometry.turn) {
    case 90:  // clockwise: shown (x, y) = s (y, sh - 1 - x)
        origin = long(sh - 1) * stride;
        right = -stride;
        down = 3;
        break;
    case 180:
        origin = long(sh - 1) * stride + long(sw - 1) * 3;
        right = -3;
        down = -stride;
        break;
    case 270:  // shown (x, y) = s (sw - 1 - y, x)
        origin = long(sw - 1) * 3;
        right = stride;
        down = -3;
        break;
    default:
        break;
    }
    if (geometry.mirror) {
        origin += long(width_ - 1) * right;
        right = -right;
    }
    const size_t row = size_t(width_) * 3;
    tight_.resize(row * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        const uint8_t* from = s + origin + long(y) * down;
        uint8_t* to = tight_.data() + row * size_t(y);
        if (right == 3) {
            std::memcpy(to, from, row);
            continue;
        }
        for (int x = 0; x < width_; ++x, from += right, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

bool RgbScaler::Convert(const AVFrame* picture, const PictureGeometry& geometry, int width, int height)
{
    pixels_ = nullptr;
    width_ = height_ = 0;
    if (!padded_ || !picture || picture->width <= 0 || picture->height <= 0)
        return false;
    const int w = picture->width;
    const int h = picture->height;
    if (width <= 0 || height <= 0)
        geometry.DisplaySize(w, h, width, height);
    // Scaled before the turn: a quarter turn swaps the sides.
    const int sw = geometry.Sideways() ? height : width;
    const int sh = geometry.Sideways() ? width : height;
    const int flags = sw == w && sh == h ? SWS_POINT : SWS_FAST_BILINEAR;
    sws_ = sws_getCachedContext(sws_, w, h, AVPixelFormat(picture->format), sw, sh, AV_PIX_FMT_RGB24,
                                flags, nullptr, nullptr, nullptr);
    if (!sws_ || !MakeRoom(sw, sh))
        return false;
    if (sws_scale(sws_, picture->data, picture->linesize, 0, h, padded_->data, padded_->linesize) != sh)
        return false;
    width_ = width;
    height_ = height;
    if (geometry.turn == 0 && !geometry.mirror && padded_->linesize[0] == width * 3)
        pixels_ = padded_->data[0];
    else {
        Turn(geometry);
        pixels_ = tight_.data();
    }
    return true;
}
