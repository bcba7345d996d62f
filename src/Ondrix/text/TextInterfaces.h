#pragma once

#include <platform/Dc.h>
#include <platform/Unknown.h>

#include <compare>
#include <string_view>

// What the parts of the markup view ask of each other. A part's interface id is also its service id. Text coordinates
// are pixels from the start of the first line. Characters are counted in code points.

inline constexpr IID IID_IZEMLWindow = MakeGuid("{70B757C4-6D96-4484-BE32-26BC2B15F0DB}");
inline constexpr IID IID_IZEMLSelector = MakeGuid("{7019B38F-8C10-4291-B2AE-643FC2336ADF}");
inline constexpr IID IID_IZEMLGfxManager = MakeGuid("{3B79B894-E119-410C-AD6D-CA7ADCCD92DC}");
inline constexpr IID IID_IZEMLScroller = MakeGuid("{032FF1B2-150B-415C-8DA8-BB28414FB0AB}");
inline constexpr IID IID_IZEMLTextChangeSink = MakeGuid("{32FFC3EE-1B10-4818-9080-2D7183BA9A1B}");
inline constexpr IID IID_IZEMLFontChangeSink = MakeGuid("{121B79D7-E97E-4CA3-9B4A-031A44811201}");

class CZEMLLine;

struct tCharPos {
    std::size_t line = 0;
    std::size_t character = 0;

    auto operator<=>(const tCharPos&) const = default;
};

struct tTextColors {
    COLORREF text;
    COLORREF background;

    bool operator==(const tTextColors&) const = default;
};

struct IZEMLWindow : IUnknown {
    static constexpr const IID& kId = IID_IZEMLWindow;

    virtual HWND GetWindow() const = 0;
    // Shows or hides the bars, and fills them from the scroller.
    virtual void SetScrollBars(bool vertical, bool horizontal) = 0;
};

// The font and the colours. Fires IZEMLFontChangeSink.
struct IZEMLGfxManager : IUnknown {
    static constexpr const IID& kId = IID_IZEMLGfxManager;

    virtual const platform::Font& GetFont() const = 0;
    // At least 1.
    virtual LONG GetLineHeight() const = 0;
    virtual LONG GetSpaceWidth() const = 0;
    virtual LONG MeasureText(std::string_view text) const = 0;

    virtual COLORREF GetWndBgColor() const = 0;
    virtual tTextColors GetTxtColors() const = 0;
    virtual tTextColors GetSelColors() const = 0;
};

// The text and its selection. Fires IZEMLTextChangeSink when the text or its measures have changed.
struct IZEMLSelector : IUnknown {
    static constexpr const IID& kId = IID_IZEMLSelector;

    virtual void ReadBuffer(std::string_view text) = 0;
    virtual std::size_t GetLineCount() const = 0;
    // Of the widest line.
    virtual LONG GetTextWidth() const = 0;
    // Null past the last line; good until the next text.
    virtual const CZEMLLine* GetLine(std::size_t index) const = 0;

    // The character, or else the last place where the caret may stand in that line: on its newline, and in the last
    // line after its end.
    virtual std::size_t GetAdaptedCharPos(std::size_t line, std::size_t character) const = 0;
    // The nearest place that exists.
    virtual tCharPos Clamped(tCharPos position) const = 0;
    virtual POINT GetPoint(tCharPos position) const = 0;
    virtual tCharPos GetCharPosFromPoint(POINT point) const = 0;

    // The ends may come in either order.
    virtual void Select(tCharPos from, tCharPos to) = 0;
    // The first of the lines goes to the top of `dc`, and all are shifted left by `offset`.
    virtual void Draw(platform::Dc& dc, std::size_t firstLine, std::size_t count, LONG offset) const = 0;
};

struct IZEMLScroller : IUnknown {
    static constexpr const IID& kId = IID_IZEMLScroller;

    virtual POINT ClientToText(POINT point) const = 0;
    virtual POINT TextToClient(POINT point) const = 0;
    virtual RECT ClientToText(const RECT& rect) const = 0;
    virtual RECT TextToClient(const RECT& rect) const = 0;
};

struct IZEMLTextChangeSink : IUnknown {
    static constexpr const IID& kId = IID_IZEMLTextChangeSink;

    virtual void TextChanged() = 0;
    virtual void Close(IUnknown* source) = 0;
};

struct IZEMLFontChangeSink : IUnknown {
    static constexpr const IID& kId = IID_IZEMLFontChangeSink;

    virtual void FontChanged() = 0;
    virtual void Close(IUnknown* source) = 0;
};
