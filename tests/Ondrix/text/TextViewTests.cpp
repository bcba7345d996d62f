#include <Ondrix/TextViewMessages.h>

#include "Gesture.h"
#include "StageFixture.h"
#include "text/ZEMLWndCls.h"

void PrintTo(const tCharPos& position, std::ostream* out) {
    *out << position.line << ':' << position.character;
}

namespace {

using namespace std::chrono_literals;
using platform::Bar;
using platform::kBlack;
using platform::kWhite;
using platform::ScrollRequest;

class TextView : public OndrixFixture {
protected:
    TextView() { Open(kTextViewWindowClass, {300, 200}); }

    void SetText(const std::string& text) { EXPECT_EQ(Send(WM_SETTEXT, 0, text.c_str()), 1); }
    TComPtr<IZEMLSelector> Text() const { return Service<IZEMLSelector>(); }
    LONG LineHeight() const { return Service<IZEMLGfxManager>()->GetLineHeight(); }
    tCharPos Caret() const { return static_cast<CZEMLWndCls&>(*CWinProc::FromHandle(window)).GetCaret().GetPosition(); }
    // The top-left pixel of a character's cell, which no glyph covers.
    COLORREF GroundAt(tCharPos position) const { return ClientPixel(Text()->GetPoint(position)); }

    tCharPos CaretAfter(UINT key) {
        Gesture(window).Type(key).Run();
        return Caret();
    }

    tCharPos CaretAfterClick(POINT point) {
        Gesture(window).Click(kLeft, point).Run();
        return Caret();
    }

    LONG Scroll(Bar bar, ScrollRequest request, LONG thumb = 0) {
        Send(bar == Bar::Horizontal ? WM_HSCROLL : WM_VSCROLL, MakeScrollParam(request, thumb));
        return GetScrollBar(window, bar).pos;
    }

    static std::string Elements(const CZEMLLine& line) {
        std::string shown;
        for (const CZEMLElement& element : line.GetElements()) shown += '[' + element.GetText() + ']';
        return shown;
    }
};

TEST_F(TextView, SplitsTheTextIntoLinesOfWordsAndSeparators) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a+b\r\nc", {"[a][+][b\r][\n]", "[c]"}},
        {"a \r\n", {"[a][ ][\n]"}},
        {" \rabc", {"[ ][abc]"}},
        {"\n\n", {"[\n]", "[\n]"}},
        {"<IMG x_1=\"#@é\"/>", {"[<][IMG][ ][x_1][=][\"][#@é][\"][/][>]"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        SetText(text);
        std::vector<std::string> lines;
        while (const CZEMLLine* line = Text()->GetLine(lines.size())) lines.push_back(Elements(*line));
        EXPECT_EQ(lines, expected);
    }

    SetText("héllo\r\n");
    EXPECT_EQ(Send(WM_SETTEXT), 0);
    EXPECT_EQ(Text()->GetPoint({0, 7}), Text()->GetPoint({0, 5})) << "line ends take no room";
    CZEMLLine line = *Text()->GetLine(0);
    line.Split(line.GetElement(2).value(), *Service<IZEMLGfxManager>());
    EXPECT_EQ(Elements(line), "[hé][llo\r][\n]");
    EXPECT_EQ(line.GetCharCount(), 7U);
}

TEST_F(TextView, MovesTheCaretByTheArrowKeys) {
    SetText("0123456789abc\nab\n0123456789");
    EXPECT_EQ(CaretAfter(VK_LEFT), (tCharPos{0, 0}));
    for (int i = 0; i < 10; ++i) CaretAfter(VK_RIGHT);
    const std::pair<UINT, tCharPos> steps[] = {
        {VK_UP, {0, 10}},   {VK_DOWN, {1, 2}}, {VK_DOWN, {2, 10}}, {VK_DOWN, {2, 10}}, {VK_RIGHT, {2, 10}},
        {VK_HOME, {2, 10}}, {VK_UP, {1, 2}},   {VK_RIGHT, {2, 0}}, {VK_LEFT, {1, 2}},  {VK_UP, {0, 2}},
    };
    for (const auto& [key, position] : steps) EXPECT_EQ(CaretAfter(key), position) << key;
}

TEST_F(TextView, KeepsTheCaretInsideTheText) {
    desktop.Advance(500ms);
    EXPECT_EQ(CaretAfterClick({50, 50}), tCharPos{});
    for (const UINT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) EXPECT_EQ(CaretAfter(key), tCharPos{});

    SetText("one\r\ntwo wörds\nend");
    EXPECT_EQ(CaretAfterClick(Text()->GetPoint({1, 7})), (tCharPos{1, 7}));
    EXPECT_EQ(CaretAfterClick(Text()->GetPoint({1, 7}) - POINT{1, 0}), (tCharPos{1, 6}));
    EXPECT_EQ(CaretAfterClick({290, 0}), (tCharPos{0, 4}));
    EXPECT_EQ(CaretAfterClick({290, 190}), (tCharPos{2, 3}));
    SetText("x");
    EXPECT_EQ(Caret(), (tCharPos{0, 1}));
}

TEST_F(TextView, BlinksWhileItHasTheFocus) {
    SetText("    ");
    const POINT place = Text()->GetPoint({0, 2});
    CaretAfterClick(place);
    EXPECT_EQ(ClientPixel(place - POINT{1, 0}), kBlack);
    EXPECT_EQ(ClientPixel(place + POINT{1, 0}), kWhite);
    platform::RedrawWindow(window);
    EXPECT_EQ(ClientPixel(place), kBlack);
    for (const COLORREF color : {kWhite, kBlack, kWhite}) {
        desktop.Advance(500ms);
        EXPECT_EQ(ClientPixel(place), color);
    }
    Gesture(window).Queue({platform::InputKind::FocusOut}).Run();
    desktop.Advance(500ms);
    EXPECT_EQ(ClientPixel(place), kWhite);
}

TEST_F(TextView, ScrollsByLinesAndPixelsAsFarAsThereIsText) {
    ResizeClient({300, 10 * LineHeight()});
    SetText(std::string(200, 'w') + std::string(50, '\n'));
    EXPECT_EQ(GetScrollBar(window, Bar::Vertical), (platform::ScrollBar{50, 10, 0, true}));
    const std::pair<ScrollRequest, LONG> steps[] = {
        {ScrollRequest::LineBackward, 0}, {ScrollRequest::PageForward, 10}, {ScrollRequest::PageBackward, 1},
        {ScrollRequest::End, 41},         {ScrollRequest::LineForward, 41}, {ScrollRequest::ThumbTrack, 7},
    };
    for (const auto& [request, position] : steps) EXPECT_EQ(Scroll(Bar::Vertical, request, 7), position);
    EXPECT_EQ(CaretAfterClick({0, LineHeight()}), (tCharPos{8, 0}));
    EXPECT_EQ(Scroll(Bar::Horizontal, ScrollRequest::LineForward), 5);
    EXPECT_EQ(Scroll(Bar::Horizontal, ScrollRequest::End), Text()->GetTextWidth() - 299);

    SetText("short\ntext");
    for (const Bar bar : {Bar::Horizontal, Bar::Vertical}) {
        EXPECT_FALSE(GetScrollBar(window, bar).shown);
        EXPECT_EQ(Scroll(bar, ScrollRequest::PageForward), 0);
    }
    const platform::Font huge{.height = 250};
    EXPECT_EQ(Send(ZVM_SETFONT), 0);
    EXPECT_EQ(Send(ZVM_SETFONT, 0, &huge), 1);
    for (const Bar bar : {Bar::Horizontal, Bar::Vertical}) EXPECT_TRUE(GetScrollBar(window, bar).shown);
}

TEST_F(TextView, ColoursLaterTextAndDrawsASelection) {
    const std::string text = "one\tword\nand the\nlast line";
    SetText(text);
    Send(ZVM_SETWNDBGCOLOR, 0, kBlue);
    Send(ZVM_SETTXTBGCOLOR, 0, kRed);
    EXPECT_EQ(GroundAt({0, 0}), kWhite);
    EXPECT_EQ(GroundAt({0, 8}), kBlue);
    SetText(text);
    EXPECT_EQ(ClientPixel(Text()->GetPoint({0, 4}) - POINT{1, 0}), kRed) << "the end of the tab";

    constexpr COLORREF kSelected = platform::MakeColor(0, 128, 0);
    Text()->Select({2, 2}, {0, 6});
    platform::RedrawWindow(window);
    const std::pair<tCharPos, COLORREF> cells[] = {
        {{0, 5}, kRed}, {{0, 6}, kSelected}, {{1, 3}, kSelected}, {{2, 1}, kSelected}, {{2, 2}, kRed},
    };
    for (const auto& [position, color] : cells) EXPECT_EQ(GroundAt(position), color) << position.character;
}

}  // namespace
