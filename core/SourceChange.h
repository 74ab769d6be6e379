// Whether a source changed under its conversion: it grew, was rewritten, or
// held more than its listed length.
#pragma once

#include "MediaStreams.h"

#include <wx/string.h>

class SourceChange {
public:
    // Seconds a conversion may read past the listed length unnoticed.
    static constexpr double kPastSeconds = 1.0;

    // Why a finished conversion of the source at path is not all of it: the
    // file's size or time is not what `seen` noted, or `converted` reaches
    // past the listed length (unless the lengths are only estimated); empty
    // otherwise. The source is probed again for its length now.
    static wxString Check(const wxString& path, const MediaStreams& seen, double listed,
                          double converted);
    // "source changed since it was added: listed 20.0 s, converted 35.2 s,
    // source now 61.0 s"; a negative `now` reads "source now unreadable".
    static wxString Text(double listed, double converted, double now);
};
