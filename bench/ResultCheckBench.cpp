// Prints what checking a finished 4-hour result costs: the stream lengths
// the conversion job reads (the player's GetStreamLengths: the index and the
// end, nothing decoded) and its verdict before the result takes its name,
// per container, with the bytes the process read meanwhile (/proc/self/io)
// beside the file's size.
#include "AppServices.h"
#include "JobServices.h"
#include "MediaStreams.h"
#include "ResultCheck.h"
#include "TestSupport.h"


#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

unsigned long long BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    unsigned long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

}  // namespace

int main()
{
    wxInitializer toolkit;
    mvtest::TempDir dir;
    const char* const kinds[][2] = {{"mp4", "+faststart"}, {"mkv", ""}, {"ts", ""}};
    mvtest::InstallRealServices();
    for (const auto& kind : kinds) {
        const std::string path = dir / (std::string("four-hours.") + kind[0]);
        std::vector<std::string> args = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "color=size=64x48:rate=5", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono",
                                         "-t", "14400", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                                         "-b:a", "8k"};
        if (*kind[1])
            args.insert(args.end(), {"-movflags", kind[1]});
        args.push_back(path);
        if (mvtest::Run(args).status != 0) {
            std::printf("could not make the %s file\n", kind[0]);
            return 1;
        }
        double best = 1e9;
        unsigned long long bytes = 0;
        MediaStreams lengths;
        wxString verdict;
        for (int round = 0; round < 5; ++round) {
            const unsigned long long before = BytesRead();
            const auto begin = std::chrono::steady_clock::now();
            lengths = MediaStreams();
            const bool opens = lengths.ProbeLengths(path.c_str());
            // As ffmpeg would report writing both streams whole.
            const ZRCtOutputStream wrote[] = {{'v', 0, 0, 0, 14400 * 5, -1, 0, 5.0},
                                              {'a', 0, 1, 0, -1, 14400LL * 8000, 8000, 0}};
            const ZRCtRunReport report = {14400.0, 2, wrote, ""};
            verdict = ResultCheck::Reject(report, opens ? &lengths : nullptr);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            bytes = BytesRead() - before;
        }
        std::printf("4-hour %s (%.1f MB): %.1f ms (best of 5), %.2f MB read; video %.1f s, sound %.1f s; %s\n",
                    kind[0], double(std::filesystem::file_size(path)) / 1e6, best * 1e3, double(bytes) / 1e6,
                    lengths.video.end, lengths.audio.end,
                    verdict.empty() ? "accepted" : static_cast<const char*>(verdict.utf8_str()));
    }
    mvtest::UninstallServices();
    return 0;
}
