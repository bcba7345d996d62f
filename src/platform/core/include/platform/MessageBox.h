// Lets code without a toolkit put a message before the user.
#pragma once

#include <platform/Types.h>

#include <functional>

namespace platform {

using MessagePresenter = std::function<void(HWND owner, std::string_view text, std::string_view caption)>;

// Shows the text through the presenter; without one it goes to the standard error stream.
CORVATH_API void ShowMessage(HWND owner, std::string_view text, std::string_view caption);

// The user interface installs a message box here. Returns the presenter that was there.
CORVATH_API MessagePresenter SetMessagePresenter(MessagePresenter presenter);

}  // namespace platform
