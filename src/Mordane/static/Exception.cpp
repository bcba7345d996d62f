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
    if (const auto info = platform::TakeErrorInfo()) {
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
    if (const auto format = WmxFindMessage(Failed(m_code) ? m_code : E_FAIL)) {
        SetMessage(platform::FormatMessage(*format, inserts));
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
    platform::SetErrorInfo({error.Message().value_or(u"No error description available"), iid});
    return Failed(error.Code()) ? error.Code() : E_FAIL;
}

CWmxException WmxCurrentException() {
    try {
        throw;
    } catch (const CWmxException& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return {E_OUTOFMEMORY, {}};
    } catch (const std::exception& error) {
        return {u"%1", E_FAIL, {error.what()}};
    } catch (...) {
        return {E_UNEXPECTED, {}};
    }
}

void WmxMessageHelper(HWND owner, const BSTR& text, std::string_view caption) {
    if (text) platform::ShowMessage(owner, platform::ToUtf8(*text), caption);
}
