#include <engine/EngineCollection.h>
#include <engine/Error.h>
#include <platform/Files.h>
#include <platform/MessageBox.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>

#include "core/Host.h"
#include "core/Installation.h"
#include "text/Profile.h"

namespace engine {
namespace {

constexpr std::string_view kNoDescription = "Unable to retrieve error description.\nPlease reinstall your application.";
constexpr std::uint64_t kMaxErrorLibraryBytes = 1 << 20;

constexpr std::uint32_t kAccessViolation = 0xC0000005;
constexpr std::uintptr_t kWriteAccess = 1;

// %1 is the instruction's address.
constexpr platform::TextEntry kFaultTexts[] = {
    {MakeResult(0x80000002), "Read/Write misaligned data at instruction '0x%1'"},
    {MakeResult(0xC0000006), "Page fault at instruction '0x%1'"},
    {MakeResult(0xC000001D), "Illegal instruction at '0x%1'"},
    {MakeResult(0xC0000025), "Tried to continue execution ofter an noncontinable exception at instruction '0x%1'"},
    {MakeResult(0xC0000026), "Exception handler returned an invalid disposition at instruction '0x%1'"},
    {MakeResult(0xC000008C), "Array bounds exceeded at instruction '0x%1'"},
    {MakeResult(0xC000008D), "Instruction '0x%1' tried to use a denormal float value"},
    {MakeResult(0xC000008E), "Floating point division by zero at instruction '0x%1'"},
    {MakeResult(0xC000008F), "Floating point result cannot be represented exactly at instruction '0x%1'"},
    {MakeResult(0xC0000090), "Invalid Floating point operation at instruction '0x%1'"},
    {MakeResult(0xC0000091), "Floating point overflow at instruction '0x%1'"},
    {MakeResult(0xC0000092), "Floating point stack overflow/underflow at instruction '0x%1'"},
    {MakeResult(0xC0000093), "Floating point underflow at instruction '0x%1'"},
    {MakeResult(0xC0000094), "Integer division by zero at instruction '0x%1'"},
    {MakeResult(0xC0000095), "Integer overflow at instruction '0x%1'"},
    {MakeResult(0xC0000096), "Privileged instruction at '0x%1'"},
    {MakeResult(0xC00000FD), "Stack overflow at instruction '0x%1'"},
};

std::string_view FaultText(std::uint32_t code, const tFaultInfo& info) {
    if (code != kAccessViolation) {
        return platform::FindText(kFaultTexts, MakeResult(code)).value_or("Unknown exception at instruction '0x%1'");
    }
    return info.access == kWriteAccess ? "The instruction '0x%1' tried to write memory at '0x%2'"
                                       : "The instruction '0x%1' tried to read memory at '0x%2'";
}

// The error-text library is an INI text with one line for each id. It has none for negative ids.
std::optional<std::string> FindFormat(std::int32_t id) {
    const auto library = id >= 0 ? ErrorLibraryPath() : std::nullopt;
    platform::Bytes content;
    if (!library || Failed(platform::ReadFile(*library, content, kMaxErrorLibraryBytes))) return std::nullopt;
    const std::string_view format = cProfile(platform::AsText(content)).Get("Errors", std::to_string(id));
    if (format.empty()) return std::nullopt;
    return platform::ReplaceAll(format, "\\n", "\n");
}

// The format comes from outside, so nothing in it has a meaning but its first two "%s".
std::string Describe(std::int32_t id, std::string_view first, std::string_view second) {
    constexpr std::string_view kMarker = "%s";
    auto text = FindFormat(id);
    if (!text) return std::string(kNoDescription);
    std::size_t at = 0;
    for (const std::string_view argument : {first.empty() ? " " : first, second}) {
        at = text->find(kMarker, at);
        if (at == std::string::npos) break;
        text->replace(at, kMarker.size(), argument);
        at += argument.size();
    }
    return *text;
}

void ShowUnderHost(std::string_view text) {
    IEngineCollection* engines = cEngineCollection::Existing();
    IDatabaseProvider* database = engines ? engines->GetDatabaseProvider(kCurrentEngine) : nullptr;
    IEntryPoint* host = database ? FindEntryPoint(*database) : nullptr;
    const char* caption = host ? host->Caption() : nullptr;
    platform::ShowMessage(host ? host->HostWindow() : HWND::None, text, caption ? caption : "Error");
}

}  // namespace

cError::cError(std::int32_t id, std::string_view first, std::string_view second)
    : cError(Describe(id, first, second), id, Severity::Recoverable) {}

cError::cError(std::int32_t id, Severity severity) : cError(Describe(id, {}, {}), id, severity) {}

cError::cError(std::string_view text, std::int32_t id, Severity severity)
    : m_text(text.substr(0, kMaxTextLength)), m_id(id), m_severity(severity) {}

void cError::Delete() {
    delete this;
}

void cError::Text(char* buffer, std::size_t size) const {
    buffer[m_text.copy(buffer, size)] = '\0';
}

void cError::Display() const {
    ShowUnderHost(m_text);
}

void cError::FindComponent(const GUID& clsid, const GUID&, Severity severity) {
    const std::string id = platform::ToText(clsid);
    const platform::RegistryKey key(HKEY_CLASSES_ROOT, "clsid\\" + id);
    const auto name = key.String();
    const auto library = name ? (key / "InprocServer32").String() : std::nullopt;
    ShowUnderHost(platform::Concat("A component could not be found:\n", name ? *name + '\n' : "", id, '\n',
                                   library ? *library + '\n' : "", "Please update your application."));
    Raise("A component could not be found.\nPlease update your application.", errors::ComponentNotFound, severity);
}

void cError::Exception(std::uint32_t code, const tFaultInfo& info) {
    const auto hex = [](std::uintptr_t address) { return platform::ToHex(address, 8, platform::HexCase::Lower); };
    Raise(platform::FormatMessage(FaultText(code, info), {hex(info.instruction), hex(info.address)}), MakeResult(code),
          Severity::Fatal);
}

}  // namespace engine
