// Runs a dialog's modal loop in a test: `during` runs once the loop is up,
// and a dialog still open at the hang ceiling (Await) fails the test and is
// ended with -1.
#pragma once

#include <functional>

class wxDialog;

namespace mvtest {

class ModalRun {
public:
    static int Run(wxDialog& dialog, const std::function<void()>& during = {});
};

}  // namespace mvtest
