// Files whose headers disagree with what they hold, made at test time with
// ffmpeg's lavfi sources and a small binary edit, and cached per build as
// MediaSet's clips are. Each comes with its truth: what every packet read
// whole gives (ffprobe reads them when the file is made), what its header
// states, and how it was made.
#pragma once

#include <string>
#include <vector>

namespace mvtest {

enum class LookAlike {
    MkvStatesLess,        // Matroska (H.264 + AAC) of 10 s whose Duration and DURATION tags state 3 s
    MkvStatesMore,        // the same stating 30 s
    Mp4StatesLess,        // MP4 (H.264 + AAC) of 10 s whose mvhd, mdhd and tkhd state 3 s
    Mp4StatesMore,        // the same stating 30 s
    AviStatesLess,        // AVI (MPEG-4 + MP3) of 10 s whose avih, strh and dmlh frame counts state 3 s
    AviStatesMore,        // the same stating 30 s
    FlacStatesLess,       // FLAC of 10 s whose STREAMINFO total samples state 3 s
    FlacStatesMore,       // the same stating 30 s
    Mp3StatesLess,        // CBR MP3 of 10 s (44.1 kHz mono) whose Xing (Info) frame count states 3 s
    Mp3StatesMore,        // the same stating 30 s
    JoinedMp3,            // MP3s of 10 s at 32 kb/s and 6 s at 64 kb/s, no Xing frame, joined byte for byte
    ChainedOpus,          // Ogg Opus files of 10 s and 6 s joined: a chain of two links
    ChainedTheora,        // Ogg Theora files of 10 s and 6 s joined
    TsClockRestart,       // MPEG-TS recordings of 10 s and 6 s joined, the second's clock starting over
    TsClockJump,          // MPEG-TS recordings of 10 s and 6 s joined, the second's clock an hour on
    Mp4UnequalTracks,     // MP4 of a 20 s stereo AAC track and a 10 s 5.1 AAC track
    Mp3Cover,             // MP3 of 30 s with a JPEG cover (an attached picture)
    Mp3CoverCut,          // its first 60 % of bytes
    MkvCut,               // Matroska of 120 s (a 32 x 32 picture at 5 fps) without its last 4 % of bytes
    FragmentedCut,        // fragmented MP4 (frag_keyframe+empty_moov) of 20 s, its first 60 % of bytes
    FragmentedStatedCut,  // the same stating 20 s in its mvhd, mdhd and tkhd, as a recorder does
    RawMpeg2,             // a bare MPEG-2 picture stream (.m2v) of 40 s
    RawH264,              // a bare H.264 stream (.h264) of 20 s
    AviCut,               // AVI (MPEG-4 + MP3) of 10 s, its first 60 % of bytes: its index is lost
    JoinedAvi,            // AVI (MPEG-4 + MP3) files of 10 s and 6 s joined byte for byte
    MkvShortTrackChosen,  // Matroska of a 20 s stereo AAC track and a 10 s 5.1 one, neither the default:
                          // ffmpeg converts the 5.1 one (the most channels)
};
// The last kind: MakeAllLookAlikes goes from MkvStatesLess to it.
constexpr LookAlike kLastLookAlike = LookAlike::MkvShortTrackChosen;

struct LookAlikeTruth {
    // Seconds from the file's start to where its content ends: per stream
    // in the file's order (0 for an attached picture), and the longest.
    std::vector<double> streams;
    double holds = 0;
    // Seconds its header states; 0 when it states none.
    double stated = 0;
    // Its header was edited to state `stated` for every stream.
    bool edited = false;
    // The ffmpeg commands and the edit that made it.
    std::string made;
};

// The cached file of that kind, made on first use; empty when it could not
// be made.
std::string LookAlikePath(LookAlike kind);

// What the file of that kind holds and states (making it first if need be);
// `holds` is 0 when it could not be made.
LookAlikeTruth TruthOf(LookAlike kind);

// Makes every kind not yet cached; false if one could not be made.
bool MakeAllLookAlikes();

// The kind's name as the enum spells it, for test traces.
const char* NameOf(LookAlike kind);

}  // namespace mvtest
