/*
 * Sets up what the file list tests share. A program-wide environment makes the staged folder the
 * program root, loads the catalog into settings installed as the application's client data, and
 * starts the player service. Each test also gets a shown frame holding a SelectWindow. PaneTest
 * builds the environment once per suite and a fresh host per test, switching back to profile A
 * first. Clips are generated once per name, into a folder that lasts for the whole program.
 */
#include "FileListEnv.h"

#include "AppServices.h"
#include "Await.h"
#include "NoServices.h"
#include "AppUtil.h"
#include "FormatCatalog.h"
#include "ImageUtil.h"
#include "SelectWindow.h"
#include "ZR_Py.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <memory>

namespace fltest {

const char* const kProfileA = "mp4_h264_1080p (*.mp4)";
const char* const kProfileB = "avi_xvid_720p (*.avi)";

namespace {

ServiceExports PlayerOnly()
{
    ServiceExports e = mvtest::NoServices();
    e.createPyService = ZRCreatePyService;
    e.freePyService = ZRFreePyService;
    return e;
}

}  // namespace

Environment::Environment()
{
    AppUtil::SetAppRootDir(wxString::FromUTF8(mvtest::StageDir()));
    m_ok = LoadCatalogFile(catalog, GetCatalogFilePath("format_catalog.bin"));
    settings.catalog = &catalog;
    UseProfile(kProfileA, ".mp4");
    wxTheApp->SetClientData(&settings);
    AppServices::Create(PlayerOnly());
    // ok holds only if the catalog loaded and the services gave a player.
    m_ok = m_ok && AppServices::Player() != nullptr;
}

Environment::~Environment()
{
    // Undoes the constructor's steps in reverse order.
    AppServices::Free(PlayerOnly());
    wxTheApp->SetClientData(nullptr);
    settings.catalog = nullptr;
    AppUtil::SetAppRootDir(wxString());
}

void Environment::UseProfile(const wxString& id, const wxString& extension)
{
    settings.profileId = id;
    settings.idExtension = extension;
    settings.outputExtension = extension;
}

Host::Host()
{
    // This piece of the main background skins the pane, and the frame is 20 px larger each way. A
    // blank bitmap of the same size serves when the background is missing.
    const wxRect rect(10, 108, 502, 320);
    frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(40, 40),
                        wxSize(rect.width + 20, rect.height + 20), wxBORDER_NONE);
    wxBitmap background = ImageUtil::LoadThemeBitmapValue("surface/base/background.png");
    wxBitmap* skin = background.IsOk()
                         ? ImageUtil::CropBitmapNew(background, rect.x, rect.y, rect.width, rect.height)
                         : new wxBitmap(rect.width, rect.height);
    pane = new SelectWindow;
    pane->Create(frame, SelectWindow::ID_SELECT_WINDOW, skin, wxPoint(10, 10), rect.GetSize(),
                 wxNO_BORDER, wxPanelNameStr);
    frame->Show();
    mvtest::Await::Until([&] { return frame->IsShownOnScreen(); });
    Pump(100);
}

Host::~Host()
{
    // wxWidgets defers destroying a top-level window, so the pump lets it finish before the next
    // test.
    frame->Destroy();
    Pump(50);
}

Environment* PaneTest::env = nullptr;

void PaneTest::SetUpTestSuite()
{
    env = new Environment;
}

void PaneTest::TearDownTestSuite()
{
    delete env;
    env = nullptr;
}

void PaneTest::SetUp()
{
    ASSERT_TRUE(env->ok()) << "the staged skin, catalog and player are needed";
    env->UseProfile(kProfileA, ".mp4");
    host = std::make_unique<Host>();
}

void PaneTest::TearDown()
{
    host.reset();
}

void Recorder::Update(PvSubject* subject, void* argument)
{
    codes.push_back(subject->GetState());
    arguments.push_back(argument);
}

std::string ClipFolder()
{
    static mvtest::TempDir folder;
    return folder.path();
}

std::string Clip(const std::string& name, double seconds)
{
    // Clips are cached by name only, so a later call with the same name returns the first clip
    // whatever seconds it asks for. A failed make returns an empty string and is not cached, so it
    // is tried again.
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    const std::string path = ClipFolder() + "/" + name;
    if (!mvtest::MakeClip(path, seconds, {"-c:v", "mpeg4", "-c:a", "aac", "-f", "mp4"}))
        return std::string();
    made[name] = path;
    return path;
}

void Click(wxWindow* win, const wxPoint& clientPt, bool ctrl)
{
    if (!ctrl) {
        ctest::Click(win, clientPt);
        return;
    }
    wxUIActionSimulator sim;
    ctest::MoveTo(win, clientPt);
    // Ctrl is held down across the press and release, so the window sees a Ctrl-click.
    sim.KeyDown(WXK_CONTROL);
    Pump(30);
    ctest::Press();
    ctest::Release();
    sim.KeyUp(WXK_CONTROL);
    Pump(60);
}

}  // namespace fltest
