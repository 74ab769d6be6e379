/*
 * The conversion progress dialog. It lists each file-list row with its destination, estimated
 * length and a state cell drawn as a bar, runs a ConvertJob over those rows, and reports how the
 * run ended. CreateControls copies the rows from the file-list grid and the import records. On the
 * first idle event, PrepareTasks picks a profile and a free destination name for each row, and the
 * job starts. The job posts EVT_CONVERT_PROGRESS cell events, mapped from task index to grid row
 * through m_taskRows, and EVT_CONVERT_FINISHED at the end. Cancel stops the job and polls a timer
 * until the job reports finished. The flags m_started, m_cancelling, m_finished and m_ended keep
 * each step from running twice.
 */
#include "ProgressDialog.h"

#include "AppSettings.h"
#include "AppUtil.h"
#include "ConvertJob.h"
#include "ConvertReport.h"
#include "EventTypes.h"
#include "FileUtil.h"
#include "FormatCatalog.h"
#include "FormatEntry.h"
#include "ImageUtil.h"
#include "MediaInfo.h"
#include "OutputWindow.h"
#include "PvBitmapButton.h"
#include "PvCheckBox.h"
#include "PvGridCellRenderCommandEvent.h"
#include "PvMessageBox.h"
#include "ScreenFitText.h"
#include "SelectWindow.h"
#include "SkinButton.h"
#include "StringUtil.h"
#include "TfGridCellRenderer.h"
#include "UniqueNameRun.h"
#include "WmGrid.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// Short names for the job's control and status values.
constexpr int kRun = ConvertJob::kRun;
constexpr int kRunning = ConvertJob::kRunning;
constexpr int kFinished = ConvertJob::kFinished;

// The grid sits at (40, 72) and is 240 high, so the first check box lands at y 72 + 240 + 12 =
// 324.
constexpr int kGridLeft = 40;
constexpr int kGridTop = 72;
constexpr int kGridHeight = 240;
constexpr int kBoxGap = 12;
constexpr int kButtonGap = 12;
constexpr int kCancelRight = 30;
constexpr int kButtonBottom = 12;
// After a cancel, the job's status is polled every 10 ms.
constexpr int kWaitStepMs = 10;
const wxColour kLabelColour(232, 232, 232);
const wxColour kBarColour(252, 156, 0);

// The conversion thread's way to reach the grid: a queued cell event.
void PostCellEvent(wxEvtHandler* target, int targetId, int percent, int row, int column,
                   int status)
{
    // The event is heap-allocated because QueueEvent takes it over and delivers it on the GUI
    // thread. The row it carries is the task index, which OnProgress maps to a grid row.
    auto* event = new PvGridCellRenderCommandEvent(EVT_CONVERT_PROGRESS, targetId);
    event->SetInt(percent);
    event->SetRow(row);
    event->SetColumn(column);
    event->SetStatus(status);
    target->QueueEvent(event);
}

// dynamic_cast, not wxDynamicCast: that one static_casts first, undefined
// for a window of another class.
wxGrid* FindGridIn(wxWindow* window)
{
    // A depth-first search of the window and its descendants. It returns the first wxGrid found,
    // or null when there is no window or no grid.
    if (!window)
        return nullptr;
    if (auto* grid = dynamic_cast<wxGrid*>(window))
        return grid;
    for (wxWindow* child : window->GetChildren())
        if (wxGrid* grid = FindGridIn(child))
            return grid;
    return nullptr;
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    // Exactly one slash goes between the parts: "out" or "out/" with "a.mp4" both give
    // "out/a.mp4".
    return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}

PvCheckBox* MakeBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                    const wxBitmap* face)
{
    // The box is fitted to its label before its size is read, so the background crop matches the
    // box.
    auto* box = new PvCheckBox(parent, id, label, pos, wxDefaultSize, wxBORDER_NONE);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    box->SetFont(font);
    box->FitToLabel();
    if (face && face->IsOk()) {
        const wxSize size = box->GetSize();
        box->SetBackgroundBitmap(ImageUtil::CropBitmap(*face, pos.x, pos.y, size.x, size.y));
    }
    return box;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ProgressDialog, wxDialog);

// OK, Cancel, the close box and the skin cancel button bound in CreateControls all go to Cancel,
// which ignores repeats. Pause and resume share one handler.
wxBEGIN_EVENT_TABLE(ProgressDialog, PvInfoDialog)
    EVT_BUTTON(wxID_OK, ProgressDialog::OnCloseButton)
    EVT_BUTTON(wxID_CANCEL, ProgressDialog::OnCloseButton)
    EVT_BUTTON(ProgressDialog::ID_PAUSE, ProgressDialog::OnPauseResume)
    EVT_BUTTON(ProgressDialog::ID_RESUME, ProgressDialog::OnPauseResume)
    EVT_CLOSE(ProgressDialog::OnCloseWindow)

    EVT_COMMAND(wxID_ANY, EVT_CONVERT_PROGRESS, ProgressDialog::OnProgress)
    EVT_COMMAND(wxID_ANY, EVT_CONVERT_FINISHED, ProgressDialog::OnFinished)

    EVT_TIMER(wxID_ANY, ProgressDialog::OnWaitTimer)
wxEND_EVENT_TABLE()

ProgressDialog::ProgressDialog() : m_waitTimer(this) {}

// The timer is stopped first, so no tick reaches a dialog that is being torn down. WaitForEnd runs
// in every case before m_job is destroyed along with the dialog.
ProgressDialog::~ProgressDialog()
{
    m_waitTimer.Stop();
    if (!m_job)
        return;
    // Gone before the run's end: stop it rather than wait for every file.
    if (m_job->status != kFinished)
        StopConvertJob(m_job.get());
    m_job->WaitForEnd();
}

// For example, 2 failed out of 10 gives "Convert files finished. 2 of 10 files failed."
wxString ProgressDialog::FinishedMessage(int failed, int total)
{
    if (failed <= 0)
        return "Convert files finished.";
    return wxString::Format("Convert files finished. %d of %d files failed.", failed, total);
}

// The file list is the first wxGrid inside the select pane.
wxGrid* ProgressDialog::FindFileListGrid()
{
    return FindGridIn(wxWindow::FindWindowById(SelectWindow::ID_SELECT_WINDOW));
}

// A row outside the recorded range has no reason and gives an empty string.
wxString ProgressDialog::GetFailureReason(int row) const
{
    return row >= 0 && size_t(row) < m_reasons.size() ? m_reasons[size_t(row)] : wxString();
}

int ProgressDialog::GetFailedCount() const
{
    return int(std::count(m_failed.begin(), m_failed.end(), true));
}

// The order matters here. m_fileList and m_grid must exist before FillRows, and the idle handler
// is bound last, so the job starts from the event loop rather than inside CreateControls.
void ProgressDialog::CreateControls()
{
    m_fileList = FindFileListGrid();
    m_outputPane =
        dynamic_cast<OutputWindow*>(wxWindow::FindWindowById(OutputWindow::ID_OUTPUT_WINDOW));
    m_settings = AppSettings::Get();
    m_started = false;
    const wxSize client = GetClientSize();
    const wxBitmap* face = GetBackgroundImage();

    InitGrid();

    const wxPoint openPos(kGridLeft, kGridTop + kGridHeight + kBoxGap);
    m_openFolderBox = MakeBox(this, ID_OPEN_FOLDER_BOX,
                              "Open output folder when conversion completed", openPos, face);
    // The shutdown box goes one box height plus 12 below the open-folder box.
    const wxPoint shutdownPos(kGridLeft, openPos.y + m_openFolderBox->GetSize().y + kBoxGap);
    m_shutdownBox = MakeBox(this, ID_SHUTDOWN_BOX, "Shutdown computer when conversion completed",
                            shutdownPos, face);

    const wxBitmap cancel = ImageUtil::LoadThemeBitmapValue("surface/base/cancel-normal.png");
    // A missing theme image falls back to 24×24. On a 600×460 client, cancel lands at (600 − 24 −
    // 30, 460 − 24 − 12) = (546, 424), and pause at 546 − 12 − 24 = 510.
    const wxSize cancelSize = cancel.IsOk() ? cancel.GetSize() : wxSize(24, 24);
    const wxPoint cancelPos(client.x - cancelSize.x - kCancelRight,
                            client.y - cancelSize.y - kButtonBottom);
    m_cancelButton = SkinButton::Create(this, ID_CANCEL, cancelPos, face,
                                        "surface/base/cancel-normal.png",
                                        "surface/base/cancel-current.png",
                                        "surface/base/cancel-pressed.png",
                                        "surface/base/cancel-disable.png");
    m_cancelButton->Bind(wxEVT_BUTTON, &ProgressDialog::OnCloseButton, this);

    const wxBitmap pause = ImageUtil::LoadThemeBitmapValue("surface/base/pause-normal.png");
    const int pauseWidth = pause.IsOk() ? pause.GetWidth() : 24;
    const wxPoint pausePos(cancelPos.x - kButtonGap - pauseWidth, cancelPos.y);
    m_pauseButton = SkinButton::Create(this, ID_PAUSE, pausePos, face,
                                       "surface/base/pause-normal.png",
                                       "surface/base/pause-current.png",
                                       "surface/base/pause-pressed.png",
                                       "surface/base/pause-disable.png");
    // Resume shares pause's position and starts hidden. OnPauseResume shows one button or the
    // other.
    m_resumeButton = SkinButton::Create(this, ID_RESUME, pausePos, face,
                                        "surface/base/resume-normal.png",
                                        "surface/base/resume-current.png",
                                        "surface/base/resume-pressed.png",
                                        "surface/base/resume-disable.png");
    m_resumeButton->Hide();

    // Aiming the job at this dialog routes its progress and finished events here. postProgress is
    // how the conversion thread reaches the grid.
    m_job = std::make_unique<ConvertJob>();
    m_job->SetTarget(this);
    m_job->postProgress = PostCellEvent;

    FillRows();
    Bind(wxEVT_IDLE, &ProgressDialog::OnIdleStart, this);
}

void ProgressDialog::InitGrid()
{
    // The grid spans the client width less 40 on each side. For w = 520, the three shown columns
    // get 173, 173 and 520 − 346 − 2 = 172. Source and profile id are zero-width columns that hold
    // data for PrepareTasks.
    const int w = GetClientSize().x - 2 * kGridLeft;
    m_grid = new WmGrid(this, wxID_ANY, wxPoint(kGridLeft, kGridTop), wxSize(w, kGridHeight),
                        wxBORDER_SIMPLE, wxGridNameStr);
    m_grid->CreateGrid(0, 0);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelSize(20);
    m_grid->SetScrollLineX(1);
    m_grid->SetLabelFont(m_grid->GetDefaultCellFont());
    m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_grid->EnableEditing(false);
    m_grid->SetLabelBackgroundColour(kLabelColour);
    m_grid->SetCellHighlightPenWidth(0);
    m_grid->SetGridLineColour(kLabelColour);
    m_grid->EnableDragGridSize(false);
    m_grid->InsertCols(0, COLUMN_COUNT);
    m_grid->SetColumn(COL_DESTINATION, "Destination File", w / 3);
    m_grid->SetColumn(COL_LENGTH, "Estimated Length", w / 3);
    m_grid->SetColumn(COL_STATE, "State", w - 2 * (w / 3) - 2);
    m_grid->SetColumn(COL_SOURCE, "Source Path", 0);
    m_grid->SetColumn(COL_PROFILE_ID, "Profile Id", 0);
    m_grid->EnableDragColSize(false);
    m_grid->UseNativeColHeader(true);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
}

// The per-row vectors are sized to the row count before any early return, so every index by grid
// row is in range even with no rows.
void ProgressDialog::FillRows()
{
    const int n = m_fileList ? m_fileList->GetNumberRows() : 0;
    m_failed.assign(size_t(n), false);
    m_reasons.assign(size_t(n), wxString());
    m_notes.assign(size_t(n), wxString());
    m_records.assign(size_t(n), MediaInfo());
    if (n <= 0)
        return;
    // The file list pairs row i with record i.
    const auto* pane =
        dynamic_cast<SelectWindow*>(wxWindow::FindWindowById(SelectWindow::ID_SELECT_WINDOW));
    // Without the select pane, an empty record list leaves every row on a default MediaInfo.
    const std::vector<MediaInfo*> none;
    const std::vector<MediaInfo*>& records = pane ? pane->GetRecords() : none;
    m_grid->InsertRows(0, n);
    // Only the length column is centred; the others are left-aligned.
    const int alignment[COLUMN_COUNT] = {wxALIGN_LEFT, wxALIGN_CENTRE, wxALIGN_LEFT,
                                         wxALIGN_LEFT, wxALIGN_LEFT};
    for (int row = 0; row < n; ++row) {
        auto cell = [&](int column) { return m_fileList->GetCellValue(row, column); };
        m_grid->SetCellValue(row, COL_DESTINATION, cell(LIST_BASE_NAME) + cell(LIST_EXTENSION));
        m_grid->SetCellValue(row, COL_LENGTH, cell(LIST_DURATION));
        // Each row gets its own renderer, which the grid takes over. The renderer holds that row's
        // label and percent.
        auto* renderer = new TfGridCellRenderer;
        renderer->SetBarColour(kBarColour);
        renderer->SetLabel("Waiting...");
        m_grid->SetCellRenderer(row, COL_STATE, renderer);
        m_grid->SetCellValue(row, COL_SOURCE, cell(LIST_PATH));
        // A record is copied only when the pane's record at the same index has the same path.
        // Otherwise the row keeps a default record and is measured by its shown length in
        // PrepareTasks.
        if (size_t(row) < records.size() && records[size_t(row)]->path == cell(LIST_PATH))
            m_records[size_t(row)] = *records[size_t(row)];
        m_grid->SetCellValue(row, COL_PROFILE_ID, cell(LIST_PROFILE_ID));
        for (int column = 0; column < COLUMN_COUNT; ++column) {
            m_grid->SetCellAlignment(row, column, alignment[column], wxALIGN_CENTRE);
            m_grid->SetReadOnly(row, column);
        }
    }
}

// Rebuilds the task list and m_taskRows side by side, so m_taskRows[i] is the grid row of task i.
// A row that fails here gets no task.
void ProgressDialog::PrepareTasks()
{
    m_job->tasks.clear();
    m_taskRows.clear();

    const int n = m_grid->GetNumberRows();
    const wxString folder = m_outputPane ? m_outputPane->GetOutputFolder() : wxString();
    // Every source, and every destination given out so far, is taken.
    UniqueNameRun names;
    for (int row = 0; row < n; ++row)
        names.Reserve(m_grid->GetCellValue(row, COL_SOURCE));

    for (int row = 0; row < n; ++row) {
        const wxString id = m_grid->GetCellValue(row, COL_PROFILE_ID);
        FormatEntry entry;
        // An empty id, missing settings or catalog, or a profile that FindProfileInUse does not
        // find all fail as "profile not found".
        const bool found =
            !id.empty() && m_settings && m_settings->catalog &&
            FindProfileInUse(*m_settings->catalog, id, entry);
        const wxString name =
            found ? names.Take(folder, m_grid->GetCellValue(row, COL_DESTINATION)) : wxString();
        if (name.empty()) {
            MarkFailed(row, found ? wxString("no free destination name") : "profile not found: " + id);
            continue;
        }
        // The chosen name replaces the cell, so the grid and the end message show the real
        // destination.
        m_grid->SetCellValue(row, COL_DESTINATION, name);

        ConvertTask task;
        task.input = m_grid->GetCellValue(row, COL_SOURCE);
        task.profile = entry.transfer_extra_param;
        task.output = JoinPath(folder, name);
        // The import's record; a row without one measures by the length shown.
        task.source = m_records[size_t(row)];
        // A length that is not positive, including NaN, is taken from the shown clock time: 1 h 2
        // min 3 s gives 3723 seconds.
        if (!(task.source.streams.length > 0)) {
            long hours = 0, minutes = 0, seconds = 0;
            SplitClockTime(m_grid->GetCellValue(row, COL_LENGTH), hours, minutes, seconds);
            task.source.streams.length = double(hours * 3600 + minutes * 60 + seconds);
        }
        m_job->tasks.push_back(task);
        m_taskRows.push_back(row);
    }
}

// Skip lets other idle handlers run. Unbinding after the first pass makes the start run once. If
// the job fails to start, every task row is marked failed, and a finished event is queued so
// OnFinished reports as usual.
void ProgressDialog::OnIdleStart(wxIdleEvent& event)
{
    event.Skip();
    if (m_started || m_cancelling || m_ended)
        return;
    m_started = true;
    Unbind(wxEVT_IDLE, &ProgressDialog::OnIdleStart, this);

    m_job->control = kRun;
    m_job->status = kRunning;
    PrepareTasks();
    if (!StartConvertJob(m_job.get())) {
        for (int row : m_taskRows)
            MarkFailed(row, "the conversion could not be started");
        m_job->status = kFinished;
        QueueEvent(new wxCommandEvent(EVT_CONVERT_FINISHED, GetId()));
    }
}

// Calls without a percent leave the bar as it is. Two "37%" events with 37 in a row redraw only
// the first.
void ProgressDialog::SetStateLabel(int row, const wxString& label, int percent)
{
    auto* renderer = dynamic_cast<TfGridCellRenderer*>(m_grid->PeekCellRenderer(row, COL_STATE));
    if (!renderer)
        return;
    // Progress arrives twice a second per file, mostly with the same percent:
    // only a change is drawn.
    if (renderer->GetLabel() == label && (percent < 0 || renderer->GetPercent() == percent))
        return;
    if (percent >= 0)
        renderer->SetPercent(percent);
    renderer->SetLabel(label);
    m_grid->RefreshCell(row, COL_STATE);
}

// A row out of range is ignored. The full reason is kept for the end message, while the log gets
// it on one line with " | " between lines.
void ProgressDialog::MarkFailed(int row, const wxString& reason)
{
    if (row < 0 || size_t(row) >= m_failed.size())
        return;
    m_failed[size_t(row)] = true;
    m_reasons[size_t(row)] = reason;
    SetStateLabel(row, "Fail");
    wxString oneLine = reason;
    oneLine.Replace("\n", " | ");
    LogRow(row, "to " + m_grid->GetCellValue(row, COL_DESTINATION) + " failed: " + oneLine);
}

// Only the first failed log write is kept. The end message then names that problem instead of the
// log path.
void ProgressDialog::LogRow(int row, const wxString& what)
{
    wxString problem;
    if (!FileUtil::WriteLogLine("Conversion of " + m_grid->GetCellValue(row, COL_SOURCE) + " " + what, &problem) &&
        m_logProblem.empty())
        m_logProblem = problem;
}

void ProgressDialog::MarkRenamed(int row, const wxString& path)
{
    const wxString taken = m_grid->GetCellValue(row, COL_DESTINATION);
    const wxString name = wxFileName(path).GetFullName();
    m_grid->SetCellValue(row, COL_DESTINATION, name + " (" + taken + " was taken)");
    LogRow(row, "saved as " + path + ": " + taken + " was taken while it converted");
}

// The note is kept for the end message, and the row shows "Short" on a full bar. The converter's
// damage text is flattened and trimmed, and added to the log only when something is left.
void ProgressDialog::MarkNote(int row, const TaskOutcome& outcome)
{
    if (row < 0 || size_t(row) >= m_notes.size())
        return;
    m_notes[size_t(row)] = outcome.note;
    SetStateLabel(row, "Short", 100);
    wxString damage = outcome.damage;
    damage.Replace("\n", " | ");
    damage.Trim();
    LogRow(row, "to " + m_grid->GetCellValue(row, COL_DESTINATION) + ": " + outcome.note +
                    (damage.empty() ? wxString() : "; ffmpeg reported: " + damage));
}

// The list follows row order. Names are read from the destination cells at the time of the call.
std::vector<ConvertReport::Failure> ProgressDialog::Failures() const
{
    std::vector<ConvertReport::Failure> failures;
    for (int row = 0; size_t(row) < m_failed.size(); ++row) {
        if (!m_failed[size_t(row)])
            continue;
        const wxString name = m_grid->GetCellValue(row, COL_DESTINATION);
        failures.push_back({name, ConvertReport::OneLine(m_reasons[size_t(row)])});
    }
    return failures;
}

std::vector<ConvertReport::Failure> ProgressDialog::Notes() const
{
    std::vector<ConvertReport::Failure> notes;
    for (int row = 0; size_t(row) < m_notes.size(); ++row)
        if (!m_notes[size_t(row)].empty())
            notes.push_back({m_grid->GetCellValue(row, COL_DESTINATION), m_notes[size_t(row)]});
    return notes;
}

// The count line counts only failures; rows with notes are listed after them without being counted
// as failed. The log path is named only when every log write worked, otherwise logProblem is
// passed. FitList tries up to kListed entries and uses the lambda to build the text for a given
// number and cut.
wxString ProgressDialog::EndMessage(int total, const std::vector<ConvertReport::Failure>& failures,
                                    const ScreenFitText& fit, const wxString& logProblem,
                                    const std::vector<ConvertReport::Failure>& notes)
{
    const wxString count = FinishedMessage(int(failures.size()), total);
    if (failures.empty() && notes.empty())
        return count;
    // The failed files first, then those converted with a note.
    std::vector<ConvertReport::Failure> entries = failures;
    entries.insert(entries.end(), notes.begin(), notes.end());
    const wxString log = logProblem.empty() ? FileUtil::GetLogFilePath() : wxString();
    return fit.FitList(std::min(ConvertReport::kListed, entries.size()),
                       [&](size_t listed, const ScreenFitText::EntryCut& cut) {
                           return count + "\n\n" +
                                  ConvertReport::FailureList(entries, log, listed, cut, logProblem);
                       });
}

// Events that are not cell events are ignored. The task index is checked against both the row map
// and the job's tasks.
void ProgressDialog::OnProgress(wxCommandEvent& event)
{
    auto* cell = dynamic_cast<PvGridCellRenderCommandEvent*>(&event);
    if (!cell)
        return;
    // The job counts its tasks; the grid may hold rows that never became one.
    const int task = cell->GetRow();
    if (task < 0 || size_t(task) >= m_taskRows.size() || size_t(task) >= m_job->tasks.size())
        return;
    const int row = m_taskRows[size_t(task)];
    switch (cell->GetStatus()) {
    case ProgressTarget::STATUS_STOPPED:
        SetStateLabel(row, "Stop");
        break;
    // The reason is the task's recorded outcome. kChanged adds that the output is kept.
    case ProgressTarget::STATUS_FAILED: {
        // The job writes the outcome before it reports it.
        const TaskOutcome& out = m_job->tasks[size_t(task)].outcome;
        wxString reason = out.reason;
        // A result that stays under its name, or under another one.
        if (out.kind == TaskOutcome::kChanged)
            reason += "; the output is kept";
        MarkFailed(row, reason);
        break;
    }
    case ProgressTarget::STATUS_NOTE:
        MarkNote(row, m_job->tasks[size_t(task)].outcome);
        break;
    case ProgressTarget::STATUS_PROGRESS:
        SetStateLabel(row, wxString::Format("%d%%", cell->GetInt()), cell->GetInt());
        break;
    case ProgressTarget::STATUS_RENAMED:
        // The job writes the name before it reports it.
        MarkRenamed(row, m_job->tasks[size_t(task)].outcome.savedAs);
        break;
    case ProgressTarget::STATUS_TIME:
        // No percent to show: the time converted, on a full bar once past
        // the listed length.
        SetStateLabel(row, FormatDuration(uint64_t(std::max(cell->GetInt(), 0))),
                      m_job->tasks[size_t(task)].Listed() > 0 ? 100 : 0);
        break;
    default:
        break;
    }
}

// Ignored before the start, during a cancel and after the end. Whichever button was shown before
// the toggle decides the swap: pause shown means the run is now paused, so resume appears.
void ProgressDialog::OnPauseResume(wxCommandEvent&)
{
    if (!m_started || m_cancelling || m_finished || m_job->status == kFinished)
        return;
    ToggleConvertPause(m_job.get());
    const bool paused = m_pauseButton->IsShown();
    m_pauseButton->Show(!paused);
    m_resumeButton->Show(paused);
}

void ProgressDialog::OnCloseButton(wxCommandEvent&)
{
    Cancel();
}

void ProgressDialog::OnCloseWindow(wxCloseEvent&)
{
    Cancel();
}

// Repeats are ignored. With no job, or one already finished, the dialog ends at once. Otherwise
// the buttons are disabled, the job is told to stop, and the timer waits for it to end.
void ProgressDialog::Cancel()
{
    if (m_cancelling || m_ended)
        return;
    if (!m_job || m_job->status == kFinished) {
        EndRun();
        return;
    }
    // A stop reaches a paused converter as well, so the run is not resumed
    // first: between two files that would start the next one.
    m_cancelling = true;
    m_pauseButton->Enable(false);
    m_resumeButton->Enable(false);
    m_cancelButton->Enable(false);
    StopConvertJob(m_job.get());
    m_waitTimer.Start(kWaitStepMs);
}

// Each tick returns until the job's status is finished, then ends the run once.
void ProgressDialog::OnWaitTimer(wxTimerEvent&)
{
    if (m_job && m_job->status != kFinished)
        return;
    m_waitTimer.Stop();
    EndRun();
}

// m_ended makes this run once, and EndModal is called only while the dialog is modal.
void ProgressDialog::EndRun()
{
    if (m_ended)
        return;
    m_ended = true;
    m_waitTimer.Stop();
    if (IsModal())
        EndModal(0);
}

// During a cancel, the finished event ends the dialog without waiting for the timer. A second
// finished event, or one after the end, is ignored.
void ProgressDialog::OnFinished(wxCommandEvent&)
{
    if (m_cancelling || m_ended || m_finished) {
        if (m_cancelling)
            EndRun();
        return;
    }
    m_finished = true;
    const wxString folder = m_outputPane ? m_outputPane->GetOutputFolder() : wxString();
    // The folder opens only when its box is ticked, and before any shutdown.
    if (m_openFolderBox->GetValue())
        AppUtil::OpenFolderInExplorer(folder);
    if (m_shutdownBox->GetValue()) {
        // Should the power-off not take effect, the run is over and cancel
        // closes the dialog.
        m_pauseButton->Enable(false);
        m_resumeButton->Enable(false);
        AppUtil::PowerOff();
        return;
    }
    // The total is the grid's row count, so it includes rows that failed before they became tasks.
    // The box has no parent window.
    PvMessageBox::Show(EndMessage(m_grid->GetNumberRows(), Failures(), ScreenFitText::ForMessageBoxOf(nullptr),
                                  m_logProblem, Notes()),
                       wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
    EndRun();
}
