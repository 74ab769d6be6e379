/*
 * Answers MediaProbe's questions through AvInput. CanOpen opens a decoder for each audio and
 * non-cover video stream and reads packets until one decodes a frame. GetMediaInfo reads
 * StreamLengths first, then the main video and audio streams' parameters and their bit rates:
 * stated, tagged or sampled from the packets. Everything goes into a plist dictionary through
 * SetLengths and SetUint. GetStreamLengths writes only the lengths part. The dictionary is
 * returned untyped for the caller to free.
 */
#include "MediaProbe.h"

#include "AvInput.h"
#include "PictureGeometry.h"
#include "StreamLengths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <plist/plist.h>
#include <utility>

namespace {

// Packets read while looking for a first decodable frame.
const int kProbePackets = 256;

// One slot per stream index below 64; the destructor frees every opened context on each return
// path of CanOpen.
struct Decoders {
    AVCodecContext* byStream[64] = {};
    ~Decoders()
    {
        for (auto*& d : byStream)
            if (d)
                avcodec_free_context(&d);
    }
};

// A failed send of a real packet counts as failure; when draining (null packet), a failed send
// still lets receive try. Receive fails with no frame ready yet, so the caller reads on.
bool Decodes(AVCodecContext* dec, const AVPacket* pkt, AVFrame* frame)
{
    if (avcodec_send_packet(dec, pkt) < 0 && pkt)
        return false;
    return avcodec_receive_frame(dec, frame) >= 0;
}

// The codec parameters' rate wins; otherwise the BPS tag is parsed, and a missing, zero or
// non-numeric value gives 0, which means unknown.
uint64_t StreamBitRate(const AVStream* s)
{
    if (s->codecpar->bit_rate > 0)
        return uint64_t(s->codecpar->bit_rate);
    // Matroska muxers such as mkvmerge store the rate as a tag.
    const AVDictionaryEntry* tag = av_dict_get(s->metadata, "BPS", nullptr, 0);
    if (tag) {
        long long v = std::atoll(tag->value);
        if (v > 0)
            return uint64_t(v);
    }
    return 0;
}

// Stream time and packets read to measure a rate the container does not store.
const double kSampleSeconds = 10.0;
const int kSamplePackets = 4000;

// Bits per second of the stream's packets over the span they cover, from the
// start of the file; 0 when nothing can be read.
uint64_t SampledBitRate(AVFormatContext* fmt, int stream)
{
    // Stream index -1 makes the target time in AV_TIME_BASE units. Each call rewinds on its own,
    // so two samplings in a row both start at the file's start.
    if (av_seek_frame(fmt, -1, fmt->start_time == AV_NOPTS_VALUE ? 0 : fmt->start_time,
                      AVSEEK_FLAG_BACKWARD) < 0)
        return 0;
    AVStream* s = fmt->streams[stream];
    double tb = av_q2d(s->time_base);
    AVPacket* pkt = av_packet_alloc();
    int64_t bytes = 0;
    double first = -1, end = -1;
    // Stops after kSamplePackets packets of any stream, or once the stream's packets span
    // kSampleSeconds. first and end take the minimum and maximum, so out-of-order pts do no harm.
    // Example: 1,250,000 bytes over 0 s to 10 s gives 1,250,000 × 8 / 10 = 1,000,000 bit/s.
    for (int n = 0; pkt && n < kSamplePackets && av_read_frame(fmt, pkt) >= 0; ++n) {
        if (pkt->stream_index == stream) {
            int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (ts != AV_NOPTS_VALUE) {
                double t = ts * tb;
                double t2 = t + (pkt->duration > 0 ? pkt->duration * tb : 0);
                first = first < 0 ? t : std::min(first, t);
                end = std::max(end, t2);
            }
            bytes += pkt->size;
        }
        av_packet_unref(pkt);
        if (first >= 0 && end - first >= kSampleSeconds)
            break;
    }
    av_packet_free(&pkt);
    double span = end - first;
    // A zero span, such as a single packet with no duration, gives 0 rather than dividing by zero.
    return first >= 0 && span > 0 ? uint64_t(std::llround(double(bytes) * 8 / span)) : 0;
}

void SetUint(plist_t dict, const char* key, uint64_t value)
{
    plist_dict_set_item(dict, key, plist_new_uint(value));
}

// Seconds rounded to milliseconds, e.g. 1.2345 s gives 1235; NaN, infinite, zero and negative
// values give 0.
uint64_t Ms(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? uint64_t(std::llround(seconds * 1000.0)) : 0;
}

const char* TypeName(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO: return "video";
    case AVMEDIA_TYPE_AUDIO: return "audio";
    case AVMEDIA_TYPE_SUBTITLE: return "subtitle";
    case AVMEDIA_TYPE_DATA: return "data";
    case AVMEDIA_TYPE_ATTACHMENT: return "attachment";
    default: return "unknown";
    }
}

// The file's lengths and its streams' spans, with the main picture (v) and
// sound (a) stream's apart (-1 none), as ZR_Py.h lists the keys.
void SetLengths(plist_t dict, const StreamLengths& lengths, int v, int a)
{
    // media-length is whole seconds, rounded, unlike the millisecond keys.
    const double length = std::isfinite(lengths.length) && lengths.length > 0 ? lengths.length : 0.0;
    SetUint(dict, "media-length", uint64_t(std::llround(length)));
    SetUint(dict, "stated-length-ms", Ms(lengths.stated));
    plist_dict_set_item(dict, "length-estimated", plist_new_bool(lengths.estimated));
    // A missing stream (-1) or an index past the list gives 0.
    const auto span = [&](int stream, bool end) -> uint64_t {
        if (stream < 0 || size_t(stream) >= lengths.streams.size())
            return 0;
        return Ms(end ? lengths.streams[size_t(stream)].end : lengths.streams[size_t(stream)].start);
    };
    SetUint(dict, "video-length-ms", span(v, true));
    SetUint(dict, "audio-length-ms", span(a, true));
    SetUint(dict, "video-start-ms", span(v, false));
    SetUint(dict, "audio-start-ms", span(a, false));
    plist_t list = plist_new_array();
    // One entry per stream, in the order of lengths.streams, with index being its position there.
    for (size_t i = 0; i < lengths.streams.size(); ++i) {
        const StreamLengths::Stream& s = lengths.streams[i];
        plist_t entry = plist_new_dict();
        SetUint(entry, "index", uint64_t(i));
        plist_dict_set_item(entry, "type", plist_new_string(TypeName(s.type)));
        plist_dict_set_item(entry, "attached-picture", plist_new_bool(s.picture));
        SetUint(entry, "start-ms", Ms(s.start));
        SetUint(entry, "end-ms", Ms(s.end));
        SetUint(entry, "stated-end-ms", Ms(s.statedEnd));
        plist_dict_set_item(entry, "measured", plist_new_bool(s.measured));
        plist_array_append_item(list, entry);
    }
    plist_dict_set_item(dict, "streams", list);
}

// The first stream that holds an attached picture (cover art), or -1.
int AttachedPicture(const AVFormatContext* fmt)
{
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            (fmt->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return int(i);
    return -1;
}

}  // namespace

bool MediaProbe::CanOpen(const char* path)
{
    AvInput in;
    if (!in.Open(path))
        return false;
    AVFormatContext* fmt = in.get();
    Decoders decoders;
    bool any = false;
    // Streams from index 64 on are never probed. Cover-art video is skipped, so a file holding
    // only cover art and subtitles gives false.
    for (unsigned i = 0; i < fmt->nb_streams && i < 64; ++i) {
        AVStream* s = fmt->streams[i];
        AVMediaType type = s->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_AUDIO &&
            !(type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)))
            continue;
        decoders.byStream[i] = in.OpenDecoder(int(i), 1);
        any = any || decoders.byStream[i];
    }
    // With no decoder opened, no packet is read.
    if (!any)
        return false;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = false;
    for (int n = 0; !ok && n < kProbePackets && av_read_frame(fmt, pkt) >= 0; ++n) {
        // Packets of skipped streams still count toward kProbePackets.
        if (pkt->stream_index < 64 && decoders.byStream[pkt->stream_index])
            ok = Decodes(decoders.byStream[pkt->stream_index], pkt, frame);
        av_packet_unref(pkt);
    }
    // Decoders with delay give their first frame only when drained.
    for (unsigned i = 0; !ok && i < 64; ++i)
        if (decoders.byStream[i])
            ok = Decodes(decoders.byStream[i], nullptr, frame);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return ok;
}

void* MediaProbe::GetMediaInfo(const char* path)
{
    AvInput in;
    if (!in.Open(path))
        return nullptr;
    AVFormatContext* fmt = in.get();
    int v = in.VideoStream();
    int a = in.AudioStream();

    // First: the other readings seek back to the start themselves.
    const StreamLengths lengths = StreamLengths::Of(fmt);

    uint64_t width = 0, height = 0, frameRate = 0, videoRate = 0;
    uint64_t sampleRate = 0, channels = 0, audioRate = 0;
    char layout[128] = "";
    // With no video stream the geometry is read from null, and its fields still fill the rotation,
    // mirror and aspect keys.
    const PictureGeometry geometry = PictureGeometry::Of(v >= 0 ? fmt->streams[v] : nullptr);
    if (v >= 0) {
        AVStream* s = fmt->streams[v];
        // Negative sizes from the codec parameters are clamped to 0.
        width = uint64_t(std::max(0, s->codecpar->width));
        height = uint64_t(std::max(0, s->codecpar->height));
        // The size as shown: a quarter turn stands the picture on its side.
        if (geometry.Sideways())
            std::swap(width, height);
        // The average rate is preferred, else r_frame_rate; e.g. 30000/1001 rounds to 30.
        AVRational r = s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate
                                                                                : s->r_frame_rate;
        if (r.num > 0 && r.den > 0)
            frameRate = uint64_t(std::llround(av_q2d(r)));
        videoRate = StreamBitRate(s);
    }
    if (a >= 0) {
        AVStream* s = fmt->streams[a];
        sampleRate = uint64_t(std::max(0, s->codecpar->sample_rate));
        channels = uint64_t(std::max(0, s->codecpar->ch_layout.nb_channels));
        // Containers that store only a count (WAV, AIFF, AVI) leave the order
        // unspecified; name it as ffmpeg does when it converts them.
        AVChannelLayout named{};
        // e.g. six channels of unspecified order are named with the default layout for six; a
        // failed describe leaves the name empty.
        if (s->codecpar->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&named, s->codecpar->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&named, &s->codecpar->ch_layout) < 0)
            named = AVChannelLayout{};
        if (av_channel_layout_describe(&named, layout, sizeof layout) < 0)
            layout[0] = '\0';
        av_channel_layout_uninit(&named);
        audioRate = StreamBitRate(s);
    }
    // Matroska and WebM keep no stream rates: measure them from the packets
    // of the first seconds (the whole of a short file).
    if ((v >= 0 && !videoRate) || (a >= 0 && !audioRate)) {
        if (v >= 0 && !videoRate)
            videoRate = SampledBitRate(fmt, v);
        if (a >= 0 && !audioRate)
            audioRate = SampledBitRate(fmt, a);
    }

    plist_t dict = plist_new_dict();
    SetLengths(dict, lengths, v, a);
    SetUint(dict, "frame-width", width);
    SetUint(dict, "frame-height", height);
    SetUint(dict, "video-bit-rate", videoRate);
    SetUint(dict, "frame-rate", frameRate);
    SetUint(dict, "sample-rate", sampleRate);
    SetUint(dict, "channel", channels);
    plist_dict_set_item(dict, "channel-layout", plist_new_string(layout));
    SetUint(dict, "audio-bit-rate", audioRate);
    SetUint(dict, "field-order", v >= 0 ? uint64_t(PictureGeometry::FieldOrder(in, v)) : 0);
    const int picture = AttachedPicture(fmt);
    // Stored as index + 1 so that 0 means none; cover art in stream 2 gives 3.
    SetUint(dict, "attached-picture", uint64_t(picture + 1));
    plist_dict_set_item(dict, "attached-picture-codec",
                        plist_new_string(picture >= 0 ? avcodec_get_name(fmt->streams[picture]->codecpar->codec_id) : ""));
    SetUint(dict, "rotation", uint64_t(geometry.turn));
    SetUint(dict, "mirror", geometry.mirror ? 1 : 0);
    SetUint(dict, "sample-aspect-num", uint64_t(geometry.sar.num));
    SetUint(dict, "sample-aspect-den", uint64_t(geometry.sar.den));
    return dict;
}

void* MediaProbe::GetStreamLengths(const char* path)
{
    AvInput in;
    if (!in.Open(path))
        return nullptr;
    const int v = in.VideoStream();
    const int a = in.AudioStream();
    // No decoding and no bit-rate sampling: only the length keys GetMediaInfo also writes through
    // SetLengths.
    const StreamLengths lengths = StreamLengths::Of(in.get());
    plist_t dict = plist_new_dict();
    SetLengths(dict, lengths, v, a);
    return dict;
}
