// The exported tables of ZR_Py; each instance slot forwards to the Player
// behind the handle, the two probing slots to MediaProbe.
#include "MediaProbe.h"
#include "Player.h"
#include "ZR_Py.h"

#include <cstdlib>
#include <new>

namespace {

// The handle is the Player that PyCreateInstance made; every slot below checks it for null before
// passing it through here.
Player* Of(void* handle) { return static_cast<Player*>(handle); }

void PyReset(void* h) { if (h) Of(h)->Reset(); }
// The trailing int is unused; a null handle makes Play report ZR_PY_FAILED, while the void slots
// simply return.
int PyPlay(void* h, const char* args, int) { return h ? Of(h)->Play(args) : ZR_PY_FAILED; }
void PyStop(void* h) { if (h) Of(h)->Stop(); }
void PyTogglePause(void* h) { if (h) Of(h)->TogglePause(); }
void PySetPositionCallback(void* h, ZRPyPositionCallback cb, void* ctx) { if (h) Of(h)->SetPositionCallback(cb, ctx); }
void PySetFrameCallback(void* h, ZRPyFrameCallback cb, void* ctx) { if (h) Of(h)->SetFrameCallback(cb, ctx); }
// Only the seconds reach the Player; the second int is dropped.
void PySeek(void* h, int seconds, int) { if (h) Of(h)->Seek(seconds); }
void PySetVolume(void* h, int value, int maximum) { if (h) Of(h)->SetVolume(value, maximum); }
void PySetDrawSize(void* h, int width, int height) { if (h) Of(h)->SetDrawSize(width, height); }
// Answers 1 or 0 as a C int; a null path gives 0 without probing.
int PyCanOpen(const char* path) { return path && MediaProbe::CanOpen(path) ? 1 : 0; }
void* PyGetMediaInfo(const char* path) { return path ? MediaProbe::GetMediaInfo(path) : nullptr; }
void* PyGetStreamLengths(const char* path) { return path ? MediaProbe::GetStreamLengths(path) : nullptr; }

PlayerInstance* PyCreateInstance()
{
    // calloc leaves any slot not set below null.
    auto* table = static_cast<PlayerInstance*>(std::calloc(1, sizeof(PlayerInstance)));
    if (!table)
        return nullptr;
    // If the Player cannot be allocated, handle stays null and the table is still returned, so
    // each instance slot then does nothing and Play fails.
    table->handle = new (std::nothrow) Player();
    table->Reset = PyReset;
    table->Play = PyPlay;
    table->Stop = PyStop;
    table->TogglePause = PyTogglePause;
    table->SetPositionCallback = PySetPositionCallback;
    table->SetFrameCallback = PySetFrameCallback;
    table->Seek = PySeek;
    table->SetVolume = PySetVolume;
    table->CanOpen = PyCanOpen;
    table->GetMediaInfo = PyGetMediaInfo;
    table->SetDrawSize = PySetDrawSize;
    table->GetStreamLengths = PyGetStreamLengths;
    return table;
}

void PyFreeInstance(PlayerInstance* table)
{
    if (!table)
        return;
    // The Player goes first, since the table holds its only handle; deleting a null handle does
    // nothing.
    delete Of(table->handle);
    std::free(table);
}

}  // namespace

extern "C" ZR_PY_API PlayerService* ZRCreatePyService(void)
{
    // Zeroed, so service members other than the two set here stay null.
    auto* service = static_cast<PlayerService*>(std::calloc(1, sizeof(PlayerService)));
    if (!service)
        return nullptr;
    service->CreateInstance = PyCreateInstance;
    service->FreeInstance = PyFreeInstance;
    return service;
}

extern "C" ZR_PY_API void ZRFreePyService(PlayerService* service)
{
    // Frees the service table only; instances it created are freed through FreeInstance.
    std::free(service);
}
