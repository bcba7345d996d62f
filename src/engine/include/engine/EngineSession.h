#pragma once

#include <engine/PlayerControl.h>
#include <engine/Providers.h>
#include <engine/StdProcedures.h>

namespace engine {

// One engine from start to end, for a user of pictures such as the stage or the picture dialog.
//
// It joins the player control's collection when the control is installed, creates an engine, which becomes the
// calling thread's, and gets its standard procedures; a failure raises an engine error and leaves nothing behind.
// At the end it deletes the engine's shared objects and the engine. Readers and decoders must be gone by then.
class cEngineSession : platform::NonCopyable {
public:
    cEngineSession();
    ~cEngineSession();

    // Makes this engine the calling thread's.
    void MakeCurrent() const { m_engines->CheckEngine(m_handle); }

    IEngineCollection& Collection() const { return *m_engines; }
    EngineHandle Handle() const { return m_handle; }
    IStdProcedures& Procedures() const { return *m_procedures; }

private:
    void JoinPlayer();
    void End();

    TComPtr<IMemoryProcessOpen> m_player;            // held while its collection is in use
    IEngineCollection* m_formerSingleton = nullptr;  // what that collection replaced
    IEngineCollection* m_engines = nullptr;
    EngineHandle m_handle = 0;
    IStdProcedures* m_procedures = nullptr;
};

}  // namespace engine
