// What a media file holds in time: where its picture and its sound begin and
// end, the file's length, and the file's size and time when it was probed.
// The import fills it from the player's dictionary; the file list, the run
// and its verdict read their lengths from it.
#pragma once

#include <cstdint>

#include <wx/string.h>

class MediaStreams {
public:
    // One stream's place in the file, in seconds from the file's start.
    struct Span {
        double start = 0;
        double end = 0;  // 0: unknown, or no such stream
        bool Known() const { return end > 0; }
    };

    Span video;
    Span audio;
    // The file's length in seconds: the container's, or where its last
    // packets end when it stores none; 0 unknown.
    double length = 0;
    // libavformat guessed the lengths from the bit rate.
    bool estimated = false;
    // The file as the probe saw it; -1 unknown.
    int64_t bytes = -1;
    int64_t modified = -1;  // nanoseconds since the epoch

    // Reads the player's media dictionary (a plist_t): "media-length",
    // "video-length-ms", "audio-length-ms", "video-start-ms",
    // "audio-start-ms", "length-estimated"; a key that is missing or of
    // another type reads as 0. Null reads nothing.
    void ReadDictionary(void* dictionary);
    // Notes the file's size and modification time as they are now.
    void Stamp(const wxString& path);
    // Whether the file's size or modification time is no longer the stamped
    // one (false when nothing was stamped).
    bool ChangedSince(const MediaStreams& now) const;

    // The unsigned value of a key of the player's dictionary; 0 when it is
    // missing or of another type.
    static uint64_t UintAt(void* dictionary, const char* key);

    // The length in whole seconds, as the file list shows it.
    uint64_t WholeSeconds() const;
    // Where the last stream ends, the length where none is known.
    double End() const;
};
