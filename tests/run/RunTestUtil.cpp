/*
 * Points the test process at the staged program folder with a throwaway HOME, runs the event loop
 * for a fixed stretch of wall-clock time, and clicks a window's centre with the UI action
 * simulator, pumping events after the move and after the click so each is handled before the
 * caller goes on.
 */
#include "RunTestUtil.h"

#include "AppUtil.h"
#include "TestSupport.h"

#include <wx/app.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>

namespace runtest {

void UseStagedProgramFolder()
{
    // Static, so every call reuses one temporary folder, which lives until the process exits.
    static mvtest::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    AppUtil::SetAppRootDir(wxString::FromUTF8(mvtest::StageDir()));
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
}

void Pump(int ms)
{
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
}

void Click(wxWindow* window)
{
    wxUIActionSimulator sim;
    const wxRect r = window->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    Pump(60);
    sim.MouseClick();
    Pump(100);
}

}  // namespace runtest
