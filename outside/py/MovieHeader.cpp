#include "MovieHeader.h"

#include <cmath>

namespace {

uint32_t Tag(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint8_t(name[3]);
}

struct Box {
    uint32_t type = 0;
    int64_t body = 0;  // where its content begins
    int64_t end = 0;   // where the next box begins
};

// The box at pos, which must end by `limit`; false when there is none.
bool ReadBox(AVIOContext* pb, int64_t pos, int64_t limit, Box& box)
{
    if (limit - pos < 8 || avio_seek(pb, pos, SEEK_SET) < 0)
        return false;
    uint64_t size = avio_rb32(pb);
    box.type = avio_rb32(pb);
    box.body = pos + 8;
    if (size == 1) {
        if (limit - pos < 16)
            return false;
        size = avio_rb64(pb);
        box.body += 8;
    } else if (size == 0) {
        size = uint64_t(limit - pos);  // up to the end
    }
    if (size < uint64_t(box.body - pos) || size > uint64_t(limit - pos) || pb->eof_reached)
        return false;
    box.end = pos + int64_t(size);
    return true;
}

// A full box's length field: after its version and flags, `skip` bytes
// (`skip64` in version 1), the time scale when `scaled`, then the length,
// 32 bits wide in version 0 and 64 in version 1. All ones: no length.
struct Timed {
    uint32_t scale = 0;
    uint64_t length = 0;
};

Timed ReadTimed(AVIOContext* pb, const Box& box, int skip, int skip64, bool scaled)
{
    Timed t;
    if (avio_seek(pb, box.body, SEEK_SET) < 0)
        return t;
    const int version = avio_r8(pb);
    avio_skip(pb, 3 + (version == 1 ? skip64 : skip));
    if (scaled)
        t.scale = avio_rb32(pb);
    const uint64_t none = version == 1 ? ~uint64_t(0) : 0xFFFFFFFFu;
    t.length = version == 1 ? avio_rb64(pb) : avio_rb32(pb);
    if (t.length == none || pb->eof_reached || avio_tell(pb) > box.end)
        t.length = 0;
    return t;
}

double Seconds(uint64_t length, uint32_t scale)
{
    const double s = scale ? double(length) / scale : 0.0;
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

// The boxes from `from` to `end` in turn, while `visit` asks for more and
// `boxes`, the count read so far, stays below the limit.
template <typename Visit>
void EachBox(AVIOContext* pb, int64_t from, int64_t end, int& boxes, Visit visit)
{
    Box box;
    for (int64_t pos = from; boxes < MovieHeader::kMaxBoxes && ReadBox(pb, pos, end, box); pos = box.end) {
        ++boxes;
        if (!visit(box))
            return;
    }
}

}  // namespace

MovieHeader MovieHeader::Read(AVIOContext* pb, int64_t fileSize)
{
    MovieHeader header;
    if (!pb || fileSize <= 0)
        return header;
    int boxes = 0;
    Box moov;
    EachBox(pb, 0, fileSize, boxes, [&](const Box& box) {
        header.found = box.type == Tag("moov");
        moov = box;
        return !header.found;
    });
    if (!header.found)
        return header;
    uint32_t movieScale = 0;
    uint64_t movieLength = 0, fragmented = 0;
    struct Trak {
        uint32_t id = 0;
        uint64_t length = 0;  // the track header's, in the movie's time scale
        double media = 0;     // the media header's, seconds
    };
    std::vector<Trak> traks;
    EachBox(pb, moov.body, moov.end, boxes, [&](const Box& box) {
        if (box.type == Tag("mvhd")) {
            // After the creation and modification times.
            const Timed t = ReadTimed(pb, box, 8, 16, true);
            movieScale = t.scale;
            movieLength = t.length;
        } else if (box.type == Tag("mvex")) {
            header.fragmented = true;
            EachBox(pb, box.body, box.end, boxes, [&](const Box& child) {
                if (child.type == Tag("mehd"))
                    fragmented = ReadTimed(pb, child, 0, 0, false).length;
                return true;
            });
        } else if (box.type == Tag("trak")) {
            Trak trak;
            EachBox(pb, box.body, box.end, boxes, [&](const Box& child) {
                if (child.type == Tag("tkhd")) {
                    // The times, the track's id and four reserved bytes come first.
                    trak.length = ReadTimed(pb, child, 16, 24, false).length;
                    if (avio_seek(pb, child.body, SEEK_SET) >= 0) {
                        const int version = avio_r8(pb);
                        avio_skip(pb, 3 + (version == 1 ? 16 : 8));
                        trak.id = avio_rb32(pb);
                    }
                } else if (child.type == Tag("mdia")) {
                    EachBox(pb, child.body, child.end, boxes, [&](const Box& mdhd) {
                        if (mdhd.type != Tag("mdhd"))
                            return true;
                        const Timed t = ReadTimed(pb, mdhd, 8, 16, true);
                        trak.media = Seconds(t.length, t.scale);
                        return false;
                    });
                }
                return true;
            });
            traks.push_back(trak);
        }
        return true;
    });
    header.seconds = Seconds(fragmented ? fragmented : movieLength, movieScale);
    for (const Trak& trak : traks) {
        const double seconds = Seconds(trak.length, movieScale);
        header.tracks.push_back({trak.id, seconds > 0 ? seconds : trak.media});
    }
    return header;
}
