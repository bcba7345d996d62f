// The root of `Tools`, the small object framework that the download component is built on.
#pragma once

#include <platform/Unknown.h>

namespace Tools {

struct IInterfaceInfo {
    IID id;
    std::u16string_view name;
    const IInterfaceInfo* base;  // null at the root
};

// For the interfaces that no other product has to recognise.
constexpr IID LocalId(std::uint64_t number) {
    return {0x7A1C52E06B3D4F19, 0x8C45000000000000 + number};
}

struct IEvent;

// Every interface derives virtually from this one and describes itself in `kInfo`.
struct CORVATH_API IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(1), u"IObject", nullptr};

    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

    // The object itself when it has that interface; otherwise the first raises and the second gives null.
    virtual IObject& GetInterface(const IID& iid) = 0;
    virtual IObject* FindInterface(const IID& iid) = 0;

    virtual std::vector<IEvent*> GetEvents() = 0;
    // The event whose receivers have that interface; raises when there is none.
    virtual IEvent& GetEvent(const IID& iid) = 0;

protected:
    ~IObject() = default;
};

template <class I>
I& Cast(IObject& object) {
    return dynamic_cast<I&>(object.GetInterface(I::kInfo.id));
}

template <class I>
I* TryCast(IObject& object) {
    return dynamic_cast<I*>(object.FindInterface(I::kInfo.id));
}

}  // namespace Tools
