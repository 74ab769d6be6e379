#include "SourceChange.h"

#include "MediaInfo.h"

#include <algorithm>
#include <cmath>

namespace {

wxString Seconds(double s)
{
    return wxString::FromCDouble(std::isfinite(s) ? std::max(s, 0.0) : 0.0, 1) + " s";
}

}  // namespace

wxString SourceChange::Text(double listed, double converted, double now)
{
    return "source changed since it was added: listed " + Seconds(listed) + ", converted " +
           Seconds(converted) + ", source now " + (now < 0 ? wxString("unreadable") : Seconds(now));
}

wxString SourceChange::Check(const wxString& path, const MediaStreams& seen, double listed,
                             double converted)
{
    MediaStreams stamp;
    stamp.Stamp(path);
    const bool past = !seen.estimated && listed > 0 && std::isfinite(converted) &&
                      converted > std::max(listed, seen.End()) + kPastSeconds;
    if (!past && !seen.ChangedSince(stamp))
        return wxString();
    MediaInfo now;
    return Text(listed, converted, now.ProbeFile(path) ? now.streams.End() : -1.0);
}
