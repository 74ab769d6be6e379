// What the media import job learns about one source file; one record per row
// of the file list, in row order.
#pragma once

#include <cstdint>

#include "MediaStreams.h"

#include <wx/string.h>

struct MediaInfo {
    wxString path;      // full source path; set by the file list and the dialogs
    wxString spare;     // never written
    wxString duration;  // media length as "hh:mm:ss"
    wxString fileName;  // file name without folder
    uint64_t mediaLength = 0;   // seconds
    uint64_t frameWidth = 0;    // pixels
    uint64_t frameHeight = 0;   // pixels
    uint64_t videoBitRate = 0;  // bit/s
    uint64_t frameRate = 0;     // frames per second
    uint64_t sampleRate = 0;    // Hz
    uint64_t channel = 0;       // audio channels
    wxString channelLayout;
    uint64_t audioBitRate = 0;  // bit/s
    bool removeMark = false;    // set by the file list for rows being removed
    // Its streams' spans and the file's length (mediaLength is its whole
    // seconds), and the file's size and time when it was probed.
    MediaStreams streams;
    // The picture's field order ("field-order"), libavcodec's AVFieldOrder
    // value: 0 unknown, 1 progressive, 2 TT, 3 BB, 4 TB, 5 BT.
    uint64_t fieldOrder = 0;
    // The first attached picture's stream index + 1, 0 when none
    // ("attached-picture"), and its codec name ("attached-picture-codec").
    uint64_t attachedPicture = 0;
    wxString attachedPictureCodec;
    // The display matrix's turn, degrees clockwise ("rotation"), a mirror
    // after it ("mirror"), and the pixel aspect ratio ("sample-aspect-num",
    // "sample-aspect-den"; 0 read as 1:1). frameWidth and frameHeight are
    // already turned.
    uint64_t rotation = 0;
    bool mirror = false;
    uint64_t sampleAspectNum = 1;
    uint64_t sampleAspectDen = 1;

    // The length as the file list shows it: "hh:mm:ss", after
    // kEstimatedMark when it is only an estimate.
    wxString DurationText() const;

    // The picture's size as drawn: the turned size with the pixel aspect
    // applied along the stored rows; 0 x 0 without a picture.
    void DisplaySize(int& width, int& height) const;

    // Reads the player's media dictionary (a plist_t); a key that is missing
    // or of another type leaves its field at 0 or empty. Null reads nothing.
    void ReadDictionary(void* dictionary);
    // Reads the player's probe of the file at path (the bound player
    // instance); false, reading nothing, when there is none or it cannot
    // open the file. The file's size and time are noted first: a file that
    // grows meanwhile is told changed later.
    bool ProbeFile(const wxString& path);
};
