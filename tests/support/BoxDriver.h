// Drives the message boxes a test opens while it lives: every box is
// recorded and answered the way the test chose. A box still open at the hang
// ceiling (Await) fails the test and is cancelled.
#pragma once

#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <vector>

class wxDialog;
class wxMessageDialog;
typedef struct _GtkWidget GtkWidget;

namespace mvtest {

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

    // reply: wxID_YES or wxID_NO for a question, wxID_OK otherwise;
    // wxID_ANY answers each box with its affirmative button.
    explicit BoxDriver(Answer how = Answer::AT_ONCE, int reply = wxID_ANY);
    ~BoxDriver() override;
    BoxDriver(const BoxDriver&) = delete;
    BoxDriver& operator=(const BoxDriver&) = delete;

    // The key BY_KEY presses.
    void SetKey(int keyCode) { m_key = keyCode; }
    void SetLook(Look look) { m_look = std::move(look); }

    const std::vector<Box>& boxes() const { return m_boxes; }
    std::vector<wxString> messages() const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void Tick();
    int ReplyTo(const wxMessageDialog& box) const;
    void Reply(GtkWidget* widget);

    Answer m_how;
    int m_reply;
    int m_key;
    Look m_look;
    std::vector<Box> m_boxes;
    wxMessageDialog* m_open = nullptr;
    int m_mappedTicks = 0;
    bool m_looked = false;
    bool m_answered = false;
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_openedAt;
};

}  // namespace mvtest
