// Deinterlaces the pictures flagged interlaced through libavfilter's bwdif
// (one picture out for each in, progressive pictures passed on untouched);
// it holds one picture back, so the last comes out when drained.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/rational.h>
}

struct AVFilterContext;
struct AVFilterGraph;

class Deinterlacer {
public:
    // The time base of the pictures handed in: microseconds.
    static constexpr AVRational kTimeBaseIn{1, 1000000};

    Deinterlacer() = default;
    ~Deinterlacer();
    Deinterlacer(const Deinterlacer&) = delete;
    Deinterlacer& operator=(const Deinterlacer&) = delete;

    // Hands in a decoded picture, its pts in kTimeBaseIn (the reference
    // stays the caller's); null drains. False when the filter cannot take
    // it: the caller shows the picture as it is.
    bool Push(const AVFrame* picture);
    // The next picture out, its pts in TimeBase(), for the caller to free;
    // null when none is ready.
    AVFrame* Take();
    // The time base of the pictures out: the filter's own (bwdif doubles
    // the denominator it is given), {0, 1} before the first picture in.
    AVRational TimeBase() const;
    // Forgets the pictures held (after a seek).
    void Reset();

private:
    bool Build(const AVFrame* picture);

    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    int width_ = 0, height_ = 0, format_ = -1;
};
