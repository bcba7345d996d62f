// Values that raise `CWmxException` when they are given a failure. Where the value is not kept, `Check` says it
// shorter.
#pragma once

#include <Mordane/Exception.h>

// The result of a component call.
class wHRESULT {
public:
    wHRESULT(HRESULT result = S_OK) { *this = result; }

    wHRESULT& operator=(HRESULT result) {
        m_result = result;
        Check(result);
        return *this;
    }

    operator HRESULT() const { return m_result; }

private:
    HRESULT m_result = S_OK;
};

// The outcome of a system call that leaves its reason in errno.
class wBOOL {
public:
    wBOOL& operator=(bool succeeded) {
        m_succeeded = succeeded;
        if (!succeeded) WmxThrow(platform::LastSystemResult());
        return *this;
    }

    operator bool() const { return m_succeeded; }

private:
    bool m_succeeded = true;
};
