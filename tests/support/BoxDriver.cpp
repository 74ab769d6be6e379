/*
 * A wxModalDialogHook whose Enter and Exit track modal dialogs as they open and close, while a 50
 * ms timer calls Tick from whatever event loop is running. In message-box mode, Enter records each
 * box and either returns the reply at once, so the box never shows, or keeps it as m_open. TickBox
 * then waits until the X server reports that box viewable, records its frame and monitor, runs
 * Look and answers by response, key or click. In type mode, Enter collects dialogs of m_type, and
 * TickDialogs passes the innermost modal one to the handler.
 */
#include "BoxDriver.h"

#include "Await.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>

namespace mvtest {

namespace {

// Ticks a mapped box waits before it is read, so that it has its final place.
constexpr int kSettleTicks = 3;

// Any reply other than yes, no or cancel, wxID_OK included, becomes GTK_RESPONSE_OK.
GtkResponseType ResponseOf(int reply)
{
    switch (reply) {
    case wxID_YES:
        return GTK_RESPONSE_YES;
    case wxID_NO:
        return GTK_RESPONSE_NO;
    case wxID_CANCEL:
        return GTK_RESPONSE_CANCEL;
    default:
        return GTK_RESPONSE_OK;
    }
}

void SyncWithServer(GdkDisplay* display)
{
    // XSync waits until the server has handled every queued request, so the simulated input that
    // follows comes after the focus or pointer change; on other displays nothing is done.
    if (GDK_IS_X11_DISPLAY(display))
        XSync(GDK_DISPLAY_XDISPLAY(display), False);
}

// Mapped and viewable as the X server has it, not only as GTK believes.
bool Viewable(GtkWidget* widget)
{
    if (!gtk_widget_get_mapped(widget))
        return false;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    GdkDisplay* display = gdk_window_get_display(window);
    XWindowAttributes attributes{};
    // The trap keeps an X error from a window that has just gone from ending the run; a failed
    // query leaves ok zero, so the box counts as not viewable.
    gdk_x11_display_error_trap_push(display);
    const Status ok =
        XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window), &attributes);
    gdk_x11_display_error_trap_pop_ignored(display);
    return ok && attributes.map_state == IsViewable;
}

}  // namespace

bool HandKeyboard(GtkWidget* window)
{
    // Focus is requested each call until GTK reports the window active; the caller retries on its
    // next tick while this returns false.
    if (gtk_window_is_active(GTK_WINDOW(window)))
        return true;
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(gdkWindow), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
    return false;
}

BoxDriver::BoxDriver(Answer how, int reply) : m_how(how), m_reply(reply), m_key(WXK_RETURN)
{
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    m_timer.Start(50);  // whichever loop runs, the innermost dialog's too
    Register();
}

BoxDriver::BoxDriver(wxClassInfo* type, Handler handle, Opened opened)
    : BoxDriver(Answer::AT_ONCE, wxID_ANY)
{
    m_type = type;
    m_handle = std::move(handle);
    m_opened = std::move(opened);
}

BoxDriver::~BoxDriver()
{
    Unregister();
}

std::vector<wxString> BoxDriver::messages() const
{
    std::vector<wxString> texts;
    for (const Box& box : m_boxes)
        texts.push_back(box.message);
    return texts;
}

void BoxDriver::Clear()
{
    // An open box keeps its record: it is still to be read and answered.
    m_boxes.erase(m_boxes.begin(), m_open ? m_boxes.end() - 1 : m_boxes.end());
}

int BoxDriver::ReplyTo(const wxMessageDialog& box) const
{
    if (m_reply != wxID_ANY)
        return m_reply;
    return (box.GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
}

int BoxDriver::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    // In type mode, message boxes return wxID_NONE and so are shown normally, leaving them to
    // another driver.
    if (m_type) {
        if (box || !dialog->IsKindOf(m_type))
            return wxID_NONE;
        // A GTK file chooser enters twice: as itself and as a dialog.
        if (m_opened && std::find(m_dialogs.begin(), m_dialogs.end(), dialog) == m_dialogs.end())
            m_opened(dialog);
        m_dialogs.push_back(dialog);
        return wxID_NONE;
    }
    if (!box)
        return wxID_NONE;
    // place and screen stay empty until TickBox sees the box mapped.
    m_boxes.push_back({box->GetMessage(), box->GetMessageDialogStyle(), wxRect(), wxRect()});
    if (m_how == Answer::AT_ONCE)
        return ReplyTo(*box);
    // Only the latest box is tracked; the fields below restart its settle count, answer flag and
    // hang clock.
    m_open = box;
    m_mappedTicks = 0;
    m_answered = false;
    m_looked = false;
    m_openedAt = std::chrono::steady_clock::now();
    return wxID_NONE;
}

void BoxDriver::Exit(wxDialog* dialog)
{
    // Removing by value also drops a dialog entered twice.
    m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), dialog), m_dialogs.end());
    if (dialog == m_open)
        m_open = nullptr;
}

void BoxDriver::Tick()
{
    if (m_type)
        TickDialogs();
    else
        TickBox();
}

void BoxDriver::TickDialogs()
{
    // The innermost modal dialog first: only it takes input.
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
        wxDialog* dialog = *it;
        // A collected dialog that is not modal yet is skipped and is handled on a later tick, once
        // its loop is up.
        if (!dialog->IsModal())
            continue;
        // The timer stops while the handler runs, because the handler may run nested loops whose
        // timer events would re-enter Tick; it restarts afterwards.
        m_timer.Stop();
        ++m_handled;
        // next(it).base() is the forward iterator for this element; it is erased before the
        // handler runs, so each dialog is handled once.
        m_dialogs.erase(std::next(it).base());
        const int code = m_handle(dialog);
        // IsModal is checked again because the handler may already have ended the dialog.
        if (code != wxID_NONE && dialog->IsModal())
            dialog->EndModal(code);
        m_timer.Start(50);
        return;
    }
}

void BoxDriver::TickBox()
{
    GtkWidget* widget = m_open ? m_open->GetHandle() : nullptr;
    if (!widget)
        return;
    // Past the ceiling the box is cancelled and the test fails; the message tells whether the box
    // was never seen or was seen but not answered.
    if (std::chrono::steady_clock::now() - m_openedAt > Await::kHangCeiling) {
        ADD_FAILURE() << (m_looked ? "the box was not answered: " : "the box never showed: ")
                      << m_open->GetMessage().Left(80);
        m_answered = true;
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        return;
    }
    // A box is read on its third viewable tick (count 1, 2, then 3 reaches kSettleTicks), about
    // 100 ms after it first shows; m_answered stops a second answer while one is in flight.
    if (m_answered || !Viewable(widget) || ++m_mappedTicks < kSettleTicks)
        return;
    if (!m_looked) {
        m_looked = true;
        GdkWindow* window = gtk_widget_get_window(widget);
        GdkRectangle frame{}, monitor{};
        gdk_window_get_frame_extents(window, &frame);
        gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_window_get_display(window), window),
                                 &monitor);
        // back() is this box's record, added in Enter; the frame extents include the window
        // decorations.
        m_boxes.back().place = wxRect(frame.x, frame.y, frame.width, frame.height);
        m_boxes.back().screen = wxRect(monitor.x, monitor.y, monitor.width, monitor.height);
        if (m_look)
            m_look(*m_open, widget);
    }
    Reply(widget);
}

void BoxDriver::Reply(GtkWidget* widget)
{
    const int reply = ReplyTo(*m_open);
    GdkWindow* window = gtk_widget_get_window(widget);
    GdkDisplay* display = gdk_window_get_display(window);
    wxUIActionSimulator sim;
    switch (m_how) {
    case Answer::AT_ONCE:
    case Answer::ONCE_MAPPED:
        m_answered = true;
        gtk_dialog_response(GTK_DIALOG(widget), ResponseOf(reply));
        return;
    case Answer::BY_KEY:
        // Without a window manager nobody hands the new box the keyboard:
        // press once the box has it.
        if (!HandKeyboard(widget))
            return;
        m_answered = true;
        SyncWithServer(display);
        sim.Char(m_key);
        return;
    case Answer::BY_CLICK: {
        // The button's top-left is translated into the box's coordinates and offset by the box's
        // screen origin; origin (100, 200), button at (10, 20) and 80x30 give the centre (150,
        // 235).
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), ResponseOf(reply));
        int x = 0, y = 0;
        if (!button || !gtk_widget_translate_coordinates(button, widget, 0, 0, &x, &y))
            return;  // left to the ceiling
        int originX = 0, originY = 0;
        gdk_window_get_origin(window, &originX, &originY);
        const wxPoint centre(originX + x + gtk_widget_get_allocated_width(button) / 2,
                             originY + y + gtk_widget_get_allocated_height(button) / 2);
        SyncWithServer(display);
        // The click comes on a later tick, once the pointer reports the centre, so the press lands
        // on the button.
        if (wxGetMousePosition() != centre) {
            sim.MouseMove(centre);  // the click follows once the pointer is there
            return;
        }
        m_answered = true;
        sim.MouseClick();
        return;
    }
    }
}

}  // namespace mvtest
