// The program's message boxes. Every box and every Yes/No question goes
// through here, so its text is always fitted to the screen it is shown on
// (ScreenFitText): a long name or path or many lines never push the box
// beyond the screen.
#pragma once

#include <wx/string.h>

class wxWindow;

class PvMessageBox {
public:
    // Shows text fitted to the screen parent is on (without a parent, to the
    // smallest screen); style and the answer are those of wxMessageBox
    // (wxOK, wxYES, wxNO or wxCANCEL).
    static int Show(const wxString& text, const wxString& caption, long style, wxWindow* parent);
    // A Yes/No question with a question icon unless style names another;
    // true when the answer is Yes.
    static bool AskYesNo(const wxString& text, const wxString& caption, wxWindow* parent, long style = 0);
};
