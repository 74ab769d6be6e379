// Texts about the files of a conversion run: the converter's words, and the
// list of failed files and notes that ends the run's message.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

class ConvertReport {
public:
    virtual ~ConvertReport() = default;

    // Files named in the run's message; the rest are counted.
    static constexpr size_t kListed = 10;

    // The converter's text: UTF-8, or else its bytes taken one by one.
    static wxString FromEngine(const char* text);
    // The last line of a reason that has any text.
    static wxString OneLine(const wxString& reason);

    struct Failure {
        wxString name;
        wxString reason;
    };
    // A line as it is shown, given its name and the rest of it.
    using EntryCut = std::function<wxString(const wxString& name, const wxString& rest)>;
    // One "name: reason" line for each of the first `listed` failures (at
    // most kListed), passed through cut where one is given, then "and N
    // more" for the others, then the log file's path; or, where logProblem
    // says why the log could not be written, that.
    static wxString FailureList(const std::vector<Failure>& failures, const wxString& logPath,
                                size_t listed = kListed, const EntryCut& cut = {},
                                const wxString& logProblem = wxString());
};
