/*
 * Arms a one-shot timer at the hang ceiling, then enters the dialog's modal loop and returns its
 * result code.
 */
#include "ModalRun.h"

#include "Await.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>

namespace mvtest {

int ModalRun::Run(wxDialog& dialog, const std::function<void()>& during)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog did not end before the hang ceiling";
        if (dialog.IsModal())
            dialog.EndModal(-1);
    });
    guard.StartOnce(static_cast<int>(std::chrono::milliseconds(Await::kHangCeiling).count()));
    // CallAfter queues `during`, so it runs only once ShowModal's loop handles events.
    if (during)
        dialog.CallAfter(during);
    return dialog.ShowModal();
}

}  // namespace mvtest
