/*
 * A borderless, shaped top-level frame that loads its options when created and answers the update
 * check. Create builds the window, sets the theme icon and loads the options file. An
 * EVT_UPDATE_CHECK_RESULT event carries the reply text, which DescribeUpdateResult turns into a
 * message; when IsNewerVersion finds the reply newer than the running version, the message offers
 * the product page. Versions are compared part by part between dots, digit runs by value and other
 * parts as text.
 */
#include "FrameBase.h"

#include "AppUtil.h"
#include "EventTypes.h"
#include "ImageUtil.h"
#include "OptionDomain.h"
#include "PvMessageBox.h"
#include "ShapeWindow.h"
#include "WebPageOpener.h"

#include <wx/icon.h>
#include <wx/tokenzr.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(FrameBase, wxFrame);

namespace {

// wxFRAME_SHAPED alone keeps the window manager's title bar and border on GTK;
// the skin draws its own, so the frame asks for none.
constexpr long kFrameStyle = wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED | wxBORDER_NONE;

}  // namespace

wxBEGIN_EVENT_TABLE(FrameBase, wxFrame)
    EVT_COMMAND(wxID_ANY, EVT_UPDATE_CHECK_RESULT, FrameBase::OnUpdateResult)
wxEND_EVENT_TABLE()

FrameBase::FrameBase() = default;

FrameBase::~FrameBase() = default;

// Options are made only once the window exists; when wxFrame::Create fails they stay null, which
// OnUpdateResult checks before opening the page.
bool FrameBase::Create(int id, const wxString& title, const wxSize& size)
{
    if (!wxFrame::Create(nullptr, id, title, wxDefaultPosition, size,
                         kFrameStyle, wxFrameNameStr))
        return false;
    SetAppIcon(this);
    options = std::make_unique<OptionDomain>(GetOptionFilePath());
    options->Load();
    return true;
}

bool FrameBase::SetRoundedShape(int width, int height, double radius)
{
    return ShapeWindow::SetRoundedShape(this, wxSize(width, height), radius);
}

// An empty override: a refresh asked of this frame repaints nothing.
void FrameBase::Refresh(bool, const wxRect*) {}

void FrameBase::SetAppIcon(wxTopLevelWindow* window)
{
    const wxBitmap picture = ImageUtil::LoadThemeBitmapValue("application/application.png");
    // When the theme picture cannot be loaded, the window keeps the icon it had.
    if (!picture.IsOk())
        return;
    wxIcon icon;
    icon.CopyFromBitmap(picture);
    window->SetIcon(icon);
}

namespace {

// A run of ASCII digits as a number of any length: without its leading
// zeros, the longer is the larger, and of two as long the one that sorts later.
int CompareDigits(const wxString& a, const wxString& b)
{
    // find_first_not_of gives npos for a run of zeros, so the min leaves an empty string and "000"
    // equals "0"; "0010" against "9" compares "10" with "9", and the longer wins.
    const size_t za = std::min(a.find_first_not_of('0'), a.length());
    const size_t zb = std::min(b.find_first_not_of('0'), b.length());
    const wxString x = a.Mid(za);
    const wxString y = b.Mid(zb);
    if (x.length() != y.length())
        return x.length() < y.length() ? -1 : 1;
    // With equal lengths, text order is number order; callers use only the sign of the result.
    return x.compare(y);
}

bool IsDigits(const wxString& text)
{
    // An empty part, as between two dots, is not a number and is compared as text.
    if (text.empty())
        return false;
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

bool FrameBase::IsNewerVersion(const wxString& latest, const wxString& current)
{
    wxStringTokenizer a(latest.Strip(wxString::both), ".");
    wxStringTokenizer b(current.Strip(wxString::both), ".");
    // A side that runs out of parts counts as "0", so "1.2" and "1.2.0" are equal and give false;
    // "1.10" against "1.9" gives true, since 10 > 9 by value.
    while (a.HasMoreTokens() || b.HasMoreTokens()) {
        const wxString x = a.HasMoreTokens() ? a.GetNextToken() : wxString("0");
        const wxString y = b.HasMoreTokens() ? b.GetNextToken() : wxString("0");
        if (IsDigits(x) && IsDigits(y)) {
            if (const int order = CompareDigits(x, y))
                return order > 0;
        } else if (x != y) {
            // A part with anything but digits, such as "2b", is ordered as text against the other.
            return x > y;
        }
    }
    return false;
}

FrameBase::UpdateMessage FrameBase::DescribeUpdateResult(const wxString& latest,
                                                         const wxString& current)
{
    const wxString caption = GetAppTitle();
    UpdateMessage message;
    // Anything but a plain version is a failed check (and no box is sized
    // by a reply's text).
    if (!OptionDomain::IsPlainVersion(latest)) {
        message.text = "Update failed!Please check if the network is available.";
    } else if (IsNewerVersion(latest, current)) {
        message.askToDownload = true;
        message.text = "A new version of " + caption + "(" + latest +
                       ") is available. Click Yes to open download page.";
    } else {
        // A reply older than the running version also lands here.
        message.text = "This version of " + caption + "(" + current + ") is the latest version.";
    }
    return message;
}

void FrameBase::OnUpdateResult(wxCommandEvent& event)
{
    const wxString caption = GetAppTitle();
    const UpdateMessage message = DescribeUpdateResult(event.GetString(), GetAppVersion());
    if (!message.askToDownload) {
        PvMessageBox::Show(message.text, caption, wxOK | wxCENTRE, nullptr);
        return;
    }
    // Only Yes, with options loaded, opens the page.
    if (PvMessageBox::AskYesNo(message.text, caption, this, wxCENTRE) && options)
        WebPageOpener::Open(options->GetProductPageUrl(), this);
}
