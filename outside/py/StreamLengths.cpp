#include "StreamLengths.h"

#include "MovieHeader.h"
#include "OggChain.h"
#include "StreamEnds.h"
#include "StreamWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Lengths = StreamLengths;

bool Named(const AVFormatContext* fmt, const char* prefix)
{
    return std::strncmp(fmt->iformat->name, prefix, std::strlen(prefix)) == 0;
}

// Where the stream ends in seconds from the file's start, as libavformat
// has it: its start and duration, or Matroska's "DURATION" tag (the track's
// end time); 0 when neither is known.
double LibraryEnd(const AVFormatContext* fmt, const AVStream* s)
{
    const double fileStart = Lengths::FileStart(fmt);
    double end = 0;
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        const double tb = av_q2d(s->time_base);
        const double start = s->start_time != AV_NOPTS_VALUE ? double(s->start_time) * tb : fileStart;
        end = start + double(s->duration) * tb;
    } else if (const AVDictionaryEntry* tag = av_dict_get(s->metadata, "DURATION", nullptr, 0)) {
        unsigned h = 0, m = 0;
        double sec = 0;
        if (std::sscanf(tag->value, "%u:%u:%lf", &h, &m, &sec) == 3)
            end = h * 3600.0 + m * 60.0 + sec;
    }
    // A stored end of 0 (a pipe-written file's placeholder) is no end.
    const double seconds = end - fileStart;
    return end > 0 && std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Where the stream begins in seconds from the file's start; 0 when unknown.
double StartOf(const AVFormatContext* fmt, const AVStream* s)
{
    if (s->start_time == AV_NOPTS_VALUE || fmt->start_time == AV_NOPTS_VALUE)
        return 0;
    const double seconds = double(s->start_time) * av_q2d(s->time_base) - Lengths::FileStart(fmt);
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Ends in the streams' own clocks made seconds from the file's start.
std::vector<double> FromFileStart(const AVFormatContext* fmt, std::vector<double> ends)
{
    const double fileStart = Lengths::FileStart(fmt);
    for (double& end : ends)
        end = end >= 0 && std::isfinite(end - fileStart) && end - fileStart > 0 ? end - fileStart : -1.0;
    return ends;
}

double Longest(const AVFormatContext* fmt, const std::vector<double>& ends)
{
    double longest = -1;
    for (unsigned i = 0; i < fmt->nb_streams && i < ends.size(); ++i)
        if (Lengths::Lasts(fmt->streams[i]))
            longest = std::max(longest, ends[i]);
    return longest;
}

// Whether the file's size at its start's rate gives another length than
// its last granule position does.
bool RateDisagrees(AVFormatContext* fmt, int64_t fileSize, double length)
{
    const double atRate = StreamWalk::LengthAtStartRate(fmt, fileSize);
    return atRate > 0 && length > 0 &&
           std::fabs(length - atRate) > std::max(Lengths::kRateSeconds, Lengths::kRateShare * atRate);
}

// Per stream, where it ends in seconds from the file's start as the file's
// content shows it; negative where that cannot be read. `library` holds
// libavformat's ends, which it read from the file's last packets when
// `libraryMeasured`.
std::vector<double> Measure(AVFormatContext* fmt, int64_t size, const std::vector<double>& library,
                            bool libraryMeasured)
{
    if (size <= 0)
        return std::vector<double>(fmt->nb_streams, -1.0);
    if (Named(fmt, "matroska"))
        return FromFileStart(fmt, StreamEnds::Measure(fmt));
    if (Named(fmt, "mov,"))
        return FromFileStart(fmt, StreamEnds::FromIndex(fmt, size));
    // An AVI file's packets take their times from where the reading starts.
    // Packets past its index (files joined end to end) are walked where the
    // file is small enough.
    if (Named(fmt, "avi"))
        return StreamEnds::AviIndexWhole(fmt, size) ? FromFileStart(fmt, StreamEnds::AviEnds(fmt, size))
                                                     : StreamWalk::Ends(fmt, false);
    // Times made up from where the reading starts tell nothing of the end.
    if (StreamWalk::Untimed(fmt))
        return StreamWalk::Ends(fmt, true);
    // Nor do times counted from there (DV, AIFF): their headers say.
    if (!StreamEnds::CarriesTimes(fmt) && !libraryMeasured)
        return std::vector<double>(fmt->nb_streams, -1.0);
    std::vector<double> ends(fmt->nb_streams, -1.0);
    if (libraryMeasured) {
        for (size_t i = 0; i < library.size() && i < ends.size(); ++i)
            if (library[i] > 0)
                ends[i] = library[i];
    } else {
        ends = FromFileStart(fmt, StreamEnds::Measure(fmt));
    }
    // A clock that may jump or start over (recordings joined, a gap in the
    // signal): the content is what a walk of the whole file adds up, where
    // the file is small enough. A chained Ogg file: the walk of its pages,
    // where its end or its rate shows the chain.
    std::vector<double> walked;
    if (Named(fmt, "ogg")) {
        // A rate that changes says little of a chain: only small files are
        // walked for it (a quiet start is no chain).
        if (OggChain::Shows(fmt, size) ||
            (size <= StreamWalk::kMaxBytes && RateDisagrees(fmt, size, Longest(fmt, ends))))
            walked = OggChain::Ends(fmt, size);
    } else if (fmt->iformat->flags & AVFMT_TS_DISCONT) {
        walked = StreamWalk::Ends(fmt, false);
    }
    for (size_t i = 0; i < walked.size() && i < ends.size(); ++i)
        if (walked[i] > 0)
            ends[i] = walked[i];
    return ends;
}

}  // namespace

StreamLengths StreamLengths::Of(AVFormatContext* fmt)
{
    StreamLengths out;
    if (!fmt)
        return out;
    // Libavformat reads the length of MPEG-TS and -PS from their last
    // packets' times, and the Ogg demuxer from the last page's granule
    // position: a measure, not a statement.
    const bool libraryMeasured = fmt->duration_estimation_method == AVFMT_DURATION_FROM_PTS || Named(fmt, "ogg");
    // DV's frames are all of one size: its length follows from the file's.
    const bool states =
        (fmt->duration_estimation_method == AVFMT_DURATION_FROM_STREAM || Named(fmt, "dv")) && !libraryMeasured;
    const double libraryLength =
        fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0 ? double(fmt->duration) / AV_TIME_BASE : 0.0;
    if (states)
        out.stated = libraryLength;
    // The streams as the file was opened: reading on may find more (MPEG-TS).
    const unsigned count = fmt->nb_streams;
    std::vector<double> library(count, 0.0);
    for (unsigned i = 0; i < count; ++i) {
        const AVStream* s = fmt->streams[i];
        Stream stream;
        stream.type = s->codecpar->codec_type;
        stream.picture = (s->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (!stream.picture) {
            stream.start = StartOf(fmt, s);
            library[i] = LibraryEnd(fmt, s);
            stream.statedEnd = states ? library[i] : 0.0;
        }
        out.streams.push_back(stream);
    }
    const int64_t size = fmt->pb ? avio_size(fmt->pb) : -1;
    // What the movie box states, before libavformat put the samples' and
    // fragments' lengths in its place.
    bool partialIndex = false;
    if (Named(fmt, "mov,")) {
        const MovieHeader movie = MovieHeader::Read(fmt->pb, size);
        // With an index of its fragments (sidx) libavformat reads a
        // fragmented file's fragments as it plays: its sample index holds
        // only the first ones, and its length is the fragments' index's,
        // which the movie box of such a file seldom states.
        partialIndex = movie.fragmented && !StreamEnds::IndexReachesEnd(fmt, size);
        if (movie.found) {
            out.stated = partialIndex && movie.seconds <= 0 ? libraryLength : movie.seconds;
            for (unsigned i = 0; i < count; ++i) {
                Stream& s = out.streams[i];
                if (s.picture)
                    continue;
                s.statedEnd = partialIndex ? library[i] : 0;
                for (const MovieHeader::Track& track : movie.tracks)
                    if (int64_t(track.id) == fmt->streams[i]->id && track.seconds > 0)
                        s.statedEnd = track.seconds;
            }
        }
    }

    std::vector<double> measured = partialIndex ? std::vector<double>(count, -1.0)
                                                : Measure(fmt, size, library, libraryMeasured);
    measured.resize(count, -1.0);
    const double measuredLength = Longest(fmt, measured);
    for (unsigned i = 0; i < count; ++i) {
        Stream& s = out.streams[i];
        if (s.picture)
            continue;
        const double m = measured[i];
        if (m > 0 && (s.statedEnd <= 0 || std::fabs(m - s.statedEnd) > kAgreeSeconds)) {
            s.end = m;
            s.measured = true;
        } else {
            s.end = s.statedEnd > 0 ? s.statedEnd : library[i];
        }
    }
    // An MPEG-TS or -PS too long to walk whose last times lie far beyond what
    // its size gives at its start's rate: its clock jumped (recordings
    // joined); what it holds is only known as that estimate.
    if (libraryMeasured && !Named(fmt, "ogg") && size > StreamWalk::kMaxBytes) {
        const double atRate = StreamWalk::LengthAtStartRate(fmt, size);
        const double listed = std::max(measuredLength, libraryLength);
        if (atRate > 0 && listed > kJumpShare * atRate && listed - atRate > StreamWalk::kJumpSeconds) {
            out.length = atRate;
            out.estimated = true;
            for (unsigned i = 0; i < count; ++i)
                if (Lasts(fmt->streams[i]))
                    out.streams[i] = Stream{out.streams[i].type, false, out.streams[i].start, atRate, 0, false};
            return out;
        }
    }
    if (measuredLength > 0 && (out.stated <= 0 || std::fabs(measuredLength - out.stated) > kAgreeSeconds)) {
        out.length = measuredLength;
    } else if (out.stated > 0) {
        out.length = out.stated;
    } else if (libraryLength > 0) {
        // Without a length in the container libavformat divides the file's
        // size by the first packets' rate: far off for a variable rate.
        out.length = libraryLength;
        out.estimated = fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    } else if ((out.length = StreamWalk::LengthAtStartRate(fmt, size)) > 0) {
        // No guess either (a bare stream too long to walk): the same guess,
        // from the first seconds' packets.
        out.estimated = true;
        for (unsigned i = 0; i < count; ++i)
            if (Lasts(fmt->streams[i]) && out.streams[i].end <= 0)
                out.streams[i].end = out.length;
    }
    return out;
}

double StreamLengths::FileStart(const AVFormatContext* fmt)
{
    return fmt->start_time != AV_NOPTS_VALUE ? double(fmt->start_time) / AV_TIME_BASE : 0.0;
}

bool StreamLengths::Lasts(const AVStream* s)
{
    const AVMediaType type = s->codecpar->codec_type;
    return (type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) &&
           !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
}
