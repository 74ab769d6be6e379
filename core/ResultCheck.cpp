#include "ResultCheck.h"

#include "ProfileSpan.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* TypeName(char type)
{
    return type == 'v' ? "picture" : type == 'a' ? "sound" : "subtitle";
}

// The result's streams of one type, in their order.
std::vector<const MediaStreams::Stream*> OfType(const MediaStreams& streams, char type)
{
    std::vector<const MediaStreams::Stream*> found;
    for (const MediaStreams::Stream& s : streams.all)
        if (s.type == type)
            found.push_back(&s);
    return found;
}

// Where the result's last stream of time ends.
double ResultEnd(const MediaStreams& result)
{
    double end = 0;
    for (const MediaStreams::Stream& s : result.all)
        if (s.Lasts())
            end = std::max(end, s.span.end);
    return end > 0 ? end : result.End();
}

}  // namespace

double ResultCheck::Holds(const MediaStreams& result)
{
    const double end = ResultEnd(result);
    double start = end;
    for (const MediaStreams::Stream& s : result.all)
        if (s.Lasts() && s.span.Known())
            start = std::min(start, s.span.start);
    return !result.estimated && end > 0 ? end - std::min(start, end) : -1;
}

namespace {

double PictureSeconds(const ZRCtRunReport& report)
{
    double longest = 0;
    for (int i = 0; i < report.streamCount; ++i)
        if (report.streams[i].type == 'v' && report.streams[i].frameRate > 0)
            longest = std::max(longest, 1.0 / report.streams[i].frameRate);
    return longest > 0 ? longest : ResultCheck::kPacketSeconds;
}

}  // namespace

wxString ResultCheck::Seconds(double seconds)
{
    return wxString::FromCDouble(std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0, 1) + " s";
}

wxString ResultCheck::Reject(const ZRCtRunReport& report, const MediaStreams* result)
{
    if (!result)
        return "the result cannot be opened";
    // Every stream ffmpeg wrote is there.
    if (!result->all.empty()) {
        for (const char type : {'v', 'a', 's'}) {
            int wrote = 0;
            for (int i = 0; i < report.streamCount; ++i)
                wrote += report.streams[i].type == type;
            if (int(OfType(*result, type).size()) < wrote)
                return wxString("the result lacks the ") + TypeName(type) + " stream that was converted";
        }
    }
    if (result->estimated)
        return wxString();
    // Each stream by what was encoded into it, from its own start: the sound
    // by its samples, the pictures by their count (ffmpeg drops pictures
    // rather than crowd them, so a count never says more than their span).
    // A gap in the source's clock is no loss: a result without timestamps
    // of its own (MP3) closes it.
    bool counted = false;
    for (const char type : {'a', 'v'}) {
        std::vector<const MediaStreams::Stream*> got;
        for (const MediaStreams::Stream* s : OfType(*result, type))
            if (!s->picture)
                got.push_back(s);
        size_t k = 0;
        for (int i = 0; i < report.streamCount; ++i) {
            const ZRCtOutputStream& out = report.streams[i];
            if (out.type != type || (type == 'v' && out.copied))
                continue;
            const MediaStreams::Stream* s = k < got.size() ? got[k] : nullptr;
            ++k;
            double wrote = -1, packet = kPacketSeconds;
            if (type == 'a' && out.samples >= 0 && out.sampleRate > 0)
                wrote = double(out.samples) / out.sampleRate;
            if (type == 'v' && out.frames >= 0 && out.frameRate > 0) {
                // At the largest rate the printed one may stand for.
                wrote = double(out.frames) / (out.frameRate + kRatePrinted);
                packet = 1.0 / out.frameRate;
            }
            if (!s || !(wrote > 0) || !s->span.Known())
                continue;
            counted = true;
            const double holds = s->span.end - s->span.start;
            if (holds < wrote - kSlackSeconds - packet)
                return "the result's " + wxString(TypeName(type)) + " ends at " + Seconds(holds) + " of the " +
                       Seconds(wrote) + " converted";
        }
    }
    // Where ffmpeg said nothing of the streams it wrote, the whole result
    // reaches the time it converted. (Its time counts from the source's
    // start and runs over streams of any kind, so that it measures only
    // what ffmpeg's counts cannot.)
    const double end = ResultEnd(*result);
    if (counted || report.streamCount > 0)
        return wxString();
    if (report.seconds > 0 && end > 0 && end < report.seconds - kSlackSeconds - PictureSeconds(report))
        return "the result ends at " + Seconds(end) + " of the " + Seconds(report.seconds) + " converted";
    if (report.seconds > kSlackSeconds + PictureSeconds(report) && !(end > 0))
        return "the result holds nothing of the " + Seconds(report.seconds) + " converted";
    return wxString();
}

ResultCheck::Span ResultCheck::Lists(const MediaStreams& source, const ZRCtRunReport* report,
                                     const wxString& profile)
{
    Span listed;
    if (source.estimated)
        return listed;
    const ProfileSpan span = ProfileSpan::Of(profile);
    double frameRate = 0;
    std::vector<double> ends;
    double start = -1;
    for (int i = 0; report && i < report->streamCount; ++i) {
        const ZRCtOutputStream& out = report->streams[i];
        if (out.type == 'v' && out.frameRate > 0)
            frameRate = out.frameRate;
        const MediaStreams::Stream* from = out.sourceFile == 0 ? source.ByIndex(out.sourceStream) : nullptr;
        if (!from || !from->Lasts())
            continue;
        const double end = std::max(from->span.end, from->statedEnd);
        if (!(end > 0))
            continue;
        ends.push_back(end);
        start = start < 0 ? from->span.start : std::min(start, from->span.start);
    }
    double end;
    if (!ends.empty()) {
        end = span.Shortest() ? *std::min_element(ends.begin(), ends.end())
                              : *std::max_element(ends.begin(), ends.end());
        listed.start = std::min(std::max(start, 0.0), end);
    } else {
        end = std::max({source.length, source.stated, source.End()});
    }
    if (end > 0)
        listed.length = span.Keep(end - listed.start, frameRate);
    return listed;
}

wxString ResultCheck::Note(double converted, double lists)
{
    if (!(lists > 0) || !std::isfinite(converted) || converted >= lists - kSlackSeconds)
        return wxString();
    return "holds " + Seconds(converted) + " of the " + Seconds(lists) + " it lists";
}
