#pragma once

#include <engine/Bitmap.h>
#include <platform/Dc.h>
#include <platform/Unknown.h>

#include <string>

inline constexpr IID IID_IOleWindow = MakeGuid("{00000114-0000-0000-C000-000000000046}");
inline constexpr IID IID_ITreeSelector = MakeGuid("{93023BE8-8C99-4685-9F59-E478607F72BA}");
inline constexpr IID IID_ITreeItem = MakeGuid("{DFCE6A1B-70A8-42DB-B1B8-87D0FBC719DD}");
inline constexpr IID IID_ITreeRedraw = MakeGuid("{9A8913CF-7601-462A-BAF7-782B215A1445}");
inline constexpr GUID SID_STreeSelector = MakeGuid("{2887B0E6-425F-4F5D-8DF3-08671E1C18C3}");

struct IOleWindow : IUnknown {
    static constexpr const IID& kId = IID_IOleWindow;

    virtual HWND GetWindow() const = 0;
    virtual HRESULT ContextSensitiveHelp(bool enter) = 0;
};

struct ITreeSelector : IUnknown {
    static constexpr const IID& kId = IID_ITreeSelector;
};

struct ITreeRedraw : IUnknown {
    static constexpr const IID& kId = IID_ITreeRedraw;

    virtual void Draw(engine::IBitmap& picture, platform::Dc& dc) = 0;
};

struct tZTVItem {
    std::string text;
    RECT rect;
};

struct ITreeItem : IUnknown {
    static constexpr const IID& kId = IID_ITreeItem;

    virtual void SetText(std::string text) = 0;
    virtual std::string GetText() const = 0;
    virtual void SetRect(const RECT& rect) = 0;
    virtual RECT GetRect() const = 0;
    virtual void SetItem(tZTVItem item) = 0;
    virtual tZTVItem GetItem() const = 0;
    // 0 at the top level.
    virtual std::uint32_t GetDepth() const = 0;
};
