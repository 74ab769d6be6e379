#include "Queued.h"

#include "Await.h"

#include <wx/event.h>

#include <memory>

namespace mvtest {

bool Queued::Drain(wxEvtHandler* handler)
{
    auto ran = std::make_shared<bool>(false);
    handler->CallAfter([ran] { *ran = true; });
    return Await::Until([&] { return *ran; });
}

}  // namespace mvtest
