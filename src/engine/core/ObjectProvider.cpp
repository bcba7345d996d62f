#include "core/ObjectProvider.h"

#include <engine/NetUpdater.h>
#include <engine/Strings.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include "core/Installation.h"
#include "updater/InstallProgress.h"

namespace engine {
namespace {

constexpr std::string_view kSupportAddress = "support@vellastrom.example";

// As "%#8X" writes it.
std::string IdColumn(std::uint32_t number) {
    constexpr std::size_t kWidth = 8;
    const std::string text = number == 0 ? "0" : "0X" + platform::ToHex(number);
    return std::string(kWidth - std::min(kWidth, text.size()), ' ') + text;
}

}  // namespace

cObjectProvider::cObjectProvider(IEngineCollection& engines, cDatabaseProvider& database)
    : m_engines(engines), m_database(database) {
    m_database.RegisterObject(kObjectProviderId, this, std::nullopt);
}

IEngineObject* cObjectProvider::CreateObject(ObjectId id, std::uint16_t value, IConstructionFile* file) {
    if (IEngineObject* object = TryCreate(id, value, file)) return object;
    Install(id);
    if (IEngineObject* object = TryCreate(id, value, file)) return object;
    Raise(errors::CannotCreateObject);
}

IEngineObject* cObjectProvider::ReleaseObject(ObjectId id) {
    return m_database.UnregisterObject(id);
}

IEngineObject* cObjectProvider::ReleaseObject(IEngineObject* object) {
    m_database.UnregisterObject(object);
    return object;
}

IEngineObject* cObjectProvider::TryCreate(ObjectId id, std::uint16_t value, IConstructionFile* file) {
    // Held throughout, so that two threads cannot both make a unique component's instance.
    const std::scoped_lock lock(m_mutex);
    const auto component = m_database.FindRegisteredComponent(id);
    if (!component) return nullptr;
    if (IEngineObject* shared = m_database.FindRegisteredObject(id, {})) return shared;
    if (component->library.empty()) return BuiltInObject(id);

    IEngineObject* object = CreateInLibrary(*component, value, file);
    if (object && component->unique) m_database.RegisterObject(id, object, std::nullopt);
    return object;
}

IEngineObject* cObjectProvider::BuiltInObject(ObjectId id) {
    if (id == kDatabaseProviderId) return &m_database;
    return id == kObjectProviderId ? this : nullptr;
}

IEngineObject* cObjectProvider::CreateInLibrary(const tComponent& component, std::uint16_t value,
                                                IConstructionFile* file) {
    HINSTANCE& library = m_libraries[StrUCase(component.library)];
    if (!library && Failed(platform::LoadModule(LocateEngineFile(component.library), library))) return nullptr;
    auto* init = library->Find<ComponentInit>("Init");
    auto* create = library->Find<ComponentCreateObject>("CreateObject");
    if (!init || !create) return nullptr;

    init(&m_engines);
    void* object = nullptr;
    const int failure = create(component.id.classId, component.id.componentId, value, file, &object);
    return failure ? nullptr : static_cast<IEngineObject*>(object);
}

void cObjectProvider::Install(ObjectId id) {
    cInstallProgress progress(m_database);
    const WNetUpdater updater;
    updater->SetNotification(&progress);
    if (!updater->InstallComponent(id)) {
        Raise(platform::Concat("Failed to download component :\n\tClass : ", IdColumn(id.classId), "\n\tComponent : ",
                               IdColumn(id.componentId), "\nReinstall your application or contact ", kSupportAddress),
              errors::CannotCreateObject, Severity::Fatal);
    }
    m_database.UpdateRegistry(id);
    if (updater->NeedRestart()) Raise(errors::NeedRestart);
    if (updater->NeedReboot()) Raise(errors::NeedReboot);
}

}  // namespace engine
