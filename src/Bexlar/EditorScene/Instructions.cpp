#include "EditorScene/Instructions.h"

#include <Bexlar/SceneErrors.h>
#include <platform/Text.h>

#include <algorithm>
#include <functional>

#include "XMLParsing/MarkupText.h"

using platform::Concat;

namespace {

using platform::TakeUntil;
using platform::TakeWhile;

bool NeedsBackslash(char c) {
    return c == '\\' || c == '"';
}

// A text as it stands between the quotes of a Zelcode string.
std::string WmxAddOneBackslash(std::string_view text) {
    std::string literal;
    for (const char c : text) {
        if (NeedsBackslash(c)) literal += '\\';
        literal += c;
    }
    return literal;
}

std::string Quote(std::string_view text) {
    return Concat("\"", WmxAddOneBackslash(text), "\"");
}

// Takes the escapes off backslashes and quotes. Other escapes stay as they are.
std::string WmxDelOneBackslash(std::string_view literal) {
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size() && NeedsBackslash(literal[i + 1])) ++i;
        text += literal[i];
    }
    return text;
}

// Two instructions are the same if they are equal in this form: without the white space outside their strings.
std::string ExactForm(std::string_view code) {
    std::string form;
    bool inString = false;
    bool escaped = false;
    for (const char c : code) {
        if (c == '"' && !escaped) inString = !inString;
        escaped = inString && c == '\\' && !escaped;
        if (inString || !platform::IsSpace(static_cast<unsigned char>(c))) form += c;
    }
    return form;
}

// They are alike if they are equal in this one: in lower case and without any white space.
std::string LooseForm(std::string_view code) {
    std::string form = platform::ToLower(code);
    std::erase_if(form, [](unsigned char c) { return platform::IsSpace(c); });
    return form;
}

// The code that a piece of script markup stands for. One with an entity of the document is taken as it is.
std::string CodeOf(std::u16string_view markup) {
    markup = platform::Trim(markup);
    return platform::ToUtf8(DecodeReferences(markup).value_or(std::u16string(markup)));
}

// Whether code has the outline of `Object.Method(...);` or `Object.attribute = ...;`.
bool IsComprehensiveBuffer(std::string_view code) {
    constexpr std::string_view kBlanks = " \t\r\n";
    TakeWhile(code, kBlanks);
    if (TakeUntil(code, " \t\r\n.").empty() || !code.starts_with('.')) return false;
    TakeUntil(code, " \t\r\n=(");
    TakeWhile(code, kBlanks);
    if (code.starts_with('(')) {
        const auto closing = code.rfind(')');
        return closing != code.npos && platform::Trim(code.substr(closing + 1)).starts_with(';');
    }
    if (!code.starts_with('=')) return false;
    code = platform::Trim(code.substr(1));
    return !code.starts_with(';') && code.find(';') != code.npos;
}

// Cuts code into the parts that an understood instruction would have. Whether it is one is for the caller to find out.
tEventAction SplitInstruction(std::string_view code, bool& wasQuoted) {
    constexpr std::string_view kNameEnds = " \t\r\n=;().";
    constexpr std::string_view kPunctuation = " \t\r\n=;()";
    constexpr std::string_view kValueEnds = " \t\r\n=;()\"";

    tEventAction action;
    action.object = TakeUntil(code, kNameEnds);
    if (!code.starts_with('.')) return {};
    code.remove_prefix(1);
    action.member = TakeUntil(code, kNameEnds);
    // An '=' right behind the name does not count: `I.x=5;` is not how the editor writes, and is left to its author.
    action.isAssignment = TakeWhile(code, kPunctuation).find('=', 1) != code.npos;

    wasQuoted = code.starts_with('"');
    if (wasQuoted) {
        code.remove_prefix(1);
        action.value = WmxDelOneBackslash(code.substr(0, code.rfind('"')));
    } else if (!code.empty()) {
        action.value = TakeUntil(code, kValueEnds);
    }
    return action;
}

// The record that the events dialog makes of an action, when it wants that action found again.
tObjectEventExport RecordOf(const tEventAction& action) {
    if (action.isAssignment) return {.target = action.object, .attribute = action.member, .value = action.value};
    tObjectEventExport call{.action = action.member, .parameter = action.value};
    if (!OwnsSceneActions(action.object)) call.target = action.object;
    return call;
}

}  // namespace

std::string CInstructions::Generate(const tObjectEventExport& action) const {
    return action.attribute ? GenerateAssignment(action) : GenerateCall(action);
}

std::string CInstructions::GenerateCall(const tObjectEventExport& action) const {
    const tSceneObject* target = action.target ? m_objects.Find(*action.target) : nullptr;
    const auto& methods = target ? target->type.actions : GetSceneActions();
    const tActionExport& method = Required(FindAction(methods, action.action.value_or("")), SceneError::ActionNotFound);

    std::string parameter = action.parameter.value_or("");
    const bool takesString = !method.parameters.empty() && method.parameters.front().kind == ParameterKind::String;
    if (action.parameter && takesString) parameter = Quote(parameter);
    return Concat(action.target ? *action.target : *method.owner, ".", method.name, "(", parameter, ");");
}

std::string CInstructions::GenerateAssignment(const tObjectEventExport& action) const {
    if (!action.target || !action.value) WmxThrow(E_INVALIDARG);
    const tSceneObject& target = Required(m_objects.Find(*action.target), E_FAIL);
    const tDefaultAttribute& attribute = Required(target.type.FindAttribute(*action.attribute), E_FAIL);
    const std::string value = attribute.kind == VariantKind::String ? Quote(*action.value) : *action.value;
    return Concat(*action.target, ".", attribute.name, " = ", value, ";");
}

bool CInstructions::IsPossibleAction(std::string_view object, std::string_view member, std::string_view value,
                                     bool isAssignment, bool wasQuoted) const {
    if (OwnsSceneActions(object)) return !isAssignment && FindAction(GetSceneActions(), member);
    const tSceneObject* target = m_objects.Find(object);
    if (!target) return false;
    if (!isAssignment) return FindAction(target->type.actions, member);

    const tDefaultAttribute* attribute = target->type.FindAttribute(member);
    return attribute && attribute->scriptable &&
           attribute->defaultValue.IsSameType(platform::ToUtf16(Concat(wasQuoted ? "\"" : "", value)));
}

std::optional<tEventAction> CInstructions::Understand(std::string_view code) const {
    if (!IsComprehensiveBuffer(code)) return std::nullopt;
    bool wasQuoted = false;
    tEventAction action = SplitInstruction(code, wasQuoted);
    action.isUnderstood =
        IsPossibleAction(action.object, action.member, action.value.value_or(""), action.isAssignment, wasQuoted) &&
        ExactForm(Generate(RecordOf(action))) == ExactForm(code);
    return action.isUnderstood ? std::optional(std::move(action)) : std::nullopt;
}

tEventAction CInstructions::Parse(const tZEMLBuffer& instruction) const {
    const std::u16string_view markup = instruction.GetText();
    const bool isPlain = markup.find(u'<') == markup.npos && DecodeReferences(markup);
    auto action = isPlain ? Understand(CodeOf(markup)) : std::nullopt;
    return action ? std::move(*action) : tEventAction{.member = platform::ToUtf8(markup)};
}

tZEMLBuffer& CInstructions::Find(const std::vector<tEvent>& events, const tObjectEventExport& action) const {
    const std::string wanted = action.rawText ? CodeOf(platform::ToUtf16(*action.rawText)) : Generate(action);
    const std::string exact = ExactForm(wanted);
    const std::string loose = LooseForm(wanted);

    // The strictest test that any instruction passes decides, or `MessageBox("AB")` would find `MessageBox("a b")`.
    // The first one passes just the lines that the caller sees as equal, and so counted for `occurrence`.
    const std::function<bool(const std::string&)> tests[] = {
        [&](const auto& code) {
            return code == wanted || (!action.rawText && ExactForm(code) == exact && Understand(code));
        },
        [&](const auto& code) { return ExactForm(code) == exact; },
        [&](const auto& code) { return LooseForm(code) == loose; },
    };
    for (const auto& passes : tests) {
        std::vector<tZEMLBuffer*> found;
        for (const tEvent& event : events) {
            for (tZEMLBuffer* node : event.GetInstructions()) {
                if (passes(CodeOf(node->GetText()))) found.push_back(node);
            }
        }
        if (action.occurrence < found.size()) return *found[action.occurrence];
        if (!found.empty()) break;
    }
    WmxThrow(SceneError::ActionNotFound);
}
