/* ZR_Ct: the conversion engine, one table of plain function pointers per
 * service and per instance. An instance runs one conversion command line at a
 * time through the `ffmpeg` program.
 *
 * Command line for Run: -ii "<source>" <parameters> "<destination>"
 * Inside double quotes a backslash escapes the next character only when that
 * character is a double quote or a backslash (\" and \\); any other backslash
 * stands for itself. The parameters are ffmpeg options separated by blanks.
 * The destination is written under a temporary name in its folder and renamed
 * only when the conversion succeeds; an existing destination is never
 * replaced and a source is never its own destination. Only a regular file
 * is taken as a source. Where the folder's file system can neither rename
 * without replacing nor make a hard link, a checked result keeps its
 * temporary name (ZR_CT_UNNAMED) and is never removed.
 *
 * Temporary names are "<folder>/.mv-<pid>-<n>-<check>-<destination name>",
 * <check> eight hex digits computed from the rest of the name; the
 * destination name is shortened there (its extension kept) so that the
 * whole fits the folder's name limit. A destination name longer than that
 * limit, or a destination path of PATH_MAX bytes or more, fails before
 * ffmpeg starts, saying so; any shorter one converts: ffmpeg runs in the
 * destination's folder (the source's path made absolute) and the temporary
 * is named and renamed relative to that folder, which may be moved
 * meanwhile. Run creates its temporary owner-only (mode 0600, whatever the
 * umask) and holds an flock lock on it until it is renamed, kept or
 * removed; a result, named or kept, gets the usual mode (0666 less the
 * umask; a kept one 0400 where that would be 0600). A temporary that cannot
 * be removed is named, with its folder and size, in the failure's reason. A
 * run of files starts with SetProgressCallback; its first Run into each
 * folder removes there only temporaries abandoned beyond doubt: a name of
 * exactly that form whose pid no process has here, a regular file of this
 * user with one link and mode 0600, its lock free, unmodified for ten
 * minutes; and those this process could not remove before, the very files.
 * Anything else is left alone.
 *
 * Threads: Run blocks on the calling thread and calls the progress callback
 * there; Stop and TogglePause may arrive from any other thread meanwhile.
 * Tables come from malloc and are released by the matching free function. */
#ifndef ZR_CT_H
#define ZR_CT_H

#if defined(_WIN32)
#define ZR_CT_API __declspec(dllexport)
#else
#define ZR_CT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of ConverterInstance::Run. */
enum {
    ZR_CT_DONE = 0,     /* the result is complete and stands at GetResultPath */
    ZR_CT_STOPPED = 1,  /* Stop ended the conversion; nothing was left behind */
    ZR_CT_FAILED = 2,   /* bad command line, existing destination, engine error */
    ZR_CT_REJECTED = 3, /* ffmpeg finished but the result check rejected its
                           result (GetLastError says why); it was removed */
    ZR_CT_UNNAMED = 4   /* the checked result could take no name in its folder
                           (no rename without replacing, no link there): it
                           stays under its temporary name, GetResultPath;
                           GetLastError says so */
};

/* Progress: context as given to SetTaskContext, seconds of the source
 * converted so far, finished flag (nonzero once, before Run returns
 * ZR_CT_DONE). */
typedef int (*ZRCtProgressCallback)(void* context, double seconds, int finished);

/* One stream of the result as ffmpeg reported it: its own lines (the
 * output's stream list, "Stream mapping:", the closing statistics). What
 * those lines say twice (a crafted tag can repeat them) is unknown. */
typedef struct ZRCtOutputStream {
    char type;          /* 'v' video, 'a' audio, 's' subtitle, 'd' data,
                           't' attachment; 0 unknown */
    int sourceFile;     /* the input file it was mapped from; -1 when a
                           filter graph of several inputs made it, for an
                           attachment, or unknown */
    int sourceStream;   /* that input's stream index; -1 as above */
    int copied;         /* nonzero for a stream copy (no encoder) */
    long long frames;   /* frames encoded, or packets muxed for a copy; -1 unknown */
    long long samples;  /* sound samples encoded; -1 unknown */
    int sampleRate;     /* Hz, as the output stream states it; 0 unknown */
    double frameRate;   /* frames per second, as it states it; 0 unknown */
} ZRCtOutputStream;

/* What one ffmpeg run read and wrote, by its own report. */
typedef struct ZRCtRunReport {
    double seconds;           /* how far it converted: its last out_time */
    int streamCount;          /* the result's streams, in output order */
    const ZRCtOutputStream* streams;
    const char* sourceDamage; /* as GetSourceDamage: "" when none */
} ZRCtRunReport;

/* The verdict on a finished result before it takes the destination's name:
 * context as given to SetTaskContext, the finished temporary's path (the
 * file system's bytes, valid during the call; the checker only reads the
 * file) and what ffmpeg reported of the run (valid during the call).
 * Returns null or "" to accept the result; otherwise why it is rejected
 * (UTF-8, owned by the checker, valid until its next call): the Run ends
 * with ZR_CT_REJECTED and the result is removed. */
typedef const char* (*ZRCtResultCheck)(void* context, const char* resultPath, const ZRCtRunReport* report);
/* A free path in the same folder for a result whose name `taken` was taken
 * while it converted (the file system's bytes, owned by the callee, valid
 * until its next call); null to give up. */
typedef const char* (*ZRCtNextName)(void* context, const char* taken);

typedef struct ConverterInstance {
    void* handle;
    int (*Run)(void* handle, const char* commandLine);
    void (*Stop)(void* handle);
    void (*TogglePause)(void* handle);
    void (*SetProgressCallback)(void* handle, ZRCtProgressCallback callback);
    /* Also clears a Stop that arrived while no Run was active. */
    void (*SetTaskContext)(void* handle, void* context);
    /* Why the last Run on this thread failed: a few of ffmpeg's error lines
     * ending with the one that names the cause, or the system's error,
     * UTF-8 or the file system's bytes, lines joined by "\n"; empty after a
     * success or a stop. An error ffmpeg reports about the output (writing
     * the trailer, closing the file) fails the Run even when ffmpeg exits
     * with 0. Valid until the next Run. */
    const char* (*GetLastError)(void* handle);
    /* What ffmpeg reported about damage in the source during the last Run on
     * this thread: its lines saying that the source could not be read to
     * its end or that its data could not be decoded, or any error of the
     * demuxer that read it (the first three, each ended by "\n", bytes as
     * ffmpeg wrote them, without the level tag); empty when it reported
     * none. A DONE run with a report converted what ffmpeg could read. Valid
     * until the next Run. */
    const char* (*GetSourceDamage)(void* handle);
    /* The hooks of a run of files, set after SetProgressCallback (null: none).
     * Run calls both on its own thread with the task context, after ffmpeg
     * ended well and GetSourceDamage answers for it: `check` once; a result
     * it rejects ends the Run with ZR_CT_REJECTED and is removed.
     * `nextName` each time the name to take turns out taken (at most 100
     * times); the result stands under the last name it gave when the Run is
     * done. The callees' texts stay theirs. */
    void (*SetResultHooks)(void* handle, ZRCtResultCheck check, ZRCtNextName nextName);
    /* Where the last Run's result stands (the file system's bytes): the
     * destination, the last name `nextName` gave, or, after ZR_CT_UNNAMED,
     * its temporary; empty after any other end. Valid until the next Run. */
    const char* (*GetResultPath)(void* handle);
} ConverterInstance;

typedef struct ConverterService {
    ConverterInstance* (*CreateInstance)(void);
    void (*FreeInstance)(ConverterInstance* instance);
} ConverterService;

ZR_CT_API ConverterService* ZRCreateCtService(void);
ZR_CT_API void ZRFreeCtService(ConverterService* service);

#ifdef __cplusplus
}
#endif

#endif
