// The options a source adds to a profile's: one table of sources, profiles
// and destinations with the option text the converter gets.
#include "MediaInfo.h"
#include "SourceArgs.h"

#include <gtest/gtest.h>

namespace {

// Builds a video source with four seconds of sound. The cases read the field order codes as
// follows: 0 is unknown, 1 progressive, 2 top field first and 3 bottom field first. 4 is coded top
// first but shown bottom first, and 5 the reverse.
MediaInfo Video(uint64_t width, uint64_t height, uint64_t fieldOrder, uint64_t rate = 25)
{
    MediaInfo m;
    m.frameWidth = width;
    m.frameHeight = height;
    m.fieldOrder = fieldOrder;
    m.frameRate = rate;
    m.mediaLength = 4;
    m.streams.audio.end = 4;
    return m;
}

// Sound with a cover picture in stream 1 (no video of its own).
MediaInfo Music(const char* codec, uint64_t soundMs, bool estimated = false)
{
    MediaInfo m;
    m.attachedPicture = 2;
    m.attachedPictureCodec = codec;
    // Rounds the sound to whole seconds, so 3001 ms gives a mediaLength of 3 while streams.length
    // keeps 3.001 s. The still picture's frame count is expected to follow the finer value.
    m.mediaLength = (soundMs + 500) / 1000;
    m.streams.length = soundMs / 1000.0;
    m.streams.audio.end = soundMs / 1000.0;
    m.streams.estimated = estimated;
    return m;
}

// Gives a video source a picture stream too. The cases expect the real video to stay what is
// converted, and its field handling to be kept.
MediaInfo WithThumbnail(MediaInfo m)
{
    m.attachedPicture = 3;
    m.attachedPictureCodec = "mjpeg";
    return m;
}

// An MP4 profile with a -vf chain of its own, so a deinterlace filter or a cover still's loop must
// be joined ahead of its scale.
const char* kMp4 = "-vcodec libx264 -vf scale=-2:1080 -b 5000k -acodec aac -ab 192k -sn";
// A DVD profile coding MPEG-2 at 720x576 and rate 25: a source of that size and rate keeps its
// fields, any other is deinterlaced.
const char* kDvd = "-vcodec mpeg2video -s 720x576 -vf scale=720:576,setsar=64/45 -r 25 -f dvd";
// The leading -vn marks a sound-only profile; where a cover is kept, the expected text drops it
// and maps the picture stream instead.
const char* kMp3 = "-vn -sn -acodec libmp3lame -ab 192k";
const char* kOgg = "-vn -sn -acodec libvorbis -ab 192k";
const char* kDeint = "bwdif=mode=send_frame:deint=interlaced";

}  // namespace

TEST(SourceArgs, WhatEachSourceAddsToAProfile)
{
    // Held as a wxString so that "..." + deint builds a wxString; two char pointers cannot be
    // added.
    const wxString deint = kDeint;
    struct Case {
        const char* what;
        // A cover made into a still at 25 fps: 3000 ms is 75 frames, so loop=74 repeats the one
        // frame 74 times after the first. 3001 ms needs a 76th frame, giving loop=75. An estimated
        // length gives loop=-1 and leaves -shortest to end the video with the sound.
        MediaInfo source;
        // output's extension decides whether a cover is kept, in any letter case and taken only
        // from the file name. In want, runs of blanks collapse to one, and -map_metadata 0 is
        // added unless the profile sets its own.
        wxString params, output, want;
    } cases[] = {
        {"progressive: only the tags", Video(1280, 720, 1), kMp4, "/o/a.mp4",
         wxString(kMp4) + " -map_metadata 0"},
        {"field order unknown: as progressive", Video(1280, 720, 0), kMp4, "/o/a.mp4",
         wxString(kMp4) + " -map_metadata 0"},
        {"a profile's own tag choice stays alone", Video(1280, 720, 1), "-vcodec mpeg4 -map_metadata -1",
         "/o/a.avi", "-vcodec mpeg4 -map_metadata -1"},
        {"top field first: ahead of the scaling", Video(720, 576, 2), kMp4, "/o/a.mp4",
         "-vcodec libx264 -vf " + deint + ",scale=-2:1080 -b 5000k -acodec aac -ab 192k -sn -map_metadata 0"},
        {"bottom field first, no filters of its own", Video(720, 480, 5), "-vcodec mpeg4  -b 800k",
         "/o/a.avi", "-vcodec mpeg4 -b 800k -map_metadata 0 -vf " + deint},
        {"quoted filters stay quoted", Video(720, 576, 3), "-filter:v \"drawtext=text=\\\"a b\\\"\" -b 1k",
         "/o/a.mkv", "-filter:v \"" + deint + ",drawtext=text=\\\"a b\\\"\" -b 1k -map_metadata 0"},
        {"DVD at the source's size keeps its fields", Video(720, 576, 2), kDvd, "/o/a.vob",
         wxString(kDvd) + " -map_metadata 0 -flags +ildct+ilme -top 1"},
        {"DVD from another size deinterlaces", Video(1920, 1080, 2), kDvd, "/o/a.vob",
         "-vcodec mpeg2video -s 720x576 -vf " + deint + ",scale=720:576,setsar=64/45 -r 25 -f dvd -map_metadata 0"},
        {"sound only: no video options", Video(720, 576, 2), kOgg, "/o/a.ogg", wxString(kOgg) + " -map_metadata 0"},
        {"cover kept as it is in MP3", Music("mjpeg", 3000), kMp3, "/o/a.mp3",
         "-sn -acodec libmp3lame -ab 192k -map_metadata 0 -map 0:a:0 -map 0:1 -c:v copy -disposition:v:0 attached_pic"},
        {"cover kept in M4A, whatever the case", Music("png", 3000), "-vn -acodec aac -f ipod", "/o/a.M4A",
         "-acodec aac -f ipod -map_metadata 0 -map 0:a:0 -map 0:1 -c:v copy -disposition:v:0 attached_pic"},
        {"cover kept in FLAC", Music("png", 3000), "-vn -acodec flac", "/o/a.flac",
         "-acodec flac -map_metadata 0 -map 0:a:0 -map 0:1 -c:v copy -disposition:v:0 attached_pic"},
        {"no cover in Ogg", Music("mjpeg", 3000), kOgg, "/o/a.ogg", wxString(kOgg) + " -map_metadata 0"},
        {"no cover in a file without extension", Music("mjpeg", 3000), kMp3, "/o.mp3/a",
         wxString(kMp3) + " -map_metadata 0"},
        {"a picture the container cannot take as it is", Music("bmp", 3000), kMp3, "/o/a.mp3",
         wxString(kMp3) + " -map_metadata 0"},
        {"cover as a still lasting the sound", Music("mjpeg", 3000), kMp4, "/o/a.mp4",
         "-vcodec libx264 -vf loop=loop=74:size=1,setpts=N/25/TB,fps=25,scale=-2:1080 -b 5000k -acodec aac "
         "-ab 192k -sn -map_metadata 0 -shortest -disposition:v:0 0"},
        {"a part frame of sound gets its frame", Music("png", 3001), "-vcodec mpeg4", "/o/a.avi",
         "-vcodec mpeg4 -map_metadata 0 -vf loop=loop=75:size=1,setpts=N/25/TB,fps=25 -shortest -disposition:v:0 0"},
        {"a guessed length: still until the sound ends", Music("mjpeg", 90000, true), "-vcodec mpeg4",
         "/o/a.avi", "-vcodec mpeg4 -map_metadata 0 -vf loop=loop=-1:size=1,setpts=N/25/TB,fps=25 -shortest -disposition:v:0 0"},
        {"real video beside a thumbnail stays the video", WithThumbnail(Video(1280, 720, 1)), kMp4,
         "/o/a.mp4", wxString(kMp4) + " -map_metadata 0"},
        {"an interlaced one beside a thumbnail", WithThumbnail(Video(720, 576, 2)), kMp4, "/o/a.mp4",
         "-vcodec libx264 -vf " + deint + ",scale=-2:1080 -b 5000k -acodec aac -ab 192k -sn -map_metadata 0"},
        {"a graph of the profile's own is left alone", Video(720, 576, 2), "-filter_complex [0:v]null -b 1k",
         "/o/a.mp4", "-filter_complex [0:v]null -b 1k -map_metadata 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceArgs::For(c.source, c.params, c.output), c.want) << c.what;
}

namespace {

// Sets the sample aspect ratio and rotation, which decide whether the profile's scale and pad
// chain keeps every line.
MediaInfo Shaped(MediaInfo m, uint64_t sarNum, uint64_t sarDen, uint64_t rotation = 0)
{
    m.sampleAspectNum = sarNum;
    m.sampleAspectDen = sarDen;
    m.rotation = rotation;
    return m;
}

// The shipped DVD profiles' picture options.
const char* kDvdPal = "-vcodec mpeg2video -s 720x576 -vf scale=iw*sar:ih,scale=1024:576:force_original_aspect_ratio="
                      "decrease,pad=1024:576:-1:-1,scale=720:576,setsar=64/45 -r 25 -aspect 16:9";
// A 720x480 source with sar 32/27 is about 853x480 after scale=iw*sar:ih, so it fits the 854x480
// box at full height and keeps 480 lines; 8/9 gives 640x480, also at full height. 40/27 gives
// about 1067 wide, which the box fits to about 384 lines, so it is deinterlaced.
const char* kDvdNtsc = "-vcodec mpeg2video -s 720x480 -vf scale=interl=-1,format=yuv420p,scale=iw*sar:ih,scale=854:480:"
                       "force_original_aspect_ratio=decrease,pad=854:480:-1:-1,scale=720:480,setsar=32/27 "
                       "-r 30000/1001 -aspect 16:9";

}  // namespace

// An interlaced source keeps its fields only where the profile codes MPEG-2
// at its own size and rate and every filter leaves each picture its lines;
// the fields kept are coded and flagged as fields in the source's order.
// Anywhere else it is deinterlaced.
TEST(SourceArgs, FieldsKeptAreCodedAsFieldsElseDeinterlaced)
{
    // The tail expected where fields are kept, completed per case with 1 for top field first or 0
    // for bottom field first as the source is shown.
    const wxString keep = " -map_metadata 0 -flags +ildct+ilme -top ";
    // In PAL, sar 64/45 turns 720 into 1024 pixels, exactly the box's width, and 16/15 into 768,
    // pillarboxed at 576 lines: both keep their fields.
    const wxString pal = kDvdPal, ntsc = kDvdNtsc;
    // Where fields cannot be kept, the deinterlace filter goes ahead of the whole chain and no
    // field flags are added.
    const wxString deintPal = "-vcodec mpeg2video -s 720x576 -vf " + wxString(kDeint) +
                              ",scale=iw*sar:ih,scale=1024:576:force_original_aspect_ratio=decrease,pad=1024:576:-1:-1,"
                              "scale=720:576,setsar=64/45 -r 25 -aspect 16:9 -map_metadata 0";
    const wxString deintNtsc = "-vcodec mpeg2video -s 720x480 -vf " + wxString(kDeint) +
                               ",scale=interl=-1,format=yuv420p,scale=iw*sar:ih,scale=854:480:force_original_aspect_"
                               "ratio=decrease,pad=854:480:-1:-1,scale=720:480,setsar=32/27 -r 30000/1001 -aspect 16:9 "
                               "-map_metadata 0";
    struct Case {
        const char* what;
        MediaInfo source;
        // Where the profile has -flags +cgop and -top 1 of its own, the field flags join that
        // -flags value and the profile's -top stays, even for a bottom-first source.
        wxString params, want;
    } cases[] = {
        {"PAL DV 16:9, bottom first", Shaped(Video(720, 576, 3), 64, 45), pal, pal + keep + "0"},
        {"PAL 4:3 pillarboxed, top first", Shaped(Video(720, 576, 2), 16, 15), pal, pal + keep + "1"},
        {"coded bottom first, shown top first", Shaped(Video(720, 576, 5), 64, 45), pal, pal + keep + "1"},
        {"coded top first, shown bottom first", Shaped(Video(720, 576, 4), 64, 45), pal, pal + keep + "0"},
        {"NTSC DV 16:9 fits the 854 box", Shaped(Video(720, 480, 3, 30), 32, 27), ntsc, ntsc + keep + "0"},
        {"NTSC DV 4:3", Shaped(Video(720, 480, 3, 30), 8, 9), ntsc, ntsc + keep + "0"},
        {"wider than the box: fitted to fewer lines", Shaped(Video(720, 480, 3, 30), 40, 27), ntsc, deintNtsc},
        {"another rate", Shaped(Video(720, 576, 2, 30), 64, 45), pal, deintPal},
        {"another size", Shaped(Video(720, 480, 3, 30), 32, 27), pal, deintPal},
        {"turned upside down", Shaped(Video(720, 576, 2), 64, 45, 180), pal, deintPal},
        {"a filter whose lines are not known", Video(720, 576, 2), "-vcodec mpeg2video -s 720x576 -vf crop=720:574",
         "-vcodec mpeg2video -s 720x576 -vf " + wxString(kDeint) + ",crop=720:574 -map_metadata 0"},
        {"a height kept by name", Video(720, 576, 2), "-vcodec mpeg2video -s 720x576 -vf scale=w=704:h=ih,pad=720:0",
         "-vcodec mpeg2video -s 720x576 -vf scale=w=704:h=ih,pad=720:0" + keep + "1"},
        {"no frame size named: not on purpose", Video(720, 576, 2), "-vcodec mpeg2video -b 5000k",
         "-vcodec mpeg2video -b 5000k -map_metadata 0 -vf " + wxString(kDeint)},
        {"the profile's own flags and order", Video(720, 576, 3), "-c:v mpeg2video -s 720x576 -flags +cgop -top 1",
         "-c:v mpeg2video -s 720x576 -flags +cgop+ildct+ilme -top 1 -map_metadata 0"},
        {"progressive: nothing of fields", Shaped(Video(720, 576, 1), 64, 45), pal, pal + " -map_metadata 0"},
    };
    // Every case writes an .mpg path, so no cover handling is involved.
    for (const Case& c : cases)
        EXPECT_EQ(SourceArgs::For(c.source, c.params, "/o/a.mpg").utf8_string(), c.want.utf8_string()) << c.what;
}
