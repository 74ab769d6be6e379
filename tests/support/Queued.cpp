#include "Queued.h"

#include "Await.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <wx/event.h>

#include <memory>

namespace mvtest {

bool Queued::Drain()
{
    // A round trip: the events the server sent before it are read.
    if (GdkDisplay* display = gdk_display_get_default(); display && GDK_IS_X11_DISPLAY(display))
        XSync(GDK_DISPLAY_XDISPLAY(display), False);
    // A handler of its own joins the end of the pending handlers, so those
    // with events queued already are handled first.
    wxEvtHandler marker;
    auto ran = std::make_shared<bool>(false);
    marker.CallAfter([ran] { *ran = true; });
    return Await::Until([&] { return *ran; });
}

}  // namespace mvtest
