// libFuzzer target: the stream ends of one Matroska file held in memory,
// opened by libavformat's Matroska demuxer through a memory reader.
#include "StreamEnds.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The fuzz input read as a file: pos is the reader's offset, kept within 0..size by both
// callbacks.
struct Bytes {
    const uint8_t* data;
    int64_t size;
    int64_t pos;
};

int ReadBytes(void* opaque, uint8_t* buf, int len)
{
    Bytes* b = static_cast<Bytes*>(opaque);
    const int64_t n = std::min<int64_t>(len, b->size - b->pos);
    // Nothing left (or len 0) reports end of file rather than a zero-byte read.
    if (n <= 0)
        return AVERROR_EOF;
    std::memcpy(buf, b->data + b->pos, size_t(n));
    b->pos += n;
    return int(n);
}

int64_t SeekBytes(void* opaque, int64_t offset, int whence)
{
    Bytes* b = static_cast<Bytes*>(opaque);
    // AVSEEK_SIZE asks only for the total size; the position stays.
    if (whence & AVSEEK_SIZE)
        return b->size;
    // AVSEEK_FORCE is only a hint and is dropped; an unknown whence gives -1 and is refused.
    whence &= ~AVSEEK_FORCE;
    const int64_t pos = whence == SEEK_SET ? offset : whence == SEEK_CUR ? b->pos + offset
                      : whence == SEEK_END ? b->size + offset : -1;
    if (pos < 0 || pos > b->size)
        return AVERROR(EINVAL);
    b->pos = pos;
    return pos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes{data, int64_t(size), 0};
    const int bufferSize = 4096;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    AVIOContext* pb = avio_alloc_context(buffer, bufferSize, 0, &bytes, ReadBytes, nullptr, SeekBytes);
    AVFormatContext* fmt = avformat_alloc_context();
    // On an allocation failure whatever was made is freed, the buffer separately, since
    // avio_context_free does not free it.
    if (!pb || !fmt) {
        avformat_free_context(fmt);
        if (pb)
            av_freep(&pb->buffer);
        avio_context_free(&pb);
        return 0;
    }
    fmt->pb = pb;
    if (avformat_open_input(&fmt, nullptr, av_find_input_format("matroska"), nullptr) == 0) {
        // Any NaN end aborts, so the fuzzer records the input as a crash.
        for (double end : StreamEnds::Measure(fmt))
            if (std::isnan(end))
                std::abort();
        avformat_close_input(&fmt);
    }
    // The context may have replaced its buffer, so pb->buffer is freed rather than buffer.
    av_freep(&pb->buffer);
    avio_context_free(&pb);
    return 0;
}
