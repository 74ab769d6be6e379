/*
 * Builds the texts a conversion run reports. FromEngine turns the converter's bytes into a
 * wxString, and OneLine reduces a reason of several lines to its last line that holds text.
 * FailureList joins those lines, adds a count of the failures it leaves out, and ends with a note
 * about the log.
 */
#include "ConvertReport.h"

#include <wx/tokenzr.h>

#include <algorithm>

wxString ConvertReport::FromEngine(const char* text)
{
    if (!text || !*text)
        return wxString();
    wxString out = wxString::FromUTF8(text);
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so the fallback reads
    // each byte as one Latin-1 character.
    return out.empty() ? wxString(text, wxConvISO8859_1) : out;
}

wxString ConvertReport::OneLine(const wxString& reason)
{
    wxString last;
    wxStringTokenizer lines(reason, "\r\n");
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim(true).Trim(false);
        if (!line.empty())
            last = line;
    }
    return last;
}

wxString ConvertReport::FailureList(const std::vector<Failure>& failures, const wxString& logPath,
                                    size_t listed, const EntryCut& cut, const wxString& logProblem)
{
    // For example, with listed 20 and 3 failures the minimum is 3, so all three are listed and no
    // "and N more" line follows.
    listed = std::min({listed, kListed, failures.size()});
    wxString text;
    for (size_t i = 0; i < listed; ++i) {
        const wxString reason = OneLine(failures[i].reason);
        const wxString rest = ": " + (reason.empty() ? wxString("failed") : reason);
        text += (cut ? cut(failures[i].name, rest) : failures[i].name + rest) + "\n";
    }
    if (failures.size() > listed)
        text += wxString::Format("and %d more\n", int(failures.size() - listed));
    if (!logProblem.empty())
        text += "\nThe log could not be written: " + logProblem;
    else if (!logPath.empty())
        text += "\nDetails are in " + logPath;
    return text;
}
