#pragma once

#include <string>
#include <string_view>

#include "EditorScene/Event.h"
#include "EditorScene/SceneObjects.h"

// Translates between the actions that the events dialog speaks of and lines of Zelcode, for the objects of one scene.
// Two forms are understood: `Object.Method(parameter);` and `Object.attribute = value;`.
class CInstructions {
public:
    explicit CInstructions(const CSceneObjects& objects) : m_objects(objects) {}

    // The instruction for the action of a record, not yet escaped for XML. An unknown action raises
    // SceneError::ActionNotFound, an unknown attribute E_FAIL.
    std::string Generate(const tObjectEventExport& action) const;

    // Reads an instruction node. It is understood only if generating from its parts gives the same instruction.
    tEventAction Parse(const tZEMLBuffer& instruction) const;

    bool IsPossibleAction(std::string_view object, std::string_view member, std::string_view value, bool isAssignment,
                          bool wasQuoted) const;

    // The instruction of the events that a record means; raises SceneError::ActionNotFound.
    tZEMLBuffer& Find(const std::vector<tEvent>& events, const tObjectEventExport& action) const;

private:
    std::string GenerateCall(const tObjectEventExport& action) const;
    std::string GenerateAssignment(const tObjectEventExport& action) const;
    std::optional<tEventAction> Understand(std::string_view code) const;

    const CSceneObjects& m_objects;
};
