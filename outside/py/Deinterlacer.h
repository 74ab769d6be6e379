// Deinterlaces the pictures flagged interlaced through libavfilter's bwdif
// (one picture out for each in, progressive pictures passed on untouched);
// it holds one picture back, so the last comes out when drained.
#pragma once

extern "C" {
#include <libavutil/frame.h>
}

struct AVFilterContext;
struct AVFilterGraph;

class Deinterlacer {
public:
    Deinterlacer() = default;
    ~Deinterlacer();
    Deinterlacer(const Deinterlacer&) = delete;
    Deinterlacer& operator=(const Deinterlacer&) = delete;

    // Hands in a decoded picture, its pts in microseconds (the reference
    // stays the caller's); null drains. False when the filter cannot take
    // it: the caller shows the picture as it is.
    bool Push(const AVFrame* picture);
    // The next picture out, its pts in microseconds, for the caller to free;
    // null when none is ready.
    AVFrame* Take();
    // Forgets the pictures held (after a seek).
    void Reset();

private:
    bool Build(const AVFrame* picture);

    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    int width_ = 0, height_ = 0, format_ = -1;
};
