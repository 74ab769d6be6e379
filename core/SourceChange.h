// Whether a source changed under its own conversion: it grew, was cut or was
// rewritten while ffmpeg read it.
#pragma once

#include "MediaStreams.h"

#include <wx/string.h>

class SourceChange {
public:
    // Why a finished conversion of the source at path is not all of it: the
    // file's size or time is no longer what `seen` noted as the task
    // started; empty otherwise. The source is probed again for its length now.
    static wxString Check(const wxString& path, const MediaStreams& seen, double converted);
    // "source changed during its conversion: listed 20.0 s, converted 35.2 s,
    // source now 61.0 s"; a negative `now` reads "source now unreadable".
    static wxString Text(double listed, double converted, double now);
};
