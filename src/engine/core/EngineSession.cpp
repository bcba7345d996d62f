#include <engine/EngineCollection.h>
#include <engine/EngineSession.h>
#include <engine/Wrappers.h>
#include <platform/Components.h>
#include <platform/ScopeExit.h>

namespace engine {
namespace {

// The unique components that an engine may have made, in the order in which they go. Those without a name here come
// with the player.
constexpr ObjectId kSharedObjects[] = {{1, 0x2010}, {0, 16}, kStdProceduresId, {0, 8}, kEntryPointId};

// A broken database must not keep the rest from being shut down.
template <class Step>
void ShowingErrors(Step step) {
    try {
        step();
    } catch (IError* raised) {
        ErrorPtr(raised)->Display();
    }
}

}  // namespace

cEngineSession::cEngineSession() {
    JoinPlayer();
    platform::ScopeExit undo([this] { End(); });
    m_engines = cEngineCollection::Instance();
    m_handle = m_engines->CreateEngine(nullptr, nullptr);
    m_procedures = WStdProcedures().Instance();
    undo.Dismiss();
}

cEngineSession::~cEngineSession() {
    End();
}

void cEngineSession::JoinPlayer() {
    TComPtr<IMemoryProcessOpen> player;
    IEngineCollection* shared = nullptr;
    if (Failed(platform::CoCreateInstance(CLSID_PlayerControl, player))) return;
    if (Failed(player->GetEngineCollection(&shared)) || !shared) return;
    m_player = std::move(player);
    m_formerSingleton = cEngineCollection::Existing();
    cEngineCollection::SetInstance(shared);
}

void cEngineSession::End() {
    if (m_handle != 0) {
        MakeCurrent();
        IObjectProvider* objects = m_engines->GetObjectProvider(m_handle);
        for (const ObjectId id : kSharedObjects) {
            ShowingErrors([&] { const std::unique_ptr<IEngineObject> released(objects->ReleaseObject(id)); });
        }
        ShowingErrors([&] { m_engines->DeleteEngine(m_handle); });
    }
    if (m_player) cEngineCollection::SetInstance(m_formerSingleton);
}

}  // namespace engine
