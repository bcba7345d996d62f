// What a compile tells its caller. Using these needs no link to the compiler library.
#pragma once

#include <platform/Unknown.h>

inline constexpr IID IID_ZSProgressNotificationCB = MakeGuid("{2645EB49-803A-43EE-8CF3-8C8B0E064066}");
inline constexpr IID IID_ZSCompilerError = MakeGuid("{2AAF3197-E58B-40CF-90B6-C4FD3B0AA372}");
inline constexpr IID IID_ZSCompilerErrorPlace = MakeGuid("{6C1D0E57-3B52-4F0E-9A47-5E2B81C4D9A3}");

// One error or warning. The compiler lets go of it after the call; a callback that keeps it takes a reference.
struct CORVATH_API ICompilerError : IUnknown {
    static constexpr const IID& kId = IID_ZSCompilerError;

    // Both count from 1, and are 0 when the diagnostic has no position.
    virtual LONG GetLine() = 0;
    virtual LONG GetColumn() = 0;
    virtual std::uint16_t GetNumber() = 0;
    // Valid while the object lives.
    virtual const char16_t* GetText() = 0;

protected:
    ~ICompilerError() = default;
};

// What the compiler's own diagnostics also answer: where they stand in the document that was compiled. A script's
// line there is the file's line, and its column the one that GetColumn gives, but on the script's first line, where
// the characters in front of the script are added. Text that an element makes itself stands at that element.
struct CORVATH_API ICompilerErrorPlace : ICompilerError {
    static constexpr const IID& kId = IID_ZSCompilerErrorPlace;

    // Both count from 1, and are 0 when the diagnostic has no position.
    virtual LONG GetDocumentLine() = 0;
    virtual LONG GetDocumentColumn() = 0;

protected:
    ~ICompilerErrorPlace() = default;
};

// Hears a compile on the thread that runs it. The phases come in the order they stand here, with errors and warnings
// in between; a compile that fails may end after any of them.
struct CORVATH_API ZSProgressNotificationCB : IUnknown {
    static constexpr const IID& kId = IID_ZSProgressNotificationCB;

    virtual void OnError(ICompilerError* error) = 0;
    virtual void OnWarning(ICompilerError* warning) = 0;

    virtual void OnZEMLParsingBegin() = 0;
    virtual void OnZEMLParsingEnd() = 0;
    virtual void OnCompileBegin() = 0;
    // A name stays valid until the next one of its kind comes, or the compile ends.
    virtual void OnCompileClassBegin(const char16_t* className) = 0;
    virtual void OnCompileMethodBegin(const char16_t* methodName) = 0;
    virtual void OnCompileMethodEnd() = 0;
    virtual void OnCompileClassEnd() = 0;
    virtual void OnCompileEnd() = 0;
    virtual void OnGrabbingBegin(std::uint32_t count) = 0;
    virtual void OnGrabbingEnd() = 0;
    virtual void OnLinkBegin() = 0;
    virtual void OnLinkEnd() = 0;

protected:
    ~ZSProgressNotificationCB() = default;
};
