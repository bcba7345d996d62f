// How failures travel: as `CWmxException` inside a library, and as a result code with error information between them.
#pragma once

#include <platform/Guid.h>
#include <platform/Messages.h>
#include <platform/Result.h>
#include <platform/Variant.h>

#include <exception>
#include <type_traits>

// An error code with its text. Texts are looked up in the message tables of the module that raises.
class CORVATH_API CWmxException : public std::exception {
public:
    CORVATH_LOCAL CWmxException(HRESULT code, const platform::Inserts& inserts);
    // For the failure of a component call: takes the thread's error information when there is some.
    CORVATH_LOCAL explicit CWmxException(HRESULT result);
    CORVATH_LOCAL CWmxException(std::u16string_view format, HRESULT code, const platform::Inserts& inserts = {});

    HRESULT Code() const { return m_code; }
    // Absent when no table knows the code.
    const BSTR& Message() const { return m_message; }
    // The message as UTF-8; empty when there is none.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    CORVATH_LOCAL void LoadMessage(const platform::Inserts& inserts);
    CORVATH_LOCAL void SetMessage(std::string text);

    HRESULT m_code;
    BSTR m_message;
    std::string m_text;
};

// Raises the code with its text, into which the arguments go as %1, %2...
template <class... Arguments>
[[noreturn]] void WmxThrow(HRESULT code, const Arguments&... arguments) {
    throw CWmxException(code, platform::Inserts{platform::Insert(arguments)...});
}

[[noreturn]] void WmxThrowMemoryException();

// Raises the failure of a component call; passes a success on.
inline HRESULT Check(HRESULT result) {
    if (Failed(result)) throw CWmxException(result);
    return result;
}

// Publishes the exception as the thread's error information and returns its code, or E_FAIL when that is no failure.
HRESULT WmxComErrorHelper(const CWmxException& error, const IID& iid);

// The exception being handled, whatever its type; `std::bad_alloc` becomes E_OUTOFMEMORY.
CWmxException WmxCurrentException();

// The boundary of an interface operation. The body returns nothing, which means S_OK, or a result code.
template <class Body>
HRESULT Guarded(const IID& iid, Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return S_OK;
        } else {
            return body();
        }
    } catch (...) {
        return WmxComErrorHelper(WmxCurrentException(), iid);
    }
}

// Shows the text in a message box; nothing for an absent text.
void WmxMessageHelper(HWND owner, const BSTR& text, std::string_view caption);
