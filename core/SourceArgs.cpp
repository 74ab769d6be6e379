#include "SourceArgs.h"

#include "EngineQuote.h"
#include "MediaInfo.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// One argument of the option text: as written, and as the converter reads it.
struct Arg {
    wxString raw;
    wxString text;
};

// Splits as the converter does: blanks separate, double quotes group, and
// inside quotes \" and \\ stand for " and \.
std::vector<Arg> Split(const wxString& params)
{
    std::vector<Arg> args;
    Arg cur;
    bool inArg = false, inQuotes = false;
    for (size_t i = 0; i < params.size(); ++i) {
        const wxUniChar c = params[i];
        if (inQuotes) {
            cur.raw += c;
            if (c == '\\' && i + 1 < params.size() && (params[i + 1] == '"' || params[i + 1] == '\\'))
                cur.raw += cur.text += params[++i];
            else if (c == '"')
                inQuotes = false;
            else
                cur.text += c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inArg)
                args.push_back(cur);
            cur = Arg();
            inArg = false;
            continue;
        }
        inArg = true;
        cur.raw += c;
        if (c == '"')
            inQuotes = true;
        else
            cur.text += c;
    }
    if (inArg)
        args.push_back(cur);
    return args;
}

// The index of the first option written as one of names, or -1.
int Find(const std::vector<Arg>& args, std::initializer_list<const char*> names)
{
    for (size_t i = 0; i < args.size(); ++i)
        for (const char* name : names)
            if (args[i].raw == name)
                return int(i);
    return -1;
}

// The value after the first option written as one of names; empty when none.
wxString ValueOf(const std::vector<Arg>& args, std::initializer_list<const char*> names)
{
    const int at = Find(args, names);
    return at >= 0 && size_t(at) + 1 < args.size() ? args[size_t(at) + 1].text : wxString();
}

bool Interlaced(uint64_t fieldOrder)
{
    // AV_FIELD_TT, AV_FIELD_BB, AV_FIELD_TB, AV_FIELD_BT.
    return fieldOrder >= 2 && fieldOrder <= 5;
}

// MPEG-2 at the source's own size: the fields are kept as they are.
bool KeepsFields(const std::vector<Arg>& args, const MediaInfo& source)
{
    return ValueOf(args, {"-vcodec", "-c:v", "-codec:v"}) == "mpeg2video" &&
           ValueOf(args, {"-s"}) == wxString::Format("%llux%llu", (unsigned long long)source.frameWidth,
                                                     (unsigned long long)source.frameHeight);
}

// Containers that carry an attached picture as cover art beside the sound.
bool HoldsCover(const wxString& output)
{
    const wxString name = output.AfterLast('/');
    const wxString ext = name.AfterLast('.').Lower();
    return name.Contains(".") && (ext == "mp3" || ext == "m4a" || ext == "m4b" || ext == "flac");
}

// The picture codecs those containers take as they are.
bool CopiesAsCover(const wxString& codec)
{
    return codec == "mjpeg" || codec == "png";
}

// An attached picture repeated into a still video as long as the sound
// (until the sound ends when its length is unknown).
wxString StillFilters(const MediaInfo& source)
{
    const MediaStreams& s = source.streams;
    const double seconds = s.estimated ? 0 : s.audio.Known() ? s.audio.end : s.length;
    const long long frames = seconds > 0 ? (long long)std::ceil(seconds * SourceArgs::kStillRate - 1e-6) : 0;
    return wxString::Format("loop=loop=%lld:size=1,setpts=N/%d/TB,fps=%d", frames ? frames - 1 : -1LL,
                            SourceArgs::kStillRate, SourceArgs::kStillRate);
}

// Puts filters ahead of the profile's own video filters, or adds them.
void PrependFilters(std::vector<Arg>& args, const wxString& filters)
{
    const int at = Find(args, {"-vf", "-filter:v", "-filter:v:0"});
    if (at < 0 || size_t(at) + 1 >= args.size()) {
        args.push_back({"-vf", "-vf"});
        args.push_back({filters, filters});
        return;
    }
    Arg& value = args[size_t(at) + 1];
    const bool plain = value.raw == value.text;
    value.text = filters + "," + value.text;
    value.raw = plain ? value.text : EngineQuote(value.text);
}

void Add(std::vector<Arg>& args, std::initializer_list<wxString> added)
{
    for (const wxString& a : added)
        args.push_back({a, a});
}

}  // namespace

wxString SourceArgs::For(const MediaInfo& source, const wxString& params, const wxString& output)
{
    std::vector<Arg> args = Split(params);
    // ffmpeg copies the source's global tags but creation_time unless told.
    if (Find(args, {"-map_metadata"}) < 0)
        Add(args, {"-map_metadata", "0"});

    const bool realVideo = source.frameWidth > 0 && source.frameHeight > 0;
    const int picture = int(source.attachedPicture) - 1;
    const int noVideo = Find(args, {"-vn"});
    if (noVideo >= 0) {
        if (picture >= 0 && HoldsCover(output) && CopiesAsCover(source.attachedPictureCodec) &&
            Find(args, {"-map"}) < 0) {
            args.erase(args.begin() + noVideo);
            Add(args, {"-map", "0:a:0", "-map", wxString::Format("0:%d", picture), "-c:v", "copy",
                       "-disposition:v:0", "attached_pic"});
        }
    } else if (Find(args, {"-filter_complex", "-lavfi"}) < 0) {
        if (!realVideo && picture >= 0) {
            PrependFilters(args, StillFilters(source));
            Add(args, {"-shortest", "-disposition:v:0", "0"});
        } else if (realVideo && Interlaced(source.fieldOrder) && !KeepsFields(args, source)) {
            PrependFilters(args, "bwdif=mode=send_frame:deint=interlaced");
        }
    }

    wxString out;
    for (const Arg& a : args)
        out << (out.empty() ? "" : " ") << a.raw;
    return out;
}
