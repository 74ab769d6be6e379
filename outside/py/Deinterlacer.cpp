/*
 * Deinterlaces decoded pictures through a filter graph of buffer source, bwdif and buffersink,
 * built from the first picture's size, pixel format and aspect. The graph is rebuilt whenever a
 * picture arrives with another size or format. Push feeds the source and Take pulls whatever the
 * sink has ready; a null Push sends end of stream so the picture bwdif holds back comes out. Reset
 * frees the graph and forgets its shape, so the next Push builds it afresh.
 */
#include "Deinterlacer.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <cstdio>

Deinterlacer::~Deinterlacer()
{
    Reset();
}

void Deinterlacer::Reset()
{
    // Freeing the graph frees its filter contexts too, so source_ and sink_ are cleared to keep
    // Push, Take and TimeBase from reaching freed filters; format_ -1 matches no picture.
    avfilter_graph_free(&graph_);
    source_ = sink_ = nullptr;
    width_ = height_ = 0;
    format_ = -1;
}

bool Deinterlacer::Build(const AVFrame* picture)
{
    Reset();
    graph_ = avfilter_graph_alloc();
    if (!graph_)
        return false;
    // The filter works on the whole picture: one thread keeps it beside the
    // decoder's without taking every core.
    graph_->nb_threads = 1;
    // An unset or zero aspect ratio is passed to the buffer source as square pixels (1/1).
    const AVRational sar = picture->sample_aspect_ratio.num > 0 ? picture->sample_aspect_ratio
                                                                 : AVRational{1, 1};
    char args[160];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                  picture->width, picture->height, picture->format, kTimeBaseIn.num, kTimeBaseIn.den, sar.num,
                  sar.den);
    AVFilterContext* bwdif = nullptr;
    // If any step fails, Reset tears down the partly built graph, so graph_ is null and the next
    // Push tries Build again.
    if (avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", args, nullptr, graph_) < 0 ||
        avfilter_graph_create_filter(&bwdif, avfilter_get_by_name("bwdif"), "deinterlace",
                                     "mode=send_frame:parity=auto:deint=interlaced", nullptr, graph_) < 0 ||
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                     graph_) < 0 ||
        avfilter_link(source_, 0, bwdif, 0) < 0 || avfilter_link(bwdif, 0, sink_, 0) < 0 ||
        avfilter_graph_config(graph_, nullptr) < 0) {
        Reset();
        return false;
    }
    width_ = picture->width;
    height_ = picture->height;
    format_ = picture->format;
    return true;
}

bool Deinterlacer::Push(const AVFrame* picture)
{
    // Draining sends end of stream to the source, which is only possible once a graph exists.
    if (!picture)
        return source_ && av_buffersrc_add_frame_flags(source_, nullptr, 0) >= 0;
    // A change of size or format rebuilds the graph, and Build's Reset drops the picture the old
    // graph held back.
    if ((!graph_ || picture->width != width_ || picture->height != height_ || picture->format != format_) &&
        !Build(picture))
        return false;
    // KEEP_REF makes the filter take its own reference, so the caller's frame stays intact and the
    // const_cast does not let it be changed.
    return av_buffersrc_add_frame_flags(source_, const_cast<AVFrame*>(picture), AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
}

AVFrame* Deinterlacer::Take()
{
    if (!sink_)
        return nullptr;
    AVFrame* out = av_frame_alloc();
    // The sink gives nothing while bwdif still holds its picture or after it is drained; the empty
    // frame is freed then.
    if (out && av_buffersink_get_frame(sink_, out) >= 0)
        return out;
    av_frame_free(&out);
    return nullptr;
}

AVRational Deinterlacer::TimeBase() const
{
    return sink_ ? av_buffersink_get_time_base(sink_) : AVRational{0, 1};
}
