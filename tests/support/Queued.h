// Waits until what the program was sent and what it queued so far has been
// handled: the X server's events are read, then a marker queued behind every
// pending event runs last. A check that an action did not do something waits
// this way for the action's work, never for a time.
#pragma once

namespace mvtest {

class Queued {
public:
    // Runs the toolkit's events until the marker has run; false at the hang
    // ceiling (Await).
    static bool Drain();
};

}  // namespace mvtest
