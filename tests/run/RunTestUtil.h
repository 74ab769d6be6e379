// Helpers of the run tests: the staged skin, event pumping and real clicks.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace runtest {

// HOME in a temporary folder, the staged program folder, zip and image handlers.
void UseStagedProgramFolder();
// Handles events for ms milliseconds.
void Pump(int ms);
// A real left click (XTEST) in the middle of the window.
void Click(wxWindow* window);


}  // namespace runtest
