/*
 * Drives and inspects real GTK/X11 windows for the control tests. Pump and ShowAndWait spin the wx
 * event loop. OnScreen, WidgetOnScreen and ShownMessageBox ask the X server itself whether a
 * window is viewable. Each pointer helper (MoveTo, Press, Release, and Click and Drag built on
 * them) calls SyncWithServer, injects input through wxUIActionSimulator, waits until the pointer
 * state changes, then pumps, so each step is finished before the next begins. The image helpers
 * build solid and gradient pictures that SkinArchive packs into a theme zip set as the program
 * root. GrabScreen, ScreenColour and CountColour read a capture of the whole screen.
 */
#include "ControlsTestUtil.h"

#include "AppUtil.h"
#include "Await.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <filesystem>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace ctest {

// The check follows the body, so at least one pass runs even when ms is zero or negative. Each
// pass yields, dispatches pending events and sleeps 5 ms, so Pump(50) makes roughly ten passes.
void Pump(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

bool ShowAndWait(wxWindow* topLevel)
{
    topLevel->Show();
    // The result says whether the window reached the screen in time; the 100 ms pump runs either
    // way so the first paint can arrive.
    const bool ok = mvtest::Await::Until([&] { return topLevel->IsShownOnScreen(); });
    Pump(100);
    return ok;
}

bool OnScreen(wxWindow* win)
{
    return win && win->IsShown() && WidgetOnScreen(win->GetHandle());
}

bool WidgetOnScreen(GtkWidget* widget)
{
    // An unmapped widget cannot be viewable, so the server is not asked.
    if (!widget || !gtk_widget_get_mapped(widget))
        return false;
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    // Only X11 windows can be asked; under any other GDK backend the answer is false.
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    GdkDisplay* display = gdk_window_get_display(window);
    XWindowAttributes attributes{};
    // The trap keeps an X error, such as a window the server has already destroyed, from reaching
    // the default handler; a failed request leaves ok at zero.
    gdk_x11_display_error_trap_push(display);
    const Status ok = XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(display),
                                           GDK_WINDOW_XID(window), &attributes);
    gdk_x11_display_error_trap_pop_ignored(display);
    // IsViewable needs the window and every ancestor mapped, which is stricter than the toolkit's
    // own shown flag.
    return ok && attributes.map_state == IsViewable;
}

GtkWidget* ShownMessageBox()
{
    GtkWidget* shown = nullptr;
    // The list cells are the caller's to free, which happens below; the loop stops at the first
    // message dialog the server shows.
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !shown; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && WidgetOnScreen(GTK_WIDGET(w->data)))
            shown = GTK_WIDGET(w->data);
    g_list_free(windows);
    return shown;
}

bool CloseShownMessageBox()
{
    GtkWidget* box = ShownMessageBox();
    if (box)
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    return box != nullptr;
}

void SyncWithServer()
{
    // XSync with False waits until the server has handled every request, without discarding queued
    // events; without an X11 display it does nothing.
    if (GdkDisplay* display = gdk_display_get_default(); display && GDK_IS_X11_DISPLAY(display))
        XSync(GDK_DISPLAY_XDISPLAY(display), False);
}

bool SendMouse(wxWindow* win, wxEventType type, const wxPoint& pt, bool leftDown, bool ctrl)
{
    wxMouseEvent event(type);
    event.SetEventObject(win);
    event.SetId(win->GetId());
    event.SetPosition(pt);
    event.SetLeftDown(leftDown);
    event.SetControlDown(ctrl);
    // Goes straight to the window's handler and bypasses the server, so the pointer does not move;
    // the result says whether a handler took the event.
    return win->GetEventHandler()->ProcessEvent(event);
}

// After each simulated action: wait until the server shows it, then let
// the events reach the windows.
void MoveTo(wxWindow* win, const wxPoint& clientPt)
{
    const wxPoint target = win->ClientToScreen(clientPt);
    SyncWithServer();
    wxUIActionSimulator sim;
    sim.MouseMove(target);
    // The server keeps the pointer on the screen.
    const wxSize screen = wxGetDisplaySize();
    // Example: a target of (-5, 2000) on a 1920 x 1080 display is expected at (0, 1079); waiting
    // for the unclamped point would never succeed.
    const wxPoint shown(std::clamp(target.x, 0, screen.x - 1), std::clamp(target.y, 0, screen.y - 1));
    mvtest::Await::Until([&] { return wxGetMousePosition() == shown; });
    Pump(60);
}

void Press()
{
    SyncWithServer();
    wxUIActionSimulator sim;
    sim.MouseDown();
    // The wait ends once the button reads as down, so a move that follows is seen as a drag.
    mvtest::Await::Until([] { return wxGetMouseState().LeftIsDown(); });
    Pump(60);
}

void Release()
{
    SyncWithServer();
    wxUIActionSimulator sim;
    sim.MouseUp();
    mvtest::Await::Until([] { return !wxGetMouseState().LeftIsDown(); });
    Pump(60);
}

void Click(wxWindow* win, const wxPoint& clientPt)
{
    MoveTo(win, clientPt);
    Press();
    Release();
}

void Drag(wxWindow* win, const wxPoint& from, const wxPoint& to, int steps)
{
    MoveTo(win, from);
    Press();
    for (int i = 1; i <= steps; ++i)
        MoveTo(win, from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
    Release();
    Pump(50);
}

wxBitmap MakeBitmap(const wxSize& size, const wxColour& fill)
{
    return wxBitmap(Solid(size, fill));
}

wxBitmap MakeGradient(const wxSize& size)
{
    wxImage image(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const wxColour c = GradientAt(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    return wxBitmap(image);
}

wxColour GradientAt(int x, int y)
{
    // Each channel wraps every 256 pixels: (300, 10) gives (44, 10, 77).
    return wxColour(x % 256, y % 256, 77);
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    // Converts the whole bitmap on every call; x and y must lie inside it.
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool SameColour(const wxColour& a, const wxColour& b, int tolerance)
{
    // Every channel must be within tolerance: with 2, (200, 40, 40) matches (202, 38, 41) but not
    // (203, 40, 40).
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

SkinArchive::SkinArchive(const std::map<std::string, wxImage>& entries)
{
    // Saving PNG needs its handler, so all handlers are added, but only when that one is missing.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    std::filesystem::create_directories(m_dir / "Themes");
    {
        // The streams live in this block, so the archive is closed and flushed before the program
        // root is pointed at it.
        wxFFileOutputStream file(wxString::FromUTF8(m_dir / "Themes/default.zip"));
        wxZipOutputStream zip(file);
        m_ok = file.IsOk();
        for (const auto& [name, image] : entries) {
            // After the first failure the && skips the remaining writes, though every entry is
            // still visited; std::map yields the entries in name order.
            m_ok = m_ok && zip.PutNextEntry(wxString::FromUTF8(name));
            m_ok = m_ok && image.SaveFile(zip, wxBITMAP_TYPE_PNG);
        }
        // Close is evaluated first, so the archive is closed even after an earlier failure.
        m_ok = zip.Close() && m_ok;
    }
    AppUtil::SetAppRootDir(wxString::FromUTF8(m_dir.path()));
}

SkinArchive::~SkinArchive()
{
    // Clears the program root so that later code stops reading this archive.
    AppUtil::SetAppRootDir(wxString());
}

wxImage Solid(const wxSize& size, const wxColour& colour)
{
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

std::map<std::string, wxImage> StandardSkin()
{
    return {
        {"surface/base/close-normal.png", Solid({16, 16}, wxColour(200, 40, 40))},
        {"surface/base/close-over.png", Solid({16, 16}, wxColour(40, 200, 40))},
        {"surface/base/movie.png", Solid({16, 12}, wxColour(40, 40, 200))},
        {"surface/base/info_bg.png", Solid({400, 320}, wxColour(250, 250, 250))},
        {"surface/base/loading.png", Solid({360, 120}, wxColour(235, 240, 250))},
        {"surface/window/fileinformation-bg.png", Solid({420, 420}, wxColour(245, 245, 235))},
        {"application/application.png", Solid({64, 64}, wxColour(14, 177, 242))},
    };
}

wxImage GrabScreen()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    mvtest::TempDir dir;
    const std::string path = dir / "screen.png";
    // Captures the root window into a file in a temporary folder. If the capture fails, the image
    // stays not ok, and ScreenColour and CountColour treat that as having no pixels.
    mvtest::Run({"import", "-window", "root", path});
    wxImage image;
    image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return image;
}

wxColour ScreenColour(const wxImage& screen, const wxWindow* win, const wxPoint& clientPt)
{
    // The grab is in screen coordinates, so the client point is converted first; a point off the
    // grab gives wxNullColour.
    const wxPoint at = win->ClientToScreen(clientPt);
    if (!screen.IsOk() || !wxRect(screen.GetSize()).Contains(at))
        return wxNullColour;
    return wxColour(screen.GetRed(at.x, at.y), screen.GetGreen(at.x, at.y), screen.GetBlue(at.x, at.y));
}

int CountColour(const wxImage& screen, const wxRect& rect, const wxColour& colour, int tolerance)
{
    if (!screen.IsOk())
        return 0;
    // Clipping to the grab keeps every read in range; with no overlap the area is empty, the loops
    // do not run and the count is 0.
    const wxRect area = rect.Intersect(wxRect(screen.GetSize()));
    int count = 0;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            count += SameColour(wxColour(screen.GetRed(x, y), screen.GetGreen(x, y), screen.GetBlue(x, y)),
                                colour, tolerance)
                         ? 1
                         : 0;
    return count;
}

Backdrop::Backdrop(const wxColour& colour) : m_colour(colour)
{
    // Placed at (0, 0) with the display's size and no border, so its colour fills the screen.
    m_window = new wxFrame(nullptr, wxID_ANY, "backdrop", wxPoint(0, 0), wxGetDisplaySize(),
                           wxBORDER_NONE);
    m_window->SetBackgroundColour(colour);
    ShowAndWait(m_window);
}

Backdrop::~Backdrop()
{
    // Destroy defers deleting a top-level window until idle time, so the pump lets it leave the
    // screen.
    m_window->Destroy();
    Pump(50);
}

void Screenshot(const std::string& name)
{
    const char* dir = std::getenv("MV_SCREENSHOT_DIR");
    // An unset or empty variable turns screenshots off.
    if (!dir || !*dir)
        return;
    // Lets pending paints finish so that the capture shows the drawn state.
    Pump(200);
    mvtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

PaintRecorder::PaintRecorder(wxWindow* window) : m_window(window)
{
    // The binding names this object as the handler, so the recorder must be unbound before it
    // dies, which the destructor does.
    m_window->Bind(wxEVT_PAINT, &PaintRecorder::OnPaint, this);
}

PaintRecorder::~PaintRecorder()
{
    m_window->Unbind(wxEVT_PAINT, &PaintRecorder::OnPaint, this);
}

void PaintRecorder::OnPaint(wxPaintEvent& event)
{
    // Each rectangle of the update region is stored separately, so one paint can add several.
    for (wxRegionIterator it(m_window->GetUpdateRegion()); it; ++it)
        m_painted.push_back(it.GetRect());
    // Skip lets the window's own paint handler still draw.
    event.Skip();
}

}  // namespace ctest
