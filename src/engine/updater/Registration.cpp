#include "updater/Registration.h"

#include <platform/Components.h>
#include <platform/Files.h>
#include <platform/Module.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <unistd.h>

#include <algorithm>

#include "core/Installation.h"
#include "updater/Confinement.h"
#include "updater/Placement.h"

namespace engine {
namespace {

using platform::RegistryKey;

constexpr std::string_view kExtensionValue = "Extension";
constexpr std::string_view kClassIdValue = "ClsId";
constexpr std::string_view kFullPageKey = "EnableFullPage";

template <class Items, class Step>
bool ForEach(const Items& items, Step step) {
    return std::all_of(items.begin(), items.end(), step);
}

bool Write(const RegistryKey& key, std::initializer_list<std::pair<std::string_view, platform::RegistryValue>> values) {
    return ForEach(values, [&](const auto& value) { return Succeeded(key.Set(value.first, value.second)); });
}

RegistryKey ClassesKey(std::string_view path) {
    return RegistryKey(HKEY_CLASSES_ROOT, path);
}

RegistryKey ContentTypeKey(std::string_view contentType) {
    return ClassesKey("MIME\\Database\\Content Type") / contentType;
}

RegistryKey ComponentKey(std::string_view name) {
    return EngineKey() / names::kComponents / name;
}

bool MayWriteFiles() {
    const auto probe = ProbeFolder();
    if (!probe) return false;
    // The folders that the probe needs are taken away with it. What the user has under its name is not the probe's:
    // only an empty folder is removed, and anything else there fails the check.
    cFileChanges folders;
    return folders.MakeFolders(*probe) && rmdir(probe->c_str()) == 0;
}

bool MayWriteRegistry() {
    const RegistryKey probe = ProbeKey();
    return Succeeded(probe.Set("Tmp", "tmp")) && RegDeleteKeyRecurse(probe);
}

// A plug-in's entry point under the first of the names that it exports; null when there is none.
platform::DllRegisterServerFunction* FindInPlugIn(const tSolvedPath& file, std::initializer_list<const char*> names) {
    HINSTANCE library = nullptr;
    if (!StaysInFolder(file) || Failed(platform::LoadModule(file.path, library))) return nullptr;
    for (const char* name : names) {
        if (auto* function = library->Find<platform::DllRegisterServerFunction>(name)) return function;
    }
    return nullptr;
}

bool RegisterPlugIn(const std::string& target) {
    const auto solved = SolvePath(target);
    if (!solved) return true;
    auto* registerServer = FindInPlugIn(*solved, {"DllRegisterServer"});
    return registerServer && Succeeded(registerServer());
}

// A plug-in that is missing or broken cannot be asked, and must not keep the update from removing it.
bool UnregisterPlugIn(const std::string& target) {
    const auto solved = SolvePath(target);
    auto* unregister = solved ? FindInPlugIn(*solved, {"DllUnRegisterServer", "DllUnregisterServer"}) : nullptr;
    return !unregister || Succeeded(unregister());
}

// A component may be listed under another name than its package gives it, and no engine starts with two of one id.
bool UnlistComponent(ObjectId id) {
    return ForEach((EngineKey() / names::kComponents).SubKeys(), [&](const std::string& name) {
        const RegistryKey key = ComponentKey(name);
        return ObjectIdOf(key) != id || RegDeleteKeyRecurse(key);
    });
}

bool AddComponent(const tCmpTandrelleAdd& component, const tPackageLists& lists) {
    const RegistryKey key = ComponentKey(component.keyName);
    if (!UnlistComponent(component.id) || !RegDeleteKeyRecurse(key)) return false;
    if (const auto file = lists.fileAdds.find(component.file); file != lists.fileAdds.end()) {
        if (Failed(key.Set(names::kLibrary, std::string(UnsolvePath(file->second.target))))) return false;
    }
    return Write(key, {{names::kClassId, component.id.classId},
                       {names::kComponentId, component.id.componentId},
                       {names::kUniqueInstance, component.unique}});
}

bool AddLink(const tLnkTandrelleAdd& link) {
    const RegistryKey key = EngineKey() / link.key / link.name;
    if (!Write(key, {{names::kComponentId, link.componentId}})) return false;
    // The player knows the magic text under the first pair of names, the component database under the second.
    const auto size = static_cast<DWORD>(link.magic.size());
    return size == 0 || Write(key, {{"Bits", link.magic},
                                    {"MagicSize", size},
                                    {names::kMagicNumbers, platform::Bytes(link.magic.begin(), link.magic.end())},
                                    {names::kMagicNumbersSize, size}});
}

bool RemoveLink(const tLnkTandrelle& link) {
    const RegistryKey key = EngineKey() / link.key;
    if (!RegDeleteKeyRecurse(key / link.name)) return false;
    // No engine starts without these two, though they may be empty.
    const bool required = platform::EqualsNoCase(link.key, names::kComponents) ||
                          platform::EqualsNoCase(link.key, names::kStdProceduresProviders);
    return required || !key.SubKeys().empty() || RegDeleteKeyRecurse(key);
}

bool AddMimeType(const tLnkMIMEAdd& link) {
    const std::string classId = platform::ToText(link.classId);
    const RegistryKey fullPage = ClassesKey("CLSID") / classId / kFullPageKey / link.extension;
    return Write(ContentTypeKey(link.contentType), {{kClassIdValue, classId}, {kExtensionValue, link.extension}}) &&
           (link.fullPage ? Succeeded(fullPage.Create()) : RegDeleteKeyRecurse(fullPage)) &&
           Write(ClassesKey(link.extension), {{"Content Type", link.contentType}, {"", link.progId}}) &&
           Write(ClassesKey(link.progId) / "CLSID", {{"", classId}});
}

// The names come from the registry, where an empty one would stand for the key above it.
std::vector<RegistryKey> KeysOfMimeType(const std::string& contentType) {
    const RegistryKey key = ContentTypeKey(contentType);
    const std::string extension = key.String(kExtensionValue).value_or("");
    const std::string classId = key.String(kClassIdValue).value_or("");
    std::vector<RegistryKey> doomed;
    if (IsExtensionKey(extension)) doomed.push_back(ClassesKey(extension));
    if (IsKeyName(classId)) {
        const RegistryKey classKey = ClassesKey("CLSID") / classId;
        const std::string progId = (classKey / "ProgID").String().value_or("");
        if (IsKeyName(progId)) doomed.push_back(ClassesKey(progId));
        if (IsExtensionKey(extension)) doomed.push_back(classKey / kFullPageKey / extension);
    }
    doomed.push_back(key);
    return doomed;
}

bool RemoveMimeType(const std::string& contentType) {
    return ForEach(KeysOfMimeType(contentType), RegDeleteKeyRecurse);
}

}  // namespace

std::optional<std::string> ProbeFolder() {
    const auto common = CommonFilesFolder();
    return common ? std::optional(platform::JoinPath(*common, "VellaTmp")) : std::nullopt;
}

RegistryKey ProbeKey() {
    return RegistryKey(HKEY_LOCAL_MACHINE, "Software\\~Vellastrom");
}

bool MayInstall() {
    return MayWriteFiles() && MayWriteRegistry();
}

bool RemoveComponents(const tPackageLists& lists) {
    const auto remove = [](const std::string& name) { return RegDeleteKeyRecurse(ComponentKey(name)); };
    const auto unregister = [&](FileNumber file) {
        return !lists.fileRemoves.contains(file) || UnregisterPlugIn(lists.fileRemoves.at(file));
    };
    return ForEach(lists.componentRemoves, remove) && ForEach(lists.registeredPlugInRemoves, unregister);
}

bool RemoveLinks(const tPackageLists& lists) {
    return ForEach(lists.linkRemoves, RemoveLink) && ForEach(lists.mimeRemoves, RemoveMimeType);
}

bool RegInitTandrelle(const std::string& errorLibrary) {
    const auto engineFolder = SolvePath("%Tandrelle%");
    return engineFolder && Succeeded((EngineKey() / names::kComponents).Create()) &&
           Write(EngineKey(), {{names::kPath, engineFolder->folder}, {names::kErrors, errorLibrary}});
}

bool AddComponents(const tPackageLists& lists) {
    const auto add = [&](const tCmpTandrelleAdd& component) { return AddComponent(component, lists); };
    const auto registerPlugIn = [&](FileNumber file) {
        return !lists.fileAdds.contains(file) || RegisterPlugIn(lists.fileAdds.at(file).target);
    };
    return ForEach(lists.componentAdds, add) && ForEach(lists.registeredPlugInAdds, registerPlugIn);
}

bool AddLinks(const tPackageLists& lists) {
    return ForEach(lists.linkAdds, AddLink) && ForEach(lists.mimeAdds, AddMimeType);
}

std::vector<RegistryKey> KeysTouched(const tPackageLists& lists) {
    // A plug-in registers and unregisters itself, and may write anywhere in the machine's part.
    if (!lists.registeredPlugInAdds.empty() || !lists.registeredPlugInRemoves.empty()) {
        return {RegistryKey(HKEY_LOCAL_MACHINE), RegistryKey(HKEY_CLASSES_ROOT)};
    }
    std::vector<RegistryKey> keys = {EngineKey()};
    for (const std::string& contentType : lists.mimeRemoves)
        std::ranges::copy(KeysOfMimeType(contentType), std::back_inserter(keys));
    for (const tLnkMIMEAdd& link : lists.mimeAdds) {
        for (const auto& key : {ContentTypeKey(link.contentType), ClassesKey(link.extension), ClassesKey(link.progId),
                                ClassesKey("CLSID") / platform::ToText(link.classId)}) {
            keys.push_back(key);
        }
    }
    return keys;
}

bool IsKeyTouched(std::string_view path, bool existed) {
    if (platform::EqualsNoCase(path, ProbeKey().Path())) return !existed;
    const std::vector<std::string_view> steps = platform::Split(path, '\\');
    const auto is = [&steps](std::size_t step, std::string_view name) {
        return platform::EqualsNoCase(steps[step], name);
    };
    const bool machine = is(0, "HKEY_LOCAL_MACHINE");
    if (!machine && !is(0, "HKEY_CLASSES_ROOT")) return false;
    if (steps.size() == 1) return existed;
    if (std::ranges::any_of(steps, [](std::string_view step) { return step.empty(); })) return false;
    if (machine) {
        const RegistryKey engineKey = EngineKey();
        const std::vector<std::string_view> engine = platform::Split(engineKey.Path(), '\\');
        return steps.size() <= engine.size() &&
               std::equal(steps.begin(), steps.end(), engine.begin(),
                          [](std::string_view a, std::string_view b) { return platform::EqualsNoCase(a, b); });
    }
    // An extension or a ProgID; a class, with the key that gives an extension a full page; a content type.
    if (steps.size() == 2) return true;
    if (is(1, "CLSID")) return steps.size() == 3 || (steps.size() <= 5 && is(3, kFullPageKey));
    return is(1, "MIME") && steps.size() <= 5 && is(2, "Database") && (steps.size() == 3 || is(3, "Content Type"));
}

}  // namespace engine
