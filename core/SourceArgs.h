// The converter options that follow from the source rather than the profile:
// the source's tags kept, interlaced video deinterlaced (or, where an MPEG-2
// profile keeps its fields, coded as fields in their order), and music with
// an attached picture carried as cover art or as a still picture.
#pragma once

#include <wx/string.h>

struct MediaInfo;

class SourceArgs {
public:
    // Still pictures made of an attached picture, per second.
    static constexpr int kStillRate = 25;

    // The profile's option text (params) for converting source to output:
    // the profile's options with the source's own added or merged in. A
    // profile's own choice (its filters, metadata, stream maps) comes after
    // or wins.
    static wxString For(const MediaInfo& source, const wxString& params, const wxString& output);
};
