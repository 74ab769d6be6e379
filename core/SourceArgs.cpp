#include "SourceArgs.h"

#include "EngineQuote.h"
#include "MediaInfo.h"
#include "QuotedArgs.h"

#include <wx/arrstr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// One argument of the option text: as written, and as the converter reads it.
struct Arg {
    wxString raw;
    wxString text;
};

// Split as the converter splits its command line.
std::vector<Arg> Split(const wxString& params)
{
    std::vector<Arg> args;
    for (const QuotedArg& a : QuotedArgs::Split(params.utf8_string()))
        args.push_back({wxString::FromUTF8(a.raw), wxString::FromUTF8(a.text)});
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

// The top field is shown first: AV_FIELD_TT and AV_FIELD_BT (coded bottom
// first, shown top first).
bool TopFirst(uint64_t fieldOrder)
{
    return fieldOrder == 2 || fieldOrder == 5;
}

// A picture's size and pixel aspect on its way through a filter chain.
struct Picture {
    int width = 0, height = 0;
    double sar = 1;
};

// A size as scale and pad take it, for the picture coming in: a whole
// number, iw, ih or iw*sar; false for any other expression.
bool SizeValue(const wxString& expr, const Picture& in, double& value)
{
    long n = 0;
    if (expr.ToLong(&n))
        value = double(n);
    else if (expr == "iw")
        value = in.width;
    else if (expr == "ih")
        value = in.height;
    else if (expr == "iw*sar")
        value = in.width * in.sar;
    else
        return false;
    return true;
}

// A ratio written a/b or as a decimal; false when it is neither or not above 0.
bool RatioValue(const wxString& text, double& value)
{
    double num = 0, den = 1;
    const bool read = text.Contains("/") ? text.BeforeFirst('/').ToCDouble(&num) && text.AfterFirst('/').ToCDouble(&den)
                                         : text.ToCDouble(&num);
    value = read && den > 0 ? num / den : 0;
    return value > 0 && std::isfinite(value);
}

// One filter of a chain: its name, its options by key and its unnamed
// options in order.
struct Filter {
    wxString name;
    std::vector<std::pair<wxString, wxString>> keyed;
    std::vector<wxString> unnamed;

    // The option under one of keys, else the unnamed one at `position`
    // (kNamedOnly: none).
    static constexpr size_t kNamedOnly = size_t(-1);
    wxString Option(std::initializer_list<const char*> keys, size_t position) const
    {
        for (const auto& [key, value] : keyed)
            for (const char* k : keys)
                if (key == k)
                    return value;
        return position < unnamed.size() ? unnamed[position] : wxString();
    }
    // Every option given by key is one of keys.
    bool KeyedOnlyAs(std::initializer_list<const char*> keys) const
    {
        for (const auto& named : keyed)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return named.first == k; }))
                return false;
        return true;
    }
};

Filter ParseFilter(const wxString& text)
{
    Filter f;
    f.name = text.BeforeFirst('=');
    const wxString options = text.AfterFirst('=');
    for (const wxString& option : wxSplit(options, ':', '\0'))
        if (option.Contains("="))
            f.keyed.emplace_back(option.BeforeFirst('='), option.AfterFirst('='));
        else if (!options.empty())
            f.unnamed.push_back(option);
    return f;
}

// Scales as libavfilter's scale does (its sizes truncated, 0 or none the
// size coming in, -n the other side's aspect kept and rounded to n, then
// fitted inside or around the box); false for options it cannot tell the
// result of.
bool Scale(const Filter& f, Picture& p)
{
    if (!f.KeyedOnlyAs({"w", "width", "h", "height", "force_original_aspect_ratio", "force_divisible_by", "flags",
                        "interl"}))
        return false;
    const wxString width = f.Option({"w", "width"}, 0), height = f.Option({"h", "height"}, 1);
    double ew = 0, eh = 0;
    if (!SizeValue(width.empty() ? "iw" : width, p, ew) || !SizeValue(height.empty() ? "ih" : height, p, eh))
        return false;
    int w = int(ew) == 0 ? p.width : int(ew);
    int h = int(eh) == 0 ? p.height : int(eh);
    const int factorW = w < -1 ? -w : 1, factorH = h < -1 ? -h : 1;
    if (w < 0 && h < 0) {
        w = p.width;
        h = p.height;
    }
    if (w < 0)
        w = int(std::llround(double(h) * p.width / (double(p.height) * factorW))) * factorW;
    if (h < 0)
        h = int(std::llround(double(w) * p.height / (double(p.width) * factorH))) * factorH;
    const wxString fit = f.Option({"force_original_aspect_ratio"}, Filter::kNamedOnly);
    const wxString by = f.Option({"force_divisible_by"}, Filter::kNamedOnly);
    long divisible = 1;
    if (!by.empty() && !by.ToLong(&divisible))
        return false;
    divisible = std::max(divisible, 1L);
    const int fitW = int(std::llround(double(h) * p.width / p.height));
    const int fitH = int(std::llround(double(w) * p.height / p.width));
    if (fit == "decrease" || fit == "1") {
        w = std::min(fitW, w) / int(divisible) * int(divisible);
        h = std::min(fitH, h) / int(divisible) * int(divisible);
    } else if (fit == "increase" || fit == "2") {
        w = (std::max(fitW, w) + int(divisible) - 1) / int(divisible) * int(divisible);
        h = (std::max(fitH, h) + int(divisible) - 1) / int(divisible) * int(divisible);
    } else if (!fit.empty() && fit != "disable" && fit != "0") {
        return false;
    }
    if (w <= 0 || h <= 0)
        return false;
    // The shape shown stays: the pixels take what the sizes changed.
    p.sar *= double(h) * p.width / (double(w) * p.height);
    p.width = w;
    p.height = h;
    return true;
}

// Whether each filter of a chain leaves the picture as many lines as it
// came with, for a picture of that shape: scale and pad that keep the
// height, setsar, format and null. False for anything it cannot tell
// (another filter, a graph, quotes or escapes).
bool KeepsHeight(const wxString& chain, Picture p)
{
    if (chain.find_first_of("[];'\\") != wxString::npos)
        return false;
    const int height = p.height;
    for (const wxString& text : wxSplit(chain, ',', '\0')) {
        const Filter f = ParseFilter(text);
        if (f.name == "scale") {
            if (!Scale(f, p))
                return false;
        } else if (f.name == "pad") {
            double w = 0, h = 0;
            if (!f.KeyedOnlyAs({"w", "width", "h", "height", "x", "y", "color"}) || f.unnamed.size() > 5 ||
                !SizeValue(f.Option({"w", "width"}, 0), p, w) || !SizeValue(f.Option({"h", "height"}, 1), p, h))
                return false;
            p.width = int(w) == 0 ? p.width : int(w);
            p.height = int(h) == 0 ? p.height : int(h);
        } else if (f.name == "setsar") {
            wxString ratio = f.Option({"r", "ratio", "sar"}, 0);
            if (f.unnamed.size() == 2)
                ratio = f.unnamed[0] + "/" + f.unnamed[1];
            if (!RatioValue(ratio, p.sar))
                return false;
        } else if (f.name != "format" && f.name != "null") {
            return false;
        }
        if (p.height != height)
            return false;
    }
    return true;
}

// The frames per second a -r value names, 0 when it is not a number.
double RateOf(const wxString& text)
{
    double rate = 0;
    return RatioValue(text, rate) ? rate : 0;
}

// An MPEG-2 profile that names the source's own frame size and rate and
// whose filters leave every picture its lines keeps the fields: each line
// stays in its field.
bool KeepsFields(const std::vector<Arg>& args, const MediaInfo& source)
{
    if (ValueOf(args, {"-vcodec", "-c:v", "-codec:v"}) != "mpeg2video" || source.rotation != 0 ||
        ValueOf(args, {"-s"}) != wxString::Format("%llux%llu", (unsigned long long)source.frameWidth,
                                                  (unsigned long long)source.frameHeight))
        return false;
    const wxString rate = ValueOf(args, {"-r"});
    if (!rate.empty() && std::llround(RateOf(rate)) != (long long)source.frameRate)
        return false;
    Picture p;
    p.width = int(std::min<uint64_t>(source.frameWidth, INT32_MAX));
    p.height = int(std::min<uint64_t>(source.frameHeight, INT32_MAX));
    p.sar = double(source.sampleAspectNum) / double(std::max<uint64_t>(source.sampleAspectDen, 1));
    const wxString chain = ValueOf(args, {"-vf", "-filter:v", "-filter:v:0"});
    return chain.empty() || KeepsHeight(chain, p);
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

// Gives an argument another value, quoted as it was.
void SetText(Arg& a, const wxString& text)
{
    const bool plain = a.raw == a.text;
    a.text = text;
    a.raw = plain ? text : EngineQuote(text);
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
    SetText(value, filters + "," + value.text);
}

void Add(std::vector<Arg>& args, std::initializer_list<wxString> added)
{
    for (const wxString& a : added)
        args.push_back({a, a});
}

// Fields kept are coded and flagged as fields, in the source's order (a
// profile's own choice of order stays).
void CodeAsFields(std::vector<Arg>& args, uint64_t fieldOrder)
{
    const wxString fields = "+ildct+ilme";
    const int flags = Find(args, {"-flags", "-flags:v"});
    if (flags >= 0 && size_t(flags) + 1 < args.size()) {
        Arg& value = args[size_t(flags) + 1];
        SetText(value, value.text + fields);
    } else {
        Add(args, {"-flags", fields});
    }
    if (Find(args, {"-top"}) < 0)
        Add(args, {"-top", TopFirst(fieldOrder) ? "1" : "0"});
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
        } else if (realVideo && Interlaced(source.fieldOrder)) {
            if (KeepsFields(args, source))
                CodeAsFields(args, source.fieldOrder);
            else
                PrependFilters(args, "bwdif=mode=send_frame:deint=interlaced");
        }
    }

    wxString out;
    for (const Arg& a : args)
        out << (out.empty() ? "" : " ") << a.raw;
    return out;
}
