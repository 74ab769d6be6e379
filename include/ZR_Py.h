/* ZR_Py: the media player and prober, one table of plain function pointers per
 * service and per instance, working in-process over libavformat/libavcodec
 * with SDL2 for the sound.
 *
 * Argument text for Play: " -stats 1  -file \"<path>\" " (quoting as in
 * ZR_Ct.h: \" and \\ are the only escapes inside double quotes).
 *
 * Threads: Play blocks on the calling thread and calls both callbacks there;
 * Stop, TogglePause, Seek and SetVolume may arrive from any other thread
 * meanwhile. Stop returns once Play has left its loop (no callback follows),
 * within 100 ms. Tables come from malloc and are released by the matching free
 * function; GetMediaInfo's dictionary is released with plist_free. */
#ifndef ZR_PY_H
#define ZR_PY_H

#include <stdint.h>

#if defined(_WIN32)
#define ZR_PY_API __declspec(dllexport)
#else
#define ZR_PY_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of PlayerInstance::Play. */
enum {
    ZR_PY_ENDED = 0,   /* the file played to its end */
    ZR_PY_STOPPED = 1, /* Stop ended the playback */
    ZR_PY_FAILED = 2   /* the file could not be opened or decoded */
};

/* Position: handle, event kind (1 = position), position in whole seconds,
 * duration in whole seconds, 0, context. */
typedef int (*ZRPyPositionCallback)(void* handle, intptr_t kind, intptr_t seconds,
                                    intptr_t duration, intptr_t reserved, void* context);

/* Frame: width x height packed RGB24 pixels, rows back to back, owned by the
 * player and valid until the next frame; the second argument is the row size
 * in bytes. Pictures flagged interlaced come deinterlaced, turned upright and
 * at the size SetDrawSize asked for. */
typedef int (*ZRPyFrameCallback)(unsigned char* pixels, intptr_t rowBytes, int width,
                                 int height, void* context);

typedef struct PlayerInstance {
    void* handle;
    void (*Reset)(void* handle);
    int (*Play)(void* handle, const char* arguments, int reserved);
    void (*Stop)(void* handle);
    void (*TogglePause)(void* handle);
    void (*SetPositionCallback)(void* handle, ZRPyPositionCallback callback, void* context);
    void (*SetFrameCallback)(void* handle, ZRPyFrameCallback callback, void* context);
    void (*Seek)(void* handle, int seconds, int reserved);
    void (*SetVolume)(void* handle, int value, int maximum);
    int (*CanOpen)(const char* path);
    /* A plist_t dictionary: "media-length" (unsigned integer, seconds):
     * what the file holds, where its end shows it (the streams' last
     * packets, its index, or a walk of a stream without timestamps), else
     * the length the container states; "stated-length-ms" (unsigned
     * integer): the length the container itself states, 0 when it states
     * none (a guess from the bit rate is no statement); "length-estimated"
     * (boolean): true when the length is only an estimate (libavformat's
     * guess from the bit rate, or a stream too long to walk), so that it may
     * be far off; "frame-width", "frame-height"
     * (the picture's size as shown: a display matrix's quarter turn swaps
     * them),
     * "video-bit-rate", "frame-rate", "sample-rate", "channel",
     * "audio-bit-rate" (unsigned integers), "channel-layout" (string);
     * "video-length-ms" and "audio-length-ms" (unsigned integers): where the
     * main picture and sound stream end, in milliseconds from the file's
     * start, 0 when unknown or absent; "video-start-ms" and "audio-start-ms"
     * (unsigned integers): where they begin, the same way; "streams" (array
     * of dictionaries, one per stream of the file in its order): "index"
     * (unsigned), "type" (string: "video", "audio", "subtitle", "data",
     * "attachment" or "unknown"), "attached-picture" (boolean: cover art,
     * no span of time), "start-ms" and "end-ms" (unsigned: where it begins
     * and ends from the file's start, its end measured as "media-length"
     * is, 0 unknown), "stated-end-ms" (unsigned: the end its headers state,
     * 0 none), "measured" (boolean: "end-ms" was read from the file's end
     * or a walk, not from a header); "field-order" (unsigned
     * integer): the picture's AVFieldOrder value as libavcodec gives it (0
     * unknown, 1 progressive, 2 TT, 3 BB, 4 TB, 5 BT), from the codec
     * parameters and the flags of pictures decoded at the file's start,
     * middle and end: any interlaced picture makes the file interlaced;
     * "attached-picture" (unsigned): the index + 1 of the first stream
     * holding an attached picture (cover art), 0 when none;
     * "attached-picture-codec" (string): that picture's codec name, as
     * libavcodec names it ("mjpeg", "png"), empty when none; "rotation" (unsigned
     * integer): the display matrix's turn, degrees clockwise (0, 90, 180,
     * 270); "mirror" (unsigned integer): 1 when the picture is mirrored left
     * to right after that turn; "sample-aspect-num" and "sample-aspect-den"
     * (unsigned integers): the pixel aspect ratio, 1:1 when unknown. Null
     * when the file cannot be opened. */
    void* (*GetMediaInfo)(const char* path);
    /* handle, width, height: the size the frame callback's pictures are
     * drawn at, shown upright and in shape (the display matrix's turn and
     * mirror and the pixel aspect applied) and scaled to it in one pass;
     * 0 x 0, the start value, gives each picture's own display size. Any
     * thread, at any time: a running Play draws the picture it showed last
     * again at the new size at once, even while paused, and every later one
     * at it. Kept across plays; two plain ints, nothing owned. */
    void (*SetDrawSize)(void* handle, int width, int height);
    /* The lengths alone of GetMediaInfo's dictionary, read from the file's
     * headers, index and end without decoding anything: "media-length",
     * "stated-length-ms", "length-estimated", "video-length-ms",
     * "audio-length-ms", "video-start-ms", "audio-start-ms" and "streams".
     * For checking a finished result; null when it cannot be opened. */
    void* (*GetStreamLengths)(const char* path);
} PlayerInstance;

typedef struct PlayerService {
    PlayerInstance* (*CreateInstance)(void);
    void (*FreeInstance)(PlayerInstance* instance);
} PlayerService;

ZR_PY_API PlayerService* ZRCreatePyService(void);
ZR_PY_API void ZRFreePyService(PlayerService* service);

#ifdef __cplusplus
}
#endif

#endif
