/*
 * Reads a profile's output options into a ProfileSpan and answers how much of a source they keep.
 * Of splits the options as ffmpeg would receive them and takes -ss, -t, -to and -frames:v with
 * their values. It marks the span retimed when a value does not parse, when a filter graph names a
 * retiming filter, or when a limit such as -fs makes the length unknowable in advance. Keep then
 * applies the bounds to a source length in order: the start, then -t or -to, then the frame count
 * at the given rate. It returns -1 whenever retiming or missing data leaves the result unknown.
 */
#include "ProfileSpan.h"

#include "QuotedArgs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Filters that change the speed or the length of what passes through.
const char* const kRetimingFilters[] = {"setpts",   "asetpts",  "atempo",   "asetrate",      "trim",
                                        "atrim",    "select",   "aselect",  "decimate",      "mpdecimate",
                                        "framestep", "thumbnail", "loop",   "aloop",         "tpad",
                                        "apad",     "silenceremove", "shortest", "minterpolate", "reverse",
                                        "areverse", "concat"};
// Options that end the output by its size or by a count of sound frames.
const char* const kUnknownLimits[] = {"-fs", "-aframes", "-dframes", "-frames", "-frames:a", "-frames:d"};

// A time as ffmpeg reads one: [-][HH:]MM:SS[.m...] or [-]S[.m...][s|ms|us];
// false when it is none.
bool ParseTime(const std::string& text, double& seconds)
{
    // An empty value is no time.
    if (text.empty())
        return false;
    if (text.find(':') != std::string::npos) {
        // The colon form accumulates in base 60: "1:02:03.5" gives (1×60+2)×60+3.5 = 3723.5.
        double total = 0;
        size_t start = 0;
        int parts = 0;
        while (start <= text.size()) {
            const size_t colon = text.find(':', start);
            const std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            char* end = nullptr;
            const double value = std::strtod(part.c_str(), &end);
            // Each part must parse whole: "1::2" has an empty part and "1:2x" has trailing text,
            // so both are rejected.
            if (part.empty() || *end)
                return false;
            total = total * 60 + value;
            ++parts;
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
        // At most hours, minutes and seconds are allowed, so "1:2:3:4" is rejected.
        if (parts > 3)
            return false;
        seconds = total;
        return std::isfinite(seconds);
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Whatever follows the number is taken as its unit.
    const std::string unit = end;
    if (end == text.c_str())
        return false;
    // "1500ms" gives 1.5, "250us" gives 0.00025 and "3s" gives 3. Any other suffix, such as "3m",
    // is rejected.
    if (unit == "ms")
        value /= 1e3;
    else if (unit == "us")
        value /= 1e6;
    else if (!unit.empty() && unit != "s")
        return false;
    seconds = value;
    // isfinite rejects "inf" and overflowing values such as 1e999.
    return std::isfinite(seconds);
}

// A filter graph's text names a filter that retimes.
bool Retimes(const std::string& graph)
{
    for (const char* filter : kRetimingFilters) {
        const std::string name = filter;
        // Every occurrence is checked, not just the first: "trim" inside "untrimmed" is rejected
        // on both sides, and the search then moves on.
        for (size_t at = graph.find(name); at != std::string::npos; at = graph.find(name, at + 1)) {
            // A whole filter name: not the tail or head of another word.
            const bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(graph[at - 1]));
            const size_t after = at + name.size();
            const bool behind = after >= graph.size() || !std::isalnum(static_cast<unsigned char>(graph[after]));
            // An underscore before the name also marks it as part of another word, so "x_trim" is
            // skipped.
            if (before && behind && (at == 0 || graph[at - 1] != '_'))
                return true;
        }
    }
    return false;
}

bool IsFilterOption(const std::string& option)
{
    static const char* const kFilters[] = {"-vf", "-af", "-filter", "-filter_complex", "-lavfi"};
    for (const char* f : kFilters)
        if (option == f || option.rfind(std::string(f) + ":", 0) == 0)
            return true;
    return false;
}

}  // namespace

ProfileSpan ProfileSpan::Of(const wxString& options)
{
    ProfileSpan span;
    // ffmpeg gets its arguments without the quotes: a quoted option is one.
    const std::vector<QuotedArg> args = QuotedArgs::Split(options.utf8_string());
    for (size_t i = 0; i < args.size(); ++i) {
        const QuotedArg& a = args[i];
        // The next argument, or empty when this is the last one.
        const std::string value = i + 1 < args.size() ? args[i + 1].text : std::string();
        double seconds = 0;
        if (a.text == "-shortest") {
            span.shortest_ = true;
        } else if ((a.text == "-ss" || a.text == "-t" || a.text == "-to") && i + 1 < args.size()) {
            // A time that cannot be read leaves the kept length unknowable, so the span counts as
            // retimed.
            if (!ParseTime(value, seconds)) {
                span.retimed_ = true;
            } else if (a.text == "-ss") {
                // Negative times are clamped to 0, so "-ss -5" keeps from the start.
                span.start_ = std::max(seconds, 0.0);
            } else if (a.text == "-t") {
                span.duration_ = std::max(seconds, 0.0);
            } else {
                span.to_ = std::max(seconds, 0.0);
            }
            ++i;
        } else if ((a.text == "-vframes" || a.text == "-frames:v") && i + 1 < args.size()) {
            char* end = nullptr;
            const long long frames = std::strtoll(value.c_str(), &end, 10);
            // Only a whole, non-negative decimal count is accepted: "10" is taken, while "10.5",
            // "-1" or an empty value marks the span retimed.
            if (end == value.c_str() || *end || frames < 0)
                span.retimed_ = true;
            else
                span.frames_ = frames;
            ++i;
        } else if (IsFilterOption(a.text) && i + 1 < args.size()) {
            // ORed in, so a later plain filter does not clear an earlier mark.
            span.retimed_ = span.retimed_ || Retimes(value);
            ++i;
        } else {
            // These options end the output by size or by a count of sound or data frames, which no
            // source length predicts.
            for (const char* limit : kUnknownLimits)
                if (a.text == limit)
                    span.retimed_ = true;
        }
    }
    return span;
}

double ProfileSpan::Keep(double seconds, double frameRate) const
{
    // The !(seconds >= 0) test also rejects NaN.
    if (retimed_ || !(seconds >= 0) || !std::isfinite(seconds))
        return -1;
    // -t wins over -to; both count on the output's own clock, after -ss.
    double kept = std::max(seconds - start_, 0.0);
    // Source 100 s with -ss 10 -to 30: kept is 90 s, then min(90, 30 − 10) = 20 s. Adding -t 5
    // would give 5 s instead.
    if (duration_ >= 0)
        kept = std::min(kept, duration_);
    else if (to_ >= 0)
        kept = std::min(kept, std::max(to_ - start_, 0.0));
    if (frames_ >= 0) {
        // Without a frame rate, a frame limit cannot be turned into seconds.
        if (!(frameRate > 0))
            return -1;
        // -frames:v 250 at 25 fps caps the result at 10 s.
        kept = std::min(kept, double(frames_) / frameRate);
    }
    return kept;
}
