// Prints figures for the media layers on media generated here:
//  (a) a conversion through ZR_Ct against the same ffmpeg command run directly;
//  (b) GetMediaInfo over 200 files against one ffprobe process per file;
//      GetStreamLengths over the same files and over a bare H.264 stream
//      walked whole (ResultCheckBench times it on 4-hour files);
//  (c) 10 s of 30 fps H.264 at 1920x1080, 1080x1920 and 3840x2160 through
//      Play: frames delivered, which ones were missed, the gaps between
//      deliveries, wall time and CPU used;
//  (d) the same clips as the preview pane plays them, each picture scaled to
//      the place its 304 x 218 canvas draws it at, against decoding the
//      same streams alone with the same decoder threads: CPU seconds.
// With the argument "playback" only (c) and (d) run, with "probe" only (b).
#include "MediaSet.h"
#include "TestSupport.h"
#include "ZR_Ct.h"
#include "ZR_Py.h"

#include <plist/plist.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double CpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool Generate(const std::string& out, const std::string& video, const std::string& audio)
{
    return mvtest::Run({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        video, "-f", "lavfi", "-i", audio, "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                        "yuv420p", "-c:a", "aac", "-shortest", out})
               .status == 0;
}

void ConversionRatio(const std::string& dir)
{
    std::string src = dir + "/source.mp4";
    if (!Generate(src, "testsrc2=size=1280x720:rate=30:duration=20", "sine=frequency=440:sample_rate=48000:duration=20")) {
        std::printf("(a) could not generate the source\n");
        return;
    }
    const std::vector<std::string> params = {"-vcodec", "libx264", "-preset", "veryfast", "-b", "2000k",
                                             "-acodec", "aac", "-ab", "128k"};
    std::string paramText;
    for (const auto& p : params)
        paramText += p + " ";
    ConverterService* service = ZRCreateCtService();
    ConverterInstance* ct = service->CreateInstance();
    std::vector<double> layer, direct;
    // Alternating order, so that neither side always runs first.
    for (int round = 0; round < 10; ++round) {
        std::string a = dir + "/layer" + std::to_string(round) + ".mp4";
        std::string b = dir + "/direct" + std::to_string(round) + ".mp4";
        std::string line = "-ii \"" + src + "\" " + paramText + "\"" + a + "\" ";
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-loglevel", "error",
                                         "-n", "-i", src};
        argv.insert(argv.end(), params.begin(), params.end());
        argv.push_back(b);
        for (int which = 0; which < 2; ++which) {
            auto t0 = Clock::now();
            if ((which == 0) == (round % 2 == 0)) {
                ct->SetTaskContext(ct->handle, nullptr);
                if (ct->Run(ct->handle, line.c_str()) != ZR_CT_DONE)
                    std::printf("(a) round %d failed through ZR_Ct\n", round);
                layer.push_back(Since(t0));
            } else {
                if (mvtest::Run(argv).status != 0)
                    std::printf("(a) round %d failed directly\n", round);
                direct.push_back(Since(t0));
            }
        }
    }
    service->FreeInstance(ct);
    ZRFreeCtService(service);
    // Each round's pair ran back to back: their ratio cancels slow drifts of
    // the machine's other load.
    std::vector<double> ratios;
    for (size_t i = 0; i < layer.size() && i < direct.size(); ++i)
        ratios.push_back(layer[i] / direct[i]);
    double lMin = *std::min_element(layer.begin(), layer.end());
    double dMin = *std::min_element(direct.begin(), direct.end());
    std::printf("(a) conversion 20 s 720p -> x264 veryfast, %zu runs each: ZR_Ct min %.3f s, ffmpeg directly min "
                "%.3f s; ratio of minima %.3f, median of paired ratios %.3f (goal <= 1.02)\n",
                layer.size(), lMin, dMin, lMin / dMin, Median(ratios));
}

using ProbeCall = void* (*)(const char* path);

// Files per second of the probe over the files, the page cache and the
// libraries warmed first; `read` counts the files it read.
double ProbeFilesPerSecond(ProbeCall probe, const std::vector<std::string>& files, int& read)
{
    for (const auto& f : files)
        plist_free(static_cast<plist_t>(probe(f.c_str())));
    const auto t0 = Clock::now();
    read = 0;
    for (const auto& f : files) {
        plist_t info = static_cast<plist_t>(probe(f.c_str()));
        read += info != nullptr;
        plist_free(info);
    }
    return double(files.size()) / Since(t0);
}

// 50 copies of first, first included.
void AddCopies(const std::string& dir, const std::string& first, const std::string& extension,
               std::vector<std::string>& files)
{
    files.push_back(first);
    for (int i = 1; i < 50; ++i) {
        std::string copy = dir + "/probe-" + std::to_string(i) + "." + extension;
        fs::copy_file(first, copy, fs::copy_options::overwrite_existing);
        files.push_back(copy);
    }
}

void ProbeRate(const std::string& dir, PlayerInstance* py)
{
    const char* kinds[][3] = {
        {"mp4", "testsrc2=size=320x240:rate=25:duration=2", "sine=duration=2"},
        {"mkv", "testsrc2=size=640x360:rate=30:duration=2", "sine=duration=2"},
        {"mov", "testsrc2=size=320x240:rate=24:duration=2", "sine=duration=2"},
        {"ts", "testsrc2=size=320x240:rate=25:duration=2", "sine=duration=2"},
    };
    std::vector<std::string> files;
    for (const auto& k : kinds) {
        std::string first = dir + "/probe-0." + k[0];
        if (!Generate(first, k[1], k[2])) {
            std::printf("(b) could not generate .%s\n", k[0]);
            return;
        }
        AddCopies(dir, first, k[0], files);
    }
    int ok = 0;
    const double inProcess = ProbeFilesPerSecond(py->GetMediaInfo, files, ok);
    auto t0 = Clock::now();
    for (const auto& f : files)
        mvtest::Run({"ffprobe", "-v", "error", "-show_format", "-show_streams", f});
    double probe = Since(t0);
    std::printf("(b) GetMediaInfo over %zu files: %.0f files/s in-process (%d read), %.0f files/s with one ffprobe "
                "per file (goal >= 300 files/s)\n",
                files.size(), inProcess, ok, files.size() / probe);
    const double lengths = ProbeFilesPerSecond(py->GetStreamLengths, files, ok);
    std::printf("(b) GetStreamLengths over the same files: %.0f files/s (%d read)\n", lengths, ok);

    // Without a stored length the probe reads the streams' ends from the
    // file's last packets: 60 s of VP8 and Opus written to a pipe.
    const mvtest::RunResult piped = mvtest::Run(
        {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
         "testsrc2=size=640x360:rate=30:duration=60", "-f", "lavfi", "-i", "sine=duration=60", "-c:v", "libvpx",
         "-deadline", "realtime", "-cpu-used", "8", "-b:v", "1M", "-c:a", "libopus", "-f", "webm", "pipe:1"});
    if (piped.status != 0) {
        std::printf("(b) could not generate the pipe-written WebM\n");
        return;
    }
    std::vector<std::string> webm;
    mvtest::WriteFile(dir + "/probe-0.webm", piped.out);
    AddCopies(dir, dir + "/probe-0.webm", "webm", webm);
    const double measured = ProbeFilesPerSecond(py->GetMediaInfo, webm, ok);
    std::printf("(b) GetMediaInfo over %zu pipe-written WebM files of 60 s (%.1f MB each, no stored length): "
                "%.0f files/s (%d read)\n",
                webm.size(), double(piped.out.size()) / 1e6, measured, ok);
}

// Best of 5 milliseconds of one probe of the file, and the length it lists.
double ProbeMilliseconds(ProbeCall probe, const std::string& path, uint64_t& seconds)
{
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        plist_t dict = static_cast<plist_t>(probe(path.c_str()));
        best = std::min(best, Since(t0));
        seconds = 0;
        if (plist_t node = dict ? plist_dict_get_item(dict, "media-length") : nullptr)
            plist_get_uint_val(node, &seconds);
        plist_free(dict);
    }
    return best * 1e3;
}

// A bare H.264 stream of some 30 MB: no times of its own, so the probe
// walks it whole.
void WalkedStream(const std::string& dir, PlayerInstance* py)
{
    const std::string bare = dir + "/bare.h264";
    if (mvtest::Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                     "testsrc2=size=640x480:rate=25:duration=60", "-c:v", "libx264", "-preset", "ultrafast", "-b:v",
                     "4M", "-f", "h264", bare})
            .status != 0) {
        std::printf("(b) could not make the bare H.264 stream\n");
        return;
    }
    uint64_t listed = 0;
    const double walk = ProbeMilliseconds(py->GetStreamLengths, bare, listed);
    const double megabytes = double(fs::file_size(bare)) / 1e6;
    std::printf("(b) bare H.264 stream of 60 s (%.1f MB), walked whole: GetStreamLengths %.1f ms (%llu s listed), "
                "%.0f MB/s\n",
                megabytes, walk, static_cast<unsigned long long>(listed), megabytes / (walk / 1e3));
}

const int kPlayFrames = 300;
const int kNumberBits = 9;  // enough for kPlayFrames

struct Delivery {
    std::vector<std::pair<int, Clock::time_point>> frames;  // number, arrival
};

int RecordFrame(unsigned char* rgb, intptr_t, int width, int height, void* ctx)
{
    static_cast<Delivery*>(ctx)->frames.emplace_back(mvtest::PictureNumber(rgb, width, height), Clock::now());
    return 0;
}

// The number a picture shows once scaled from `sourceWidth` to `width`: its
// bars are a sixteenth of the source's width, rounded down there.
struct ScaledDelivery {
    Delivery delivery;
    int sourceWidth = 0;
};

int RecordScaledFrame(unsigned char* rgb, intptr_t, int width, int height, void* ctx)
{
    auto* d = static_cast<ScaledDelivery*>(ctx);
    const double bar = double(width) * double(d->sourceWidth / 16) / double(d->sourceWidth);
    int number = 0;
    for (int k = 0; k < 16 && height >= 4; ++k) {
        const unsigned char* p = rgb + (size_t(height / 4) * size_t(width) + size_t((k + 0.5) * bar)) * 3;
        if (p[0] + p[1] + p[2] > 3 * 128)
            number |= 1 << k;
    }
    d->delivery.frames.emplace_back(height >= 4 ? number : -1, Clock::now());
    return 0;
}

// CPU seconds to read and decode the file's first video and audio streams,
// with the player's decoder threads (automatic for the picture, one for the
// sound); the number of pictures decoded.
std::pair<double, int> DecodeOnly(const std::string& path)
{
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0)
        return {0, 0};
    const double cpu0 = CpuSeconds();
    avformat_find_stream_info(fmt, nullptr);
    AVCodecContext* decoders[2] = {};
    int streams[2] = {av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
                      av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
    for (int k = 0; k < 2; ++k) {
        if (streams[k] < 0)
            continue;
        const AVCodecParameters* par = fmt->streams[streams[k]]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        decoders[k] = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!decoders[k])
            continue;
        decoders[k]->thread_count = k == 0 ? 0 : 1;
        if (avcodec_parameters_to_context(decoders[k], par) < 0 || avcodec_open2(decoders[k], codec, nullptr) < 0)
            avcodec_free_context(&decoders[k]);
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int pictures = 0;
    auto drain = [&](int k) {
        while (avcodec_receive_frame(decoders[k], frame) >= 0) {
            pictures += k == 0;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        for (int k = 0; k < 2; ++k)
            if (decoders[k] && pkt->stream_index == streams[k] && avcodec_send_packet(decoders[k], pkt) >= 0)
                drain(k);
        av_packet_unref(pkt);
    }
    for (int k = 0; k < 2; ++k)
        if (decoders[k] && avcodec_send_packet(decoders[k], nullptr) >= 0)
            drain(k);
    const double cpu = CpuSeconds() - cpu0;
    av_frame_free(&frame);
    av_packet_free(&pkt);
    for (auto*& d : decoders)
        avcodec_free_context(&d);
    avformat_close_input(&fmt);
    return {cpu, pictures};
}

// "3 (0-2)": how many numbers, and the runs they form.
std::string Runs(const std::vector<int>& numbers)
{
    std::string text = std::to_string(numbers.size());
    if (numbers.empty())
        return text;
    text += " (";
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        text += (i ? ", " : "") + std::to_string(numbers[i]) +
                (j > i ? "-" + std::to_string(numbers[j]) : std::string());
        i = j + 1;
    }
    return text + ")";
}

// The numbers of the pictures delivered, once each, and the rest.
int Delivered(const Delivery& d, std::vector<int>& missed, int& strays)
{
    std::vector<bool> seen(kPlayFrames, false);
    int delivered = 0;
    strays = 0;
    for (const auto& f : d.frames) {
        if (f.first >= 0 && f.first < kPlayFrames && !seen[size_t(f.first)]) {
            seen[size_t(f.first)] = true;
            ++delivered;
        } else {
            ++strays;  // unreadable, out of range or shown twice
        }
    }
    missed.clear();
    for (int i = 0; i < kPlayFrames; ++i)
        if (!seen[size_t(i)])
            missed.push_back(i);
    return delivered;
}

// The 10 s numbered source of that size, made once.
std::string PlaySource(const std::string& dir, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string src = dir + "/play-" + size + ".mp4";
    if (fs::exists(src))
        return src;
    const std::string pictures =
        "testsrc2=size=" + size + ":rate=30:duration=10" + mvtest::NumberBand(width, height, kNumberBits);
    return Generate(src, pictures, "sine=frequency=440:sample_rate=48000:duration=10") ? src : std::string();
}

void PreviewCost(const std::string& dir, PlayerInstance* py, int width, int height, int drawWidth, int drawHeight)
{
    const std::string src = PlaySource(dir, width, height);
    if (src.empty()) {
        std::printf("(d) could not generate the %dx%d source\n", width, height);
        return;
    }
    const auto [decodeCpu, decoded] = DecodeOnly(src);
    ScaledDelivery d;
    d.sourceWidth = width;
    d.delivery.frames.reserve(kPlayFrames * 2);
    py->Reset(py->handle);
    py->SetDrawSize(py->handle, drawWidth, drawHeight);
    py->SetFrameCallback(py->handle, RecordScaledFrame, &d);
    py->SetPositionCallback(py->handle, nullptr, nullptr);
    std::string args = " -stats 1  -file \"" + src + "\" ";
    const double cpu0 = CpuSeconds();
    auto t0 = Clock::now();
    int rc = py->Play(py->handle, args.c_str(), 0);
    const double wall = Since(t0);
    const double cpu = CpuSeconds() - cpu0;
    py->SetDrawSize(py->handle, 0, 0);
    std::vector<int> missed;
    int strays = 0;
    const int delivered = Delivered(d.delivery, missed, strays);
    std::printf("(d) Preview of 10 s %dx%d drawn at %dx%d: %d of %d frames in %.2f s, %.2f CPU seconds%s; "
                "decoding alone %.2f CPU seconds (%d pictures): %.2f times (goal <= 1.1)\n"
                "    missed %s, %d strays\n",
                width, height, drawWidth, drawHeight, delivered, kPlayFrames, wall, cpu,
                rc == ZR_PY_ENDED ? "" : " (did not end normally)", decodeCpu, decoded,
                decodeCpu > 0 ? cpu / decodeCpu : 0.0, Runs(missed).c_str(), strays);
}

void Playback(const std::string& dir, PlayerInstance* py, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string src = PlaySource(dir, width, height);
    if (src.empty()) {
        std::printf("(c) could not generate the %s source\n", size.c_str());
        return;
    }
    Delivery d;
    d.frames.reserve(kPlayFrames * 2);
    py->Reset(py->handle);
    py->SetFrameCallback(py->handle, RecordFrame, &d);
    py->SetPositionCallback(py->handle, nullptr, nullptr);
    std::string args = " -stats 1  -file \"" + src + "\" ";
    double cpu0 = CpuSeconds();
    auto t0 = Clock::now();
    int rc = py->Play(py->handle, args.c_str(), 0);
    double wall = Since(t0);
    double cpu = CpuSeconds() - cpu0;
    std::vector<int> missed;
    int strays = 0;
    const int delivered = Delivered(d, missed, strays);
    // Gaps between deliveries, in milliseconds; a frame lasts 33.3 ms.
    std::vector<double> gaps;
    for (size_t i = 1; i < d.frames.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(d.frames[i].second - d.frames[i - 1].second).count());
    std::sort(gaps.begin(), gaps.end());
    auto at = [&gaps](double q) { return gaps.empty() ? 0.0 : gaps[size_t(q * double(gaps.size() - 1))]; };
    const long stalls = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 2 * 1000.0 / 30; });
    std::printf("(c) Play of 10 s %s H.264 at 30 fps: %d of %d frames (%.1f %%) delivered in %.2f s, "
                "%.2f CPU seconds%s\n"
                "    missed %s, %d strays; gaps between frames median %.1f ms, 99th percentile %.1f ms, "
                "longest %.1f ms, %ld longer than two frames\n",
                size.c_str(), delivered, kPlayFrames, 100.0 * delivered / kPlayFrames, wall, cpu,
                rc == ZR_PY_ENDED ? "" : " (did not end normally)", Runs(missed).c_str(), strays, at(0.5),
                at(0.99), gaps.empty() ? 0.0 : gaps.back(), stalls);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool playbackOnly = argc > 1 && std::string(argv[1]) == "playback";
    const bool probeOnly = argc > 1 && std::string(argv[1]) == "probe";
    mvtest::TempDir dir;
    std::printf("media benchmark (generated media in %s)\n", dir.path().c_str());
    if (!playbackOnly && !probeOnly)
        ConversionRatio(dir.path());
    PlayerService* service = ZRCreatePyService();
    PlayerInstance* py = service->CreateInstance();
    if (!playbackOnly) {
        ProbeRate(dir.path(), py);
        WalkedStream(dir.path(), py);
    }
    for (auto [w, h] : {std::pair{1920, 1080}, {1080, 1920}, {3840, 2160}})
        if (!probeOnly)
            Playback(dir.path(), py, w, h);
    // Where the preview's 304 x 218 canvas draws each: fitted, keeping the shape.
    struct Drawn {
        int width, height, drawWidth, drawHeight;
    } drawn[] = {{1920, 1080, 304, 171}, {1080, 1920, 122, 218}, {3840, 2160, 304, 171}};
    for (const Drawn& d : drawn)
        if (!probeOnly)
            PreviewCost(dir.path(), py, d.width, d.height, d.drawWidth, d.drawHeight);
    service->FreeInstance(py);
    ZRFreePyService(service);
    return 0;
}
