#include "PictureGeometry.h"

#include "AvInput.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Decodes the first key picture of the stream from `at` (microseconds of
// the file's clock) on, alone: the decoder is drained after it, so that a
// decoder that reorders gives it at once. `last` is the file position of
// the key picture found before, and becomes this one's. False when none
// came, or when it is the one found before.
bool KeyPictureFrom(AVFormatContext* fmt, AVCodecContext* dec, int stream, int64_t at, int64_t& last,
                    AVPacket* pkt, AVFrame* frame)
{
    if (av_seek_frame(fmt, -1, at, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(dec);
    for (int n = 0; n < PictureGeometry::kFieldProbePackets && av_read_frame(fmt, pkt) >= 0; ++n) {
        const bool key = pkt->stream_index == stream && (pkt->flags & AV_PKT_FLAG_KEY);
        const bool again = key && pkt->pos >= 0 && pkt->pos == last;
        if (key)
            last = pkt->pos;
        const bool sent = key && !again && avcodec_send_packet(dec, pkt) >= 0;
        av_packet_unref(pkt);
        if (key)
            return sent && avcodec_send_packet(dec, nullptr) >= 0 && avcodec_receive_frame(dec, frame) >= 0;
    }
    return false;
}

// Codecs with no way to code a picture as two fields: their decoders never
// flag one interlaced, so decoding theirs would tell nothing.
bool WholeFramesOnly(AVCodecID codec)
{
    return codec == AV_CODEC_ID_VP8 || codec == AV_CODEC_ID_VP9 || codec == AV_CODEC_ID_AV1 ||
           codec == AV_CODEC_ID_THEORA;
}

}  // namespace

PictureGeometry PictureGeometry::FromMatrix(const int32_t* matrix)
{
    PictureGeometry g;
    if (!matrix)
        return g;
    int32_t m[9];
    for (int i = 0; i < 9; ++i)
        m[i] = matrix[i];
    // A negative determinant mirrors: the first column negated leaves the
    // turn alone (libavutil's av_display_matrix_flip mirrors that way).
    const double det = double(m[0]) * m[4] - double(m[1]) * m[3];
    if (det < 0) {
        g.mirror = true;
        m[0] = -m[0];
        m[3] = -m[3];
        m[6] = -m[6];
    }
    const double ccw = av_display_rotation_get(m);
    if (std::isnan(ccw))
        return PictureGeometry();
    int cw = int(std::lround(-ccw / 90.0)) * 90;
    g.turn = ((cw % 360) + 360) % 360;
    return g;
}

PictureGeometry PictureGeometry::Of(const AVStream* stream)
{
    PictureGeometry g;
    if (!stream)
        return g;
    const uint8_t* side = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    g = FromMatrix(reinterpret_cast<const int32_t*>(side));
    AVRational sar = stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio
                                                         : stream->codecpar->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0) {
        av_reduce(&g.sar.num, &g.sar.den, sar.num, sar.den, 1 << 20);
    }
    return g;
}

void PictureGeometry::DisplaySize(int storedWidth, int storedHeight, int& width, int& height) const
{
    width = storedWidth;
    height = storedHeight;
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = int(std::lround(double(storedWidth) * sar.num / sar.den));
    if (Sideways())
        std::swap(width, height);
}

bool PictureGeometry::Interlaced(AVFieldOrder order)
{
    return order == AV_FIELD_TT || order == AV_FIELD_BB || order == AV_FIELD_TB || order == AV_FIELD_BT;
}

AVFieldOrder PictureGeometry::FieldOrder(const AvInput& in, int stream)
{
    AVFormatContext* fmt = in.get();
    if (!fmt || stream < 0 || unsigned(stream) >= fmt->nb_streams)
        return AV_FIELD_UNKNOWN;
    const AVCodecParameters* par = fmt->streams[stream]->codecpar;
    const AVFieldOrder stated = par->field_order;
    if (Interlaced(stated))
        return stated;
    if (WholeFramesOnly(par->codec_id))
        return AV_FIELD_PROGRESSIVE;
    // A recording may turn interlaced after a progressive start (an advert,
    // an edit of two sources): its start, middle and end are looked at; the
    // start not again where the codec parameters read from it tell already.
    // A raw stream, which finds a place by reading up to it, at its start
    // only.
    const int64_t start = fmt->start_time != AV_NOPTS_VALUE ? fmt->start_time : 0;
    const bool readsToSeek = fmt->iformat->flags & AVFMT_GENERIC_INDEX;
    const int64_t length = fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0 && !readsToSeek ? fmt->duration : 0;
    std::vector<int64_t> places;
    if (stated != AV_FIELD_PROGRESSIVE)
        places.push_back(start);
    if (length > 0) {
        places.push_back(start + length / 2);
        places.push_back(start + length - std::min<int64_t>(length / 10, AV_TIME_BASE));
    }
    if (places.empty())
        return stated;
    AVCodecContext* dec = in.OpenDecoder(stream, 1);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFieldOrder found = stated;
    int64_t last = -1;
    for (int64_t at : places) {
        if (!dec || !pkt || !frame)
            break;
        if (!KeyPictureFrom(fmt, dec, stream, at, last, pkt, frame))
            continue;
        found = !frame->interlaced_frame ? AV_FIELD_PROGRESSIVE
                : frame->top_field_first ? AV_FIELD_TT
                                         : AV_FIELD_BB;
        av_frame_unref(frame);
        if (Interlaced(found))
            break;
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    return found;
}
