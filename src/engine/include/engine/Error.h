#pragma once

#include <platform/Guid.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The ids of the errors that the client raises; the engine's error-text library holds a text for each.
namespace errors {
inline constexpr std::int32_t ComponentNotFound = 0;
inline constexpr std::int32_t CannotCreateObject = 6;
inline constexpr std::int32_t NeedRestart = 11;
inline constexpr std::int32_t NeedReboot = 12;
inline constexpr std::int32_t BrokenDatabase = 13;
inline constexpr std::int32_t CannotMapFile = 17;
inline constexpr std::int32_t CannotOpenUrl = 18;
inline constexpr std::int32_t NoDecoder = 96;
}  // namespace errors

// An engine error. It is thrown as a pointer, also across libraries, and whoever catches it owns it:
//
//     catch (engine::IError* raised) { const engine::ErrorPtr error(raised); ... }
class CORVATH_API IError {
public:
    virtual void Delete() = 0;
    virtual bool Fatal() const = 0;
    virtual std::int32_t Id() const = 0;
    virtual std::string Text() const = 0;
    // Copies at most `size` characters and a terminator: `buffer` holds `size` + 1.
    virtual void Text(char* buffer, std::size_t size) const = 0;
    // Shows the text in a message box under the entry point's caption.
    virtual void Display() const = 0;

protected:
    virtual ~IError() = default;
};

struct ErrorDeleter {
    void operator()(IError* error) const { error->Delete(); }
};
using ErrorPtr = std::unique_ptr<IError, ErrorDeleter>;

enum class Severity { Recoverable, Fatal };

// What is known of a machine fault.
struct tFaultInfo {
    std::uintptr_t instruction = 0;
    std::uintptr_t access = 0;   // of an access violation: 1 for a write, anything else for a read
    std::uintptr_t address = 0;  // of an access violation: the memory that was touched
};

// The client's engine error: an id, and a text from the error-text library that the registry names.
class cError final : public IError {
public:
    static constexpr std::size_t kMaxTextLength = 515;

    // The id's text with its first two "%s" replaced. An empty first argument stands as one space.
    cError(std::int32_t id, std::string_view first, std::string_view second = {});
    explicit cError(std::int32_t id, Severity severity = Severity::Recoverable);
    // Takes `text` as it is.
    cError(std::string_view text, std::int32_t id, Severity severity);

    void Delete() override;
    bool Fatal() const override { return m_severity == Severity::Fatal; }
    std::int32_t Id() const override { return m_id; }
    std::string Text() const override { return m_text; }
    void Text(char* buffer, std::size_t size) const override;
    void Display() const override;

    // Tells the user that a registered class cannot be created, then raises error 0.
    [[noreturn]] static void FindComponent(const GUID& clsid, const GUID& iid, Severity severity);
    // Raises the fatal error that describes a machine fault; its id is `code`.
    [[noreturn]] static void Exception(std::uint32_t code, const tFaultInfo& info);

private:
    std::string m_text;
    std::int32_t m_id;
    Severity m_severity = Severity::Recoverable;
};

// Throws a new `cError` made from the arguments.
template <class... Arguments>
[[noreturn]] void Raise(const Arguments&... arguments) {
    throw static_cast<IError*>(new cError(arguments...));
}

}  // namespace engine
