// The verdict on a finished conversion, weighed against what ffmpeg reported
// reading and writing, never against a source's header: whether its result
// is broken, and what the user is told when it holds less than its source
// lists.
#pragma once

#include "MediaStreams.h"
#include "ZR_Ct.h"

#include <wx/string.h>

class ResultCheck {
public:
    // A result may end this much before the time ffmpeg converted, besides
    // one picture or one sound packet.
    static constexpr double kSlackSeconds = 1.0;
    // One sound packet at most, and one picture where the rate is unknown.
    static constexpr double kPacketSeconds = 0.1;
    // ffmpeg prints a stream's frame rate to two decimals (8.33 for 25/3).
    static constexpr double kRatePrinted = 0.005;

    // Why the result is broken, empty when it is not: it does not open
    // (`result` null), it lacks a stream that ffmpeg wrote, or a stream
    // ends clearly before what ffmpeg encoded into it (the sound by its
    // samples, the pictures by their count), or, where ffmpeg said nothing
    // of its streams, the whole ends clearly before the time it converted.
    // Lengths that are only estimates decide nothing.
    static wxString Reject(const ZRCtRunReport& report, const MediaStreams* result);

    // A stretch of a file's time: from where its first stream begins.
    struct Span {
        double start = 0;
        double length = -1;  // negative: unknown
    };

    // How long the result is, from where its first stream begins to where
    // its last ends (a result without timestamps of its own, MP3, drops a
    // late start); negative when that is unknown or only an estimate.
    static double Holds(const MediaStreams& result);

    // What the source lists of the streams ffmpeg converted from it (all of
    // them when the report names none): from where the first begins to the
    // furthest of what they hold and what their headers state (the
    // shortest with -shortest), cut to the span the profile's own options
    // keep; its length negative when it cannot be known (lengths only
    // estimated, a profile that retimes).
    static Span Lists(const MediaStreams& source, const ZRCtRunReport* report, const wxString& profile);

    // "holds 115.2 s of the 120.0 s it lists" when `converted` falls clearly
    // short of `lists`; empty otherwise (and when `lists` is unknown).
    static wxString Note(double converted, double lists);

    // "12.5 s": seconds as the run's texts give them.
    static wxString Seconds(double seconds);
};
