/*
 * Opens a web page only when UrlFetch accepts its address, and otherwise warns the user and
 * returns false.
 */
#include "WebPageOpener.h"

#include "AppUtil.h"
#include "PvMessageBox.h"
#include "UrlFetch.h"


const char* const WebPageOpener::kRefusedText =
    "Not opened: its address in option.cfg is not an http or https address.";

bool WebPageOpener::Open(const wxString& url, wxWindow* parent)
{
    if (UrlFetch::IsFetchable(url))
        return AppUtil::OpenWebPage(url);
    PvMessageBox::Show(kRefusedText, GetAppTitle(), wxOK | wxICON_WARNING | wxCENTRE, parent);
    return false;
}
