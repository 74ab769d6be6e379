// Drives the modal dialogs a test opens while it lives. Every message box is
// recorded and answered the way the test chose; a box still open at the hang
// ceiling (Await) fails the test and is cancelled. A driver made for another
// class of dialogs hands each one to the test's handler instead and leaves
// message boxes to another driver.
#pragma once

#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <vector>

class wxClassInfo;
class wxDialog;
class wxMessageDialog;
typedef struct _GtkWidget GtkWidget;

namespace mvtest {

// Asks that a shown toolkit window get the keyboard, as a window manager
// would (Xvfb runs none); true once it has it.
bool HandKeyboard(GtkWidget* window);

class BoxDriver : public wxModalDialogHook {
public:
    enum class Answer {
        AT_ONCE,      // before the box is made: nothing reaches the screen
        ONCE_MAPPED,  // from the program, once the box is on the screen
        BY_KEY,       // a real key press on the box (Return by default)
        BY_CLICK,     // a real pointer click on the box's button
    };
    struct Box {
        wxString message;
        long style = 0;
        wxRect place;   // on the screen with its frame; empty for AT_ONCE
        wxRect screen;  // the monitor it is shown on; empty for AT_ONCE
    };
    // Runs once while a mapped box is on the screen, before it is answered.
    using Look = std::function<void(wxMessageDialog& box, GtkWidget* widget)>;

    // handle(dialog) runs once the dialog's loop is up; the dialog then ends
    // with the code it returns, unless that is wxID_NONE.
    using Handler = std::function<int(wxDialog*)>;
    // Runs as each such dialog opens, so one that ends before it could be
    // handled is still seen.
    using Opened = std::function<void(wxDialog*)>;

    // reply: wxID_YES or wxID_NO for a question, wxID_OK otherwise;
    // wxID_ANY answers each box with its affirmative button.
    explicit BoxDriver(Answer how = Answer::AT_ONCE, int reply = wxID_ANY);
    // For the dialogs of type (native ones too), the innermost first.
    BoxDriver(wxClassInfo* type, Handler handle, Opened opened = {});
    ~BoxDriver() override;
    BoxDriver(const BoxDriver&) = delete;
    BoxDriver& operator=(const BoxDriver&) = delete;

    // The key BY_KEY presses.
    void SetKey(int keyCode) { m_key = keyCode; }
    void SetLook(Look look) { m_look = std::move(look); }

    const std::vector<Box>& boxes() const { return m_boxes; }
    // Dialogs handed to the handler so far.
    int handled() const { return m_handled; }
    std::vector<wxString> messages() const;
    // True while a box this driver answers is open.
    bool Showing() const { return m_open != nullptr; }
    // Forgets the boxes seen so far.
    void Clear();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void Tick();
    void TickBox();
    void TickDialogs();
    int ReplyTo(const wxMessageDialog& box) const;
    void Reply(GtkWidget* widget);

    Answer m_how;
    int m_reply;
    int m_key;
    Look m_look;
    wxClassInfo* m_type = nullptr;  // null: this driver answers message boxes
    Handler m_handle;
    Opened m_opened;
    std::vector<wxDialog*> m_dialogs;  // open dialogs of m_type, in order
    int m_handled = 0;
    std::vector<Box> m_boxes;
    wxMessageDialog* m_open = nullptr;
    int m_mappedTicks = 0;
    bool m_looked = false;
    bool m_answered = false;
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_openedAt;
};

}  // namespace mvtest
