#include "tools/Object.h"

#include <cstdlib>

#include "tools/Event.h"
#include "tools/Exception.h"

namespace Tools {
namespace {

std::atomic<int> g_liveObjects = 0;

}  // namespace

bool cObjectType::Implements(const IID& iid) const {
    for (const IInterfaceInfo* info : interfaces) {
        for (; info; info = info->base) {
            if (info->id == iid) return true;
        }
    }
    return base && base->Implements(iid);
}

cObject::cObject() {
    ++g_liveObjects;
}

cObject::~cObject() {
    --g_liveObjects;
}

void cObject::operator delete(void* block) {
    std::free(block);
}

int cObject::LiveObjects() {
    return g_liveObjects;
}

void cObject::UncountStaticObject() {
    --g_liveObjects;
}

std::uint32_t cObject::Release() {
    const std::uint32_t left = --m_references;
    if (left == 0) delete this;
    return left;
}

IObject& cObject::GetInterface(const IID& iid) {
    IObject* found = FindInterface(iid);
    if (!found) ThrowInvalidCast(GetType().name, "interface", iid);
    return *found;
}

IEvent& cObject::GetEvent(const IID& iid) {
    for (IEvent* event : GetEvents()) {
        if (event->GetReceiverId() == iid) return *event;
    }
    ThrowInvalidCast(GetType().name, "event", iid);
}

}  // namespace Tools
