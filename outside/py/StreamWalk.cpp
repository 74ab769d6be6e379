#include "StreamWalk.h"

#include "StreamLengths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One stream's packets, in the parts its clock runs through without a jump.
class Parts {
public:
    void Add(const AVPacket* pkt, double tb)
    {
        ++packets_;
        const double length = double(std::max<int64_t>(pkt->duration, 0)) * tb;
        const int64_t ts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
        if (ts == AV_NOPTS_VALUE) {
            untimed_ += length;
            return;
        }
        const double t = double(ts) * tb;
        const double shown = pkt->pts != AV_NOPTS_VALUE ? double(pkt->pts) * tb : t;
        if (!timed_) {
            timed_ = true;
            first_ = from_ = shown;
            to_ = shown + length;
        } else if (t < last_ - StreamWalk::kBackSeconds || t > to_ + StreamWalk::kJumpSeconds) {
            held_ += to_ - from_;
            ++jumps_;
            from_ = shown;
            to_ = shown + length;
        }
        // Decoding order: an early picture may be shown before the first.
        if (!jumps_)
            first_ = std::min(first_, shown);
        from_ = std::min(from_, shown);
        to_ = std::max(to_, shown + length);
        last_ = t;
    }
    bool Any() const { return packets_ > 0; }
    bool Timed() const { return timed_; }
    // Where the stream's first part begins, in its own clock.
    double First() const { return first_; }
    // The seconds the parts hold.
    double Held() const { return timed_ ? held_ + (to_ - from_) : untimed_; }

private:
    long packets_ = 0;
    bool timed_ = false;
    double first_ = 0;
    int jumps_ = 0;
    double held_ = 0;           // the parts closed so far
    double from_ = 0, to_ = 0;  // the open part
    double last_ = 0;           // the last packet's decoding time
    double untimed_ = 0;        // the lengths of packets without a time
};

}  // namespace

bool StreamWalk::Untimed(AVFormatContext* fmt)
{
    const int flags = fmt->iformat->flags;
    if (flags & AVFMT_NOTIMESTAMPS)
        return true;
    if (!(flags & AVFMT_GENERIC_INDEX))
        return false;
    // Its parser numbers the pictures from the last group-of-pictures header,
    // which restarts the count every few seconds.
    if (std::strcmp(fmt->iformat->name, "m4v") == 0)
        return true;
    if (av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return false;
    const int saved = fmt->flags;
    fmt->flags |= AVFMT_FLAG_NOFILLIN;
    AVPacket* pkt = av_packet_alloc();
    bool seen = false, timed = false;
    for (int n = 0; pkt && !timed && n < kTimeProbePackets && av_read_frame(fmt, pkt) >= 0; ++n) {
        const unsigned i = unsigned(pkt->stream_index);
        if (i < fmt->nb_streams && StreamLengths::Lasts(fmt->streams[i])) {
            seen = true;
            timed = pkt->pts != AV_NOPTS_VALUE || pkt->dts != AV_NOPTS_VALUE;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    fmt->flags = saved;
    return seen && !timed;
}

std::vector<double> StreamWalk::Ends(AVFormatContext* fmt, bool untimed)
{
    // Streams the demuxer finds on the way (MPEG-TS) are not counted.
    std::vector<double> ends(fmt->nb_streams, -1.0);
    const int64_t size = fmt->pb ? avio_size(fmt->pb) : -1;
    const int64_t limit = kMaxBytes;
    if (size <= 0 || size > limit || av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return ends;
    std::vector<Parts> parts(ends.size());
    AVPacket* pkt = av_packet_alloc();
    int result = AVERROR(ENOMEM);
    // A playlist's demuxer reads other files than its own: their bytes count.
    int64_t bytes = 0;
    while (pkt && (result = av_read_frame(fmt, pkt)) >= 0 && (bytes += pkt->size) <= limit) {
        const unsigned i = unsigned(pkt->stream_index);
        if (i < parts.size() && StreamLengths::Lasts(fmt->streams[i]))
            parts[i].Add(pkt, av_q2d(fmt->streams[i]->time_base));
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    // A walk that stops short of the file's end tells nothing of it.
    if (result != AVERROR_EOF)
        return ends;
    const double fileStart = StreamLengths::FileStart(fmt);
    for (size_t i = 0; i < parts.size(); ++i) {
        const Parts& p = parts[i];
        if (!p.Any())
            continue;
        const double offset = p.Timed() && !untimed ? p.First() - fileStart : 0.0;
        const double end = std::max(0.0, offset) + p.Held();
        if (std::isfinite(end) && end > 0)
            ends[i] = end;
    }
    return ends;
}

double StreamWalk::LengthAtStartRate(AVFormatContext* fmt, int64_t fileSize)
{
    if (fileSize <= 0 || av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return 0;
    AVPacket* pkt = av_packet_alloc();
    int stream = -1;
    bool timed = false;
    int64_t pos0 = -1, pos1 = -1;
    double t0 = 0, t1 = 0, lengths = 0;
    for (int n = 0; pkt && n < kRatePackets && av_read_frame(fmt, pkt) >= 0; ++n) {
        const int i = pkt->stream_index;
        const int64_t ts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
        // One stream's packets: their places and times rise together. A
        // stream without times is timed by its packets' lengths.
        bool use = i >= 0 && unsigned(i) < fmt->nb_streams && StreamLengths::Lasts(fmt->streams[i]) &&
                   (stream < 0 || i == stream) && pkt->pos >= 0;
        if (use && stream < 0) {
            stream = i;
            timed = ts != AV_NOPTS_VALUE;
            pos0 = pkt->pos;
            t0 = timed ? double(ts) * av_q2d(fmt->streams[i]->time_base) : 0.0;
        }
        use = use && (!timed || ts != AV_NOPTS_VALUE);
        if (use) {
            pos1 = pkt->pos;
            t1 = timed ? double(ts) * av_q2d(fmt->streams[i]->time_base) : lengths;
            lengths += double(std::max<int64_t>(pkt->duration, 0)) * av_q2d(fmt->streams[i]->time_base);
        }
        av_packet_unref(pkt);
        if (use && (t1 - t0 >= kRateSeconds || pos1 - pos0 >= kRateBytes))
            break;
    }
    av_packet_free(&pkt);
    if (stream < 0 || pos1 <= pos0 || !(t1 > t0))
        return 0;
    const double length = double(fileSize - pos0) * (t1 - t0) / double(pos1 - pos0);
    return std::isfinite(length) ? length : 0;
}
