#include "OggChain.h"

extern "C" {
#include <libavutil/crc.h>
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Page {
    int64_t size = 0;  // header, segment table and body
    unsigned char flags = 0;
    int64_t granule = -1;
    uint32_t serial = 0;
};

// The fixed header and segment table at `at` (255 bytes at most after the
// header); false when they are not a page's.
bool ParsePage(const unsigned char* at, int64_t available, Page& page)
{
    if (available < OggChain::kHeaderBytes || std::memcmp(at, "OggS", 4) != 0 || at[4] != 0)
        return false;
    const int segments = at[26];
    if (available < OggChain::kHeaderBytes + segments)
        return false;
    int64_t body = 0;
    for (int k = 0; k < segments; ++k)
        body += at[OggChain::kHeaderBytes + k];
    page.size = OggChain::kHeaderBytes + segments + body;
    page.flags = at[5];
    page.granule = int64_t(AV_RL64(at + 6));
    page.serial = AV_RL32(at + 14);
    return true;
}

// Whether the page's check sum (CRC-32, polynomial 0x04C11DB7, over the
// page with its check sum field read as zeros) is the one it stores.
bool CrcHolds(const unsigned char* page, int64_t size)
{
    static const uint8_t zeros[4] = {};
    const AVCRC* table = av_crc_get_table(AV_CRC_32_IEEE);
    uint32_t crc = av_crc(table, 0, page, 22);
    crc = av_crc(table, crc, zeros, 4);
    crc = av_crc(table, crc, page + 26, size_t(size - 26));
    return crc == AV_RB32(page + 22);
}

// A logical stream's clock, from its first packet.
struct Clock {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;  // unknown: no clock read
    double perGranule = 0;                    // seconds a granule unit lasts
    int64_t preSkip = 0;                      // Opus: samples before the start
    int shift = 0;                            // Theora: the key frame's bits
    int64_t extraFrame = 0;                   // Theora before 3.2.1 counts from 0

    static Clock Of(const unsigned char* p, int bytes)
    {
        Clock c;
        if (bytes >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
            c.type = AVMEDIA_TYPE_AUDIO;
            c.perGranule = 1.0 / 48000;
            c.preSkip = int64_t(p[10]) | int64_t(p[11]) << 8;
        } else if (bytes >= 16 && std::memcmp(p, "\x01vorbis", 7) == 0 && AV_RL32(p + 12)) {
            c.type = AVMEDIA_TYPE_AUDIO;
            c.perGranule = 1.0 / AV_RL32(p + 12);
        } else if (bytes >= OggChain::kIdentBytes && std::memcmp(p, "\x80theora", 7) == 0 && AV_RB32(p + 22) &&
                   AV_RB32(p + 26)) {
            c.type = AVMEDIA_TYPE_VIDEO;
            c.perGranule = double(AV_RB32(p + 26)) / AV_RB32(p + 22);
            c.shift = (p[40] & 0x03) << 3 | p[41] >> 5;
            const uint32_t version = uint32_t(p[7]) << 16 | uint32_t(p[8]) << 8 | p[9];
            c.extraFrame = version < 0x030201 ? 1 : 0;
        }
        return c;
    }
    // Seconds from the stream's start to the end of what the granule
    // position counts.
    double Seconds(int64_t granule) const
    {
        if (type == AVMEDIA_TYPE_VIDEO) {
            const int64_t key = granule >> shift;
            const int64_t since = granule & ((int64_t(1) << shift) - 1);
            return (double(key) + double(since) + double(extraFrame)) * perGranule;
        }
        return double(std::max<int64_t>(granule - preSkip, 0)) * perGranule;
    }
};

struct Logical {
    uint32_t serial = 0;
    Clock clock;
    int64_t granule = -1;  // the last page's that ends a packet
};

struct Link {
    std::vector<Logical> streams;
    bool data = false;  // a page past the streams' first ones was read
};

class PageReader {
public:
    explicit PageReader(AVIOContext* pb) : pb_(pb) {}
    // The page header at pos, and for a stream's first page the first bytes
    // of its body into `ident` when asked; false when there is none.
    bool Read(int64_t pos, Page& page, unsigned char* ident = nullptr, int* identBytes = nullptr)
    {
        if (avio_seek(pb_, pos, SEEK_SET) < 0)
            return false;
        const int fixed = OggChain::kHeaderBytes;
        unsigned char head[OggChain::kHeaderBytes + 255];
        if (avio_read(pb_, head, fixed) != fixed || (head[26] && avio_read(pb_, head + fixed, head[26]) != head[26]) ||
            !ParsePage(head, fixed + head[26], page))
            return false;
        if (ident && (page.flags & OggChain::kBeginsStream)) {
            const int64_t body = page.size - fixed - head[26];
            *identBytes = std::max(0, avio_read(pb_, ident, int(std::min<int64_t>(body, OggChain::kIdentBytes))));
        }
        return true;
    }

private:
    AVIOContext* pb_;
};

// The serial numbers of the streams the file begins with.
std::vector<uint32_t> FirstSerials(AVIOContext* pb, int64_t fileSize)
{
    std::vector<uint32_t> serials;
    PageReader reader(pb);
    Page page;
    for (int64_t pos = 0; pos < fileSize && reader.Read(pos, page) && (page.flags & OggChain::kBeginsStream);
         pos += page.size)
        serials.push_back(page.serial);
    return serials;
}

}  // namespace

bool OggChain::Shows(AVFormatContext* fmt, int64_t fileSize)
{
    if (!fmt->pb || fileSize <= 0)
        return false;
    const std::vector<uint32_t> first = FirstSerials(fmt->pb, fileSize);
    if (first.empty())
        return false;
    const int64_t from = std::max<int64_t>(0, fileSize - kTailBytes);
    std::vector<unsigned char> tail(size_t(fileSize - from));
    if (avio_seek(fmt->pb, from, SEEK_SET) < 0 ||
        avio_read(fmt->pb, tail.data(), int(tail.size())) != int(tail.size()))
        return false;
    std::vector<uint32_t> ended;
    const unsigned char* const end = tail.data() + tail.size();
    for (const unsigned char* at = tail.data(); (at = std::search(at, end, "OggS", "OggS" + 4)) != end;) {
        Page page;
        // Bytes that only look like a page fail its check sum.
        if (!ParsePage(at, end - at, page) || page.size > end - at ||
            !CrcHolds(at, page.size)) {
            ++at;
            continue;
        }
        const bool known = std::find(first.begin(), first.end(), page.serial) != first.end();
        const bool afterEnd = std::find(ended.begin(), ended.end(), page.serial) != ended.end();
        if (((page.flags & kBeginsStream) && from + (at - tail.data()) > 0) || !known || afterEnd)
            return true;
        if (page.flags & kEndsStream)
            ended.push_back(page.serial);
        at += page.size;
    }
    return false;
}

std::vector<double> OggChain::Ends(AVFormatContext* fmt, int64_t fileSize)
{
    if (!fmt->pb || fileSize <= 0 || fileSize > kMaxBytes)
        return {};
    std::vector<Link> links;
    PageReader reader(fmt->pb);
    for (int64_t pos = 0; pos + kHeaderBytes <= fileSize;) {
        Page page;
        unsigned char ident[kIdentBytes];
        int identBytes = 0;
        if (!reader.Read(pos, page, ident, &identBytes))
            return {};
        // A page cut short by the file's end holds nothing whole.
        if (pos + page.size > fileSize)
            break;
        if (page.flags & kBeginsStream) {
            if (links.empty() || links.back().data)
                links.emplace_back();
            links.back().streams.push_back({page.serial, Clock::Of(ident, identBytes), -1});
        } else {
            if (links.empty())
                return {};
            links.back().data = true;
            for (Logical& s : links.back().streams)
                if (s.serial == page.serial && page.granule != -1)
                    s.granule = page.granule;
        }
        pos += page.size;
    }
    // Each link's length, and where streams of each kind end in the chain.
    double offset = 0;
    double video = -1, audio = -1;
    for (const Link& link : links) {
        double length = -1;
        for (const Logical& s : link.streams) {
            if (s.clock.type == AVMEDIA_TYPE_UNKNOWN || s.granule < 0)
                continue;
            const double end = s.clock.Seconds(s.granule);
            length = std::max(length, end);
            double& kind = s.clock.type == AVMEDIA_TYPE_VIDEO ? video : audio;
            kind = std::max(kind, offset + end);
        }
        if (length < 0)
            return {};
        offset += length;
    }
    std::vector<double> ends(fmt->nb_streams, -1.0);
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVStream* s = fmt->streams[i];
        const double end = s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? video
                         : s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? audio : -1.0;
        if (end > 0 && std::isfinite(end))
            ends[i] = end;
    }
    return ends;
}
