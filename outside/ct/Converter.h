// One conversion engine instance: runs ffmpeg as a child process per Run.
#pragma once

#include "FfmpegOutput.h"
#include "ZR_Ct.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

class TempFile;

class Converter {
public:
    Converter();
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    int Run(const char* commandLine);
    void Stop();
    void TogglePause();
    // Also starts a run of files: each folder is cleaned again once.
    void SetProgressCallback(ZRCtProgressCallback callback);
    void SetTaskContext(void* context);
    // The result's check and the next free name (ZR_Ct.h's SetResultHooks).
    void SetResultHooks(ZRCtResultCheck check, ZRCtNextName nextName);
    // Why the last Run failed; empty after a success or a stop.
    const std::string& LastError() const { return lastError_; }
    // What ffmpeg reported about damage in the source during the last Run
    // (FfmpegOutput::Damage: the first few lines, each ended by "\n"); empty
    // when it reported none.
    const std::string& SourceDamageReport() const { return damage_; }
    // Where the last Run's result stands; empty when it left none.
    const std::string& ResultPath() const { return resultPath_; }

    // The ffmpeg argument vector for a command line, all but the output file
    // (Run adds its temporary); empty when the line is malformed. `output`
    // receives the destination.
    static std::vector<std::string> BuildArgs(const std::string& commandLine, std::string& output,
                                              std::string* input = nullptr);

    // Moves `from` to `to` unless `to` exists; on false both stay as they were.
    static bool MoveNoReplace(const std::string& from, const std::string& to);
    // The same by hard link, for filesystems without a no-overwrite rename.
    static bool LinkNoReplace(const std::string& from, const std::string& to);
    // The same two with names relative to folder descriptors (AT_FDCWD too).
    // `noWay` (when given) tells a move that failed because the file system
    // has neither a no-overwrite rename nor hard links.
    static bool MoveNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to,
                                bool* noWay = nullptr);
    static bool LinkNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to);

private:
    // Starts ffmpeg in the folder of descriptor workDir.
    int Spawn(const std::vector<std::string>& args, int workDir, int& outFd, int& errFd);
    // Hands both pipes' lines to `reader` until both close, reporting
    // progress; false when poll fails.
    bool Pump(int outFd, int errFd, FfmpegOutput& reader);
    void Report(double seconds, int finished);
    int Fail(const std::string& reason);
    enum class Naming { kNamed, kNoWay, kFailed };
    // Gives the finished `temp` the name of `output` in its folder, or the
    // next free names while it is taken: kNamed with `named` the name it
    // took; kNoWay where the folder's file system cannot name it without
    // risking another file; kFailed otherwise; errno set unless named.
    Naming NameResult(const TempFile& temp, const std::string& output, std::string& named);
    // Keeps the checked `temp` that could take no name (errno `error`)
    // under its temporary name: ZR_CT_UNNAMED.
    int KeepUnnamed(TempFile& temp, const std::string& output, int error);

    std::mutex mutex_;  // guards child_, paused_, stop_
    pid_t child_ = -1;
    bool paused_ = false;
    bool stop_ = false;
    int wake_[2] = {-1, -1};  // Stop writes here to wake the reading loop
    std::atomic<ZRCtProgressCallback> callback_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<ZRCtResultCheck> check_{nullptr};
    std::atomic<ZRCtNextName> nextName_{nullptr};
    double lastSeconds_ = 0;
    std::string damage_;     // the last run's reports of damage in the source
    std::string lastError_;
    std::string resultPath_;
    std::set<std::string> cleaned_;  // folders cleaned in this run of files; under mutex_
};
