/*
 * Polls a condition until it holds or kHangCeiling passes. Between polls it runs the shared pump
 * that SetPump stores, or sleeps 5 ms when none is set.
 */
#include "Await.h"

#include <thread>
#include <utility>

namespace mvtest {

namespace {

std::function<void()>& ThePump()
{
    static std::function<void()> pump;
    return pump;
}

}  // namespace

bool Await::Until(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kHangCeiling;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        if (ThePump())
            ThePump()();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Await::SetPump(std::function<void()> pump)
{
    ThePump() = std::move(pump);
}

}  // namespace mvtest
