/*
 * Builds a throwaway program folder for the profile tests and drives windows with real input. The
 * constructor either writes a theme zip of single-colour PNGs or copies a given archive. It then
 * points the application root at the folder, saves the catalog XML through CatalogWriter, and
 * parses the same text into the document that AppSettings and the app's client data point at, so
 * the environment must outlive every window that uses them. The catalog builders produce that XML
 * text; the pointer helpers move and click through wxUIActionSimulator or XTEST and pump events
 * after each step, and the screen helpers read pixels back to check what was painted.
 */
#include "ProfileTestEnv.h"

#include "AppUtil.h"
#include "Await.h"
#include "CatalogWriter.h"
#include "MenuRowPainter.h"
#include "MyLeafMenu.h"
#include "MyPopupMenu.h"
#include "ProfileComboBox.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>
#include <wx/window.h>
#include <wx/zipstrm.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace ptest {

namespace {

// One theme entry: its path inside the zip and the pixel size its PNG is drawn at.
struct Picture {
    const char* entry;
    int width;
    int height;
};

// Every picture the chooser and the profile pane load.
const Picture kPictures[] = {
    {"surface/test/cat-red.png", 24, 24},
    {"surface/test/cat-green.png", 24, 24},
    {"surface/test/cat-blue.png", 24, 24},
    {"surface/test/cat-yellow.png", 24, 24},
    {"surface/test/profile.png", 32, 32},
    {"surface/mypopmenu/custom.png", 60, 20},
    {"surface/mypopmenu/custom_over.png", 60, 20},
    {"surface/mypopmenu/spinButton/left.png", 20, 20},
    {"surface/mypopmenu/spinButton/left_over.png", 20, 20},
    {"surface/mypopmenu/spinButton/right.png", 20, 20},
    {"surface/mypopmenu/spinButton/right_over.png", 20, 20},
    {"surface/mypopmenu/close.png", 16, 16},
    {"surface/mypopmenu/close_over.png", 16, 16},
    {"surface/window/settings-normal.png", 26, 24},
    {"surface/window/settings-current.png", 26, 24},
    {"surface/window/settings-pressed.png", 26, 24},
};

// Fills the whole picture with the IconColour of its entry, so a screen check can tell by colour
// alone which icon is painted; for example, cat-red.png becomes 24x24 pixels of (220, 30, 30).
wxImage DrawPicture(const Picture& picture)
{
    wxImage image(picture.width, picture.height);
    const wxColour c = IconColour(picture.entry);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
    return image;
}

// Each PNG is encoded into memory, then copied into the zip entry opened just before it; entry
// names keep their folders, so the archive holds the same paths the catalog's image attributes
// name.
void WriteTheme(const std::string& path)
{
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (const Picture& picture : kPictures) {
        zip.PutNextEntry(picture.entry);
        wxMemoryOutputStream png;
        DrawPicture(picture).SaveFile(png, wxBITMAP_TYPE_PNG);
        const size_t size = png.GetLength();
        std::string bytes(size, '\0');
        png.CopyTo(&bytes[0], size);
        zip.Write(bytes.data(), size);
    }
    // Close finishes the archive, central directory included, before the file stream is destroyed.
    zip.Close();
}

// On text that does not parse, Load fails and the document has no root, so callers check GetRoot
// rather than a return value.
wxXmlDocument ParseXml(const wxString& xml)
{
    wxXmlDocument document;
    wxStringInputStream in(xml);
    document.Load(in, "UTF-8");
    return document;
}

}  // namespace

const char* const kLongUserAlias =
    "My own profile with a name long enough to run under the delete icon (*.mkv)";
const char* const kLongDescription =
    "A description that is much longer than three hundred and forty pixels in one line";

// One level-2 profile line. The Format arguments are isShow, id, alias and description, in the
// order the attributes appear, and passing "0" as isShow hides the profile. Every profile shares
// the test profile picture and the same transfer parameters.
wxString CatalogProfile(const wxString& id, const wxString& alias, const wxString& description,
                 const wxString& isShow)
{
    return wxString::Format(
        "  <subsection seq=\"1\" level=\"2\" isShow=\"%s\" id=\"%s\" alias=\"%s\" "
        "image=\"surface/test/profile.png\" description=\"%s\" "
        "transfer_extra_param=\"-vcodec mpeg4 -b 800k -acodec mp2 -ab 128k\"/>\n",
        isShow, id, alias, description);
}

// A level-1 group whose alias repeats its id, so the category row shows the id text; `body` is the
// profile lines placed inside it and may be empty, as for "Recent".
wxString CatalogGroup(const wxString& id, const wxString& image, const wxString& body,
                  const wxString& isShow)
{
    return wxString::Format(" <section seq=\"1\" level=\"1\" isShow=\"%s\" id=\"%s\" alias=\"%s\" "
                            "image=\"%s\">\n%s </section>\n",
                            isShow, id, id, image, body);
}

// Five groups (one hidden): the popup is 5 * 28 + 25 = 165 high and the
// profile list shows three rows.
wxString ChooserCatalog()
{
    // Eight video profiles make the Video list longer than the three rows the profile list shows.
    wxString video;
    for (int i = 0; i < 8; ++i)
        video += CatalogProfile(wxString::Format("video_%d (*.mp4)", i),
                         wxString::Format("Video %d (*.mp4)", i), "Short");
    // The two shown Audio profiles come first, so they are rows 0 and 1; the hidden one is last.
    const wxString audio = CatalogProfile("audio_long (*.mp3)", "Long", kLongDescription) +
                           CatalogProfile("audio_plain (*.ogg)", "Plain Audio", "Short") +
                           CatalogProfile("audio_hidden (*.wav)", "Hidden", "Short", "0");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n" +
           CatalogGroup("Video", "surface/test/cat-red.png", video) +
           CatalogGroup("Audio", "surface/test/cat-green.png", audio) +
           CatalogGroup("Hidden", "surface/test/cat-yellow.png", CatalogProfile("x (*.avi)", "X", "x"), "0") +
           CatalogGroup("User Defined", "surface/test/cat-blue.png",
                    CatalogProfile("mine (*.mkv)", "Mine (*.mkv)", "Mine") +
                        CatalogProfile("mine_long (*.mkv)", kLongUserAlias, kLongDescription)) +
           CatalogGroup("Recent", "surface/test/cat-yellow.png", "") + "</catalog>\n";
}


// Like ChooserCatalog, but with one profile per group, empty profile images, and category images
// under surface/profile/category, which the generated theme does not contain.
wxString RunCatalog()
{
    const wxString video =
        "  <subsection seq=\"1\" level=\"2\" isShow=\"1\" id=\"mp4v (*.mp4)\" alias=\"MP4 (*.mp4)\" "
        "image=\"\" description=\"d\" transfer_extra_param=\"-vcodec mpeg4 -b 400k -acodec aac -ab 96k\"/>\n";
    const wxString audio =
        "  <subsection seq=\"1\" level=\"2\" isShow=\"1\" id=\"ogg_vorbis (*.ogg)\" alias=\"Vorbis audio\" "
        "image=\"\" description=\"d\" transfer_extra_param=\"-vn -acodec libvorbis -ab 96k\"/>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n" +
           CatalogGroup("Video", "surface/profile/category/general.png", video) +
           CatalogGroup("Audio", "surface/profile/category/audio.png", audio) + "</catalog>\n";
}

// The click lands at y 11, the middle of the 22-pixel-high boxes the tests create. The wait
// requires both the category popup and its profile list to be shown; on timeout ASSERT_TRUE only
// leaves this helper. The pump lets the opened popups paint before anything reads the screen.
void OpenChooser(ProfileComboBox* combo)
{
    Click(combo, wxPoint(100, 11));
    MyPopupMenu* popup = combo->GetPopup();
    ASSERT_TRUE(mvtest::Await::Until([&] { return popup->IsShown() && popup->GetLeafMenu()->IsShown(); }));
    Pump(100);
}

// Category rows are 28 pixels high, so row * 28 + 14 is a row's vertical centre from the popup's
// top; for example, row 2 gives popup top + 70, at x 60.
wxPoint CategoryRowPoint(ProfileComboBox* combo, int row)
{
    return combo->GetPopup()->GetScreenPosition() + wxPoint(60, row * 28 + 14);
}

// Profile rows are 45 pixels high, so row 1 gives the list's top + 67, at x 150.
wxPoint ProfileRowPoint(ProfileComboBox* combo, int row)
{
    return combo->GetPopup()->GetLeafMenu()->GetScreenPosition() + wxPoint(150, row * 45 + 22);
}

// Hovering the category row switches the profile list to that group. The pointer then goes to the
// profile row before the click, and the choice counts as made once the popup has closed.
void ChooseProfile(ProfileComboBox* combo, int categoryRow, int profileRow)
{
    OpenChooser(combo);
    MoveTo(CategoryRowPoint(combo, categoryRow));
    // The click is given in the leaf's own client coordinates, converted from the same screen
    // point that was hovered.
    MyLeafMenu* leaf = combo->GetPopup()->GetLeafMenu();
    MoveTo(ProfileRowPoint(combo, profileRow));
    Click(leaf, leaf->ScreenToClient(ProfileRowPoint(combo, profileRow)));
    ASSERT_TRUE(mvtest::Await::Until([&] { return !combo->GetPopup()->IsShown(); }));
}

// Order matters. close_over is tested before close, since "close" matches both, and close is
// tested before _over, so close_over keeps its magenta instead of the hover orange. Anything
// unmatched, such as profile.png or settings-pressed, is grey (100, 100, 100).
wxColour IconColour(const wxString& entry)
{
    if (entry.Contains("cat-red"))
        return wxColour(220, 30, 30);
    if (entry.Contains("cat-green"))
        return wxColour(30, 200, 30);
    if (entry.Contains("cat-blue"))
        return wxColour(30, 30, 220);
    if (entry.Contains("cat-yellow"))
        return wxColour(230, 220, 20);
    if (entry.Contains("close_over"))
        return wxColour(250, 0, 250);
    if (entry.Contains("close"))
        return wxColour(120, 0, 120);
    if (entry.Contains("_over") || entry.Contains("-current"))
        return wxColour(255, 150, 0);
    return wxColour(100, 100, 100);
}

ProfileTestEnv::ProfileTestEnv(const wxString& catalogXml, const std::string& themeArchive)
{
    // Image handlers are global to wxWidgets, so they are added only when PNG has no handler yet,
    // which keeps several environments in one run from adding them again.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    // Both folders have to exist before the theme is written into Themes and the catalog is saved
    // under Plugin/FormatList.
    const std::string root = m_dir.path();
    mvtest::Run({"mkdir", "-p", root + "/Plugin/FormatList", root + "/Themes"});
    if (themeArchive.empty())
        WriteTheme(root + "/Themes/default.zip");
    else
        mvtest::Run({"cp", themeArchive, root + "/Themes/default.zip"});
    AppUtil::SetAppRootDir(wxString::FromUTF8(root));
    WriteCatalog(catalogXml);

    // The document in memory is parsed from the text, not read back from the file, and
    // WriteCatalog later changes only the file. m_settings.catalog borrows this pointer and the
    // app's client data borrows m_settings, so both go stale once the environment is destroyed.
    m_catalog = std::make_unique<wxXmlDocument>(ParseXml(catalogXml));
    m_settings.catalog = m_catalog.get();
    wxTheApp->SetClientData(&m_settings);
}

ProfileTestEnv::~ProfileTestEnv()
{
    // Clears the borrowed settings pointer and the root folder, so code running after a test finds
    // no settings rather than freed ones.
    wxTheApp->SetClientData(nullptr);
    AppUtil::SetAppRootDir(wxEmptyString);
}

wxString ProfileTestEnv::CatalogPath() const
{
    return wxString::FromUTF8(m_dir.path()) + "/Plugin/FormatList/format_catalog.bin";
}

void ProfileTestEnv::WriteCatalog(const wxString& xml) const
{
    const wxXmlDocument document = ParseXml(xml);
    // Text with no root element is refused before saving, so a broken catalog string fails here
    // with a message; ASSERT_TRUE then leaves without writing.
    ASSERT_TRUE(document.GetRoot()) << "catalog text does not parse";
    ASSERT_TRUE(CatalogWriter::Save(document, CatalogPath(), 1));
}

std::unique_ptr<wxXmlDocument> ProfileTestEnv::ReadCatalog() const
{
    auto document = std::make_unique<wxXmlDocument>();
    // A missing file gives empty text, which is reported as nullptr, the same as text that does
    // not parse.
    const wxString text = ReadScrambledText(CatalogPath().ToStdString());
    wxStringInputStream in(text);
    if (text.empty() || !document->Load(in, "UTF-8"))
        return nullptr;
    return document;
}

wxString ReadScrambledText(const std::string& path)
{
    if (!mvtest::FileExists(path))
        return wxEmptyString;
    // Each byte is XOR-ed with one fixed mask, and the result is taken as UTF-8.
    std::string plain = mvtest::ReadFile(path);
    for (char& c : plain)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ 0xB3);
    return wxString::FromUTF8(plain);
}

wxBitmap* NewPlainBitmap(const wxSize& size, const wxColour& colour)
{
    // The memory DC selects the bitmap, and Clear paints all of it with the background brush. The
    // DC lets go of the bitmap when it goes out of scope, before the caller gets the pointer.
    auto* bitmap = new wxBitmap(size);
    wxMemoryDC dc(*bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

bool ShowAndWait(wxWindow* topLevel)
{
    // The extra pump lets the first paint events of the shown window run.
    const bool ok = ctest::ShowAndWait(topLevel);
    Pump(50);
    return ok;
}

void MoveTo(const wxPoint& screen)
{
    // The simulator moves the real pointer, and the pump gives the enter and motion events time to
    // arrive.
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Pump(80);
}

void MoveTo(wxWindow* win, const wxPoint& client)
{
    MoveTo(win->ClientToScreen(client));
}

// The pumps between press and release let the control see them as separate events; the longer pump
// after release gives popups time to open or close.
void Click(wxWindow* win, const wxPoint& client)
{
    MoveTo(win, client);
    wxUIActionSimulator sim;
    sim.MouseDown();
    Pump(60);
    sim.MouseUp();
    Pump(120);
}

// PressAt and Release split a click, so a test can move the pointer while the button is held.
void PressAt(const wxPoint& screen)
{
    MoveTo(screen);
    wxUIActionSimulator sim;
    sim.MouseDown();
    Pump(80);
}

void Release()
{
    wxUIActionSimulator sim;
    sim.MouseUp();
    Pump(120);
}

// Opens its own X connection, because the wheel is sent as XTest button events. Each notch is a
// press and a release, flushed at once and then pumped; zero notches sends nothing. Without a
// display, the assertion returns before any event is sent.
void Wheel(int notches)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display) << "no X display";
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
        Pump(60);
    }
    XCloseDisplay(display);
    Pump(120);
}

// Char sends the key down and up with the given modifiers, and the pump lets the handlers run.
void PressKey(int keyCode, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(keyCode, modifiers);
    Pump(120);
}

using ctest::GrabScreen;

// Reads from a whole-screen grab, so screen coordinates are image pixels; a failed grab or a point
// off the screen gives wxNullColour.
wxColour ScreenPixel(const wxPoint& screen)
{
    const wxImage image = GrabScreen();
    if (!image.IsOk() || !wxRect(image.GetSize()).Contains(screen))
        return wxNullColour;
    return wxColour(image.GetRed(screen.x, screen.y), image.GetGreen(screen.x, screen.y),
                    image.GetBlue(screen.x, screen.y));
}

// Clips the rectangle to the screen first; GetRight and GetBottom are inclusive, hence the + 1. A
// pixel matches when every channel is within tolerance; with tolerance 10, a target of (220, 30,
// 30) accepts (212, 38, 25). A rectangle wholly off the screen checks no pixel and gives false.
bool ScreenRectHas(const wxRect& screen, const wxColour& colour, int tolerance)
{
    Pump(50);
    const wxImage image = GrabScreen();
    if (!image.IsOk())
        return false;
    const wxRect area = screen.Intersect(wxRect(image.GetSize()));
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            if (std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
                std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance)
                return true;
        }
    return false;
}

// Returns quietly without a non-empty SHOT_DIR or the import program, so tests never fail for lack
// of them; the file is written as SHOT_DIR/name.png.
void Screenshot(const std::string& name)
{
    const char* dir = std::getenv("SHOT_DIR");
    if (!dir || !*dir || !mvtest::HaveProgram("import"))
        return;
    Pump(100);
    mvtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// For each text, its extent in its own font must fit its box, and the box must lie inside `area`
// and miss every `clear` rectangle and every later box. The text must not end with the ellipsis or
// carry outer blanks; SCOPED_TRACE tags each failure with the text.
void ExpectTextsFit(wxWindow* window, const std::vector<MenuRowPainter::Text>& texts,
                    const wxRect& area, const std::vector<wxRect>& clear, const wxString& full)
{
    wxClientDC dc(window);
    wxString shown;
    for (size_t i = 0; i < texts.size(); ++i) {
        const MenuRowPainter::Text& t = texts[i];
        SCOPED_TRACE(t.text.ToStdString());
        dc.SetFont(t.font);
        const wxSize extent = dc.GetTextExtent(t.text);
        EXPECT_LE(extent.x, t.box.width);
        EXPECT_LE(extent.y, t.box.height);
        EXPECT_TRUE(area.Contains(t.box))
            << t.box.x << "," << t.box.y << " " << t.box.width << "x" << t.box.height;
        for (const wxRect& other : clear)
            EXPECT_FALSE(other.Intersects(t.box));
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[j].box.Intersects(t.box));
        EXPECT_FALSE(t.text.EndsWith(MenuRowPainter::Ellipsis()));
        EXPECT_EQ(wxString(t.text).Trim(true).Trim(false), t.text);
        // Texts 0 and 1 join with no blank and later texts with one, so "Long", "A description
        // that", "wraps" becomes "LongA description that wraps", which is alias plus description.
        shown += (i > 1 ? " " : "") + t.text;
    }
    EXPECT_EQ(shown, full);
}

}  // namespace ptest
