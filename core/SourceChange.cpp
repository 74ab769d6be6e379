#include "SourceChange.h"

#include "MediaInfo.h"
#include "ResultCheck.h"

wxString SourceChange::Text(double listed, double converted, double now)
{
    return "source changed during its conversion: listed " + ResultCheck::Seconds(listed) + ", converted " +
           ResultCheck::Seconds(converted) + ", source now " +
           (now < 0 ? wxString("unreadable") : ResultCheck::Seconds(now));
}

wxString SourceChange::Check(const wxString& path, const MediaStreams& seen, double listed,
                             double converted)
{
    MediaStreams stamp;
    stamp.Stamp(path);
    if (!seen.ChangedSince(stamp))
        return wxString();
    MediaInfo now;
    return Text(listed, converted, now.ProbeFile(path) ? now.streams.End() : -1.0);
}
