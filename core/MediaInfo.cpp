/*
 * Fills a MediaInfo from the player's probe result, which is a plist dictionary. Stream lengths go
 * to MediaStreams, and the geometry, rate and audio fields are read one key at a time. ProbeFile
 * stamps the path, asks the player for the dictionary, reads it and frees it. DisplaySize turns
 * the stored frame size into the size that is shown.
 */
#include "MediaInfo.h"

#include "AppServices.h"
#include "FileUtil.h"
#include "StringUtil.h"
#include "ZR_Py.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <plist/plist.h>

namespace {

uint64_t UintAt(plist_t dict, const char* key)
{
    return MediaStreams::UintAt(dict, key);
}

wxString TextAt(plist_t dict, const char* key)
{
    return MediaStreams::TextAt(dict, key);
}

}  // namespace

void MediaInfo::ReadDictionary(void* dictionary)
{
    plist_t dict = static_cast<plist_t>(dictionary);
    // A null or non-dictionary value leaves every field as it was.
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return;
    streams.ReadDictionary(dict);
    mediaLength = streams.WholeSeconds();
    frameWidth = UintAt(dict, "frame-width");
    frameHeight = UintAt(dict, "frame-height");
    videoBitRate = UintAt(dict, "video-bit-rate");
    frameRate = UintAt(dict, "frame-rate");
    sampleRate = UintAt(dict, "sample-rate");
    channel = UintAt(dict, "channel");
    channelLayout = TextAt(dict, "channel-layout");
    audioBitRate = UintAt(dict, "audio-bit-rate");
    fieldOrder = UintAt(dict, "field-order");
    rotation = UintAt(dict, "rotation");
    mirror = UintAt(dict, "mirror") != 0;
    sampleAspectNum = UintAt(dict, "sample-aspect-num");
    sampleAspectDen = UintAt(dict, "sample-aspect-den");
    // A zero in either sample aspect part resets both parts to 1, so later ratios never divide by
    // zero.
    if (!sampleAspectNum || !sampleAspectDen)
        sampleAspectNum = sampleAspectDen = 1;
    attachedPicture = UintAt(dict, "attached-picture");
    attachedPictureCodec = TextAt(dict, "attached-picture-codec");
}

wxString MediaInfo::DurationText() const
{
    const wxString clock = FormatDuration(mediaLength);
    return streams.estimated ? kEstimatedMark + clock : clock;
}

void MediaInfo::DisplaySize(int& width, int& height) const
{
    width = int(std::min<uint64_t>(frameWidth, INT32_MAX));
    height = int(std::min<uint64_t>(frameHeight, INT32_MAX));
    // The stored rows run along the shown height after a quarter turn.
    int& stored = rotation == 90 || rotation == 270 ? height : width;
    // For example, 720x576 with a sample aspect of 16:15 and no rotation gives a width of
    // llround(720*16/15) = 768 and a height of 576.
    if (sampleAspectNum != sampleAspectDen && sampleAspectDen)
        stored = int(std::llround(double(stored) * double(sampleAspectNum) / double(sampleAspectDen)));
}

bool MediaInfo::ProbeFile(const wxString& path)
{
    // The path is stamped before probing, even when no player is available.
    streams.Stamp(path);
    PlayerInstance* player = AppServices::Player();
    plist_t dict = player && player->GetMediaInfo
                       ? static_cast<plist_t>(player->GetMediaInfo(FileUtil::ToNative(path).c_str()))
                       : nullptr;
    ReadDictionary(dict);
    if (dict)
        plist_free(dict);
    // Only whether the pointer was null is tested after the free, so true means the player
    // returned a dictionary, whatever it held.
    return dict != nullptr;
}
