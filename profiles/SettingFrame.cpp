/*
 * Shows a skinned settings panel with a format-preset chooser, a save-as button, and Video and
 * Audio boxes whose eight disabled choices list the chosen profile's options. The first idle event
 * starts a CatalogLoadJob, which posts EVT_CATALOG_LOADED back to this window. OnCatalogLoaded
 * keeps the loaded catalog and fills the choices from the settings.bin entry whose id equals the
 * chooser's text. A picked profile is kept in members until OK writes it into AppSettings, updates
 * the profile pane's chooser and notifies the file list. Save As copies the current profile into
 * the catalog's "User Defined" category through LiveCatalog::Update.
 */
#include "SettingFrame.h"

#include "AppSettings.h"
#include "AppUtil.h"
#include "CatalogLoadJob.h"
#include "EventTypes.h"
#include "FileUtil.h"
#include "FormatCatalog.h"
#include "ImageUtil.h"
#include "LiveCatalog.h"
#include "MenuRowPainter.h"
#include "MenuItemArray.h"
#include "MyMenuItem.h"
#include "MyPopupMenu.h"
#include "MyTitle.h"
#include "NotifyCode.h"
#include "PaneIds.h"
#include "ProfileComboBox.h"
#include "PvBitmapButton.h"
#include "PvMediaDomain.h"
#include "PvMessageBox.h"
#include "SkinButton.h"
#include "StringUtil.h"
#include "ZR_Tool.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/textdlg.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <iterator>
#include <vector>

namespace {


// Panel coordinates of the preset label; the chooser and the save-as button share its y.
const wxPoint kPresetLabel(20, 94);
// The boxes are 100 high, so the Video box spans y 130 to 230 and the Audio box sits directly
// below it.
const wxPoint kVideoBox(20, 130);
const wxPoint kAudioBox(20, 230);
const wxSize kBoxSize(415, 100);
// One label cell: the choices' fonts are fitted to this height too.
const wxSize kLabelSize(80, 20);
// GTK draws a choice no lower than its theme allows and needs room for its
// arrow: the choices are wider than the labels' grid asks and as high as
// the theme wants, centred on their label.
constexpr int kChoiceWidth = 115;

// Each box fills its grid row by row, so an index here is row * 2 + column: Resolution and Frame
// Rate on top, Encoder and Bit Rate below.
const char* const kVideoLabels[4] = {"Resolution:", "Frame Rate:", "Encoder:", "Bit Rate:"};
const char* const kAudioLabels[4] = {"Sample Rate:", "Channel:", "Encoder:", "Bit Rate:"};

wxString FormatListPath(const wxString& name)
{
    return AppUtil::GetAppRootDir() + "/Plugin/FormatList/" + name;
}

// Returns the first capture of the pattern: for an id ending in "(*.mp4)" this gives ".mp4".
wxString IdExtensionOf(const wxString& id)
{
    return StringUtil::RegexGroup("\\(\\*(\\.[^)]+)\\)", id, 1);
}

// The local time as 14 digits, year first.
wxString LocalTimeId()
{
    // The returned buffer belongs to the caller and is freed with std::free; a null result gives
    // an empty id.
    char* text = ZRGetLocalCurrentTime("%Y%m%d%H%M%S", 16);
    if (!text)
        return wxEmptyString;
    const wxString id = wxString::FromUTF8(text);
    std::free(text);
    return id;
}

// The text content of the n-th element child (from 0) of `parent`.
wxString ChildText(const wxXmlNode* parent, int n)
{
    // Too few children, or none at all, give an empty string.
    const wxXmlNode* child = FirstElement(parent);
    for (int i = 0; child && i < n; ++i)
        child = NextElement(child);
    return child ? child->GetNodeContent() : wxString();
}

// The label in the largest font, by pixel height, in which its text and
// `alike` (labels that share its font) fit `box`; cut with "…" when even
// the smallest is too wide.
void FitLabel(wxStaticText* label, const wxSize& box, std::vector<wxString> alike = {})
{
    // The label's own text joins alike, so the chosen font fits every text of the set.
    wxClientDC dc(label);
    alike.push_back(label->GetLabel());
    const wxFont font = MenuRowPainter::FitFont(dc, false, box.y, alike, box.x);
    label->SetFont(font);
    dc.SetFont(font);
    // The dc carries the chosen font, so the cut is measured in the font the label will show.
    label->SetLabel(MenuRowPainter::Ellipsize(dc, label->GetLabel(), box.x));
    // A label sized by its text takes the new text's size at once.
    if (!label->HasFlag(wxST_NO_AUTORESIZE))
        label->SetSize(dc.GetTextExtent(label->GetLabel()));
}

// The picture of the shown category that holds the profile `id`.
wxBitmap* CategoryIcon(const ProfileComboBox* chooser, const wxXmlDocument& catalog, const wxString& id)
{
    // No popup or no item list gives nullptr.
    const MenuItemArray* categories = chooser->GetPopup() ? chooser->GetPopup()->GetItems() : nullptr;
    if (!categories)
        return nullptr;
    // A profile's group is matched to the popup item whose id equals the group's id; a match
    // without such an item lets the search go on to later groups.
    for (const wxXmlNode* group = FirstElement(catalog.GetRoot()); group; group = NextElement(group))
        for (const wxXmlNode* profile = FirstElement(group); profile; profile = NextElement(profile))
            if (profile->GetAttribute("id") == id)
                for (size_t i = 0; i < categories->GetCount(); ++i)
                    if (categories->Item(i)->GetId() == group->GetAttribute("id"))
                        return categories->Item(i)->GetImage();
    return nullptr;
}

// Only the two levels below the root are searched: groups, then their profiles.
bool HasProfileId(const wxXmlDocument& document, const wxString& id)
{
    for (const wxXmlNode* group = FirstElement(document.GetRoot()); group; group = NextElement(group))
        for (const wxXmlNode* profile = FirstElement(group); profile; profile = NextElement(profile))
            if (profile->GetAttribute("id") == id)
                return true;
    return false;
}

}  // namespace

// The caller owns the new node until it is added to a document; a null source leaves every copied
// attribute empty, and only id and alias are new.
wxXmlNode* MakeUserProfileNode(const wxXmlNode* source, const wxString& name, const wxString& id)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "subsection");
    auto copy = [&](const char* attribute) {
        node->AddAttribute(attribute, source ? source->GetAttribute(attribute) : wxString());
    };
    copy("seq");
    copy("level");
    copy("isShow");
    node->AddAttribute("id", id);
    node->AddAttribute("alias", name);
    copy("image");
    copy("description");
    // Without its parameters the copy would convert with none at all.
    copy("transfer_extra_param");
    return node;
}

wxIMPLEMENT_DYNAMIC_CLASS(SettingFrame, wxPanel);

// Cancel and the close button share OnClose, and the chooser's text event reports a pick.
wxBEGIN_EVENT_TABLE(SettingFrame, BaseWindow)
    EVT_PAINT(SettingFrame::OnPaint)
    EVT_IDLE(SettingFrame::OnFirstIdle)

    EVT_BUTTON(SettingFrame::ID_CLOSE, SettingFrame::OnClose)
    EVT_BUTTON(SettingFrame::ID_SAVE_AS, SettingFrame::OnSaveProfileAs)
    EVT_BUTTON(SettingFrame::ID_DEFAULT, SettingFrame::OnDefault)
    EVT_BUTTON(SettingFrame::ID_OK, SettingFrame::OnOk)
    EVT_BUTTON(SettingFrame::ID_CANCEL, SettingFrame::OnClose)

    EVT_COMMAND(SettingFrame::ID_SETTING_FRAME, EVT_SETTINGS_RELOAD, SettingFrame::OnReloadSettings)
    EVT_COMMAND(wxID_ANY, EVT_CATALOG_LOADED, SettingFrame::OnCatalogLoaded)
    EVT_TEXT(SettingFrame::ID_CHOOSER, SettingFrame::OnProfilePicked)
wxEND_EVENT_TABLE()

SettingFrame::SettingFrame() = default;

SettingFrame::SettingFrame(wxWindow* parent, int id, wxBitmap* skin, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : BaseWindow(parent, id, skin, pos, size, style, name)
{
    Create();
}

// Detach cuts the job off from this window, so a load that ends later queues nothing here.
SettingFrame::~SettingFrame()
{
    // The worker may still be reading; it must not queue to a window that is gone.
    if (m_loadJob)
        m_loadJob->Detach();
}

// The best size is the skin's, or 500 by 390 without a skin.
wxSize SettingFrame::DoGetBestSize() const
{
    const wxBitmap* skin = GetShape();
    return skin ? skin->GetSize() : wxSize(500, 390);
}

// The offset is negative: with a width of 500, an offset of -20 and a 24-pixel picture, this gives
// 456, so the button ends 20 pixels from the right edge.
int SettingFrame::RightAlignedX(const wxString& stem, int offset) const
{
    const wxImage picture = ImageUtil::LoadThemeImage("surface/setting/" + stem + ".png");
    return offset + GetSize().x - (picture.IsOk() ? picture.GetWidth() : 24);
}

void SettingFrame::CreateButton(int id, const wxString& stem, const wxPoint& pos, bool snapshot)
{
    wxPoint at = pos;
    // Negative x: measured from the right edge by the button's width.
    if (at.x < 0)
        at.x = RightAlignedX(stem, at.x);
    // The skin is handed to the button only when snapshot is set.
    SkinButton::Create(this, id, at, snapshot ? GetShape() : nullptr,
                       "surface/setting/" + stem + ".png", "surface/setting/" + stem + "_over.png");
}

void SettingFrame::CreateOptionBox(const wxString& label, const wxPoint& pos,
                                      const char* const labels[4], int firstChoice)
{
    auto* box = new wxStaticBox(this, wxID_ANY, label, pos, kBoxSize);
    box->SetBackgroundColour(*wxWHITE);
    m_boxes.push_back(box);
    // Two rows of label and choice, left and right half of the box.
    const int columns[2] = {5, kBoxSize.x / 2 + 5};
    const int rows[2] = {20, 55};
    {
        // The caption stays above the first row.
        wxClientDC dc(box);
        // The caption's font fits 16 pixels of height and half the box's width.
        box->SetFont(MenuRowPainter::FitFont(dc, false, rows[0] - 4, {label}, kBoxSize.x / 2));
    }
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const int index = row * 2 + column;
            const wxPoint at = pos + wxPoint(columns[column], rows[row]);
            // The labels and choices are children of the panel, not of the box, and so are placed
            // in the panel's coordinates.
            auto* text = new wxStaticText(this, wxID_ANY, labels[index], at, kLabelSize,
                                          wxST_NO_AUTORESIZE);
            text->SetBackgroundColour(*wxWHITE);
            // One font for the labels of both boxes.
            std::vector<wxString> grid(std::begin(kVideoLabels), std::end(kVideoLabels));
            grid.insert(grid.end(), std::begin(kAudioLabels), std::end(kAudioLabels));
            FitLabel(text, kLabelSize, grid);
            // Only the left column has a 4-pixel gap between label and choice.
            const int gap = column == 0 ? 4 : 0;
            auto* choice = new wxChoice(this, wxID_ANY, at + wxPoint(kLabelSize.x + gap, 0));
            const int height = choice->GetBestSize().y;
            // The choice keeps the theme's height and is centred on its label: a height of 30 puts
            // it 5 pixels above the label's top.
            choice->SetSize(at.x + kLabelSize.x + gap, at.y + (kLabelSize.y - height) / 2,
                            kChoiceWidth, height);
            // What the theme draws around the text (frame, padding, arrow) is
            // the same for every choice.
            m_choiceTextWidth = kChoiceWidth - (choice->GetSizeFromTextSize(0).x);
            // The lists only inform: shown, but not offered for editing.
            choice->Disable();
            // The video box's choices take indices from CHOICE_RESOLUTION and the audio box's from
            // CHOICE_SAMPLE_RATE, in label order.
            m_choices[firstChoice + index] = choice;
        }
}

bool SettingFrame::Create()
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_settings = AppSettings::Get();
    const int width = GetSize().x;
    const int height = GetSize().y;

    // At x -20 the close button ends 20 pixels from the right edge.
    CreateButton(ID_CLOSE, "close", wxPoint(-20, 5), true);
    new MyTitle(this, wxID_ANY, ImageUtil::LoadThemeBitmap("surface/setting/setting_title.png"),
                GetParent(), wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE, wxPanelNameStr);

    m_preset = new wxStaticText(this, wxID_ANY, "Format Preset:", kPresetLabel);
    m_preset->SetBackgroundColour(*wxWHITE);
    // The width divides before it multiplies: a width of 500 gives 83 * 3 + 10 = 259.
    const wxSize chooserSize((width / 6) * 3 + 10, 22);
    // The label leaves the chooser room left of the save-as button.
    const int saveAsX = RightAlignedX("saveAs", -30);
    // With saveAsX at 446 and a chooser 259 wide, the label gets 446 - 4 - 259 - 2 - 20 = 161
    // pixels: 4 before the save-as button, 2 between label and chooser.
    FitLabel(m_preset, wxSize(saveAsX - 4 - chooserSize.x - 2 - kPresetLabel.x, chooserSize.y));

    FormatEntry entry;
    if (m_settings && m_settings->catalog)
        FindProfile(*m_settings->catalog, m_settings->profileId, entry);
    // FitLabel has already resized the label to its text, so the chooser begins 2 pixels after the
    // label's final width.
    const wxPoint chooserPos(kPresetLabel.x + m_preset->GetSize().x + 2, kPresetLabel.y);
    m_combo = new ProfileComboBox(this, ID_CHOOSER, chooserPos, chooserSize,
                                  ProfileComboBox::kChooserStyle, wxDefaultValidator);
    m_combo->SetValue(entry.alias);
    // The icon of the profile's own category, as in the profile pane.
    if (m_settings && m_settings->catalog)
        if (wxBitmap* icon = CategoryIcon(m_combo, *m_settings->catalog, entry.id))
            m_combo->SetBitmap(icon);

    // The panel edits copies; AppSettings changes only in OnOk.
    if (m_settings) {
        m_profileId = m_settings->profileId;
        m_idExtension = m_settings->idExtension;
        m_outputExtension = m_settings->outputExtension;
    }

    CreateButton(ID_SAVE_AS, "saveAs", wxPoint(saveAsX, kPresetLabel.y), false);
    CreateOptionBox("Video", kVideoBox, kVideoLabels, CHOICE_RESOLUTION);
    CreateOptionBox("Audio", kAudioBox, kAudioLabels, CHOICE_SAMPLE_RATE);

    CreateButton(ID_DEFAULT, "default", wxPoint(15, height - 40), true);
    CreateButton(ID_OK, "ok", wxPoint(270, height - 40), true);
    CreateButton(ID_CANCEL, "cancel", wxPoint(355, height - 40), true);
    return true;
}

void SettingFrame::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (const wxBitmap* skin = GetShape())
        dc.DrawBitmap(*skin, 0, 0, true);
}

void SettingFrame::CloseDialog()
{
    if (wxWindow* dialog = GetParent())
        dialog->Close(true);
}

void SettingFrame::OnClose(wxCommandEvent&)
{
    CloseDialog();
}

void SettingFrame::OnDefault(wxCommandEvent&)
{
}

void SettingFrame::OnReloadSettings(wxCommandEvent&)
{
    FillChoices();
}

void SettingFrame::OnFirstIdle(wxIdleEvent& event)
{
    // Skip lets other idle handlers run; m_loadStarted starts the job only once.
    event.Skip();
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    m_loadJob = std::make_shared<CatalogLoadJob>(GetEventHandler(), GetId(),
                                                 FormatListPath("format_catalog.bin"));
    // A job that fails to start is dropped, so OnCatalogLoaded ignores the catalog part.
    if (!CatalogLoadJob::Start(m_loadJob))
        m_loadJob.reset();
}

void SettingFrame::OnCatalogLoaded(wxCommandEvent&)
{
    // The document is taken only from a finished job; the choices are refilled in any case.
    if (m_loadJob && m_loadJob->IsFinished()) {
        std::unique_ptr<wxXmlDocument> document = m_loadJob->TakeDocument();
        if (document) {
            // m_userDefined points into the root just moved into m_document.
            m_document.SetRoot(document->DetachRoot());
            m_catalogPath = m_loadJob->GetPath();
            m_userDefined = PvMediaDomain::FindNodeByAttribute(m_document, "User Defined", "id");
        }
    }
    FillChoices();
}

wxArrayString SettingFrame::SplitOptionList(const wxString& list)
{
    wxArrayString entries;
    wxStringTokenizer tokens(list, "|");
    while (tokens.HasMoreTokens())
        entries.Add(tokens.GetNextToken());
    return entries;
}

int SettingFrame::LoadOptionLists(const wxString& path)
{
    // A missing file returns 0 and a file that fails to load returns -1; otherwise the count of
    // entries whose id matches the chooser's text.
    if (!ZRIsFileExists(FileUtil::ToNative(path).c_str()))
        return 0;
    wxXmlDocument document;
    if (!LoadCatalogFile(document, path))
        return -1;
    const wxString current = m_combo->GetValue();
    int matches = 0;
    for (const wxXmlNode* group = FirstElement(document.GetRoot()); group; group = NextElement(group)) {
        for (const wxXmlNode* entry = FirstElement(group); entry; entry = NextElement(entry)) {
            // The break below ends only this group: a matching entry in a later group counts again
            // and overwrites the lists.
            if (!entry->HasAttribute("id") || entry->GetAttribute("id") != current)
                continue;
            ++matches;
            m_setting.id = entry->GetAttribute("id");
            // Blocks 1 to 3 hold lists 1-4, 5-8 and 9-10.
            const int perBlock[3] = {4, 4, 2};
            int list = 0;
            const wxXmlNode* block = FirstElement(entry);
            for (int b = 0; b < 3; ++b) {
                for (int i = 0; i < perBlock[b]; ++i)
                    m_setting.lists[list++] = ChildText(block, i);
                block = block ? NextElement(block) : nullptr;
            }
            break;
        }
    }
    // m_setting.id is not cleared between calls, so after no match it may still hold an earlier
    // id.
    return m_setting.id.empty() ? 0 : matches;
}

void SettingFrame::FillChoices()
{
    // The choices are emptied first, so any failure below leaves them empty.
    for (wxChoice* choice : m_choices)
        choice->Clear();
    // A missing file, a failed load and no matching entry all return here.
    if (LoadOptionLists(FormatListPath("settings.bin")) <= 0)
        return;
    wxArrayString entries[CHOICE_COUNT];
    for (int i = 0; i < CHOICE_COUNT; ++i)
        entries[i] = SplitOptionList(m_setting.lists[i]);
    FillChoices(entries);
}

void SettingFrame::FillChoices(const wxArrayString (&entries)[CHOICE_COUNT])
{
    // One font for all the lists.
    std::vector<wxString> texts;
    for (const wxArrayString& list : entries)
        texts.insert(texts.end(), list.begin(), list.end());
    // The first choice's dc measures the entries of every list, which share one font.
    wxClientDC dc(m_choices[0]);
    const wxFont font = MenuRowPainter::FitFont(dc, false, kLabelSize.y, texts, m_choiceTextWidth);
    dc.SetFont(font);
    for (int i = 0; i < CHOICE_COUNT; ++i) {
        m_choices[i]->SetFont(font);
        for (const wxString& entry : entries[i])
            m_choices[i]->Append(MenuRowPainter::Ellipsize(dc, entry, m_choiceTextWidth));
        // An empty list keeps no selection.
        if (!m_choices[i]->IsEmpty())
            m_choices[i]->SetSelection(0);
    }
}

void SettingFrame::OnProfilePicked(wxCommandEvent& event)
{
    // The event's string is the text to show; its client data, when set, is the picked menu item.
    m_combo->SetValue(event.GetString());
    auto* item = static_cast<MyMenuItem*>(event.GetClientData());
    if (!item)
        return;
    m_profileId = item->GetId();
    // The extension of the profile itself: an alias need not end in "(*.ext)".
    m_outputExtension = "." + ExtensionFromLabel(m_profileId);
    // The id's "(*.ext)" part, as in IdExtensionOf.
    m_idExtension = IdExtensionOf(m_profileId);
    // The chooser shows the icon of the picked item's parent category.
    if (const MyMenuItem* category = item->GetParent())
        m_combo->SetBitmap(category->GetImage());
    m_combo->Refresh();
}

void SettingFrame::OnOk(wxCommandEvent&)
{
    if (m_settings) {
        m_settings->profileId = m_profileId;
        m_settings->outputExtension = m_outputExtension;
        m_settings->idExtension = m_idExtension;
    }
    // The profile pane's chooser shows the same alias.
    if (auto* paneChooser = dynamic_cast<ProfileComboBox*>(wxWindow::FindWindowById(PANE_PROFILE_CHOOSER))) {
        paneChooser->SetValue(m_combo->GetValue());
        paneChooser->Refresh();
    }
    // The file list is attached before Notify, so it receives the profile change.
    if (auto* fileList = dynamic_cast<PvObserver*>(wxWindow::FindWindowById(PANE_FILE_LIST)))
        Attach(fileList);
    SetState(NOTIFY_PROFILE_CHANGED);
    Notify(m_combo);
    CloseDialog();
}

void SettingFrame::OnSaveProfileAs(wxCommandEvent&)
{
    SaveProfileAs();
}

wxString SettingFrame::NewUserProfileId(const wxXmlDocument& document, const wxXmlNode* source)
{
    const wxString stamp = LocalTimeId();
    // source must not be null: its id gives the extension.
    const wxString extension = IdExtensionOf(source->GetAttribute("id"));
    const wxString suffix = extension.empty() ? wxString() : " (*" + extension + ")";
    wxString id = stamp + suffix;
    // Duplicate ids get a counter from 2: for a stamp S and ".mp4", "S (*.mp4)" is taken, then
    // "S-2 (*.mp4)", and so on.
    for (int n = 2; HasProfileId(document, id); ++n)
        id = wxString::Format("%s-%d%s", stamp, n, suffix);
    return id;
}

bool SettingFrame::AppendUserProfile(const wxString& sourceAlias, const wxString& name,
                                     wxString& reason)
{
    // The file as it is now: the customiser or another running copy of the
    // program may have rewritten it since this editor read it, and
    // appending to the old copy would undo that.
    wxXmlDocument fresh;
    const bool saved = LiveCatalog::Update(
        fresh,
        [&](wxXmlDocument& document, wxString& why) {
            // The lambda works on the freshly read document, and why receives the reason for a
            // refusal.
            wxXmlNode* userDefined = PvMediaDomain::FindNodeByAttribute(document, "User Defined", "id");
            const wxXmlNode* source = PvMediaDomain::FindNodeByAttribute(document, sourceAlias, "alias");
            if (!userDefined) {
                why = "The catalog has no \"User Defined\" category.";
                return false;
            }
            // The alias lookup can return the category node itself, which is no profile to copy.
            if (!source || source == userDefined) {
                why = "The catalog holds no profile \"" + sourceAlias + "\" to copy.";
                return false;
            }
            userDefined->AddChild(
                MakeUserProfileNode(source, name, NewUserProfileId(document, source)));
            return true;
        },
        2, &reason);
    if (!saved)
        return false;
    // The fresh root replaces the old one, and m_userDefined is looked up again because the old
    // pointer belonged to the replaced root.
    m_document.SetRoot(fresh.DetachRoot());
    m_userDefined = PvMediaDomain::FindNodeByAttribute(m_document, "User Defined", "id");
    return true;
}

void SettingFrame::SaveProfileAs()
{
    // The profile copied is the one the chooser shows, looked up by alias.
    const wxString current = m_combo->GetValue();
    // Nothing can be saved before the catalog is loaded.
    if (!m_document.GetRoot())
        return;
    wxString name = current;
    // A save that fails is reported and the name is asked again as typed.
    for (;;) {
        wxTextEntryDialog ask(this, "Please enter new profile's name:\n", "Save Profile As", name,
                              wxOK | wxCANCEL);
        // Cancel or an empty name ends the loop without saving.
        if (ask.ShowModal() != wxID_OK || ask.GetValue().empty())
            return;
        name = ask.GetValue();
        wxString reason;
        if (AppendUserProfile(current, name, reason))
            return;
        // After a failure the dialog is shown again with the name as typed.
        PvMessageBox::Show(LiveCatalog::FailureMessage(reason), "Save Profile As", wxOK | wxICON_ERROR,
                           this);
    }
}
