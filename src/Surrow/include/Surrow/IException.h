// The failures of the download component. `TryCast` tells their kinds apart:
//
//     catch (const Tools::ExceptionPtr& error) { if (Tools::TryCast<Tools::IFileCancelException>(*error)) ... }
#pragma once

#include <Surrow/IObject.h>

namespace Tools {

struct CORVATH_API IException : virtual IObject {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{34EF3730-4BC9-44E8-A6EE-DAAF81BD6B56}"), u"IException",
                                          &IObject::kInfo};

    virtual std::string_view GetMessage() const = 0;
    virtual HRESULT GetCode() const = 0;
    virtual std::string_view GetDescription() const = 0;
};

// What is thrown.
using ExceptionPtr = TComPtr<IException>;

struct IMemoryException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(101), u"IMemoryException", &IException::kInfo};
};

struct INullReferenceException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(102), u"INullReferenceException", &IException::kInfo};
};

struct IInvalidCastException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(103), u"IInvalidCastException", &IException::kInfo};
};

struct IInvalidOperationException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(104), u"IInvalidOperationException", &IException::kInfo};
};

struct IArgumentException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(105), u"IArgumentException", &IException::kInfo};
};

struct IArgumentNullException : virtual IArgumentException {
    static constexpr IInterfaceInfo kInfo{LocalId(106), u"IArgumentNullException", &IArgumentException::kInfo};
};

struct IArgumentOutOfRangeException : virtual IArgumentException {
    static constexpr IInterfaceInfo kInfo{LocalId(107), u"IArgumentOutOfRangeException", &IArgumentException::kInfo};
};

struct IHardwareException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(108), u"IHardwareException", &IException::kInfo};
};

struct IAccessViolationException : virtual IHardwareException {
    static constexpr IInterfaceInfo kInfo{LocalId(109), u"IAccessViolationException", &IHardwareException::kInfo};
};

struct IDivideByZeroException : virtual IHardwareException {
    static constexpr IInterfaceInfo kInfo{LocalId(110), u"IDivideByZeroException", &IHardwareException::kInfo};
};

struct IComException : virtual IException {
    static constexpr IInterfaceInfo kInfo{LocalId(111), u"IComException", &IException::kInfo};
};

struct IFileException : virtual IException {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{682D221C-D68E-49E1-BE00-AEC99676BBF9}"), u"IFileException",
                                          &IException::kInfo};
};

struct IFileNotFoundException : virtual IFileException {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{ECE162DA-18D2-48A2-8FD8-2CC5D66B539B}"), u"IFileNotFoundException",
                                          &IFileException::kInfo};
};

struct IFileCancelException : virtual IFileException {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{A6645E26-33D9-40D6-8301-0781AACACD9A}"), u"IFileCancelException",
                                          &IFileException::kInfo};
};

}  // namespace Tools
