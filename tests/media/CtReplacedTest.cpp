// ZR_Ct through its exported table: a temporary that was moved away during
// the conversion, and something else put under its name, is never named as
// the destination nor removed.
#include "Await.h"
#include "MediaSet.h"
#include "TestSupport.h"
#include "ZR_Ct.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using namespace mvtest;

namespace {

// Adds one to the std::atomic<int> that was registered as the task context, so the test can tell
// that the conversion has reported progress; the double and int arguments are ignored and 0 is
// returned on every call.
int CountProgress(void* context, double, int)
{
    ++*static_cast<std::atomic<int>*>(context);
    return 0;
}

// One way of putting something under the temporary's name; `link` says whether the thing put there
// is expected to be a symbolic link when it is checked with symlink_status afterwards.
struct Replacement {
    const char* what;
    bool link;
    // Puts something under `path` (the temporary's name); `other` is a file
    // of someone else's beside it.
    std::function<void(const fs::path& path, const fs::path& other)> put;
};

TEST(CtReplacedTest, AMovedOrReplacedTemporaryIsLeftAloneAndTheTaskFails)
{
    // Two cases: a plain file with the same text as `other`, and a symbolic link that points at
    // `other`.
    const Replacement cases[] = {
        {"another file", false, [](const fs::path& path, const fs::path&) { WriteFile(path, "someone else's"); }},
        {"a link to another file", true,
         [](const fs::path& path, const fs::path& other) { fs::create_symlink(other, path); }},
    };
    ConverterService* service = ZRCreateCtService();
    ASSERT_NE(service, nullptr);
    // Each case gets its own directory and converter instance, so nothing left by one case can be
    // found by the next.
    for (const Replacement& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path out = dir / "long.mp4", moved = dir / "moved.mp4", other = dir / "other.txt";
        WriteFile(other, "someone else's");
        ConverterInstance* ct = service->CreateInstance();
        ASSERT_NE(ct, nullptr);
        std::atomic<int> progress{0};
        ct->SetProgressCallback(ct->handle, CountProgress);
        ct->SetTaskContext(ct->handle, &progress);
        const std::string line = "-ii \"" + MediaPath(Media::Long) +
                                 "\" -vcodec libx264 -preset ultrafast -threads 1 -acodec aac \"" +
                                 out.string() + "\"";
        std::atomic<int> result{-1};
        // Run blocks until the conversion ends, so it runs on a worker thread; `result` stays -1
        // until Run returns, which lets the main thread tell a run still going from one that has
        // ended.
        std::thread worker([&] { result = ct->Run(ct->handle, line.c_str()); });
        // Waits for the first progress report, or for Run to return early, so that a run which
        // fails at once cannot leave the test waiting forever.
        Await::Until([&] { return progress > 0 || result != -1; });
        // Holds the converter while its temporary is found, moved and replaced; the second toggle
        // below lets it go on.
        ct->TogglePause(ct->handle);

        // The temporary is the directory entry whose name begins with the four characters ".mv-";
        // if there were several, the last one listed would be taken.
        fs::path temp;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().compare(0, 4, ".mv-") == 0)
                temp = e.path();
        // Something is moved only when a conversion was really under way; otherwise nothing is
        // touched and the assertion after the join reports the result.
        const bool running = progress > 0 && result == -1 && !temp.empty();
        if (running) {
            fs::rename(temp, moved);
            c.put(temp, other);
        }
        ct->TogglePause(ct->handle);
        worker.join();
        // Checked only after the join, because leaving the loop with a joinable std::thread would
        // call std::terminate.
        ASSERT_TRUE(running) << "no conversion was under way (result " << result << ")";

        EXPECT_EQ(result.load(), ZR_CT_FAILED);
        const std::string reason = ct->GetLastError(ct->handle);
        EXPECT_NE(reason.find("moved or replaced"), std::string::npos) << reason;
        // symlink_status also counts a link at the destination as existing, so no link may have
        // been put there either.
        EXPECT_FALSE(fs::exists(fs::symlink_status(out)));
        ASSERT_TRUE(fs::exists(fs::symlink_status(temp))) << "what was put there was removed";
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(temp)), c.link);
        EXPECT_EQ(ReadFile(temp), "someone else's");
        EXPECT_EQ(ReadFile(other), "someone else's");
        // The converted file stays where it was moved.
        EXPECT_GT(fs::file_size(moved), 0u);
        // Each instance is freed inside the loop; the service is freed once, after every case has
        // run.
        service->FreeInstance(ct);
    }
    ZRFreeCtService(service);
}

}  // namespace
