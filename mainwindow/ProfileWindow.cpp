/*
 * The profile bar of the main window: a bold "Profile:" label, a combo box for choosing the
 * conversion profile, a settings button and an "Apply to All" check box, each drawn over a crop of
 * the skin at its own spot. Create shows the catalog's first shown profile and records its id and
 * extensions in the shared AppSettings. Choosing a profile in the combo records it the same way
 * and calls Notify with NOTIFY_PROFILE_CHANGED. Ticking the box asks first, then calls Notify with
 * NOTIFY_APPLY_TO_ALL and 1 or 0. The settings dialog opens from the button, or when an observed
 * subject reports NOTIFY_OPEN_SETTINGS.
 */
#include "ProfileWindow.h"

#include "AppSettings.h"
#include "FormatCatalog.h"
#include "ImageUtil.h"
#include "MenuItemArray.h"
#include "MyMenuItem.h"
#include "MyPopupMenu.h"
#include "NotifyCode.h"
#include "ProfileComboBox.h"
#include "PvBitmapButton.h"
#include "PvCheckBox.h"
#include "PvStaticText.h"
#include "PvMessageBox.h"
#include "SettingDialog.h"
#include "StringUtil.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace {

// The horizontal gap after the combo and after the settings button. With the combo at x 62 and 288
// wide, the button lands at x 62 + 288 + 8 = 358.
constexpr int kSpacing = 8;
const wxPoint kComboPos(62, 2);
const wxSize kComboSize(288, 22);

// Group 1 is the dotted extension inside a trailing "(*.ext)": an id such as "Video (*.mp4)" gives
// ".mp4".
wxString IdExtension(const wxString& id)
{
    return StringUtil::RegexGroup("\\(\\*(\\.[^)]+)\\)", id, 1);
}

// The id of the first shown group that holds a shown profile: the group of
// the profile that is current at start.
wxString GroupOfFirstShownProfile(const wxXmlDocument& catalog)
{
    // A catalog without a root element has no groups, so there is no group id.
    if (!catalog.GetRoot())
        return wxEmptyString;
    // Groups are walked in document order. Text and other non-element nodes are skipped, as are
    // hidden groups. A shown group that holds only hidden profiles is passed over as well.
    for (const wxXmlNode* group = catalog.GetRoot()->GetChildren(); group; group = group->GetNext()) {
        if (group->GetType() != wxXML_ELEMENT_NODE || !IsShownNode(group))
            continue;
        for (const wxXmlNode* profile = group->GetChildren(); profile; profile = profile->GetNext())
            if (profile->GetType() == wxXML_ELEMENT_NODE && IsShownNode(profile))
                return group->GetAttribute("id", wxEmptyString);
    }
    // With no shown profile anywhere, no category id equals this, so the combo keeps its default
    // icon.
    return wxEmptyString;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ProfileWindow, wxPanel);

wxBEGIN_EVENT_TABLE(ProfileWindow, BaseWindow)
    EVT_PAINT(ProfileWindow::OnPaint)

    EVT_TEXT(ProfileWindow::ID_PROFILE_COMBO, ProfileWindow::OnProfileChosen)
    EVT_COMMAND(ProfileWindow::ID_APPLY_TO_ALL, wxEVT_COMMAND_PVCHECKBOX_CLICKED,
                ProfileWindow::OnApplyToAll)
    EVT_BUTTON(ProfileWindow::ID_SETTINGS_BUTTON, ProfileWindow::OpenSettings)
wxEND_EVENT_TABLE()

ProfileWindow::ProfileWindow() = default;

bool ProfileWindow::Create(wxWindow* parent, int id, wxBitmap* skin, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
{
    if (!BaseWindow::Create(parent, id, skin, pos, size, style, name))
        return false;
    // OnPaint covers the whole pane with the skin, so the background is not erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Without settings the catalog is null: the combo then starts empty and no profile is
    // recorded.
    m_settings = AppSettings::Get();
    wxBitmap* face = GetShape();
    const wxXmlDocument* catalog = m_settings ? m_settings->catalog : nullptr;

    wxFont labelFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    labelFont.SetPointSize(10);
    labelFont.SetWeight(wxFONTWEIGHT_BOLD);
    m_label = new PvStaticText(this, wxID_ANY, "Profile:", labelFont, nullptr, wxPoint(0, 2));
    m_label->SetBackground(face);

    m_combo = new ProfileComboBox(this, ID_PROFILE_COMBO, kComboPos, kComboSize,
                                  ProfileComboBox::kChooserStyle);
    if (catalog) {
        // The alias is what is shown, and the id of the same first shown profile is what is
        // recorded.
        m_combo->SetValue(GetFirstShownProfileAttribute(*catalog, "alias"));
        if (m_settings)
            SetCurrentProfile(GetFirstShownProfileAttribute(*catalog, "id"));
        // The icon of the shown profile's own group, which need not be the
        // first group (an empty "Recent" may come first).
        const wxString group = GroupOfFirstShownProfile(*catalog);
        // Categories are matched by id against the group. The loop does not stop at a match, so
        // when ids repeat, the last match sets the icon.
        const MenuItemArray* categories = m_combo->GetPopup()->GetItems();
        for (size_t i = 0; i < categories->GetCount(); ++i)
            if (categories->Item(i)->GetId() == group)
                m_combo->SetBitmap(categories->Item(i)->GetImage());
    }

    // A blank 22×22 bitmap stands in when the theme image is missing, so the button's size and the
    // box's position below can still be worked out.
    wxBitmap* normal = ImageUtil::LoadThemeBitmap("surface/window/settings-normal.png");
    if (!normal)
        normal = new wxBitmap(22, 22);
    const wxPoint buttonPos(kComboPos.x + kComboSize.x + kSpacing, 0);
    m_settingsButton = new PvBitmapButton(this, ID_SETTINGS_BUTTON, buttonPos, normal->GetSize(),
                                          wxBORDER_NONE);
    m_settingsButton->SetBitmapNormal(normal);
    m_settingsButton->SetBitmapCurrent(
        ImageUtil::LoadThemeBitmap("surface/window/settings-current.png"));
    m_settingsButton->SetBitmapPressed(
        ImageUtil::LoadThemeBitmap("surface/window/settings-pressed.png"));
    // The crop comes from the same rectangle of the skin that the button covers, so the button
    // blends into the pane.
    if (face)
        m_settingsButton->SetBackgroundBitmap(ImageUtil::CropBitmap(
            *face, buttonPos.x, buttonPos.y, normal->GetWidth(), normal->GetHeight()));

    // With the 22-pixel fallback bitmap, the box sits at x 358 + 22 + 8 = 388 and y 6.
    const wxPoint boxPos(buttonPos.x + normal->GetWidth() + kSpacing, 6);
    m_applyToAllBox = new PvCheckBox(this, ID_APPLY_TO_ALL, "Apply to All", boxPos,
                                     wxDefaultSize, wxBORDER_NONE);
    wxFont boxFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    boxFont.SetWeight(wxFONTWEIGHT_BOLD);
    m_applyToAllBox->SetFont(boxFont);
    m_applyToAllBox->SetValue(true);
    // The box is fitted to its label before its size is read for the background crop.
    m_applyToAllBox->FitToLabel();
    if (face) {
        const wxSize boxSize = m_applyToAllBox->GetSize();
        m_applyToAllBox->SetBackgroundBitmap(
            ImageUtil::CropBitmap(*face, boxPos.x, boxPos.y, boxSize.x, boxSize.y));
    }
    return true;
}

wxString ProfileWindow::ExtensionOfProfile(const wxString& id)
{
    return "." + ExtensionFromLabel(id);
}

// This dereferences m_settings, so every caller checks it first.
void ProfileWindow::SetCurrentProfile(const wxString& id)
{
    m_settings->profileId = id;
    m_settings->idExtension = IdExtension(id);
    // The extension comes from the profile itself, not from the shown alias,
    // which need not end in "(*.ext)".
    m_settings->outputExtension = ExtensionOfProfile(id);
}

// Only NOTIFY_OPEN_SETTINGS is acted on, and the argument is ignored. A synthetic button event
// runs the same handler as a click.
void ProfileWindow::Update(PvSubject* subject, void*)
{
    if (subject && subject->GetState() == NOTIFY_OPEN_SETTINGS) {
        wxCommandEvent dummy(wxEVT_BUTTON, ID_SETTINGS_BUTTON);
        OpenSettings(dummy);
    }
}

// The skin is drawn with its mask at the origin. Without a skin, nothing is painted.
void ProfileWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (const wxBitmap* face = GetShape())
        dc.DrawBitmap(*face, 0, 0, true);
}

// The event's client data is the chosen menu item. Text typed into the combo carries none: that
// text is shown, but nothing is recorded and nothing is notified.
void ProfileWindow::OnProfileChosen(wxCommandEvent& event)
{
    auto* item = static_cast<MyMenuItem*>(event.GetClientData());
    m_combo->SetValue(event.GetString());
    if (!item)
        return;
    if (m_settings)
        SetCurrentProfile(item->GetId());
    // A profile's icon is that of its parent category, when it has one.
    if (const MyMenuItem* category = item->GetParent())
        m_combo->SetBitmap(category->GetImage());
    m_combo->Refresh();

    SetState(NOTIFY_PROFILE_CHANGED);
    Notify(nullptr);
}

// A non-zero int means the box was ticked. Declining the question unticks the box and notifies
// nothing. Unticking sends 0 without asking.
void ProfileWindow::OnApplyToAll(wxCommandEvent& event)
{
    int applyToAll = 0;
    if (event.GetInt() != 0) {
        const wxString question = "Apply current profile and settings to all?\n";
        if (!PvMessageBox::AskYesNo(question, "Information", this, wxICON_QUESTION)) {
            m_applyToAllBox->SetValue(false);
            return;
        }
        applyToAll = 1;
    }
    SetState(NOTIFY_APPLY_TO_ALL);
    Notify(&applyToAll);
}

// The dialog is borderless and shaped. ShowModal blocks until the dialog closes.
void ProfileWindow::OpenSettings(wxCommandEvent&)
{
    SettingDialog dialog(this, wxID_ANY, "Setting", wxDefaultPosition, wxDefaultSize,
                         wxBORDER_NONE | wxFRAME_SHAPED, wxDialogNameStr);
    dialog.ShowModal();
}

wxString ProfileWindow::GetProfileText() const
{
    return m_combo->GetValue();
}

// With settings present, the extension comes from the recorded profile id rather than from the
// combo's text.
wxString ProfileWindow::GetExtension() const
{
    return m_settings ? m_settings->outputExtension : m_combo->GetExtension();
}

wxString ProfileWindow::GetTransferExtraParam() const
{
    return m_combo->GetTransferExtraParam();
}

bool ProfileWindow::IsApplyToAll() const
{
    return m_applyToAllBox->GetValue();
}

// This changes only what the combo shows; the recorded profile stays as it was.
void ProfileWindow::SetProfileText(const wxString& text)
{
    m_combo->SetValue(text);
    m_combo->Refresh();
}
