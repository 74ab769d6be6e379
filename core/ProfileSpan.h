// The span of a source that a profile's options keep, read from the options
// as the converter reads them: where the output starts (-ss) and how long it
// may last (-t, -to, -frames:v), and whether a filter retimes the pictures or
// the sound so that its length cannot be known from the source's.
#pragma once

#include <wx/string.h>

class ProfileSpan {
public:
    // The options of a profile, as written in the catalog (output options).
    static ProfileSpan Of(const wxString& options);

    // What the options keep of `seconds` of source, given the picture's
    // frames per second (0 unknown); negative when it cannot be known.
    double Keep(double seconds, double frameRate) const;
    // The options end the output with its shortest stream (-shortest).
    bool Shortest() const { return shortest_; }

private:
    double start_ = 0;        // -ss
    double duration_ = -1;    // -t; -1 none
    double to_ = -1;          // -to; -1 none
    long long frames_ = -1;   // -frames:v / -vframes; -1 none
    bool shortest_ = false;
    // A filter or option changes the speed or the length (setpts, atempo,
    // trim, select, -fs, ...): no length follows from the source's.
    bool retimed_ = false;
};
