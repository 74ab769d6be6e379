/*
 * Check stamps the source anew, compares that with the stamp noted as the task began, and only on
 * a change probes the file's length for Text.
 */
#include "SourceChange.h"

#include "FileUtil.h"
#include "ResultCheck.h"

wxString SourceChange::Text(double listed, double converted, double now)
{
    return "source changed during its conversion: listed " + ResultCheck::Seconds(listed) + ", converted " +
           ResultCheck::Seconds(converted) + ", source now " +
           (now < 0 ? wxString("unreadable") : ResultCheck::Seconds(now));
}

wxString SourceChange::Check(const wxString& path, const MediaStreams& seen, double converted)
{
    MediaStreams now;
    now.Stamp(path);
    if (!seen.ChangedSince(now))
        return wxString();
    // A failed probe passes -1, which Text reads as unreadable.
    return Text(seen.length, converted, now.ProbeLengths(FileUtil::ToNative(path).c_str()) ? now.End() : -1.0);
}
