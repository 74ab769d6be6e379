#include "FfmpegOutput.h"

#include "SourceDamage.h"

#include <cstdlib>
#include <utility>

namespace {

// Error messages kept per run, lines shown in a reason, damage lines kept,
// error lines of a context kept until the source's format is known.
const size_t kErrorMessages = 64;
const size_t kReasonLines = 3;
const size_t kDamageLines = 3;
const size_t kPendingLines = 64;
const size_t kStrayTail = 4096;

// ffmpeg 5.1's own words after an error about the output.
const char* const kOutputTexts[] = {"Error writing trailer of ", "Error closing file ",
                                    "Could not write header for output file", "Error initializing output stream",
                                    "av_interleaved_write_frame(): "};
// Its follow-ups, which repeat a cause named before them.
const char* const kSummaries[] = {"Could not write header for output file", "Error initializing output stream",
                                  "av_interleaved_write_frame(): ", "Conversion failed!", "Last message repeated"};
// Source-named notes of data that did not decode whole.
const char* const kCorruptTexts[] = {": corrupt decoded frame", ": corrupt input packet"};

bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

bool Contains(const std::string& text, const std::string& part)
{
    return !part.empty() && text.find(part) != std::string::npos;
}

// The text after the contexts of a line as FfmpegLog keeps it.
std::string BareText(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && text[at] == '[') {
        const size_t close = text.find("] ", at);
        if (close == std::string::npos || text.find(" @ 0x", at) > close)
            break;
        at = close + 2;
    }
    return text.substr(at);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The values of an option in ffmpeg's arguments, after `values`.
std::vector<std::string> ValuesOf(const std::vector<std::string>& args, const std::string& option,
                                  std::vector<std::string> values = {})
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option)
            values.push_back(args[i + 1]);
    return values;
}

}  // namespace

FfmpegOutput::FfmpegOutput(std::string sourceUrl, std::string outputPath, const std::vector<std::string>& args)
    : sourceUrl_(std::move(sourceUrl)),
      outputPath_(std::move(outputPath)),
      streams_("file:" + outputPath_, ValuesOf(args, "-i", {sourceUrl_}), ValuesOf(args, "-attach"))
{
}

FfmpegOutput::Kind FfmpegOutput::Classify(const FfmpegLog::Line& line, bool& failed) const
{
    failed = false;
    const std::string text = BareText(line.text);
    // The output's name alone: ffmpeg may have been given it relative.
    const std::string name = NameOf(outputPath_);
    if (Contains(line.text, name) || Contains(line.text, FfmpegLog::Printed(name)))
        return failed = true, kOutput;
    if (SourceDamage::Reports(line.text, sourceUrl_) || log_.FromSourceDemuxer(line))
        return kSource;
    if (!sourceUrl_.empty() && StartsWith(text, sourceUrl_ + ": "))
        return kSource;
    for (const char* head : kOutputTexts)
        if (StartsWith(text, head))
            return failed = true, kOutput;
    if (!log_.Muxer().empty() && line.context == log_.Muxer() && log_.Muxer() != log_.Demuxer())
        return kOutput;
    return kOther;
}

void FfmpegOutput::NoteDamage(const std::string& text)
{
    size_t lines = 0;
    for (char c : damage_)
        lines += c == '\n';
    if (lines < kDamageLines)
        damage_ += text + "\n";
}

FfmpegOutput::Kind FfmpegOutput::ReadError(const std::string& raw, char end)
{
    streams_.Read(raw);
    const FfmpegLog::Line line = log_.Read(raw);
    if (!log_.Demuxer().empty() && !pending_.empty()) {
        for (const FfmpegLog::Line& before : pending_)
            if (log_.FromSourceDemuxer(before))
                NoteDamage(before.text);
        pending_.clear();
    }
    if (line.continued) {
        // Lines of a library writing past ffmpeg's log (x265's own) follow
        // its messages untagged: kept apart, for a failure without errors.
        if (!line.error) {
            strayText_ += line.text + end;
            if (strayText_.size() > 2 * kStrayTail)
                strayText_.erase(0, strayText_.size() - kStrayTail);
        } else if (!errors_.empty()) {
            errors_.back().text += line.text + end;
        } else {
            errors_.push_back({line.text + end, kOther, false});
        }
        return kOther;
    }
    bool failed = false;
    const Kind kind = Classify(line, failed);
    if (!line.error) {
        // Notes that name the source and say its data did not decode whole.
        if (kind == kSource)
            for (const char* text : kCorruptTexts)
                if (Contains(line.text, text))
                    NoteDamage(line.text);
        return kind;
    }
    if (kind == kSource)
        NoteDamage(line.text);
    else if (log_.Demuxer().empty() && !line.context.empty() && pending_.size() < kPendingLines)
        pending_.push_back(line);
    bool summary = false;
    for (const char* head : kSummaries)
        summary = summary || StartsWith(BareText(line.text), head);
    errors_.push_back({line.text + end, kind, summary, failed});
    if (errors_.size() > kErrorMessages)
        errors_.pop_front();
    if (failed && !outputFailed_) {
        outputFailed_ = true;
        firstOutput_ = errors_.back();
    } else if (failed && firstOutput_.summary && !summary) {
        firstOutput_ = errors_.back();
    }
    return kind;
}

FfmpegOutput::Kind FfmpegOutput::ReadProgress(const std::string& line, double& seconds)
{
    // out_time_ms carries microseconds, like out_time_us.
    static const std::string key = "out_time_ms=";
    if (!StartsWith(line, key))
        return kOther;
    const char* value = line.c_str() + key.size();
    while (*value == ' ')
        ++value;
    char* stop = nullptr;
    const long long us = std::strtoll(value, &stop, 10);
    if (stop == value || us < 0)
        return kOther;
    seconds = double(us) / 1e6;
    return kProgress;
}

std::string FfmpegOutput::Reason(const std::string& shown) const
{
    // The cause: the first failure of the output that is no summary, else
    // the muxer's last error before the first failure, else the last error
    // that is no summary, else the last one.
    size_t cause = errors_.size(), failedAt = errors_.size();
    for (size_t i = 0; i < errors_.size() && cause == errors_.size(); ++i) {
        if (errors_[i].failed && failedAt == errors_.size())
            failedAt = i;
        if (errors_[i].failed && !errors_[i].summary)
            cause = i;
    }
    for (size_t i = failedAt < errors_.size() ? failedAt : 0; i-- > 0 && cause == errors_.size();)
        if (errors_[i].kind == kOutput && !errors_[i].summary)
            cause = i;
    for (size_t i = errors_.size(); i-- > 0 && cause == errors_.size();)
        if (!errors_[i].summary)
            cause = i;
    std::string text;
    if (cause < errors_.size()) {
        for (size_t i = cause >= kReasonLines - 1 ? cause - (kReasonLines - 1) : 0; i <= cause; ++i)
            text += errors_[i].text;
    } else if (outputFailed_) {
        text = firstOutput_.text;
    } else {
        for (const Message& m : errors_)
            text += m.text;
    }
    std::string reason = ErrorLines(text, outputPath_, shown);
    return reason.empty() ? ErrorLines(strayText_, outputPath_, shown) : reason;
}

std::string FfmpegOutput::ErrorLines(const std::string& errorText, const std::string& temp,
                                     const std::string& output)
{
    // ffmpeg writes the name as it was given ("file:" + path), with control
    // characters other than \b..\r as '?'; a newline in it splits its line.
    // Each form is marked first, so that lines are ffmpeg's own lines.
    const std::string path(1, '\x01'), name(1, '\x02');
    std::string text = errorText;
    for (const std::string& form : {"file:" + temp, temp})
        for (const std::string& shown : {form, FfmpegLog::Printed(form)})
            ReplaceAll(text, shown, path);
    ReplaceAll(text, NameOf(temp), name);
    ReplaceAll(text, FfmpegLog::Printed(NameOf(temp)), name);

    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = text.size();
        std::string line = text.substr(start, stop - start);
        start = stop + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line.erase(0, first);
        // Repeat notes and the closing summary say nothing of the cause.
        if (StartsWith(line, "Last message ") || line == "Conversion failed!")
            continue;
        lines.push_back(line);
    }
    std::string out;
    for (size_t i = lines.size() > kReasonLines ? lines.size() - kReasonLines : 0; i < lines.size(); ++i)
        out += (out.empty() ? "" : "\n") + lines[i];
    ReplaceAll(out, path, output);
    ReplaceAll(out, name, NameOf(output));
    return out;
}
