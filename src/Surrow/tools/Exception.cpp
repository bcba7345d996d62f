#include "tools/Exception.h"

#include <platform/ErrorInfo.h>
#include <platform/Text.h>

#include <new>

#include "tools/Object.h"

using platform::Concat;

namespace Tools {
namespace {

constexpr cObjectType kException{"cException", &cObject::kType, {&IException::kInfo}};
constexpr cObjectType kMemory{"cMemoryException", &kException, {&IMemoryException::kInfo}};
constexpr cObjectType kNullReference{"cNullReferenceException", &kException, {&INullReferenceException::kInfo}};
constexpr cObjectType kInvalidCast{"cInvalidCastException", &kException, {&IInvalidCastException::kInfo}};
constexpr cObjectType kInvalidOperation{
    "cInvalidOperationException", &kException, {&IInvalidOperationException::kInfo}};
constexpr cObjectType kArgument{"cArgumentException", &kException, {&IArgumentException::kInfo}};
constexpr cObjectType kArgumentNull{"cArgumentNullException", &kArgument, {&IArgumentNullException::kInfo}};
constexpr cObjectType kOutOfRange{"cArgumentOutOfRangeException", &kArgument, {&IArgumentOutOfRangeException::kInfo}};
constexpr cObjectType kCom{"cComException", &kException, {&IComException::kInfo}};
constexpr cObjectType kFile{"cFileException", &kException, {&IFileException::kInfo}};
constexpr cObjectType kFileNotFound{"cFileNotFoundException", &kFile, {&IFileNotFoundException::kInfo}};
constexpr cObjectType kFileCancel{"cFileCancelException", &kFile, {&IFileCancelException::kInfo}};

// The exception classes differ only in their record and their interface.
template <class Interface>
class TException : public cObject, public virtual Interface {
public:
    TException(const cObjectType& type, std::string_view message, HRESULT code, std::string_view description = {})
        : m_type(type), m_message(message), m_code(code), m_description(description) {}

    const cObjectType& GetType() const override { return m_type; }
    std::string_view GetMessage() const override { return m_message; }
    HRESULT GetCode() const override { return m_code; }
    std::string_view GetDescription() const override {
        return m_description.empty() ? "No description" : std::string_view(m_description);
    }

private:
    const cObjectType& m_type;
    std::string m_message;
    HRESULT m_code;
    std::string m_description;
};

// Made beforehand, since there is no memory when it is needed.
struct cMemoryException final : TException<IMemoryException> {
    // NOLINTNEXTLINE(bugprone-throw-keyword-missing): this initialises the base
    cMemoryException() : TException(kMemory, "Out of memory", E_OUTOFMEMORY) { UncountStaticObject(); }
} g_outOfMemory;

template <class Interface, class... Arguments>
[[noreturn]] void Raise(const Arguments&... arguments) {
    throw ExceptionPtr(MakeObject<TException<Interface>>(arguments...));
}

}  // namespace

void Throw(std::string_view message, HRESULT code, std::string_view description) {
    Raise<IException>(kException, message, code, description);
}

void ThrowOutOfMemory() {
    throw ExceptionPtr(&g_outOfMemory);
}

void ThrowNullReference() {
    Raise<INullReferenceException>(kNullReference, "Attempt to dereference NULL pointer", E_POINTER);
}

void ThrowInvalidCast(std::string_view className, std::string_view lacking, const IID& iid) {
    const std::string message = Concat("Invalid cast Exception : component ", className, " does not expose ", lacking,
                                       " of iid ", platform::ToText(iid));
    Raise<IInvalidCastException>(kInvalidCast, message, E_NOINTERFACE);
}

void ThrowInvalidOperation(std::string_view text) {
    Raise<IInvalidOperationException>(kInvalidOperation, Concat("Invalid operation : ", text), E_UNEXPECTED);
}

void ThrowArgument(std::string_view argument, std::string_view operation) {
    Raise<IArgumentException>(kArgument, Concat("Bad argument value (", argument, " in ", operation, ')'),
                              E_INVALIDARG);
}

void ThrowArgumentNull(std::string_view argument, std::string_view operation) {
    Raise<IArgumentNullException>(kArgumentNull, Concat("Argument ", argument, " cannot be NULL in ", operation),
                                  E_POINTER);
}

void ThrowArgumentOutOfRange(std::string_view argument, std::string_view operation) {
    Raise<IArgumentOutOfRangeException>(kOutOfRange, Concat("Argument ", argument, " out of range in ", operation),
                                        E_INVALIDARG);
}

void ThrowComError(HRESULT code, std::string_view message) {
    const auto info = platform::TakeErrorInfo();
    Raise<IComException>(kCom, message, code,
                         info ? platform::ToUtf8(info->description) : "No error description available");
}

void ThrowFileError(const cString& path, const std::string& reason) {
    Raise<IFileException>(kFile, cString::Format("File error (\"%s\"):\n%s", path.c_str(), reason.c_str()).View(),
                          E_FAIL);
}

void ThrowFileNotFound(const cString& path) {
    Raise<IFileNotFoundException>(kFileNotFound, cString::Format("File not found : %s", path.c_str()).View(),
                                  ToResult(SystemError::FileNotFound));
}

void ThrowFileCancel(const cString& path) {
    Raise<IFileCancelException>(kFileCancel, cString::Format("File loading canceled (\"%s\")", path.c_str()).View(),
                                E_ABORT);
}

ExceptionPtr CurrentException() {
    try {
        throw;
    } catch (const ExceptionPtr& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return &g_outOfMemory;
    } catch (const std::exception& error) {
        return MakeObject<TException<IException>>(kException, error.what(), E_FAIL);
    } catch (...) {
        return MakeObject<TException<IException>>(kException, "Unknown exception", E_UNEXPECTED);
    }
}

}  // namespace Tools
