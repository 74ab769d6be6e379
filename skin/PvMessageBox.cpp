/*
 * Passes every message box's text through ScreenFitText before wxMessageBox; AskYesNo adds
 * wxYES_NO to the caller's style and compares the answer with wxYES.
 */
#include "PvMessageBox.h"

#include "ScreenFitText.h"

#include <wx/msgdlg.h>

int PvMessageBox::Show(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return wxMessageBox(ScreenFitText::ForMessageBox(text, parent), caption, style, parent);
}

bool PvMessageBox::AskYesNo(const wxString& text, const wxString& caption, wxWindow* parent, long style)
{
    return Show(text, caption, style | wxYES_NO, parent) == wxYES;
}
