/*
 * A preview pane that plays the selected file into a canvas through a play job, with play, pause
 * and stop buttons, seek and volume sliders, mute, and snapshots of the shown picture. As an
 * observer it follows other windows in Update: a new output folder becomes the snapshot folder, a
 * stop notice stops playback, and a selection change reads the chosen row's path, duration and
 * record. OnPlay copies that selection into m_mediaRecord, sets the draw size, duration and
 * volume, and starts the job; positions then arrive as EVT_PLAYER_POSITION events and the end as a
 * thread event with ID_STOP. The job's finished flag decides whether such events still belong to
 * the current playback. Snapshots are taken inside the canvas paint, from the copied frame.
 */
#include "PreviewWindow.h"

#include "AppUtil.h"
#include "EventTypes.h"
#include "FileUtil.h"
#include "FormatCatalog.h"
#include "ImageUtil.h"
#include "NotifyCode.h"
#include "OutputFileHelper.h"
#include "PvBitmapButton.h"
#include "PvSlider.h"
#include "PvStaticText.h"
#include "OutputWindow.h"
#include "PvMessageBox.h"
#include "SelectWindow.h"
#include "SkinButton.h"
#include "StringUtil.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The canvas top (30) plus its height (218) plus a 6 px gap, so the times row sits just under the
// canvas given by kCanvasPos and kCanvasSize.
constexpr int kTimesY = 30 + 218 + 6;
constexpr int kTimesRightMargin = 8;
const char* const kZeroTime = "00:00:00";

wxBitmap Crop(const wxBitmap* face, const wxPoint& pos, const wxSize& size)
{
    // Without a skin the crop is an empty bitmap.
    return face ? ImageUtil::CropBitmap(*face, pos.x, pos.y, size.x, size.y) : wxBitmap();
}

}  // namespace

const wxPoint PreviewWindow::kCanvasPos(9, 30);
const wxSize PreviewWindow::kCanvasSize(304, 218);

wxIMPLEMENT_DYNAMIC_CLASS(PreviewWindow, wxPanel);

wxBEGIN_EVENT_TABLE(PreviewWindow, BaseWindow)
    EVT_PAINT(PreviewWindow::OnPaint)

    EVT_BUTTON(PreviewWindow::ID_PLAY, PreviewWindow::OnPlay)
    EVT_BUTTON(PreviewWindow::ID_PAUSE, PreviewWindow::OnPause)
    EVT_BUTTON(PreviewWindow::ID_STOP, PreviewWindow::OnStop)

    EVT_THREAD(PreviewWindow::ID_STOP, PreviewWindow::OnPlaybackEnded)
    EVT_COMMAND(wxID_ANY, EVT_PLAYER_POSITION, PreviewWindow::OnPlayerPosition)

    EVT_MENU(PreviewWindow::ID_MENU_SNAPSHOT, PreviewWindow::OnSnapshot)
    EVT_MENU(PreviewWindow::ID_MENU_OPEN_FOLDER, PreviewWindow::OnOpenSnapshotFolder)
    EVT_MENU(PreviewWindow::ID_MENU_JPEG, PreviewWindow::SetJpeg)
    EVT_MENU(PreviewWindow::ID_MENU_BMP, PreviewWindow::SetBmp)

    EVT_COMMAND(PreviewWindow::ID_SEEK_SLIDER, EVT_SLIDER_POSITION, PreviewWindow::OnSeek)
    EVT_COMMAND(PreviewWindow::ID_VOLUME_SLIDER_POSITION, EVT_SLIDER_POSITION,
                PreviewWindow::OnVolume)
wxEND_EVENT_TABLE()

PreviewWindow::PreviewWindow() = default;

PreviewWindow::~PreviewWindow()
{
    // The callbacks fall silent and the thread ends before any child goes.
    StopPlayJob(&m_playJob);
}

bool PreviewWindow::Create(wxWindow* parent, int id, wxBitmap* skin, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
{
    if (!BaseWindow::Create(parent, id, skin, pos, size, style, name))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxBitmap* face = GetShape();

    CreateTexts(face);

    // A plain control that the pane paints itself in OnPaintCanvas, which fills every pixel black
    // first, so no erase is needed.
    m_canvas = new wxControl(this, wxID_ANY, kCanvasPos, kCanvasSize, wxBORDER_NONE,
                             wxDefaultValidator, wxControlNameStr);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &PreviewWindow::OnPaintCanvas, this);

    // Below the time labels: y is 254 plus a label's height.
    m_seekSlider = MakeSlider(ID_SEEK_SLIDER,
                              wxPoint(2, kTimesY + m_elapsedText->GetSize().GetHeight()),
                              "surface/window/preview-mp-channel.png",
                              "surface/window/preview-play-thumb.png", face);
    m_seekSlider->SetFillInsets(-4, 19, 3, -4);
    m_seekSlider->Enable(false);
    // OnSeek acts only on the jumped and dragged phases, whichever event brings it.
    m_seekSlider->Bind(wxEVT_BUTTON, &PreviewWindow::OnSeek, this, ID_SEEK_SLIDER);

    // The button row starts 6 px under the seek slider.
    CreateButtons(face, m_seekSlider->GetPosition().y + m_seekSlider->GetSize().GetHeight() + 6);

    m_playJob.eventWindow = this;
    m_playJob.canvas = m_canvas;
    m_playJob.media = &m_mediaRecord;
    // A job marked finished makes position and end events be ignored until OnPlay starts one.
    m_playJob.finished = true;
    m_paused = false;
    m_snapshotRequested = false;
    return true;
}

void PreviewWindow::CreateTexts(const wxBitmap* face)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(9);
    auto label = [&](const wxString& text, const wxPoint& pos) {
        auto* l = new PvStaticText(this, wxID_ANY, text, font, nullptr, pos);
        l->SetForegroundColour(*wxWHITE);
        l->SetBackground(const_cast<wxBitmap*>(face));
        return l;
    };
    m_nameText = label(wxString(), wxPoint(68, 6));
    // SetNameText hides the still empty name label.
    SetNameText(wxString());
    // The times get their text before PlaceTimes, so they have widths to place by.
    m_totalText = label(wxString("/") + kZeroTime, wxPoint(0, kTimesY));
    m_elapsedText = label(kZeroTime, wxPoint(0, kTimesY));
    PlaceTimes();
}

void PreviewWindow::PlaceTimes()
{
    const int paneWidth = GetShape() ? GetShape()->GetWidth() : GetSize().GetWidth();
    // Total is right-aligned and elapsed placed just to its left: a 322 px pane and a 60 px total
    // give totalX = 322 - 60 - 8 = 254, and a 50 px elapsed starts at 204.
    const int totalX = paneWidth - m_totalText->GetSize().GetWidth() - kTimesRightMargin;
    m_totalText->Move(totalX, kTimesY);
    m_elapsedText->Move(totalX - m_elapsedText->GetSize().GetWidth(), kTimesY);
}

void PreviewWindow::SetTimeText(PvStaticText* label, const wxString& text)
{
    // The same text skips the relayout; new text may change the label's width, so both times are
    // placed again.
    if (label->GetText() == text)
        return;
    label->SetText(text);
    PlaceTimes();
}

void PreviewWindow::SetNameText(const wxString& name)
{
    // An empty label has no size, and GTK fails to draw the window around a
    // widget of no size: hide it instead.
    m_nameText->Show(!name.empty());
    m_nameText->SetText(name);
}

PvSlider* PreviewWindow::MakeSlider(int id, const wxPoint& pos, const wxString& track,
                                    const wxString& thumb, const wxBitmap* face)
{
    const wxBitmap trackImage = ImageUtil::LoadThemeBitmapValue(track);
    const wxBitmap thumbImage = ImageUtil::LoadThemeBitmapValue(thumb);
    // Blank 100 x 8 and 12 x 12 bitmaps are used when the theme images fail to load, so the slider
    // still has a size.
    auto* slider = new PvSlider(trackImage.IsOk() ? trackImage : wxBitmap(100, 8),
                                thumbImage.IsOk() ? thumbImage : wxBitmap(12, 12), this, id, pos,
                                wxDefaultSize, wxBORDER_NONE);
    // The background is cropped after the slider exists, since its size comes from the images.
    slider->SetBackgroundBitmap(Crop(face, pos, slider->GetSize()));
    return slider;
}

void PreviewWindow::CreateButtons(const wxBitmap* face, int y)
{
    // Play and pause lie on one spot, and so do volume and mute.
    const wxPoint playPos(36, y);
    m_playButton = SkinButton::Create(this, ID_PLAY, playPos, face,
                                      "surface/window/preview-play-normal.png",
                                      "surface/window/preview-play-current.png",
                                      "surface/window/preview-play-pressed.png",
                                      "surface/window/preview-play-disable.png");
    m_playButton->Enable(false);
    // Pause shares play's spot and starts hidden; OnPlay and OnPause swap the two.
    m_pauseButton = SkinButton::Create(this, ID_PAUSE, playPos, face,
                                       "surface/window/preview-pause-normal.png",
                                       "surface/window/preview-pause-current.png",
                                       "surface/window/preview-pause-pressed.png");
    m_pauseButton->Show(false);

    auto next = [](const PvBitmapButton* b, int gap) {
        return wxPoint(b->GetPosition().x + b->GetSize().GetWidth() + gap, b->GetPosition().y);
    };
    m_stopButton = SkinButton::Create(this, ID_STOP, next(m_playButton, 4), face,
                                      "surface/window/preview-stop-normal.png",
                                      "surface/window/preview-stop-current.png",
                                      "surface/window/preview-stop-pressed.png",
                                      "surface/window/preview-stop-disable.png");
    m_stopButton->Enable(false);

    m_snapshotButton = SkinButton::Create(this, ID_SNAPSHOT_BUTTON, next(m_stopButton, 8), face,
                                          "surface/window/preview-photo-normal.png",
                                          "surface/window/preview-photo-current.png",
                                          "surface/window/preview-photo-pressed.png",
                                          "surface/window/preview-photo-normal.png");
    // The snapshot button waits for OnPlay to start a playback.
    m_snapshotButton->Enable(false);
    m_snapshotButton->Bind(wxEVT_BUTTON, &PreviewWindow::OnSnapshot, this, ID_SNAPSHOT_BUTTON);

    m_optionsButton = SkinButton::Create(this, ID_OPTIONS_BUTTON, next(m_snapshotButton, 0), face,
                                         "surface/window/preview-select-normal.png",
                                         "surface/window/preview-select-current.png",
                                         "surface/window/preview-select-pressed.png",
                                         "surface/window/preview-select-normal.png");
    m_optionsButton->Bind(wxEVT_BUTTON, &PreviewWindow::OnSnapshotOptions, this,
                          ID_OPTIONS_BUTTON);

    const wxPoint volumePos = next(m_optionsButton, 10);
    m_volumeButton = SkinButton::Create(this, ID_VOLUME_BUTTON, volumePos, face,
                                        "surface/window/preview-volume.png", wxString());
    m_muteButton = SkinButton::Create(this, ID_MUTE_BUTTON, volumePos, face,
                                      "surface/window/preview-volume-mute.png", wxString());
    m_muteButton->Show(false);
    m_volumeButton->Bind(wxEVT_BUTTON, &PreviewWindow::OnMute, this, ID_VOLUME_BUTTON);
    m_muteButton->Bind(wxEVT_BUTTON, &PreviewWindow::OnMute, this, ID_MUTE_BUTTON);

    m_volumeSlider = MakeSlider(ID_VOLUME_SLIDER, wxPoint(next(m_volumeButton, 0).x, y + 2),
                                "surface/window/preview-volume-channel.png",
                                "surface/window/preview-volume-thumb.png", face);
    m_volumeSlider->SetFillInsets(-2, 10, 2, -3);
    // The volume starts at half the slider's range.
    m_volumeSlider->SetThumbPosNoRedraw(m_volumeSlider->GetRange() / 2);
    // Both this binding and the event table's ID_VOLUME_SLIDER_POSITION entry lead to OnVolume.
    Bind(wxEVT_BUTTON, &PreviewWindow::OnVolume, this, ID_VOLUME_SLIDER);
}

void PreviewWindow::Update(PvSubject* subject, void*)
{
    // A null subject has no state to read.
    if (!subject)
        return;
    switch (subject->GetState()) {
    case NOTIFY_OUTPUT_FOLDER_CHANGED:
        // Only an OutputWindow subject is read for the folder.
        if (auto* output = dynamic_cast<OutputWindow*>(subject))
            SetSnapshotFolder(output->GetOutputFolder());
        break;
    case NOTIFY_STOP_PREVIEW: {
        wxCommandEvent stop(wxEVT_BUTTON, ID_STOP);
        // OnStop does nothing while the stop button is disabled, so a stop notice with nothing
        // playing changes nothing.
        OnStop(stop);
        break;
    }
    case NOTIFY_SELECTION_CHANGED:
        ReadSelection(subject);
        break;
    default:
        break;
    }
}

void PreviewWindow::ReadSelection(PvSubject* fileList)
{
    auto* list = dynamic_cast<SelectWindow*>(fileList);
    // Only the first selected row counts; with no list the rows are empty, so list is non-null
    // wherever rows[0] is read.
    const wxArrayInt rows = list ? list->GetSelectedRows() : wxArrayInt();
    // A row on its way out may still be reported selected: it has no path.
    const wxString path = rows.empty() ? wxString() : list->GetCellText(SelectWindow::COL_PATH, rows[0]);
    m_sourcePath = path;
    m_durationText = path.empty() ? wxString() : list->GetCellText(SelectWindow::COL_DURATION, rows[0]);
    const std::vector<MediaInfo*>& records = list ? list->GetRecords() : std::vector<MediaInfo*>();
    // The stored record is used only when the row's index is in range and its path matches the
    // cell's; otherwise a default MediaInfo.
    const bool known = !path.empty() && size_t(rows[0]) < records.size() && records[size_t(rows[0])]->path == path;
    m_selectedInfo = known ? *records[size_t(rows[0])] : MediaInfo();
    // Another file, or none, chosen while one plays: the old one stops.
    if (!m_playJob.finished && m_sourcePath != m_mediaRecord.path) {
        m_paused = false;
        StopPlayJob(&m_playJob);
        ResetControls();
    }
    // While the same file keeps playing, the total time and the play button are left as they are.
    if (!m_playJob.finished)
        return;
    SetTimeText(m_totalText, "/" + (m_durationText.empty() ? wxString(kZeroTime) : m_durationText));
    m_playButton->Enable(!m_sourcePath.empty());
    if (m_sourcePath.empty())
        m_mediaRecord.path.clear();
}

void PreviewWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (const wxBitmap* face = GetShape())
        dc.DrawBitmap(*face, 0, 0, true);
}

// Frames that fit are drawn unscaled at the top left; larger ones are shrunk keeping their shape:
// a 640 x 480 frame on the 304 x 218 canvas gives 304 x 228, too tall, so 290 x 218 at (7, 0). A
// zero or negative size gives an empty rect, and the 64-bit products keep the multiplication from
// overflowing.
wxRect PreviewWindow::FramePlacement(const wxSize& frame, const wxSize& canvas)
{
    if (frame.x <= 0 || frame.y <= 0)
        return wxRect();
    if (frame.x <= canvas.x && frame.y <= canvas.y)
        return wxRect(wxPoint(0, 0), frame);
    // Scaled to fit inside the canvas whatever its shape, centred on it.
    wxSize scaled(canvas.x, int(int64_t(canvas.x) * frame.y / frame.x));
    if (scaled.y > canvas.y)
        scaled = wxSize(int(int64_t(canvas.y) * frame.x / frame.y), canvas.y);
    // At least 1 x 1, even for a very thin frame.
    scaled.IncTo(wxSize(1, 1));
    return wxRect(wxPoint((canvas.x - scaled.x) / 2, (canvas.y - scaled.y) / 2), scaled);
}

void PreviewWindow::OnPaintCanvas(wxPaintEvent&)
{
    wxBufferedPaintDC dc(m_canvas);
    const wxSize size = m_canvas->GetClientSize();
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(wxPoint(0, 0), size);

    // A copy of the last frame, taken under the job's lock; none when idle.
    wxImage frame;
    int seconds = 0;
    // Without a frame, the canvas is left black.
    if (!m_playJob.CopyFrame(frame, &seconds))
        return;
    // The player scales each picture to the place it is drawn at; the
    // snapshot wants it at its own display size, asked for once and then
    // the drawn size again.
    const wxRect picture = PicturePlace();
    // A 1280 x 720 file on this canvas is placed at 304 x 171. The first paint after the request
    // finds a 304 x 171 frame and asks for the full size, keeping the request; the player draws
    // the last picture again at 1280 x 720, and the paint showing it no longer matches the place,
    // so it saves and asks for 304 x 171 again. An empty place or a display size that already fits
    // saves at once.
    if (m_snapshotRequested) {
        int width = 0, height = 0;
        m_mediaRecord.DisplaySize(width, height);
        const wxSize full(width, height);
        if (picture.IsEmpty() || picture.GetSize() == full || frame.GetSize() != picture.GetSize()) {
            SaveSnapshot(frame, seconds);
            if (!picture.IsEmpty())
                m_playJob.SetDrawSize(picture.width, picture.height);
        } else {
            m_playJob.SetDrawSize(0, 0);
        }
    }
    // A frame at the placed size fills it; any other, such as the full-size one a snapshot asked
    // for, is fitted and shrunk for display.
    const wxRect place = frame.GetSize() == picture.GetSize() ? picture : FramePlacement(frame.GetSize(), size);
    if (place.GetSize() != frame.GetSize())
        frame.Rescale(place.width, place.height, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(frame), place.GetPosition());
}

wxRect PreviewWindow::PicturePlace() const
{
    int width = 0, height = 0;
    m_mediaRecord.DisplaySize(width, height);
    return FramePlacement(wxSize(width, height), m_canvas->GetClientSize());
}

wxString PreviewWindow::SnapshotPath(int seconds) const
{
    // Negative seconds count as 0; the colons come out so the time can stand in a file name.
    wxString time = FormatDuration(uint64_t(std::max(seconds, 0)));
    time.Replace(":", "");
    const bool bmp = m_playJob.snapshotFormat == FORMAT_BMP;
    // The playing file's name without its extension, an underscore and the time, then .bmp or .jpg
    // after the chosen format.
    return m_playJob.snapshotFolder + "/" + wxFileName(m_mediaRecord.path).GetName() + "_" + time +
           (bmp ? ".bmp" : ".jpg");
}

void PreviewWindow::SaveSnapshot(const wxImage& frame, int seconds)
{
    // Cleared first, so a failure below is told once and not retried on every paint.
    m_snapshotRequested = false;
    // A file of that name already there is kept: the snapshot takes the
    // next free name.
    wxFileName path(SnapshotPath(seconds));
    if (path.Exists()) {
        const wxString free = OutputFileHelper::MakeUniqueFileName(path.GetPath(),
                                                                   path.GetFullName());
        // An empty name from MakeUniqueFileName means none was free.
        if (free.empty()) {
            ReportSnapshotFailure(path.GetFullPath(), "No free file name is left in the folder.");
            return;
        }
        path.SetFullName(free);
    }
    const bool bmp = m_playJob.snapshotFormat == FORMAT_BMP;
    wxMemoryOutputStream encoded;
    {
        wxLogNull quiet;  // the failure is told below, once
        if (!frame.SaveFile(encoded, bmp ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_JPEG)) {
            ReportSnapshotFailure(path.GetFullPath(), "The picture could not be encoded.");
            return;
        }
    }
    // Written here so that a failure gives the system's own reason.
    std::vector<char> bytes(encoded.GetLength());
    encoded.CopyTo(bytes.data(), bytes.size());
    const wxString full = path.GetFullPath();
    FILE* file = std::fopen(full.fn_str(), "wb");
    if (!file) {
        ReportSnapshotFailure(full, wxString::FromUTF8(std::strerror(errno)) + ".");
        return;
    }
    // Both a full write and a successful flush are needed; errno is taken before fclose can change
    // it.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = ok ? 0 : errno;
    // A close failure counts only when the write went through, so the first error's reason is the
    // one told.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        // A partly written file is removed.
        wxRemoveFile(full);
        ReportSnapshotFailure(full, wxString::FromUTF8(std::strerror(error)) + ".");
    }
}

void PreviewWindow::ReportSnapshotFailure(const wxString& path, const wxString& reason)
{
    // Not from inside the paint that found it.
    CallAfter([this, path, reason] {
        PvMessageBox::Show("The snapshot could not be saved as\n" + path + "\n\n" + reason, "Snapshot",
                           wxOK | wxICON_ERROR | wxCENTRE, this);
    });
}

void PreviewWindow::OnPlay(wxCommandEvent&)
{
    // While paused, Play only resumes the same playback.
    if (m_paused) {
        PlayerTogglePause();
    } else {
        // A file no longer in the list is not played.
        if (m_sourcePath.empty())
            return;
        SetTimeText(m_totalText, "/" + m_durationText);
        long hours = 0, minutes = 0, seconds = 0;
        SplitClockTime(m_durationText, hours, minutes, seconds);
        m_mediaRecord = m_selectedInfo;
        m_mediaRecord.path = m_sourcePath;
        // Each picture comes scaled to the place it is drawn at.
        const wxRect picture = PicturePlace();
        m_playJob.SetDrawSize(picture.width, picture.height);
        // With hours 1, minutes 2 and seconds 3 split out, the job gets 1 * 3600 + 2 * 60 + 3 =
        // 3723 seconds for the seek and position arithmetic.
        m_playJob.durationSeconds = int(hours * 3600 + minutes * 60 + seconds);
        m_playJob.media = &m_mediaRecord;
        // The player keeps its volume between files and windows: play at
        // the volume this pane shows.
        PlayerSetVolume(m_muteButton->IsShown() ? 0 : m_volumeSlider->GetThumbPos(),
                        m_volumeSlider->GetRange());
        // Enabled before the start; a failed start goes through ResetControls, which disables it
        // again.
        m_stopButton->Enable(true);
        if (!StartPlayJob(&m_playJob)) {
            ResetControls();
            return;
        }
        m_seekSlider->Enable(true);
        m_snapshotButton->Enable(true);
        m_optionsButton->Enable(true);
        SetNameText(FileUtil::DisplayName(wxFileName(m_sourcePath).GetFullName()));
    }
    // Both the resumed and the new playback show the pause button.
    m_playButton->Show(false);
    m_pauseButton->Show(true);
    m_paused = false;
}

void PreviewWindow::OnPause(wxCommandEvent&)
{
    m_playButton->Show(true);
    m_pauseButton->Show(false);
    m_paused = true;
    PlayerTogglePause();
}

void PreviewWindow::OnStop(wxCommandEvent&)
{
    // The stop button's enabled state marks a running playback here.
    if (!m_stopButton->IsEnabled())
        return;
    m_paused = false;
    // Silences the callbacks, stops the player and waits for the thread, so
    // that another window may play right after.
    StopPlayJob(&m_playJob);
    ResetControls();
}

void PreviewWindow::OnPlaybackEnded(wxThreadEvent&)
{
    // The end of an earlier playback that arrives after a fresh start.
    if (!m_playJob.finished)
        return;
    m_paused = false;
    ResetControls();
}

void PreviewWindow::ResetControls()
{
    // Puts every control back to the idle look; a stop, a failed start and a playback's end all
    // come here.
    m_pauseButton->Show(false);
    m_playButton->Show(true);
    m_stopButton->Enable(false);
    m_snapshotButton->Enable(false);
    m_optionsButton->Enable(false);
    m_seekSlider->SetThumbPosNoRedraw(0);
    m_seekSlider->Refresh(false);
    // Refresh then Update paints the thumb at 0 at once, before the slider is disabled.
    m_seekSlider->Update();
    m_seekSlider->Enable(false);
    // The canvas is painted again, black once no frame is left to copy.
    m_canvas->Refresh(false);
    SetNameText(wxString());
    SetTimeText(m_elapsedText, kZeroTime);
    m_snapshotRequested = false;
}

void PreviewWindow::OnPlayerPosition(wxCommandEvent& event)
{
    // Positions queued before a stop arrive after it.
    if (m_playJob.finished)
        return;
    const int seconds = std::max(0, event.GetInt());
    const int duration = m_playJob.durationSeconds;
    const int range = m_seekSlider->GetRange();
    // The thumb follows only while it is not being dragged, only forward and never to 0: range
    // 1000, duration 200 s and 50 s give 250; the min holds it at the end when the position passes
    // the duration.
    if (duration > 0 && !m_seekSlider->HasCapture()) {
        const int pos = int(std::min<int64_t>(range, int64_t(range) * seconds / duration));
        if (pos > 0 && m_seekSlider->GetThumbPos() < pos)
            m_seekSlider->SetThumbPos(pos);
    }
    SetTimeText(m_elapsedText, FormatDuration(uint64_t(seconds)));
}

void PreviewWindow::OnSeek(wxCommandEvent& event)
{
    const int phase = event.GetInt();
    if (phase != PvSlider::PHASE_JUMPED && phase != PvSlider::PHASE_DRAGGED)
        return;
    const int range = m_seekSlider->GetRange();
    if (range <= 0)
        return;
    // The thumb is turned back into seconds: thumb 250 of range 1000 in a 200 s file seeks to 50
    // s.
    PlayerSeek(int(int64_t(m_seekSlider->GetThumbPos()) * m_playJob.durationSeconds / range), 0);
}

void PreviewWindow::OnVolume(wxCommandEvent&)
{
    PlayerSetVolume(m_volumeSlider->GetThumbPos(), m_volumeSlider->GetRange());
}

void PreviewWindow::OnMute(wxCommandEvent&)
{
    const int range = m_volumeSlider->GetRange();
    // The visible button tells the state: muting sends volume 0, unmuting sends the slider's value
    // again.
    if (m_volumeButton->IsShown()) {
        m_volumeButton->Show(false);
        m_muteButton->Show(true);
        PlayerSetMuteVolume(0, range);
    } else {
        m_muteButton->Show(false);
        m_volumeButton->Show(true);
        PlayerSetMuteVolume(m_volumeSlider->GetThumbPos(), range);
    }
}

void PreviewWindow::OnSnapshot(wxCommandEvent&)
{
    // Taken by the next canvas paint.
    m_snapshotRequested = true;
    // A paused video shows no new frame: paint the shown one again.
    m_canvas->Refresh(false);
}

void PreviewWindow::OnSnapshotOptions(wxCommandEvent&)
{
    // The menu is modal and local; its choices reach this pane's menu handlers, and the formats
    // submenu belongs to it once appended.
    wxMenu menu;
    menu.Append(ID_MENU_SNAPSHOT, "Snapshot", wxString());
    menu.Append(ID_MENU_OPEN_FOLDER, "Open Snapshot Folder", wxString());
    menu.Append(ID_MENU_CHANGE_FOLDER, "Change Snapshot Folder", wxString());
    auto* formats = new wxMenu;
    formats->AppendCheckItem(ID_MENU_JPEG, "JPEG", wxString());
    formats->AppendCheckItem(ID_MENU_BMP, "BMP", wxString());
    menu.Append(wxID_ANY, "Snapshot Format", formats);
    // Changing the folder is never offered here; Snapshot is offered only while the snapshot
    // button is enabled.
    menu.Enable(ID_MENU_CHANGE_FOLDER, false);
    menu.Enable(ID_MENU_SNAPSHOT, m_snapshotButton->IsEnabled());
    const bool bmp = m_playJob.snapshotFormat == FORMAT_BMP;
    // The check marks mirror the format that SnapshotPath and SaveSnapshot will use.
    menu.Check(ID_MENU_BMP, bmp);
    menu.Check(ID_MENU_JPEG, !bmp);
    const wxPoint at = m_optionsButton->GetPosition();
    // Opens just under the options button.
    PopupMenu(&menu, at.x, at.y + m_optionsButton->GetSize().GetHeight());
}

void PreviewWindow::OnOpenSnapshotFolder(wxCommandEvent&)
{
    AppUtil::OpenFolderInExplorer(m_playJob.snapshotFolder);
}

void PreviewWindow::SetJpeg(wxCommandEvent&)
{
    // The format is read when a snapshot is named and encoded, so a change applies to the next
    // one.
    m_playJob.snapshotFormat = FORMAT_JPEG;
}

void PreviewWindow::SetBmp(wxCommandEvent&)
{
    m_playJob.snapshotFormat = FORMAT_BMP;
}
