// Sources that need options of their own, probed by ZR_Py and converted by
// ZR_Ct with the shipped profiles: interlaced video, tagged files, music
// with its cover picture, video with a thumbnail. Outputs read by ffprobe.
#include "EngineQuote.h"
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
#include <cstdio>
#include <cstdlib>
#include <string>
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

double Seconds(const std::string& text)
{
    return text.empty() || text == "N/A" ? -1 : std::atof(text.c_str());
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
        const wxString args = SourceArgs::For(ProbeSource(in), params, wxString::FromUTF8(out));
        const wxString line = "-ii " + EngineQuote(wxString::FromUTF8(in)) + " " + args + " -threads 1 " +
                              EngineQuote(wxString::FromUTF8(out)) + " ";
        const int result = ct->Run(ct->handle, line.utf8_str());
        EXPECT_EQ(result, ZR_CT_DONE) << line << "\n" << ct->GetLastError(ct->handle);
        return result == ZR_CT_DONE;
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
            RunResult r = mvtest::Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=2", "-f", "lavfi",
                               "-i", "testsrc=s=320x240:d=1", "-frames:v", "1", "-map", "0", "-map", "1", "-c:a",
                               k.audio, "-c:v", k.picture, "-disposition:v", "attached_pic", path});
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
        EXPECT_NEAR(Seconds(Probe(out, "format=duration")), 2.0, 0.3);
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

const char* kDefault = "mp4_h264_1080p (*.mp4)";

}  // namespace

// A top-field-first DVD stream, with a progressive clip in the same run:
// the first comes out without combing, the second as the profile alone
// makes it; the DVD profile at the stream's own size keeps its fields.
TEST_F(SourceArgsConvert, InterlacedInProgressiveOut)
{
    const std::string vob = dir / "camcorder.vob", clip = dir / "clip.mp4";
    RunResult r = mvtest::Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=720x576:r=50:d=2", "-f",
                       "lavfi", "-i", "sine=d=2:r=48000", "-vf", "tinterlace=mode=interleave_top,setfield=tff",
                       "-c:v", "mpeg2video", "-b:v", "6000k", "-flags", "+ildct+ilme", "-top", "1", "-c:a", "mp2",
                       "-f", "vob", vob});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(MakeClip(clip, 2, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
    // Field orders the codec parameters leave unknown come from the frames.
    const std::string dv = dir / "tape.dv", avi = dir / "capture.avi";
    r = mvtest::Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=720x576:r=25:d=1", "-c:v",
                     "dvvideo", "-pix_fmt", "yuv420p", dv});
    ASSERT_EQ(r.status, 0) << r.err;
    r = mvtest::Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=720x576:r=25:d=1", "-vf",
                     "setfield=tff", "-c:v", "mpeg4", "-flags", "+ildct+ilme", avi});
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
    std::vector<wxString> ids;
    for (const wxXmlNode* section = catalog->GetRoot()->GetChildren(); section; section = section->GetNext())
        for (const wxXmlNode* p = section->GetChildren(); p; p = p->GetNext())
            if (p->GetType() == wxXML_ELEMENT_NODE)
                ids.push_back(p->GetAttribute("id"));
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
    RunResult r = mvtest::Run({"ffmpeg", "-v", "error", "-y", "-i", clip, "-f", "lavfi", "-i",
                       "testsrc=s=640x480:d=1", "-map", "0", "-map", "1:v", "-frames:v:1", "1", "-c:v:0",
                       "copy", "-c:a", "copy", "-c:v:1", "mjpeg", "-disposition:v:1", "attached_pic", thumb});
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
