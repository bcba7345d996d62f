#include <Mordane/Exception.h>
#include <Mordane/ModuleState.h>
#include <platform/ErrorInfo.h>
#include <platform/MessageBox.h>
#include <platform/Text.h>

#include <new>

CWmxException::CWmxException(HRESULT code, const platform::Inserts& inserts) : m_code(code) {
    LoadMessage(inserts);
}

CWmxException::CWmxException(HRESULT result) : m_code(result) {
    if (const auto info = platform::TakeErrorInfo(); info && info->code.value_or(result) == result) {
        SetMessage(platform::ToUtf8(info->description));
    } else {
        LoadMessage({});
    }
}

CWmxException::CWmxException(std::u16string_view format, HRESULT code, const platform::Inserts& inserts)
    : m_code(code) {
    SetMessage(platform::FormatMessage(platform::ToUtf8(format), inserts));
}

void CWmxException::LoadMessage(const platform::Inserts& inserts) {
    const auto format = WmxFindMessage(Failed(m_code) ? m_code : E_FAIL);
    try {
        if (format) SetMessage(platform::FormatMessage(*format, inserts));
    } catch (const std::bad_alloc&) {
        m_message.reset();  // the code must get through, above all when it is E_OUTOFMEMORY
    }
}

void CWmxException::SetMessage(std::string text) {
    m_message = platform::ToUtf16(text);
    m_text = std::move(text);
}

void WmxThrowMemoryException() {
    WmxThrow(E_OUTOFMEMORY);
}

HRESULT WmxComErrorHelper(const CWmxException& error, const IID& iid) {
    const HRESULT code = Failed(error.Code()) ? error.Code() : E_FAIL;
    try {
        platform::SetErrorInfo({error.Message().value_or(u"No error description available"), iid, code});
    } catch (const std::bad_alloc&) {
        platform::TakeErrorInfo();  // no description is better than an older failure's
    }
    return code;
}

CWmxException WmxCurrentException() {
    // The outer handler also takes a failure to copy the text.
    try {
        try {
            throw;
        } catch (const CWmxException& error) {
            return error;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            return {u"%1", E_FAIL, {error.what()}};
        } catch (...) {
            return {E_UNEXPECTED, {}};
        }
    } catch (const std::bad_alloc&) {
        return {E_OUTOFMEMORY, {}};
    }
}

void WmxMessageHelper(HWND owner, const BSTR& text, std::string_view caption) {
    if (text) platform::ShowMessage(owner, platform::ToUtf8(*text), caption);
}
