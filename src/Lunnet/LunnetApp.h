#pragma once

#include <Mordane/WmxApp.h>

// Loads the choices of hidden dialogs with the library, and saves them when it shuts down.
class CLunnetApp final : public CWmxApp {
public:
    HRESULT InitInstance() override;
    void ExitInstance() override;

    // Saves them earlier; raises when that fails.
    void OnIdle();
};
