// Getting at components from code that reports failure by raising.
#pragma once

#include <Mordane/Exception.h>
#include <platform/Components.h>

// A new object of a registered class; raises when there is none to be had.
template <class Interface>
TComPtr<Interface> CreateComponent(const CLSID& clsid) {
    TComPtr<Interface> object;
    Check(platform::CoCreateInstance(clsid, object));
    return object;
}

// Interface `I` of an object; raises when it lacks it.
template <class I, class Object>
TComPtr<I> Require(Object& object) {
    TComPtr<I> found;
    if (const HRESULT result = object.QueryInterface(I::kId, found.PutVoid()); Failed(result)) WmxThrow(result);
    return found;
}
