// One file of a conversion run: what the run dialog hands the worker, and
// what became of it.
#pragma once

#include "MediaInfo.h"
#include "TaskOutcome.h"

#include <wx/string.h>

struct ConvertTask {
    // Set by the dialog before the run starts.
    wxString input;    // the source's path
    wxString profile;  // the profile's own options ("transfer_extra_param")
    wxString output;   // the destination's path
    // The source as the import saw it: its lengths, geometry and the file's
    // size and time then. A source changed since is probed again as its task
    // starts, and converted as it is then.
    MediaInfo source;

    // Written by the worker as the task starts: the options the converter
    // is given (the profile's, with the source's own added).
    wxString params;
    // Written by the worker before it reports the task's end.
    TaskOutcome outcome;

    // The length the file list shows, in seconds (the percent's base).
    double Listed() const { return source.streams.length; }
};
