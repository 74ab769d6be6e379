#include "StreamEnds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Bytes of the file's end read in turn until every stream has a packet.
const int64_t kTailBytes[] = {64 << 10, 1 << 20, 8 << 20, 32 << 20};
// Bytes of the file's start that hold Matroska's track list.
const int kHeadBytes = 256 << 10;
// Packets read from a byte position before the end must have been reached.
const int kTailPackets = 20000;

const uint32_t kCluster = 0x1F43B675;
const uint32_t kTracks = 0x1654AE6B;
const uint32_t kTrackEntry = 0xAE;
const uint32_t kTrackNumber = 0xD7;
const uint32_t kTrackType = 0x83;
const uint32_t kTimestamp = 0xE7;
const uint32_t kSimpleBlock = 0xA3;
const uint32_t kBlockGroup = 0xA0;
const uint32_t kBlock = 0xA1;
const uint32_t kBlockDuration = 0x9B;
const uint64_t kUnknownSize = ~uint64_t(0);
const uint64_t kMaxTicks = uint64_t(1) << 62;

// A cursor over EBML bytes.
struct Ebml {
    const unsigned char* p;
    const unsigned char* end;

    // An element id with its length marker kept; false past the end.
    bool Id(uint32_t& id)
    {
        if (p >= end || !*p)
            return false;
        int len = 1;
        while (len <= 4 && !(*p & (0x80 >> (len - 1))))
            ++len;
        if (len > 4 || end - p < len)
            return false;
        id = 0;
        for (int i = 0; i < len; ++i)
            id = id << 8 | p[i];
        p += len;
        return true;
    }
    // A size or number with its marker dropped; all ones is kUnknownSize.
    bool Number(uint64_t& value)
    {
        if (p >= end || !*p)
            return false;
        int len = 1;
        while (!(*p & (0x80 >> (len - 1))))
            ++len;
        if (end - p < len)
            return false;
        value = *p & (0xFF >> len);
        bool ones = value == uint64_t(0xFF >> len);
        for (int i = 1; i < len; ++i) {
            ones = ones && p[i] == 0xFF;
            value = value << 8 | p[i];
        }
        p += len;
        if (ones)
            value = kUnknownSize;
        return true;
    }
    uint64_t Uint(uint64_t size) const
    {
        uint64_t v = 0;
        for (uint64_t i = 0; i < size && i < 8 && p + i < end; ++i)
            v = v << 8 | p[i];
        return v;
    }
};

const uint32_t kCrc32 = 0xBF;
const uint32_t kVoid = 0xEC;

// The next occurrence of the 4-byte id from `from` that opens an element
// whose first child (check sums and padding aside) has the id `child`; end
// when there is none.
const unsigned char* FindElement(const unsigned char* from, const unsigned char* end, uint32_t id,
                                 uint32_t child)
{
    const unsigned char bytes[4] = {uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
    for (;; ++from) {
        from = std::search(from, end, bytes, bytes + 4);
        if (from == end)
            return end;
        Ebml e{from, end};
        uint32_t tid;
        uint64_t size;
        if (!e.Id(tid) || !e.Number(size))
            continue;
        while (e.Id(tid) && (tid == kCrc32 || tid == kVoid) && e.Number(size) && size <= uint64_t(end - e.p))
            e.p += size;
        if (tid == child)
            return from;
    }
}

struct Track {
    uint64_t number = 0;
    int stream = -1;
};

// The track list: each track's number and the stream the demuxer made of
// it, matched by type and order.
std::vector<Track> ReadTracks(const AVFormatContext* fmt, const std::vector<unsigned char>& head)
{
    std::vector<Track> tracks;
    const unsigned char* const end = head.data() + head.size();
    // The list itself, not a reference to it in the seek head.
    const unsigned char* at = FindElement(head.data(), end, kTracks, kTrackEntry);
    if (at == end)
        return tracks;
    uint32_t tid = 0;
    uint64_t size = 0;
    Ebml e{at, end};
    e.Id(tid);
    e.Number(size);
    const unsigned char* listEnd = size > uint64_t(e.end - e.p) ? e.end : e.p + size;
    // A child's header that crosses the list's end is not read past it.
    e.end = listEnd;
    unsigned used[AVMEDIA_TYPE_NB] = {};
    while (e.p < listEnd && e.Id(tid) && e.Number(size) && size <= uint64_t(listEnd - e.p)) {
        const unsigned char* next = e.p + size;
        if (tid == kTrackEntry) {
            Ebml entry{e.p, std::min(next, listEnd)};
            Track track;
            uint64_t type = 0;
            while (entry.Id(tid) && entry.Number(size) && size <= uint64_t(entry.end - entry.p)) {
                if (tid == kTrackNumber)
                    track.number = entry.Uint(size);
                else if (tid == kTrackType)
                    type = entry.Uint(size);
                entry.p += size;
            }
            const AVMediaType media = type == 1 ? AVMEDIA_TYPE_VIDEO : type == 2 ? AVMEDIA_TYPE_AUDIO
                                                                                 : AVMEDIA_TYPE_UNKNOWN;
            if (media != AVMEDIA_TYPE_UNKNOWN) {
                unsigned seen = 0;
                for (unsigned i = 0; i < fmt->nb_streams; ++i)
                    if (fmt->streams[i]->codecpar->codec_type == media && seen++ == used[media]) {
                        track.stream = int(i);
                        break;
                    }
                ++used[media];
            }
            tracks.push_back(track);
        }
        e.p = next;
    }
    return tracks;
}

struct LastBlocks {
    int64_t last = INT64_MIN;      // timestamp of the last block, in track ticks
    int64_t previous = INT64_MIN;  // of the one before it
    int64_t duration = -1;         // the last block's stored duration
};

void NoteBlock(Ebml block, int64_t cluster, int64_t duration, const std::vector<Track>& tracks,
               std::vector<LastBlocks>& ends)
{
    uint64_t number;
    if (!block.Number(number) || block.end - block.p < 2)
        return;
    const int64_t ts = cluster + int16_t(uint16_t(block.p[0] << 8 | block.p[1]));
    for (const Track& t : tracks)
        if (t.number == number && t.stream >= 0) {
            LastBlocks& b = ends[size_t(t.stream)];
            if (ts >= b.last) {
                b.previous = b.last;
                b.last = ts;
                b.duration = duration;
            }
        }
}

// Walks the clusters from the first one found in the tail to its end.
void ReadClusters(const std::vector<unsigned char>& tail, const std::vector<Track>& tracks,
                  std::vector<LastBlocks>& ends)
{
    const unsigned char* const end = tail.data() + tail.size();
    // The first cluster whose first child is its time stamp, as muxers write it.
    const unsigned char* at = FindElement(tail.data(), end, kCluster, kTimestamp);
    if (at == end)
        return;
    uint32_t tid;
    uint64_t size;
    Ebml e{at, end};
    while (e.Id(tid) && e.Number(size)) {
        if (tid != kCluster) {
            if (size == kUnknownSize || size > uint64_t(e.end - e.p))
                return;
            e.p += size;
            continue;
        }
        // Unknown, or cut short by the window's end.
        const unsigned char* clusterEnd = size > uint64_t(e.end - e.p) ? e.end : e.p + size;
        int64_t cluster = INT64_MIN;
        Ebml child{e.p, clusterEnd};
        while (child.p < clusterEnd) {
            const unsigned char* start = child.p;
            if (!child.Id(tid))
                return;
            // A cluster of unknown size ends where the next top element begins.
            if (tid > 0xFFFFFF) {
                child.p = start;
                break;
            }
            if (!child.Number(size) || size == kUnknownSize || size > uint64_t(clusterEnd - child.p))
                return;  // cut short: what was read so far counts
            // Times beyond 2^62 ticks are damage; the sums below stay in range.
            if (tid == kTimestamp)
                cluster = child.Uint(size) < kMaxTicks ? int64_t(child.Uint(size)) : INT64_MIN;
            else if (tid == kSimpleBlock && cluster != INT64_MIN)
                NoteBlock({child.p, child.p + size}, cluster, -1, tracks, ends);
            else if (tid == kBlockGroup && cluster != INT64_MIN) {
                Ebml group{child.p, child.p + size};
                Ebml block{nullptr, nullptr};
                int64_t duration = -1;
                uint64_t gsize;
                while (group.Id(tid) && group.Number(gsize) && gsize <= uint64_t(group.end - group.p)) {
                    if (tid == kBlock)
                        block = {group.p, group.p + gsize};
                    else if (tid == kBlockDuration)
                        duration = group.Uint(gsize) < kMaxTicks ? int64_t(group.Uint(gsize)) : -1;
                    group.p += gsize;
                }
                if (block.p)
                    NoteBlock(block, cluster, duration, tracks, ends);
            }
            child.p += size;
        }
        e.p = child.p;
    }
}

bool ReadAt(AVIOContext* pb, int64_t pos, std::vector<unsigned char>& bytes)
{
    if (avio_seek(pb, pos, SEEK_SET) < 0)
        return false;
    const int got = avio_read(pb, bytes.data(), int(bytes.size()));
    bytes.resize(size_t(std::max(got, 0)));
    return got > 0;
}

bool AllFound(const AVFormatContext* fmt, const std::vector<double>& ends)
{
    for (unsigned i = 0; i < ends.size() && i < fmt->nb_streams; ++i) {
        const AVMediaType type = fmt->streams[i]->codecpar->codec_type;
        if ((type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) && ends[i] < 0)
            return false;
    }
    return true;
}

std::vector<double> MatroskaEnds(AVFormatContext* fmt, int64_t fileSize)
{
    std::vector<double> ends(fmt->nb_streams, -1.0);
    std::vector<unsigned char> head(size_t(std::min<int64_t>(kHeadBytes, fileSize)));
    if (!ReadAt(fmt->pb, 0, head))
        return ends;
    const std::vector<Track> tracks = ReadTracks(fmt, head);
    for (int64_t window : kTailBytes) {
        const int64_t from = std::max<int64_t>(0, fileSize - window);
        std::vector<unsigned char> tail(size_t(fileSize - from));
        if (!ReadAt(fmt->pb, from, tail))
            break;
        std::vector<LastBlocks> last(fmt->nb_streams);
        ReadClusters(tail, tracks, last);
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            const LastBlocks& b = last[i];
            if (b.last == INT64_MIN)
                continue;
            // A block without a stored duration lasts as long as the gap before it.
            const int64_t length = b.duration >= 0 ? b.duration : b.previous != INT64_MIN ? b.last - b.previous : 0;
            ends[i] = (double(b.last) + double(length)) * av_q2d(fmt->streams[i]->time_base);
        }
        if (from == 0 || AllFound(fmt, ends))
            break;
    }
    return ends;
}

// Reads on to the file's end, at most kTailPackets packets, keeping in
// `ends` where each stream's packets end; streams the demuxer finds on the
// way (MPEG-TS) are not counted. False when the packets stop short of the
// end: they tell nothing of it then.
bool ReadToEnd(AVFormatContext* fmt, AVPacket* pkt, std::vector<double>& ends)
{
    int result = 0;
    for (int read = 0; read < kTailPackets && (result = av_read_frame(fmt, pkt)) >= 0; ++read) {
        const unsigned i = unsigned(pkt->stream_index);
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        if (i < ends.size() && ts != AV_NOPTS_VALUE)
            ends[i] = std::max(ends[i], (double(ts) + double(std::max<int64_t>(pkt->duration, 0))) *
                                            av_q2d(fmt->streams[i]->time_base));
        av_packet_unref(pkt);
    }
    return result == AVERROR_EOF;
}

// Where the furthest index entry inside the file ends, over all streams;
// `entries` gets how many entries the streams' indexes hold.
int64_t IndexedEnd(AVFormatContext* fmt, int64_t fileSize, int64_t* entries = nullptr)
{
    int64_t reached = 0, count = 0;
    for (unsigned i = 0; fmt && i < fmt->nb_streams; ++i) {
        AVStream* s = fmt->streams[i];
        const int n = avformat_index_get_entries_count(s);
        count += n;
        for (int k = n - 1; k >= 0; --k) {
            const AVIndexEntry* e = avformat_index_get_entry(s, k);
            if (e && e->pos >= 0 && e->pos + e->size <= fileSize) {
                reached = std::max(reached, e->pos + e->size);
                break;
            }
        }
    }
    if (entries)
        *entries = count;
    return reached;
}

// Any other container: its demuxer reads on from a byte position.
std::vector<double> PacketEnds(AVFormatContext* fmt, int64_t fileSize)
{
    std::vector<double> ends(fmt->nb_streams, -1.0);
    if (fmt->iformat->flags & AVFMT_NO_BYTE_SEEK)
        return ends;
    AVPacket* pkt = av_packet_alloc();
    for (int64_t window : kTailBytes) {
        const int64_t from = std::max<int64_t>(0, fileSize - window);
        if (!pkt || av_seek_frame(fmt, -1, from, AVSEEK_FLAG_BYTE) < 0)
            break;
        std::vector<double> found(ends.size(), -1.0);
        if (!ReadToEnd(fmt, pkt, found))
            break;
        ends = found;
        if (from == 0 || AllFound(fmt, ends))
            break;
    }
    av_packet_free(&pkt);
    return ends;
}

}  // namespace

std::vector<double> StreamEnds::Measure(AVFormatContext* fmt)
{
    const int64_t size = fmt && fmt->pb ? avio_size(fmt->pb) : -1;
    if (size <= 0)
        return std::vector<double>(fmt ? fmt->nb_streams : 0, -1.0);
    if (std::strncmp(fmt->iformat->name, "matroska", 8) == 0)
        return MatroskaEnds(fmt, size);
    return PacketEnds(fmt, size);
}

std::vector<double> StreamEnds::FromIndex(AVFormatContext* fmt, int64_t fileSize)
{
    std::vector<double> ends(fmt ? fmt->nb_streams : 0, -1.0);
    for (unsigned i = 0; i < ends.size(); ++i) {
        AVStream* s = fmt->streams[i];
        const AVIndexEntry* last = nullptr;
        const AVIndexEntry* before = nullptr;
        // Entries of a file cut short may point past its end.
        for (int n = avformat_index_get_entries_count(s) - 1; n >= 0 && !before; --n) {
            const AVIndexEntry* e = avformat_index_get_entry(s, n);
            if (!e || (e->flags & AVINDEX_DISCARD_FRAME) || e->pos < 0 || e->pos + e->size > fileSize)
                continue;
            (last ? before : last) = e;
        }
        if (!last)
            continue;
        const int64_t length = before && last->timestamp > before->timestamp ? last->timestamp - before->timestamp : 0;
        ends[i] = (double(last->timestamp) + double(length)) * av_q2d(s->time_base);
    }
    return ends;
}

bool StreamEnds::CarriesTimes(const AVFormatContext* fmt)
{
    static const char* const kTimed[] = {"mpegts", "mpeg", "ogg", "flv", "live_flv", "asf", "rm",
                                         "nut",    "mxf",  "flac", "gxf", "wtv"};
    for (const char* name : kTimed)
        if (fmt && std::strcmp(fmt->iformat->name, name) == 0)
            return true;
    return false;
}

std::vector<double> StreamEnds::AviEnds(AVFormatContext* fmt, int64_t fileSize)
{
    std::vector<double> ends(fmt ? fmt->nb_streams : 0, -1.0);
    // The picture stream's key frame a few seconds before its last one held.
    int picture = -1;
    int64_t from = 0;
    for (unsigned i = 0; i < ends.size() && picture < 0; ++i) {
        AVStream* s = fmt->streams[i];
        if (s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        const AVIndexEntry* last = nullptr;
        for (int n = avformat_index_get_entries_count(s) - 1; n >= 0; --n) {
            const AVIndexEntry* e = avformat_index_get_entry(s, n);
            if (!e || e->pos < 0 || e->pos + e->size > fileSize)
                continue;
            if (!last)
                last = e;
            if ((e->flags & AVINDEX_KEYFRAME) &&
                double(last->timestamp - e->timestamp) * av_q2d(s->time_base) >= kAviLeadSeconds) {
                from = e->timestamp;
                break;
            }
        }
        if (last)
            picture = int(i);
    }
    AVPacket* pkt = picture >= 0 ? av_packet_alloc() : nullptr;
    if (!pkt || av_seek_frame(fmt, picture, from, AVSEEK_FLAG_BACKWARD) < 0) {
        av_packet_free(&pkt);
        return ends;
    }
    if (!ReadToEnd(fmt, pkt, ends))
        std::fill(ends.begin(), ends.end(), -1.0);
    av_packet_free(&pkt);
    return ends;
}

bool StreamEnds::IndexReachesEnd(AVFormatContext* fmt, int64_t fileSize)
{
    return fileSize - IndexedEnd(fmt, fileSize) <= std::max(kIndexSlack, fileSize / 100);
}

bool StreamEnds::AviIndexWhole(AVFormatContext* fmt, int64_t fileSize)
{
    int64_t entries = 0;
    const int64_t reached = IndexedEnd(fmt, fileSize, &entries);
    return entries > 0 && fileSize - reached <= entries * kAviEntryBytes + kAviIndexSlack;
}
