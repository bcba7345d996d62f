// Scenes with hand-written events, and their scripts read back.
#pragma once

#include <support/Files.h>
#include <support/compiler/Compile.h>
#include <support/documents/SceneDocument.h>
#include <support/media/Media.h>

namespace test {

inline std::string Script(std::string_view event, std::string_view code, std::string_view at = {}) {
    const std::string position = at.empty() ? "" : platform::Concat(" at=\"", at, "\"");
    return platform::Concat("<SCRIPT event=\"", event, "\"", position, ">", code, "</SCRIPT>");
}

// Image1, Timer1, and BackgroundEvent1, which has the scripts. Returns the file's path.
inline std::string WriteScene(std::string_view scripts) {
    WritePicture(ScratchPath("dot.png"), 1, 1, {0xFF000000});
    const std::string elements =
        platform::Concat(R"(<IMG name="Image1" src="dot.png"/><TIMER name="Timer1" period="10"/>)",
                         R"(<BACKGROUND_EVENT name="BackgroundEvent1">)", scripts, "</BACKGROUND_EVENT>");
    return WriteFile(ScratchPath("events.zeml"), Document("1.2", elements));
}

// An object's SCRIPT elements without their layout: "OnStart{a; b;} OnPosition@5{c;}".
inline std::string ScriptsOf(const IZDocScene& scene, std::string_view name = "BackgroundEvent1") {
    const ObjectHandle object = scene.GetObject(name);
    std::string text;
    for (auto event = scene.GetObjectFirstEvent(object); event; event = scene.GetObjectNextEvent(object, event)) {
        text += (text.empty() ? "" : " ") + scene.GetEventName(event);
        if (const std::int32_t at = scene.GetEventAt(event)) text += '@' + std::to_string(at);
        std::string code;
        for (auto action = scene.GetEventFirstAction(event); action;
             action = scene.GetEventNextAction(action->handle)) {
            if (!code.empty()) code += ' ';
            const std::string value = action->value.value_or("");
            if (!action->isUnderstood) {
                code += platform::Trim(action->member);
            } else {
                code += action->object + '.' + action->member +
                        (action->isAssignment ? '=' + value : '(' + value + ')') + ';';
            }
        }
        text += '{' + code + '}';
    }
    return text;
}

}  // namespace test
