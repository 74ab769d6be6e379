/*
 * Sets up the editor tests' shared environment: a temporary directory for generated clips, the app
 * root pointed at the stage directory, and real services installed, all undone in reverse order in
 * TearDown. ClipPath encodes each clip length once with libx264 and caches its path, and ClipJob
 * uses that path to fill a media record and a job. RunModal starts a StepTimer before ShowModal,
 * so the test steps run inside the modal loop once the dialog is on screen. If the steps leave the
 * dialog open, the timer ends it. ScreenPixel reads one pixel of a window back from the screen.
 */
#include "EditorsEnv.h"

#include "AppUtil.h"
#include "Await.h"
#include "JobServices.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/timer.h>

#include <map>

namespace edtest {

namespace {

// Created in SetUp and deleted in TearDown, so ClipPath may only run between the two.
mvtest::TempDir* g_clips = nullptr;

std::string ClipPath(int seconds)
{
    // Cache keyed by length in seconds, so each clip file is encoded once per run; for example,
    // ClipJob(3) called twice makes clip3.mp4 only once.
    static std::map<int, std::string> made;
    auto it = made.find(seconds);
    if (it != made.end())
        return it->second;
    const std::string path = *g_clips / ("clip" + std::to_string(seconds) + ".mp4");
    // A failed encode records a test failure, but the path is still cached and returned.
    EXPECT_TRUE(mvtest::MakeClip(path, seconds, {"-c:v", "libx264", "-preset", "ultrafast"}));
    made[seconds] = path;
    return path;
}

// Runs the steps once the X server shows the dialog (real input sent
// before would land elsewhere), looking every 20 ms.
class StepTimer : public wxTimer {
public:
    StepTimer(wxDialog& dialog, const std::function<void()>& steps) : m_dialog(dialog), m_steps(steps) {}
    void Notify() override
    {
        if (!ctest::OnScreen(&m_dialog)) {
            // kHangLooks is the hang ceiling divided by the 20 ms interval, so the wait gives up
            // after roughly that ceiling.
            if (++m_looks < kHangLooks) {
                StartOnce(20);
                return;
            }
            ADD_FAILURE() << "the dialog did not reach the screen";
        } else {
            m_steps();
        }
        // Checked whether the steps ran or the wait timed out; ending with -1 makes ShowModal
        // return, so the test cannot stay stuck in the modal loop.
        if (m_dialog.IsModal()) {
            ADD_FAILURE() << "the steps left the dialog open";
            m_dialog.EndModal(-1);
        }
    }

private:
    static constexpr int kHangLooks = std::chrono::milliseconds(mvtest::Await::kHangCeiling).count() / 20;
    wxDialog& m_dialog;
    std::function<void()> m_steps;
    int m_looks = 0;
};

}  // namespace

void Environment::SetUp()
{
    g_clips = new mvtest::TempDir();
    AppUtil::SetAppRootDir(wxString::FromUTF8(mvtest::StageDir()));
    mvtest::InstallRealServices();
}

void Environment::TearDown()
{
    mvtest::UninstallServices();
    AppUtil::SetAppRootDir(wxString());
    delete g_clips;
    g_clips = nullptr;
}

ClipJob::ClipJob(int seconds)
{
    media.path = wxString::FromUTF8(ClipPath(seconds));
    // Two-digit seconds field, so 3 gives 00:00:03.
    media.duration = wxString::Format("00:00:%02d", seconds);
    // job points at this object's own media member, so the ClipJob must stay alive and in place
    // while job is used.
    job.media = &media;
    job.durationSeconds = seconds;
}

int RunModal(wxDialog& dialog, const std::function<void()>& steps)
{
    StepTimer timer(dialog, steps);
    // The first look fires from within ShowModal's event loop, because ShowModal blocks until the
    // dialog ends; the result is the code passed to EndModal.
    timer.StartOnce(20);
    return dialog.ShowModal();
}

wxColour ScreenPixel(wxWindow* win, const wxPoint& clientPt)
{
    const wxPoint at = win->ClientToScreen(clientPt);
    wxScreenDC screen;
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    // Copies the one screen pixel at the window's screen position into the 1x1 bitmap; the bitmap
    // is deselected before it is read so its data is complete.
    memory.Blit(0, 0, 1, 1, &screen, at.x, at.y);
    memory.SelectObject(wxNullBitmap);
    return ctest::PixelAt(bitmap, 0, 0);
}

}  // namespace edtest
