// The conversion job: converts every task of a run, one after the other, with
// the converter instance, and reports percent, failures and the end to the
// conversion dialog by queued events.
#pragma once

#include "ConvertTask.h"
#include "JobEnd.h"
#include "ProgressTarget.h"
#include "UniqueNameRun.h"

#include <atomic>
#include <vector>

#include <wx/string.h>

class wxEvtHandler;
class wxWindow;

// One conversion run, owned by the conversion dialog.
struct ConvertJob {
    // One per file, in the order of the dialog's rows. The dialog fills
    // them before the run starts and reads a task's outcome once its end
    // is reported; the worker writes its params and outcome meanwhile.
    std::vector<ConvertTask> tasks;
    // Receiver of the progress and finished events (the dialog's handler) and
    // the id they carry; SetTarget fills both from a window on the GUI thread.
    wxEvtHandler* target = nullptr;
    int targetId = 0;
    // Makes and queues the grid cell event; set by the dialog.
    ConvertProgressPoster postProgress = nullptr;
    enum Control { kRun = 0, kStop = 1, kPause = 2 };
    enum Status { kFinished = 0, kPaused = 1, kRunning = 2 };
    std::atomic<int> control{kRun};     // GUI writes a Control value
    std::atomic<int> status{kFinished};  // job writes a Status value
    // The worker counts each wait it begins between files for a pause to end.
    std::atomic<int> pauseWaits{0};

    // The worker's own: names for results whose name was taken meanwhile.
    UniqueNameRun names;

    JobEnd end;  // the worker's use of this record
    void SetTarget(wxWindow* window);
    void WaitForEnd() { end.Wait(); }
    ~ConvertJob() { end.Wait(); }
};

// The TaskThread run callback; argument: the ConvertJob.
void RunConvertJob(void* job);
// Starts RunConvertJob on a new TaskThread (GUI thread); false when it could not start.
bool StartConvertJob(ConvertJob* job);

// The converter's progress callback; context: the task's ProgressTarget.
int OnConvertProgress(void* target, double seconds, int finished);
// Queues a percent event (status 0) for the task.
void PostConvertProgress(int percent, const ProgressTarget* target);

// GUI thread, while the job runs.
void ToggleConvertPause(ConvertJob* job);
void StopConvertJob(ConvertJob* job);

// -ii "<input>" <params> "<output>"  with " and \ escaped inside the quotes.
wxString BuildConvertCommandLine(const wxString& input, const wxString& params, const wxString& output);
