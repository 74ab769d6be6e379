// What a media file holds in time: where its picture and its sound begin and
// end, the file's length, and the file's size and time when it was probed.
// The import fills it from the player's dictionary; the file list, the run
// and its verdict read their lengths from it.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

class MediaStreams {
public:
    // One stream's place in the file, in seconds from the file's start.
    struct Span {
        double start = 0;
        double end = 0;  // 0: unknown, or no such stream
        bool Known() const { return end > 0; }
    };

    // One stream of the file, as the probe lists them.
    struct Stream {
        int index = -1;
        char type = 0;         // 'v', 'a', 's', 'd', 't'; 0 unknown
        bool picture = false;  // an attached picture: no span of time
        Span span;             // its end measured where the file's end shows it
        double statedEnd = 0;  // the end its headers state; 0 none
        // A picture or sound stream that lasts: not an attached picture.
        bool Lasts() const { return !picture && (type == 'v' || type == 'a'); }
    };

    Span video;  // the main picture stream
    Span audio;  // the main sound stream
    std::vector<Stream> all;  // every stream, in the file's order
    // The file's length in seconds: what it holds where its end shows it,
    // else what the container states; 0 unknown.
    double length = 0;
    // The length the container states; 0 when it states none.
    double stated = 0;
    // The lengths are only an estimate (from the bit rate, or a stream too
    // long to walk).
    bool estimated = false;
    // The file as the probe saw it; -1 unknown.
    int64_t bytes = -1;
    int64_t modified = -1;  // nanoseconds since the epoch

    // Reads the player's media dictionary (a plist_t): "media-length",
    // "stated-length-ms", "video-length-ms", "audio-length-ms",
    // "video-start-ms", "audio-start-ms", "length-estimated" and "streams";
    // a key that is missing or of another type reads as 0. Null reads
    // nothing.
    void ReadDictionary(void* dictionary);
    // Reads the lengths of the file at `path` (a native path) from the
    // player's GetStreamLengths: its index and end, nothing decoded. False,
    // reading nothing, when the file cannot be opened or there is no player.
    bool ProbeLengths(const char* path);
    // Notes the file's size and modification time as they are now.
    void Stamp(const wxString& path);
    // Whether the file's size or modification time is no longer the stamped
    // one (false when nothing was stamped).
    bool ChangedSince(const MediaStreams& now) const;

    // The unsigned value of a key of the player's dictionary; 0 when it is
    // missing or of another type.
    static uint64_t UintAt(void* dictionary, const char* key);
    // The text value of a key of the player's dictionary (UTF-8); empty when
    // it is missing or of another type.
    static wxString TextAt(void* dictionary, const char* key);

    // The length in whole seconds, as the file list shows it.
    uint64_t WholeSeconds() const;
    // Where the last stream ends, the length where none is known.
    double End() const;
    // The stream of that index; null when the file has none.
    const Stream* ByIndex(int index) const;
};
