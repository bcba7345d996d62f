#pragma once

#include <string>
#include <string_view>

// The fixed pieces of markup that the scene model writes.

inline constexpr std::u16string_view kUtf16Declaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n";

// The whole text of a new scene.
std::string GetDefaultScene();

// What an offline file has in place of everything up to the end of BEGIN_STREAM. It keeps the declarations of the
// scene's own DOCTYPE, which the rest of the scene may use.
std::string GetOfflinePrologue(std::string_view sceneDeclarations);
