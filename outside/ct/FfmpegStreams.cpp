#include "FfmpegStreams.h"

#include "FfmpegLog.h"

#include <charconv>
#include <cstring>

namespace {

// Output streams beyond this index are not taken from any line.
const int kMostStreams = 4096;

const std::string kInfo = "[info] ";
const std::string kVerbose = "[verbose] ";
const std::string kBreaks = "\r\n";

// The stream list's words for a stream's type (avcodec_string), and the
// statistics' (av_get_media_type_string).
const struct {
    const char* listed;
    const char* counted;
    char type;
} kTypes[] = {
    {": Video: ", "video", 'v'},       {": Audio: ", "audio", 'a'}, {": Subtitle: ", "subtitle", 's'},
    {": Data: ", "data", 'd'},         {": Attachment: ", "attachment", 't'},
};

bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The text as the lines it spreads over, joined by "\n": the reader gets no
// empty lines, so each run of breaks ends one line.
std::string Joined(const std::string& text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t stop = text.find_first_of(kBreaks, at);
        if (stop == std::string::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, stop - at) + "\n";
        at = text.find_first_not_of(kBreaks, stop);
        if (at == std::string::npos)
            break;
    }
    return out;
}

// Digits at `at` as a number of at most `digits` digits; `at` moves past them.
template <class Number>
bool ReadNumber(const std::string& text, size_t& at, Number& value, size_t digits)
{
    size_t end = at;
    while (end < text.size() && end - at < digits && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == at || (end < text.size() && text[end] >= '0' && text[end] <= '9'))
        return false;
    value = 0;
    for (size_t k = at; k < end; ++k)
        value = value * 10 + (text[k] - '0');
    at = end;
    return true;
}

bool ReadIndex(const std::string& text, size_t& at, int& value)
{
    return ReadNumber(text, at, value, 9);
}

bool ReadCount(const std::string& text, size_t& at, long long& value)
{
    return ReadNumber(text, at, value, 18);
}

bool Expect(const std::string& text, size_t& at, const std::string& word)
{
    if (text.compare(at, word.size(), word) != 0)
        return false;
    at += word.size();
    return true;
}

// "<file>:<stream>" at `at`.
bool ReadPair(const std::string& text, size_t& at, int& file, int& stream)
{
    return ReadIndex(text, at, file) && Expect(text, at, ":") && ReadIndex(text, at, stream);
}

// The graph named by a trailing " (graph <n>)"; ffmpeg names none when it
// has a single graph: 0.
int GraphOf(const std::string& text)
{
    static const std::string mark = " (graph ";
    const size_t at = text.rfind(mark);
    size_t pos = at + mark.size();
    int graph = 0;
    if (at == std::string::npos || !ReadIndex(text, pos, graph) || text.compare(pos, std::string::npos, ")") != 0)
        return 0;
    return graph;
}

// The number in ", <number><unit>" after `from`, the first one; 0 for none.
// The number may end in 'k' (thousands) where `thousands` allows it.
double ValueBefore(const std::string& text, size_t from, const std::string& unit, bool thousands)
{
    for (size_t at = text.find(unit, from); at != std::string::npos; at = text.find(unit, at + 1)) {
        const size_t comma = text.rfind(", ", at);
        if (comma == std::string::npos || comma < from)
            continue;
        const char* first = text.data() + comma + 2;
        const char* last = text.data() + at;
        const bool kilo = thousands && last > first && last[-1] == 'k';
        double value = 0;
        const auto read = std::from_chars(first, last - (kilo ? 1 : 0), value, std::chars_format::fixed);
        if (read.ec == std::errc() && read.ptr == last - (kilo ? 1 : 0) && value > 0)
            return kilo ? value * 1000 : value;
    }
    return 0;
}

template <class T>
void Put(std::map<int, T>& seen, std::set<int>& twice, int index, const T& value)
{
    if (index >= 0 && index < kMostStreams && !seen.emplace(index, value).second)
        twice.insert(index);
}

}  // namespace

FfmpegStreams::FfmpegStreams(const std::string& outputUrl, const std::vector<std::string>& inputs,
                             const std::vector<std::string>& attachments)
{
    const std::string output = FfmpegLog::Printed(outputUrl);
    listTail_ = ", to '" + Joined(output) + "':";
    statsHead_ = "Output file #0 (" + Joined(output) + "):";
    AddName(output);
    for (const std::string& input : inputs)
        AddName(FfmpegLog::Printed(input));
    // An attachment's name starts its mapping line, after "File ".
    for (const std::string& attachment : attachments)
        AddName("File " + FfmpegLog::Printed(attachment));
}

void FfmpegStreams::AddName(const std::string& name)
{
    const size_t stop = name.find_first_of(kBreaks);
    // A name that starts with a break ends no line of its own.
    if (stop == std::string::npos || stop == 0)
        return;
    // Its last piece starts the line that holds the message's rest; after a
    // break at its end that line is all the message's (an empty piece).
    Spread spread;
    spread.first = name.substr(0, stop);
    const std::string joined = Joined(name);
    for (size_t at = stop + 1; at <= joined.size();) {
        const size_t next = joined.find('\n', at);
        spread.rest.push_back(joined.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    for (const Spread& known : spreads_)
        if (known.first == spread.first && known.rest == spread.rest)
            return;
    spreads_.push_back(spread);
}

void FfmpegStreams::Read(const std::string& line)
{
    if (!awaited_.empty()) {
        const std::string& piece = awaited_[awaitedAt_];
        const bool last = awaitedAt_ + 1 == awaited_.size();
        if (last ? StartsWith(line, piece) : line == piece) {
            held_ += "\n" + line;
            if (++awaitedAt_ < awaited_.size())
                return;
            awaited_.clear();
            Take(held_);
            return;
        }
        // Not the name's lines after all: the held line stands alone.
        awaited_.clear();
        Take(held_);
    }
    for (const Spread& spread : spreads_) {
        if (EndsWith(line, spread.first)) {
            held_ = line;
            awaited_ = spread.rest;
            awaitedAt_ = 0;
            return;
        }
    }
    Take(line);
}

void FfmpegStreams::Take(const std::string& line)
{
    // ffmpeg's own lines have no context; the rest (libraries' lines, other
    // levels, a name's or a tag's lines past the first) is not read here.
    const bool info = StartsWith(line, kInfo);
    const bool verbose = !info && StartsWith(line, kVerbose);
    if (!info && !verbose)
        return;
    const std::string text = line.substr(info ? kInfo.size() : kVerbose.size());
    switch (section_) {
    case kMapping:
        if (info && ReadMapping(text))
            return;
        break;
    case kList:
        if (info && StartsWith(text, "  ")) {
            ReadListed(text);
            return;
        }
        break;
    case kStats:
        if (verbose && ReadCounted(text))
            return;
        break;
    case kNone:
        break;
    }
    section_ = kNone;
    if (info && text == "Stream mapping:") {
        ++mappingHeads_;
        section_ = kMapping;
    } else if (info && StartsWith(text, "Output #0, ") && EndsWith(text, listTail_)) {
        ++listHeads_;
        section_ = kList;
    } else if (verbose && text == statsHead_) {
        ++statsHeads_;
        section_ = kStats;
    }
}

bool FfmpegStreams::ReadMapping(const std::string& text)
{
    static const std::string toStream = " -> Stream #";
    int file = 0, stream = 0, out = 0, index = 0;
    // "  File <name> -> Stream #0:1": an attachment; its name may hold anything.
    if (StartsWith(text, "  File ")) {
        const size_t arrow = text.rfind(toStream);
        size_t at = arrow + toStream.size();
        if (arrow == std::string::npos || !ReadPair(text, at, out, index) || at != text.size())
            return false;
        if (out == 0)
            Put(mapped_, mappedTwice_, index, Mapped());
        return true;
    }
    size_t at = 0;
    if (Expect(text, at, "  Stream #")) {
        if (!ReadPair(text, at, file, stream))
            return false;
        // "  Stream #0:1 -> #0:0 [sync #0:0] (aac (native) -> mp3 (libmp3lame))" or "(copy)".
        if (Expect(text, at, " -> #")) {
            if (!ReadPair(text, at, out, index) || (at < text.size() && text[at] != ' '))
                return false;
            Mapped mapped;
            mapped.file = file;
            mapped.stream = stream;
            mapped.copied = EndsWith(text, " (copy)");
            if (out == 0)
                Put(mapped_, mappedTwice_, index, mapped);
            return true;
        }
        // "  Stream #0:0 (h264) -> scale:default (graph 0)": into a filter graph.
        if (!Expect(text, at, " (") || text.find(") -> ", at) == std::string::npos)
            return false;
        graphInputs_[GraphOf(text)].insert({file, stream});
        return true;
    }
    // "  scale:default (graph 0) -> Stream #0:0 (libx264)": out of a filter graph.
    const size_t arrow = text.find(toStream);
    at = arrow + toStream.size();
    if (arrow == std::string::npos || !ReadPair(text, at, out, index) || (at < text.size() && text[at] != ' '))
        return false;
    Mapped mapped;
    mapped.graph = GraphOf(text.substr(0, arrow));
    if (out == 0)
        Put(mapped_, mappedTwice_, index, mapped);
    return true;
}

void FfmpegStreams::ReadListed(const std::string& text)
{
    // "  Stream #0:1[0x101](eng): Audio: aac (LC), 44100 Hz, stereo, fltp (default)"
    size_t at = 0;
    int index = 0;
    if (!Expect(text, at, "  Stream #0:") || !ReadIndex(text, at, index))
        return;
    // The type is the last one named: a language tag before it may hold any text.
    Listed listed;
    size_t named = std::string::npos, after = 0;
    for (const auto& type : kTypes) {
        const size_t found = text.rfind(type.listed);
        if (found != std::string::npos && (named == std::string::npos || found > named)) {
            named = found;
            after = found + std::strlen(type.listed);
            listed.type = type.type;
        }
    }
    if (named != std::string::npos) {
        listed.sampleRate = int(ValueBefore(text, after, " Hz", false));
        listed.frameRate = ValueBefore(text, after, " fps", true);
    }
    Put(listed_, listedTwice_, index, listed);
}

bool FfmpegStreams::ReadCounted(const std::string& text)
{
    // "  Output stream #0:1 (audio): 767 frames encoded (882688 samples); 768 packets muxed (6128 bytes); "
    // A copy has no frames encoded.
    size_t at = 0;
    int index = 0;
    if (!Expect(text, at, "  Output stream #0:") || !ReadIndex(text, at, index) || !Expect(text, at, " ("))
        return false;
    const size_t close = text.find("): ", at);
    if (close == std::string::npos)
        return false;
    const std::string word = text.substr(at, close - at);
    at = close + 3;
    Counted counted;
    for (const auto& type : kTypes)
        if (word == type.counted)
            counted.type = type.type;
    long long frames = 0, packets = 0, bytes = 0;
    const size_t start = at;
    if (ReadCount(text, at, frames) && Expect(text, at, " frames encoded")) {
        counted.encoded = true;
        counted.frames = frames;
        long long samples = 0;
        if (Expect(text, at, " (") && ReadCount(text, at, samples) && Expect(text, at, " samples)"))
            counted.samples = samples;
        if (!Expect(text, at, "; "))
            return false;
    } else {
        at = start;
    }
    if (!ReadCount(text, at, packets) || !Expect(text, at, " packets muxed (") || !ReadCount(text, at, bytes) ||
        !Expect(text, at, " bytes);"))
        return false;
    if (!counted.encoded)
        counted.frames = packets;
    Put(counted_, countedTwice_, index, counted);
    return true;
}

std::vector<ZRCtOutputStream> FfmpegStreams::Streams() const
{
    // Each part counts when ffmpeg printed it once; the statistics, printed
    // last and holding no text of the source's, say how many streams there are.
    const bool mapping = mappingHeads_ == 1, listing = listHeads_ == 1, counting = statsHeads_ == 1;
    int count = 0;
    if (counting && !counted_.empty())
        count = counted_.rbegin()->first + 1;
    else if (mapping && !mapped_.empty())
        count = mapped_.rbegin()->first + 1;
    else if (listing && !listed_.empty())
        count = listed_.rbegin()->first + 1;
    std::vector<ZRCtOutputStream> streams;
    for (int i = 0; i < count; ++i) {
        ZRCtOutputStream s = {0, -1, -1, 0, -1, -1, 0, 0};
        const auto listed = listed_.find(i);
        if (listing && listed != listed_.end() && !listedTwice_.count(i)) {
            s.type = listed->second.type;
            s.sampleRate = listed->second.sampleRate;
            s.frameRate = listed->second.frameRate;
        }
        const auto mapped = mapped_.find(i);
        if (mapping && mapped != mapped_.end() && !mappedTwice_.count(i)) {
            const Mapped& m = mapped->second;
            s.sourceFile = m.file;
            s.sourceStream = m.stream;
            s.copied = m.copied;
            const auto inputs = m.graph >= 0 ? graphInputs_.find(m.graph) : graphInputs_.end();
            if (inputs != graphInputs_.end() && inputs->second.size() == 1) {
                s.sourceFile = inputs->second.begin()->first;
                s.sourceStream = inputs->second.begin()->second;
            }
        }
        const auto counted = counted_.find(i);
        if (counting && counted != counted_.end() && !countedTwice_.count(i)) {
            const Counted& c = counted->second;
            // A list that names another type for the stream was not ffmpeg's.
            if (s.type != c.type)
                s.sampleRate = 0, s.frameRate = 0;
            s.type = c.type;
            s.copied = !c.encoded;
            s.frames = c.frames;
            s.samples = c.samples;
        }
        streams.push_back(s);
    }
    return streams;
}
