/*
 * Turns the player's plist dictionaries into MediaStreams fields. UintAt, TextAt and the local
 * BoolAt each read one key and fall back to 0, empty or false, so ReadDictionary can read every
 * field without checks of its own. ProbeLengths asks the bound player for a file's lengths and
 * frees the returned dictionary once it is read. Stamp records a file's size and modification
 * time, and ChangedSince compares two such records. WholeSeconds and End derive the shown length
 * and the last stream end from the fields already read.
 */
#include "MediaStreams.h"

#include "AppServices.h"
#include "FileUtil.h"
#include "ZR_Py.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <plist/plist.h>
#include <sys/stat.h>

namespace {

double SecondsAt(plist_t dict, const char* key)
{
    // The "-ms" keys hold milliseconds: 2500 reads as 2.5 s. A missing key gives 0, which
    // Span::Known treats as unknown.
    return double(MediaStreams::UintAt(dict, key)) / 1000.0;
}

bool BoolAt(plist_t dict, const char* key)
{
    plist_t flag = plist_dict_get_item(dict, key);
    // Starts at 0, so a missing or non-boolean node reads as false.
    uint8_t value = 0;
    if (flag && plist_get_node_type(flag) == PLIST_BOOLEAN)
        plist_get_bool_val(flag, &value);
    return value != 0;
}

char TypeAt(plist_t dict)
{
    const wxString name = MediaStreams::TextAt(dict, "type");
    // Any other type name maps to 0, which Stream::Lasts never counts as a lasting stream.
    return name == "video" ? 'v' : name == "audio" ? 'a' : name == "subtitle" ? 's'
         : name == "data" ? 'd' : name == "attachment" ? 't' : 0;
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

wxString MediaStreams::TextAt(void* dictionary, const char* key)
{
    plist_t node = plist_dict_get_item(static_cast<plist_t>(dictionary), key);
    wxString value;
    if (node && plist_get_node_type(node) == PLIST_STRING) {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        if (text)
            value = wxString::FromUTF8(text);
        // The string is a copy that the caller owns, so it is freed after it is converted; freeing
        // null does nothing.
        std::free(text);
    }
    return value;
}

void MediaStreams::ReadDictionary(void* dictionary)
{
    plist_t dict = static_cast<plist_t>(dictionary);
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return;
    // "media-length" is in whole seconds, unlike the "-ms" keys, so it is not divided.
    length = double(UintAt(dict, "media-length"));
    stated = SecondsAt(dict, "stated-length-ms");
    video = {SecondsAt(dict, "video-start-ms"), SecondsAt(dict, "video-length-ms")};
    audio = {SecondsAt(dict, "audio-start-ms"), SecondsAt(dict, "audio-length-ms")};
    estimated = BoolAt(dict, "length-estimated");
    // Cleared before the "streams" check, so a dictionary without that array leaves no streams
    // from an earlier read.
    all.clear();
    plist_t list = plist_dict_get_item(dict, "streams");
    if (!list || plist_get_node_type(list) != PLIST_ARRAY)
        return;
    for (uint32_t i = 0; i < plist_array_get_size(list); ++i) {
        plist_t entry = plist_array_get_item(list, i);
        if (!entry || plist_get_node_type(entry) != PLIST_DICT)
            continue;
        Stream s;
        // Clamped so that a large index cannot wrap the int: 2^32 reads as INT32_MAX.
        s.index = int(std::min<uint64_t>(UintAt(entry, "index"), INT32_MAX));
        s.type = TypeAt(entry);
        s.picture = BoolAt(entry, "attached-picture");
        s.span = {SecondsAt(entry, "start-ms"), SecondsAt(entry, "end-ms")};
        s.statedEnd = SecondsAt(entry, "stated-end-ms");
        all.push_back(s);
    }
}

bool MediaStreams::ProbeLengths(const char* path)
{
    PlayerInstance* py = AppServices::Player();
    // No player, no GetStreamLengths entry, or a null path each give null, and so false.
    void* dict = py && py->GetStreamLengths && path ? py->GetStreamLengths(path) : nullptr;
    if (!dict)
        return false;
    ReadDictionary(dict);
    // ReadDictionary copies every value it reads into fields, so the dictionary can be freed at
    // once.
    plist_free(static_cast<plist_t>(dict));
    return true;
}

const MediaStreams::Stream* MediaStreams::ByIndex(int index) const
{
    for (const Stream& s : all)
        if (s.index == index)
            return &s;
    return nullptr;
}

void MediaStreams::Stamp(const wxString& path)
{
    struct stat st;
    if (stat(FileUtil::ToNative(path).c_str(), &st) == 0) {
        bytes = int64_t(st.st_size);
        // Seconds and nanoseconds are joined into one count: 1 s and 5 ns give 1000000005.
        modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    } else {
        // -1 marks both values as unknown, so ChangedSince later reports no change.
        bytes = modified = -1;
    }
}

bool MediaStreams::ChangedSince(const MediaStreams& now) const
{
    // Without a stamp there is nothing to compare against, so the file counts as unchanged.
    if (bytes < 0)
        return false;
    return now.bytes != bytes || now.modified != modified;
}

uint64_t MediaStreams::WholeSeconds() const
{
    // Rounds to the nearest second: 59.5 gives 60. NaN, infinite and non-positive lengths give 0.
    return length > 0 && std::isfinite(length) ? uint64_t(std::llround(length)) : 0;
}

double MediaStreams::End() const
{
    // Video end 12.3 and audio end 12.0 give 12.3. When both are unknown (0), the file's length is
    // used instead.
    const double end = std::max(video.end, audio.end);
    return end > 0 ? end : length;
}
