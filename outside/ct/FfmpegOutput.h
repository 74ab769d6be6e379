// Everything ffmpeg prints during one conversion, each line read once and
// classed as about the source, about the output, progress, or other: what
// it said of damage in the source, whether it reported an error about the
// output, the line that names the cause of a failure, and what it said of
// the output's streams.
#pragma once

#include "FfmpegLog.h"
#include "FfmpegStreams.h"

#include <deque>
#include <string>
#include <vector>

class FfmpegOutput {
public:
    enum Kind { kSource, kOutput, kProgress, kOther };

    // sourceUrl: the input as ffmpeg was given it ("file:/a/b.mp4");
    // outputPath: the path ffmpeg writes, without the "file:" it was given
    // with; args: ffmpeg's arguments, for the names it prints (-i, -attach).
    FfmpegOutput(std::string sourceUrl, std::string outputPath, const std::vector<std::string>& args = {});
    virtual ~FfmpegOutput() = default;

    // One line of the error output without its terminator `end`.
    Kind ReadError(const std::string& line, char end = '\n');
    // One line of "-progress" output; `seconds` receives out_time for kProgress.
    Kind ReadProgress(const std::string& line, double& seconds);

    // ffmpeg's lines about damage in the source, the first few, each ended
    // by "\n"; empty when it reported none.
    const std::string& Damage() const { return damage_; }
    // The output's streams as ffmpeg reported them (FfmpegStreams).
    std::vector<ZRCtOutputStream> Streams() const { return streams_.Streams(); }
    // Whether an error said the output failed (writing the trailer, closing
    // the file, ffmpeg's words after a failed write, any naming the output);
    // the muxer's own errors alone do not (MPEG's buffer notes come at exit 0).
    bool OutputFailed() const { return outputFailed_; }
    // Why the conversion failed in ffmpeg's words: a few lines ending with
    // the one that names the cause (the first failure of the output, else
    // the muxer's last error before it, else the last error that is not a
    // summary), the output's path shown as
    // `shown`; empty when it printed no error.
    std::string Reason(const std::string& shown) const;

    // The last few lines of an error text worth showing, with `path`, in
    // every form ffmpeg prints it, replaced by `shown`.
    static std::string ErrorLines(const std::string& errorText, const std::string& path,
                                  const std::string& shown);

private:
    struct Message {
        std::string text;  // with its continuation lines and terminators
        Kind kind = kOther;
        bool summary = false;  // ffmpeg's own follow-up to an earlier error
        bool failed = false;   // says that the output failed
    };
    // `failed`: an output line that says the output failed, not a muxer's note.
    Kind Classify(const FfmpegLog::Line& line, bool& failed) const;
    void NoteDamage(const std::string& text);

    std::string sourceUrl_, outputPath_;
    FfmpegLog log_;
    std::vector<FfmpegLog::Line> pending_;  // errors of contexts read before the source's format
    std::deque<Message> errors_;            // the last error messages
    Message firstOutput_;                   // the first failure of the output, kept whole
    bool outputFailed_ = false;
    std::string strayText_;  // untagged lines of a library writing past the log
    std::string damage_;
    FfmpegStreams streams_;
};
