// What ffmpeg's own lines say of the output's streams: the output's stream
// list ("Output #0, <format>, to '<name>':"), the "Stream mapping:" lines and
// the closing statistics ("Output file #0 (<name>):", at -loglevel verbose).
// Names that ffmpeg prints whole (its inputs, the output, attachments) may
// hold line breaks and any text: the lines a name spreads over are joined to
// the line it starts in, never read as lines of their own. A part that says
// a thing twice (a crafted tag written into the stream list) tells nothing:
// what it would say stays unknown.
#pragma once

#include "ZR_Ct.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FfmpegStreams {
public:
    // outputUrl: the output as ffmpeg was given it ("file:.mv-1-0-....avi");
    // inputs and attachments: the values of -i and -attach, as given.
    FfmpegStreams(const std::string& outputUrl, const std::vector<std::string>& inputs,
                  const std::vector<std::string>& attachments);
    virtual ~FfmpegStreams() = default;

    // One line of ffmpeg's error output, without its terminator.
    void Read(const std::string& line);
    // The output's streams in output order, as far as ffmpeg said; empty
    // when it said nothing of them.
    std::vector<ZRCtOutputStream> Streams() const;

private:
    // A name that spreads over lines: the end of the line it starts in, and
    // the lines after (the last one only starts with its piece).
    struct Spread {
        std::string first;
        std::vector<std::string> rest;
    };
    struct Mapped {
        int file = -1, stream = -1;
        int graph = -1;  // the filter graph that made it, -1 for none
        bool copied = false;
    };
    struct Listed {
        char type = 0;
        int sampleRate = 0;
        double frameRate = 0;
    };
    struct Counted {
        char type = 0;
        bool encoded = false;
        long long frames = -1, samples = -1;
    };
    enum Section { kNone, kMapping, kList, kStats };

    void AddName(const std::string& name);
    // One line as ffmpeg wrote it, a name's lines joined by "\n".
    void Take(const std::string& line);
    bool ReadMapping(const std::string& text);
    void ReadListed(const std::string& text);
    bool ReadCounted(const std::string& text);

    std::vector<Spread> spreads_;
    std::string listTail_, statsHead_;  // how the output's two headers end, and begin
    std::string held_;                  // a line whose name goes on in the next lines
    std::vector<std::string> awaited_;  // those lines
    size_t awaitedAt_ = 0;

    Section section_ = kNone;
    int mappingHeads_ = 0, listHeads_ = 0, statsHeads_ = 0;
    std::map<int, Mapped> mapped_;
    std::map<int, std::set<std::pair<int, int>>> graphInputs_;  // graph -> input streams
    std::map<int, Listed> listed_;
    std::map<int, Counted> counted_;
    std::set<int> mappedTwice_, listedTwice_, countedTwice_;
};
