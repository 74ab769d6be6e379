// How tests wait: for a condition, never for a time. A wait ends as soon as
// its condition holds; only a hang reaches the one ceiling, kHangCeiling,
// which is far beyond what a loaded machine takes.
#pragma once

#include <chrono>
#include <functional>

namespace mvtest {

class Await {
public:
    static constexpr std::chrono::seconds kHangCeiling{120};

    // Polls done until it holds; true then, false at the ceiling. Between
    // polls it runs the pump (GUI tests: the toolkit's events) or sleeps.
    static bool Until(const std::function<bool()>& done);

    // What runs between polls; GuiTestMain sets it to dispatch the
    // toolkit's events.
    static void SetPump(std::function<void()> pump);
};

}  // namespace mvtest
