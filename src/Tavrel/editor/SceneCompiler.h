#pragma once

#include <Gelvan/Gelvan.h>
#include <platform/Interfaces.h>

#include <memory>

#include "editor/OpenScene.h"

class QWidget;

// A frame's compiler. The first one starts the compiler library and the last one stops it.
class CSceneCompiler {
public:
    // Never fails, since a scene can be edited and saved without a compiler: what went wrong is raised by Compile.
    CSceneCompiler();
    ~CSceneCompiler();

    // Compiles the scene as it stands, saved or not, on a worker thread; the user waits. Gives the stream, or nothing
    // when the scene has errors. Those reach the document's views as Hint::CompileProgress.
    std::optional<platform::Bytes> Compile(const COpenScene& document, QWidget& frame);

private:
    class CLibrary;

    std::shared_ptr<CLibrary> m_library;
    TComPtr<Gelvan> m_compiler;
    TComPtr<ZSProgressNotificationCB> m_notifier;
    std::exception_ptr m_startError;
};
