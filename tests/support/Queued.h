// Waits until what is queued on an event handler has run: a marker queued
// behind it runs last. A check that something was not done after an action
// waits for the action's queued work this way, never for a time.
#pragma once

class wxEvtHandler;

namespace mvtest {

class Queued {
public:
    // Queues a marker on handler and runs the toolkit's events until it has
    // run; false at the hang ceiling (Await).
    static bool Drain(wxEvtHandler* handler);
};

}  // namespace mvtest
