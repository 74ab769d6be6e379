#include "MediaStreams.h"

#include "FileUtil.h"

#include <algorithm>
#include <cmath>
#include <plist/plist.h>
#include <sys/stat.h>

namespace {

double SecondsAt(plist_t dict, const char* key)
{
    return double(MediaStreams::UintAt(dict, key)) / 1000.0;
}

}  // namespace

uint64_t MediaStreams::UintAt(void* dictionary, const char* key)
{
    plist_t node = plist_dict_get_item(static_cast<plist_t>(dictionary), key);
    uint64_t value = 0;
    if (node && plist_get_node_type(node) == PLIST_UINT)
        plist_get_uint_val(node, &value);
    return value;
}

void MediaStreams::ReadDictionary(void* dictionary)
{
    plist_t dict = static_cast<plist_t>(dictionary);
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return;
    length = double(UintAt(dict, "media-length"));
    video = {SecondsAt(dict, "video-start-ms"), SecondsAt(dict, "video-length-ms")};
    audio = {SecondsAt(dict, "audio-start-ms"), SecondsAt(dict, "audio-length-ms")};
    plist_t flag = plist_dict_get_item(dict, "length-estimated");
    uint8_t value = 0;
    if (flag && plist_get_node_type(flag) == PLIST_BOOLEAN)
        plist_get_bool_val(flag, &value);
    estimated = value != 0;
}

void MediaStreams::Stamp(const wxString& path)
{
    struct stat st;
    if (stat(FileUtil::ToNative(path).c_str(), &st) == 0) {
        bytes = int64_t(st.st_size);
        modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    } else {
        bytes = modified = -1;
    }
}

bool MediaStreams::ChangedSince(const MediaStreams& now) const
{
    if (bytes < 0)
        return false;
    return now.bytes != bytes || now.modified != modified;
}

uint64_t MediaStreams::WholeSeconds() const
{
    return length > 0 && std::isfinite(length) ? uint64_t(std::llround(length)) : 0;
}

double MediaStreams::End() const
{
    const double end = std::max(video.end, audio.end);
    return end > 0 ? end : length;
}
