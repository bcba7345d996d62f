#include "BugReport.h"

#include <platform/FileVersion.h>
#include <platform/Machine.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Text.h>

#include <algorithm>
#include <ctime>

using platform::Concat;
using platform::RegistryKey;

namespace {

using OptionalText = std::optional<std::string>;

constexpr std::string_view kProlog =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"http://www.vellastrom.example/bugs/report.xsl\"?>\r\n"
    "<BUGREPORT version=\"1.0\">\r\n";
constexpr std::string_view kUnknown = "N/A";

std::string Reference(char32_t character) {
    return Concat("&#", std::to_string(character), ';');
}

// To the report's encoding. What that lacks becomes a reference, between `before` and `after`; what XML cannot hold
// at all becomes '?'.
std::string Encode(std::string_view text, std::string_view before = {}, std::string_view after = {}) {
    std::string encoded;
    while (!text.empty()) {
        const char32_t c = platform::TakeCodePoint(text);
        if (!platform::IsXmlCharacter(c)) {
            encoded += '?';
        } else if (c > 0xFF) {
            encoded += Concat(before, Reference(c), after);
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}

// A parser would read a tab or a line break in an attribute as a blank.
std::string EncodeAttribute(std::string_view text) {
    std::string encoded = Encode(platform::EscapeMarkup(text));
    for (const char c : {'\t', '\n', '\r'}) encoded = platform::ReplaceAll(encoded, {&c, 1}, Reference(c));
    return encoded;
}

// Each entry lies one level deeper, so without a limit the tabs of a long log would run to gigabytes.
std::string Indent(std::size_t level) {
    constexpr std::size_t kDeepest = 256;
    return std::string(std::min(level, kDeepest), '\t');
}

struct Attribute {
    std::string_view name;
    OptionalText value;
};

std::string OpenTag(std::size_t level, std::string_view name, std::initializer_list<Attribute> attributes) {
    std::string tag = Concat(Indent(level), '<', name);
    for (const auto& [attribute, value] : attributes) {
        tag += Concat(' ', attribute, "=\"", EncodeAttribute(value ? *value : kUnknown), '"');
    }
    return tag;
}

std::string EmptyElement(std::size_t level, std::string_view name, std::initializer_list<Attribute> attributes) {
    return OpenTag(level, name, attributes) + "/>\r\n";
}

std::string DateElement() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    using std::to_string;
    return EmptyElement(
        1, "DATE",
        {{"date", Concat(to_string(utc.tm_mday), '/', to_string(utc.tm_mon + 1), '/', to_string(utc.tm_year + 1900))},
         {"time", Concat(to_string(utc.tm_hour), ':', to_string(utc.tm_min))}});
}

// "0.0.0.0" for what is not installed.
std::string VersionOf(const OptionalText& file) {
    const auto version = file ? platform::ReadFileVersion(*file) : std::nullopt;
    return platform::ToText(version.value_or(platform::FileVersion()));
}

std::string VersionOf(const OptionalText& folder, const OptionalText& file) {
    return VersionOf(folder && file ? OptionalText(platform::JoinPath(*folder, *file)) : std::nullopt);
}

// The value of `key\<current version>\subkey`.
OptionalText OfCurrentVersion(const RegistryKey& key, const OptionalText& version, std::string_view subkey,
                              std::string_view name) {
    return version ? (key / *version / subkey).String(name) : std::nullopt;
}

std::string SystemElements(const platform::MachineInfo& machine) {
    const RegistryKey mediaPlayer(HKEY_CLASSES_ROOT, "CLSID\\{22D6F312-B0F6-11D0-94AB-0080C74C7E95}\\LocalServer32");
    const RegistryKey real(HKEY_CLASSES_ROOT, "Software\\RealNetworks\\RealPlayer");
    const auto realPlayer = OfCurrentVersion(real, (real / "CurrentVersion").String(), "Preferences\\MainApp", "");
    const auto& speed = machine.processorMegahertz;
    return EmptyElement(2, "SYSTEM",
                        {{"os-name", machine.systemName},
                         {"os-version", machine.systemVersion},
                         {"os-description", machine.systemDescription},
                         {"directx", VersionOf(std::nullopt)},
                         {"media-player", VersionOf(mediaPlayer.String())},
                         {"quicktime", std::nullopt},
                         {"realvideo", VersionOf(realPlayer)}}) +
           EmptyElement(2, "COMPUTER",
                        {{"processor-type", machine.processor},
                         {"processor-speed", speed ? OptionalText(std::to_string(*speed)) : std::nullopt},
                         {"processor-mmx", machine.hasMmx ? "true" : "false"}});
}

std::string ProductElements() {
    const RegistryKey editor(HKEY_LOCAL_MACHINE, "Software\\vellastrom\\corvath Evaluation Edition");
    const RegistryKey engine(HKEY_LOCAL_MACHINE, "Software\\vellastrom\\Tandrelle Engine");
    const RegistryKey control(HKEY_CLASSES_ROOT, "CLSID\\{96C1ADC7-EDE0-11D3-B07A-0050DA3D10AF}\\InprocServer32");
    const RegistryKey browser(HKEY_LOCAL_MACHINE, "Software\\Netscape\\Netscape Navigator");
    const auto compilerFolder = (editor / "gelvan").String("basedir");
    const auto engineFolder = engine.String("path");
    const auto decoderVersion = [&](std::string_view decoder) {
        return VersionOf(engineFolder, (engine / "Components" / decoder).String("library"));
    };
    const auto plugIns = OfCurrentVersion(browser, browser.String("CurrentVersion"), "Main", "Plugins Directory");
    return EmptyElement(2, "EDITOR", {{"editor-version", VersionOf(editor.String("MainApp"))}}) +
           EmptyElement(2, "GELVAN",
                        {{"compiler-version", VersionOf(compilerFolder, "libGelvan.so")},
                         {"xerces-version", XERCES_VERSION ".0"}}) +
           EmptyElement(2, "TANDRELLE",
                        {{"tandrelle-version", VersionOf(engineFolder, "libTandrelle.so")},
                         {"qtdecoder-version", decoderVersion("QuickTimeDecoder")},
                         {"rndecoder-version", decoderVersion("RealDecoder")},
                         {"quillet-version", VersionOf(control.String())},
                         {"npquillet-version", VersionOf(plugIns)}});
}

std::string UserComment(std::size_t level, const OptionalText& comment) {
    if (!comment) return {};
    const std::string text = Encode(platform::ReplaceAll(*comment, "]]>", "]]]]><![CDATA[>"), "]]>", "<![CDATA[");
    return Concat(Indent(level), "<![CDATA[", text, "]]>\r\n");
}

// The newest entry is the outermost element.
std::string BugElements(const tErrorLog& log) {
    if (log.entries.empty()) return UserComment(1, log.userComment);
    std::string xml;
    std::size_t level = 0;
    for (auto entry = log.entries.rbegin(); entry != log.entries.rend(); ++entry) {
        const std::string code = platform::ToHex(static_cast<DWORD>(entry->code), 8, platform::HexCase::Lower);
        xml += OpenTag(++level, "BUG",
                       {{"error-code", "0x" + code},
                        {"error-comment", entry->comment},
                        {"error-file", entry->file},
                        {"error-line", std::to_string(entry->line)}});
        xml += ">\r\n";
        if (level == 1) xml += UserComment(2, log.userComment);
    }
    for (; level > 0; --level) xml += Indent(level) + "</BUG>\r\n";
    return xml;
}

}  // namespace

std::string WriteBugReport(const tErrorLog& log, const std::optional<tReportingUser>& user) {
    const platform::MachineInfo machine = platform::DescribeMachine();
    std::string xml = Concat(kProlog, DateElement());
    if (user) {
        xml += EmptyElement(1, "USER",
                            {{"name", user->name},
                             {"company", user->company},
                             {"e-mail", user->email},
                             {"hostname", machine.hostName}});
    }
    return xml + Concat("\t<CONFIG>\r\n", SystemElements(machine), ProductElements(), "\t</CONFIG>\r\n",
                        BugElements(log), "</BUGREPORT>\r\n");
}
