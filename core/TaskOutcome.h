// What became of one file of a conversion run, as the worker hands it to the
// run dialog: a value, never a text to compare.
#pragma once

#include <wx/string.h>

struct TaskOutcome {
    enum Kind : unsigned char {
        kWaiting,    // not run
        kConverted,  // the result stands at its destination (or savedAs)
        kStopped,    // the run was stopped during this file; nothing stays
        kFailed,     // ffmpeg or the engine failed; nothing stays
        kRejected,   // the result was broken and removed (reason says how)
        kChanged,    // the source changed during its conversion; the result stays
        kUnnamed,    // the result could take no name: it stays at savedAs
    };
    Kind kind = kWaiting;
    // Why it failed (kFailed, kRejected, kChanged, kUnnamed).
    wxString reason;
    // For a converted file that holds clearly less than its source lists:
    // "holds 115.2 s of the 120.0 s it lists"; empty otherwise.
    wxString note;
    // What ffmpeg reported of damage in the source, for the log.
    wxString damage;
    // Where the result stands when not at the destination: the next free
    // name (its destination was taken meanwhile) or, for kUnnamed, the
    // temporary it stays under; empty otherwise.
    wxString savedAs;
    double converted = 0;  // seconds ffmpeg converted

    bool Failed() const { return kind == kFailed || kind == kRejected || kind == kChanged || kind == kUnnamed; }
};
