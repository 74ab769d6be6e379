// Sources that need options of their own, probed by ZR_Py and converted by
// ZR_Ct with the shipped profiles: interlaced video, tagged files, music
// with its cover picture, video with a thumbnail. Outputs read by ffprobe.
#include "ConvertJob.h"
#include "FormatCatalog.h"
#include "FormatEntry.h"
#include "MediaInfo.h"
#include "SourceArgs.h"
#include "TestSupport.h"
#include "ZR_Ct.h"
#include "ZR_Py.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <wx/init.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace mvtest;

namespace {

int OnProgress(void*, double, int finished)
{
    return finished ? -1 : 0;
}

// ffmpeg's idet verdict over a file scaled to a height: the share of frames
// it finds interlaced (TFF or BFF) among all it decided.
double InterlacedShare(const std::string& path, int height)
{
    RunResult r = mvtest::Run({"ffmpeg", "-nostdin", "-hide_banner", "-i", path, "-vf",
                       "scale=-2:" + std::to_string(height) + ",idet", "-an", "-f", "null", "-"});
    const size_t at = r.err.find("Multi frame detection:");
    int tff = 0, bff = 0, progressive = 0, undetermined = 0;
    if (at == std::string::npos ||
        std::sscanf(r.err.c_str() + at, "Multi frame detection: TFF: %d BFF: %d Progressive: %d Undetermined: %d",
                    &tff, &bff, &progressive, &undetermined) != 4 ||
        tff + bff + progressive == 0)
        return -1;
    return double(tff + bff) / (tff + bff + progressive);
}

// One line per stream: its codec, type and attached-picture mark.
std::vector<std::string> Streams(const std::string& path)
{
    RunResult r = mvtest::Run({"ffprobe", "-v", "error", "-show_entries",
                       "stream=codec_type,codec_name:stream_disposition=attached_pic", "-of",
                       "csv=p=0", path});
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < r.out.size()) {
        size_t end = r.out.find('\n', start);
        if (end == std::string::npos)
            end = r.out.size();
        if (end > start)
            lines.push_back(r.out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Seconds from the first video packet to the end of the last (Matroska
// keeps no stream duration, MPEG streams start late).
double VideoSpan(const std::string& path)
{
    RunResult r = mvtest::Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                               "packet=pts_time,duration_time", "-of", "csv=p=0", path});
    double first = -1, end = -1;
    size_t start = 0;
    while (start < r.out.size()) {
        double pts = 0, duration = 0;
        // FLV and ASF give the first packets no duration.
        if (std::sscanf(r.out.c_str() + start, "%lf,%lf", &pts, &duration) >= 1) {
            first = first < 0 ? pts : std::min(first, pts);
            end = std::max(end, pts + duration);
        }
        const size_t next = r.out.find('\n', start);
        start = next == std::string::npos ? r.out.size() : next + 1;
    }
    return first < 0 ? -1 : end - first;
}

class SourceArgsConvert : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wxInitialize();
        catalog = new wxXmlDocument;
        ASSERT_TRUE(catalog->Load(SourceDir() + "/data/catalog/format_catalog.xml"));
    }
    static void TearDownTestSuite()
    {
        delete catalog;
        catalog = nullptr;
        wxUninitialize();
    }
    void SetUp() override
    {
        pyService = ZRCreatePyService();
        ASSERT_NE(pyService, nullptr);
        py = pyService->CreateInstance();
        ctService = ZRCreateCtService();
        ASSERT_NE(ctService, nullptr);
        ct = ctService->CreateInstance();
        ct->SetProgressCallback(ct->handle, OnProgress);
        ct->SetTaskContext(ct->handle, nullptr);
    }
    void TearDown() override
    {
        ctService->FreeInstance(ct);
        ZRFreeCtService(ctService);
        pyService->FreeInstance(py);
        ZRFreePyService(pyService);
    }

    MediaInfo ProbeSource(const std::string& path)
    {
        MediaInfo info;
        plist_t dict = static_cast<plist_t>(py->GetMediaInfo(path.c_str()));
        info.ReadDictionary(dict);
        if (dict)
            plist_free(dict);
        return info;
    }

    static wxString Params(const wxString& id)
    {
        FormatEntry entry;
        EXPECT_TRUE(FindProfileInUse(*catalog, id, entry)) << id;
        return entry.transfer_extra_param;
    }

    // Converts as the run does for this profile's options; one encoder
    // thread keeps the work bounded.
    bool Convert(const std::string& in, const wxString& params, const std::string& out)
    {
        const wxString line = CommandLine(ProbeSource(in), in, params, out);
        const int result = ct->Run(ct->handle, line.utf8_str());
        EXPECT_EQ(result, ZR_CT_DONE) << line << "\n" << ct->GetLastError(ct->handle);
        return result == ZR_CT_DONE;
    }
    static wxString CommandLine(const MediaInfo& source, const std::string& in, const wxString& params,
                                const std::string& out)
    {
        const wxString o = wxString::FromUTF8(out);
        return BuildConvertCommandLine(wxString::FromUTF8(in), SourceArgs::For(source, params, o) + " -threads 1", o);
    }

    // Every shipped profile's id, in the catalog's order.
    static std::vector<wxString> ShippedIds()
    {
        std::vector<wxString> ids;
        for (const wxXmlNode* section = catalog->GetRoot()->GetChildren(); section; section = section->GetNext())
            for (const wxXmlNode* p = section->GetChildren(); p; p = p->GetNext())
                if (p->GetType() == wxXML_ELEMENT_NODE)
                    ids.push_back(p->GetAttribute("id"));
        return ids;
    }

    // What the profile makes of the source (probed as `info`), converted by
    // ct: "converted", or what went wrong.
    static std::string Verdict(ConverterInstance* converter, const MediaInfo& info, const std::string& in,
                               const wxString& params, const std::string& out)
    {
        const wxString line = CommandLine(info, in, params, out);
        converter->SetTaskContext(converter->handle, nullptr);
        if (converter->Run(converter->handle, line.utf8_str()) != ZR_CT_DONE) {
            std::string error = converter->GetLastError(converter->handle);
            while (!error.empty() && error.back() == '\n')
                error.pop_back();
            return "failed: " + error.substr(error.rfind('\n') + 1);
        }
        const bool video = !params.Contains("-vn");
        int audio = 0, videos = 0;
        for (const std::string& stream : Streams(out)) {
            audio += stream.find(",audio,") != std::string::npos;
            videos += stream.find(",video,0") != std::string::npos;
        }
        if (audio != 1 || videos != (video ? 1 : 0))
            return "streams: " + std::to_string(videos) + " video, " + std::to_string(audio) + " sound";
        const double seconds = ProbeSeconds(out);
        if (std::abs(seconds - 2.0) > 0.5)
            return "lasts " + std::to_string(seconds) + " s";
        if (!video)
            return "converted";
        const std::string order = Probe(out, "stream=field_order", "v:0");
        const double combed = InterlacedShare(out, std::atoi(Probe(out, "stream=height", "v:0").c_str()));
        if (combed > 0.5 && order != "tt" && order != "bb" && order != "tb" && order != "bt")
            return "combed, flagged " + (order.empty() ? std::string("nothing") : order);
        return "converted";
    }

    // MP3 with a JPEG, M4A with an MJPEG and FLAC with a PNG cover, 2 s of sound.
    void MakeMusic(std::vector<std::string>& files)
    {
        struct Kind {
            const char* name;
            const char* audio;
            const char* picture;
        } kinds[] = {{"song.mp3", "libmp3lame", "mjpeg"}, {"song.m4a", "aac", "mjpeg"},
                     {"song.flac", "flac", "png"}};
        for (const Kind& k : kinds) {
            const std::string path = dir / k.name;
            RunResult r = Ffmpeg({"-f", "lavfi", "-i", "sine=d=2", "-f", "lavfi", "-i", "testsrc=s=320x240:d=1",
                                  "-frames:v", "1", "-map", "0", "-map", "1", "-c:a", k.audio, "-c:v", k.picture,
                                  "-disposition:v", "attached_pic", path});
            ASSERT_EQ(r.status, 0) << r.err;
            files.push_back(path);
        }
    }

    // Converts song with the profile: one sound track, and the picture as a
    // still video track lasting the sound (covers -1) or as that many covers.
    void ExpectMusicConverts(const std::string& song, const wxString& profile, int covers)
    {
        const std::string out =
            song + "." + profile.BeforeFirst(' ').ToStdString() + "." + ExtensionFromLabel(profile).ToStdString();
        SCOPED_TRACE(out + " by " + profile.ToStdString());
        if (!Convert(song, Params(profile), out))
            return;
        int audio = 0, pictures = 0, videos = 0;
        for (const std::string& s : Streams(out)) {
            audio += s.find(",audio,") != std::string::npos;
            pictures += s.find(",video,1") != std::string::npos;
            videos += s.find(",video,0") != std::string::npos;
        }
        EXPECT_EQ(audio, 1);
        EXPECT_EQ(pictures, covers < 0 ? 0 : covers);
        EXPECT_EQ(videos, covers < 0 ? 1 : 0);
        EXPECT_NEAR(ProbeSeconds(out), 2.0, 0.3);
        if (covers < 0) {
            EXPECT_NEAR(VideoSpan(out), 2.0, 0.3);
        }
    }

    static wxXmlDocument* catalog;
    PlayerService* pyService = nullptr;
    PlayerInstance* py = nullptr;
    ConverterService* ctService = nullptr;
    ConverterInstance* ct = nullptr;
    TempDir dir;
};

wxXmlDocument* SourceArgsConvert::catalog = nullptr;

// A zoom whose frames are woven of two fields from moments apart, `first`
// ("tff" or "bff") first: `fieldRate` fields per second at `size`. idet
// tells its combs from whole frames even after lossy coding, where the fine
// lines of testsrc2 fool it.
std::string Woven(const std::string& size, const std::string& fieldRate, const std::string& first, int seconds = 2)
{
    return "mandelbrot=s=" + size + ":r=" + fieldRate + ",trim=duration=" + std::to_string(seconds) +
           ",interlace=scan=" + first;
}

// Progressive pictures at `size` and `rate` that idet calls progressive.
std::string Progressive(const std::string& size, const std::string& rate, int seconds = 2)
{
    return "testsrc=s=" + size + ":r=" + rate + ":d=" + std::to_string(seconds);
}

// Sources people bring, 2 s of picture and sound each: tape, camera, disc,
// phone, screen and web recordings.
const char* const kEveryday[] = {"ntsc-dv-4x3.dv", "ntsc-dv-16x9.dv", "ntsc-dv-16x9.avi", "pal-dv-16x9.dv",
                                 "camcorder.vob",  "phone.mp4",       "odd-853x481.webm", "uhd-60.mp4",
                                 "hevc-10bit.mp4"};

// Makes the everyday source of that name in dir; its path, empty when
// ffmpeg could not make it.
std::string MakeEveryday(const TempDir& dir, const std::string& name)
{
    const std::vector<std::string> sound = {"-f", "lavfi", "-i", "sine=r=48000:d=2"};
    const std::vector<std::string> dv = {"-c:v", "dvvideo", "-c:a", "pcm_s16le", "-ac", "2"};
    std::vector<std::string> make;
    auto add = [&make](const std::vector<std::string>& more) { make.insert(make.end(), more.begin(), more.end()); };
    const std::string path = dir / name;
    if (name.rfind("ntsc-dv-", 0) == 0) {
        add({"-f", "lavfi", "-i", Woven("720x480", "60000/1001", "bff")});
        add(sound);
        add(dv);
        add({"-pix_fmt", "yuv411p", "-aspect", name.find("16x9") != std::string::npos ? "16:9" : "4:3"});
        if (name.find(".dv") != std::string::npos)
            add({"-f", "dv"});
    } else if (name == "pal-dv-16x9.dv") {
        add({"-f", "lavfi", "-i", Woven("720x576", "50", "bff")});
        add(sound);
        add(dv);
        add({"-pix_fmt", "yuv420p", "-aspect", "16:9", "-f", "dv"});
    } else if (name == "camcorder.vob") {
        add({"-f", "lavfi", "-i", Woven("720x576", "50", "tff")});
        add(sound);
        add({"-c:v", "mpeg2video", "-b:v", "6000k", "-flags", "+ildct+ilme", "-top", "1", "-c:a", "mp2", "-f",
             "vob"});
    } else if (name == "phone.mp4") {
        // Filmed upright: stored sideways with a display matrix, which
        // ffmpeg writes only when it copies the stream.
        const std::string stored = dir / "phone-stored.mp4";
        if (Ffmpeg({"-f", "lavfi", "-i", Progressive("1280x720", "30"), "-f", "lavfi", "-i", "sine=r=48000:d=2",
                    "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", stored})
                .status != 0)
            return "";
        add({"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    } else if (name == "odd-853x481.webm") {
        add({"-f", "lavfi", "-i", Progressive("853x481", "30")});
        add(sound);
        add({"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus"});
    } else if (name == "uhd-60.mp4") {
        add({"-f", "lavfi", "-i", Progressive("3840x2160", "60")});
        add(sound);
        add({"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    } else if (name == "hevc-10bit.mp4") {
        add({"-f", "lavfi", "-i", Progressive("1920x1080", "30")});
        add(sound);
        add({"-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p10le", "-x265-params", "log-level=error",
             "-tag:v", "hvc1", "-c:a", "aac"});
    } else {
        return "";
    }
    make.push_back(path);
    return Ffmpeg(make).status == 0 ? path : "";
}

const char* kDefault = "mp4_h264_1080p (*.mp4)";

}  // namespace

// A top-field-first DVD stream, with a progressive clip in the same run:
// the first comes out without combing, the second as the profile alone
// makes it; the DVD profile at the stream's own size keeps its fields.
TEST_F(SourceArgsConvert, InterlacedInProgressiveOut)
{
    const std::string vob = dir / "camcorder.vob", clip = dir / "clip.mp4";
    RunResult r = Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=50:d=2", "-f", "lavfi", "-i", "sine=d=2:r=48000",
                          "-vf", "tinterlace=mode=interleave_top,setfield=tff", "-c:v", "mpeg2video", "-b:v", "6000k",
                          "-flags", "+ildct+ilme", "-top", "1", "-c:a", "mp2", "-f", "vob", vob});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(MakeClip(clip, 2, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
    // Field orders the codec parameters leave unknown come from the frames.
    const std::string dv = dir / "tape.dv", avi = dir / "capture.avi";
    r = Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=25:d=1", "-c:v", "dvvideo", "-pix_fmt", "yuv420p", dv});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=25:d=1", "-vf", "setfield=tff", "-c:v", "mpeg4", "-flags",
                "+ildct+ilme", avi});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::pair<std::string, uint64_t> orders[] = {{vob, 2}, {dv, 3}, {avi, 2}, {clip, 1}};
    for (const auto& [path, order] : orders)
        EXPECT_EQ(ProbeSource(path).fieldOrder, order) << path;
    ASSERT_GT(InterlacedShare(vob, 576), 0.9) << "the source is combed";

    const wxString params = Params(kDefault);
    ASSERT_TRUE(Convert(vob, params, dir / "camcorder.mp4"));
    const double share = InterlacedShare(dir / "camcorder.mp4", 576);
    EXPECT_GE(share, 0);
    EXPECT_LT(share, 0.1);
    EXPECT_EQ(Probe(dir / "camcorder.mp4", "stream=r_frame_rate", "v:0"), "25/1");

    // The progressive clip converts with the profile's own video options.
    ASSERT_TRUE(Convert(clip, params, dir / "clip-run.mp4"));
    const std::string plain = dir / "clip-plain.mp4";
    r = mvtest::Run({"sh", "-c", "exec ffmpeg -nostdin -v error -y -i \"$0\" " + std::string(params.utf8_str()) +
                             " -map_metadata 0 -threads 1 \"$1\"", clip, plain});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(mvtest::Run({"ffmpeg", "-v", "error", "-i", dir / "clip-run.mp4", "-map", "0:v", "-f", "md5", "-"}).out,
              mvtest::Run({"ffmpeg", "-v", "error", "-i", plain, "-map", "0:v", "-f", "md5", "-"}).out);

    ASSERT_TRUE(Convert(vob, Params("dvd_pal (*.mpg)"), dir / "camcorder.mpg"));
    EXPECT_GT(InterlacedShare(dir / "camcorder.mpg", 576), 0.9);
    EXPECT_EQ(Probe(dir / "camcorder.mpg", "stream=field_order", "v:0"), "tt");
}

// A broadcast recording that opens on 3 s of progressive advert and goes
// on interlaced, on one clock: the probe finds it interlaced, and every
// picture of the output comes without combing.
TEST_F(SourceArgsConvert, ARecordingThatTurnsInterlacedIsDeinterlaced)
{
    const std::string advert = dir / "advert.ts", programme = dir / "programme.ts", list = dir / "parts.txt";
    const std::string recording = dir / "recording.ts";
    const std::vector<std::string> codecs = {"-c:v", "libx264", "-preset", "ultrafast", "-g", "12", "-c:a", "mp2",
                                             "-f", "mpegts"};
    std::vector<std::string> make = {"-f", "lavfi", "-i", Progressive("720x576", "25", 3),
                                     "-f", "lavfi", "-i", "sine=r=48000:d=3"};
    make.insert(make.end(), codecs.begin(), codecs.end());
    make.push_back(advert);
    RunResult r = Ffmpeg(make);
    ASSERT_EQ(r.status, 0) << r.err;
    make = {"-f", "lavfi", "-i", Woven("720x576", "50", "tff", 5), "-f", "lavfi", "-i", "sine=r=48000:d=5",
            "-flags", "+ildct+ilme"};
    make.insert(make.end(), codecs.begin(), codecs.end());
    make.push_back(programme);
    r = Ffmpeg(make);
    ASSERT_EQ(r.status, 0) << r.err;
    WriteFile(list, "file '" + advert + "'\nfile '" + programme + "'\n");
    r = Ffmpeg({"-f", "concat", "-safe", "0", "-i", list, "-c", "copy", recording});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GT(InterlacedShare(recording, 576), 0.5) << "the source is combed after its start";

    const uint64_t order = ProbeSource(recording).fieldOrder;
    EXPECT_TRUE(order >= 2 && order <= 5) << order;
    ASSERT_TRUE(Convert(recording, Params(kDefault), dir / "recording.mp4"));
    const double share = InterlacedShare(dir / "recording.mp4", 576);
    EXPECT_GE(share, 0);
    EXPECT_LT(share, 0.1);
    EXPECT_NEAR(ProbeSeconds(dir / "recording.mp4"), 8.0, 0.3);
}

// The source's tags, the recording date among them, reach every kind of
// output; a profile's own tag wins over the source's.
TEST_F(SourceArgsConvert, OutputsKeepTheSourcesTags)
{
    const std::string phone = dir / "phone.mov";
    ASSERT_TRUE(MakeClip(phone, 1, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-metadata",
                                    "creation_time=2021-06-07T08:09:10.000000Z", "-metadata", "title=Beach"}));
    struct Case {
        wxString params;
        const char* output;
        const char* title;
    } cases[] = {
        {Params(kDefault), "a.mp4", "Beach"},
        {Params("mkv_h264_720p (*.mkv)"), "a.mkv", "Beach"},
        {Params("mov_h264_720p (*.mov)"), "a.mov", "Beach"},
        {Params("m4a_aac_128 (*.m4a)"), "a.m4a", "Beach"},
        {"-vcodec mpeg4 -acodec aac -metadata title=Mine", "b.mp4", "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ASSERT_TRUE(Convert(phone, c.params, dir / c.output));
        EXPECT_EQ(Probe(dir / c.output, "format_tags=creation_time"), "2021-06-07T08:09:10.000000Z");
        EXPECT_EQ(Probe(dir / c.output, "format_tags=title"), c.title);
    }
}

// Music with its cover converts with video and sound profiles alike: a
// still lasting the sound, or the cover kept where the container holds one.
TEST_F(SourceArgsConvert, MusicWithItsPictureConvertsWithEveryKindOfProfile)
{
    std::vector<std::string> music;
    MakeMusic(music);
    ASSERT_EQ(music.size(), 3u);
    struct Case {
        const char* profile;
        int covers;  // -1: a still video track
    } cases[] = {
        {kDefault, -1},           {"3gp_h263_qcif (*.3gp)", -1}, {"dvd_pal (*.mpg)", -1},
        {"mkv_h264_720p (*.mkv)", -1}, {"mp3_192 (*.mp3)", 1},    {"m4a_aac_128 (*.m4a)", 1},
        {"flac (*.flac)", 1},     {"ogg_vorbis_192 (*.ogg)", 0},
    };
    for (const std::string& song : music) {
        const MediaInfo info = ProbeSource(song);
        EXPECT_EQ(info.attachedPicture, 2u) << song;
        EXPECT_EQ(info.frameWidth, 0u) << song;
        for (const Case& c : cases)
            ExpectMusicConverts(song, c.profile, c.covers);
    }
}

// Run on demand (--gtest_also_run_disabled_tests): every shipped profile.
TEST_F(SourceArgsConvert, DISABLED_MusicWithEveryShippedProfile)
{
    std::vector<std::string> music;
    MakeMusic(music);
    const std::vector<wxString> ids = ShippedIds();
    ASSERT_GT(ids.size(), 40u);
    for (const std::string& song : music)
        for (const wxString& id : ids) {
            const wxString ext = ExtensionFromLabel(id);
            const bool video = !Params(id).Contains("-vn");
            ExpectMusicConverts(song, id, video ? -1 : ext == "mp3" || ext == "m4a" || ext == "flac");
        }
}

// A clip with a real video track and a larger picture as its thumbnail
// converts its video, never the thumbnail.
TEST_F(SourceArgsConvert, RealVideoBesideAThumbnailStaysTheVideo)
{
    const std::string clip = dir / "clip.mp4", thumb = dir / "thumbed.mp4";
    ASSERT_TRUE(MakeClip(clip, 2, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
    RunResult r = Ffmpeg({"-i", clip, "-f", "lavfi", "-i", "testsrc=s=640x480:d=1", "-map", "0", "-map", "1:v",
                          "-frames:v:1", "1", "-c:v:0", "copy", "-c:a", "copy", "-c:v:1", "mjpeg", "-disposition:v:1",
                          "attached_pic", thumb});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(ProbeSource(thumb).frameWidth, 320u);
    for (const char* profile : {kDefault, "mkv_h264_720p (*.mkv)"}) {
        const std::string out = dir / ("out." + ExtensionFromLabel(profile).ToStdString());
        ASSERT_TRUE(Convert(thumb, Params(profile), out));
        // The clip moves in every frame; a picture repeated would not.
        r = mvtest::Run({"ffmpeg", "-v", "error", "-i", out, "-map", "0:v", "-vf", "mpdecimate", "-f",
                         "framemd5", "-"});
        int frames = 0;
        for (size_t at = r.out.find("\n0,"); at != std::string::npos; at = r.out.find("\n0,", at + 1))
            ++frames;
        EXPECT_GE(frames, 45) << out;
    }
}

// Each shipped profile over each everyday source, four conversions at a
// time; prints the table of verdicts. Run on demand
// (--gtest_also_run_disabled_tests); a few rows run always below.
TEST_F(SourceArgsConvert, DISABLED_EverydaySourcesWithEveryShippedProfile)
{
    std::vector<std::string> sources;
    std::vector<MediaInfo> infos;
    for (const char* name : kEveryday) {
        sources.push_back(MakeEveryday(dir, name));
        ASSERT_FALSE(sources.back().empty()) << name;
        infos.push_back(ProbeSource(sources.back()));
    }
    const std::vector<wxString> ids = ShippedIds();
    ASSERT_GT(ids.size(), 40u);
    std::vector<wxString> params;
    for (const wxString& id : ids)
        params.push_back(Params(id));
    std::vector<std::string> verdicts(ids.size() * sources.size());
    std::atomic<size_t> next{0};
    auto work = [&](ConverterInstance* converter) {
        for (size_t k = next++; k < verdicts.size(); k = next++) {
            const size_t p = k / sources.size(), s = k % sources.size();
            const std::string out = dir / ("out-" + std::to_string(k) + "." +
                                           ExtensionFromLabel(ids[p]).ToStdString());
            verdicts[k] = Verdict(converter, infos[s], sources[s], params[p], out);
            std::remove(out.c_str());
        }
    };
    std::vector<ConverterInstance*> converters = {ct};
    while (converters.size() < 4) {
        converters.push_back(ctService->CreateInstance());
        converters.back()->SetProgressCallback(converters.back()->handle, OnProgress);
    }
    std::vector<std::thread> workers;
    for (ConverterInstance* converter : converters)
        workers.emplace_back(work, converter);
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 1; i < converters.size(); ++i)
        ctService->FreeInstance(converters[i]);

    std::printf("%-34s", "profile");
    for (size_t s = 0; s < sources.size(); ++s)
        std::printf(" %-5zu", s + 1);
    std::printf("\n");
    std::map<std::string, std::string> reasons;
    for (size_t p = 0; p < ids.size(); ++p) {
        std::printf("%-34s", ids[p].utf8_str().data());
        for (size_t s = 0; s < sources.size(); ++s) {
            const std::string& v = verdicts[p * sources.size() + s];
            std::printf(" %-5s", v == "converted" ? "ok" : "FAIL");
            if (v != "converted")
                reasons[ids[p].ToStdString() + " / " + kEveryday[s]] = v;
        }
        std::printf("\n");
    }
    for (size_t s = 0; s < sources.size(); ++s)
        std::printf("%zu: %s\n", s + 1, kEveryday[s]);
    std::fflush(stdout);
    for (const auto& [what, why] : reasons)
        ADD_FAILURE() << what << ": " << why;
}

// Rows of the sweep above that run always: DVD profiles keep the fields of
// tape and disc recordings at their own size and rate as fields, flagged in
// the source's order (DV is bottom first), and deinterlace what they cannot
// keep; widescreen NTSC DV converts with the NTSC profile.
TEST_F(SourceArgsConvert, EverydaySourcesConvertWithTheirProfiles)
{
    struct Case {
        const char* source;
        const char* profile;
        const char* fieldOrder;  // of the output's picture
    } cases[] = {
        {"ntsc-dv-16x9.dv", "dvd_ntsc (*.mpg)", "bb"},
        {"ntsc-dv-16x9.avi", "dvd_ntsc (*.mpg)", "bb"},
        {"ntsc-dv-4x3.dv", "dvd_ntsc (*.mpg)", "bb"},
        {"pal-dv-16x9.dv", "dvd_pal (*.mpg)", "bb"},
        {"camcorder.vob", "dvd_ntsc (*.mpg)", "progressive"},
        {"pal-dv-16x9.dv", kDefault, "progressive"},
    };
    std::map<std::string, std::string> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " by " + c.profile);
        std::string& source = made[c.source];
        if (source.empty())
            source = MakeEveryday(dir, c.source);
        ASSERT_FALSE(source.empty());
        const std::string out = source + "." + ExtensionFromLabel(c.profile).ToStdString();
        EXPECT_EQ(Verdict(ct, ProbeSource(source), source, Params(c.profile), out), "converted");
        EXPECT_EQ(Probe(out, "stream=field_order", "v:0"), c.fieldOrder);
        const int height = std::atoi(Probe(out, "stream=height", "v:0").c_str());
        if (std::string(c.fieldOrder) == "progressive")
            EXPECT_LT(InterlacedShare(out, height), 0.1) << "combed";
        else
            EXPECT_GT(InterlacedShare(out, height), 0.9) << "the fields were not kept";
    }
}
