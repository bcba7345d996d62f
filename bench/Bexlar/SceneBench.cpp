// Opening and saving a large scene, against what the XML parser alone needs for the same file.

#include <Bexlar/IEditorScene.h>
#include <Mordane/Exception.h>
#include <platform/Components.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <benchmark/benchmark.h>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>

#include "Ratio.h"

namespace {

// Images as the editor writes them, each with a few attributes and one event.
std::string WriteScene(const platform::TemporaryFolder& folder, std::int64_t objects) {
    std::string text = platform::Concat("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<!DOCTYPE ZEML SYSTEM \"",
                                        platform::JoinPath(platform::DataFolder(), "zeml.dtd"),
                                        "\">\r\n<ZEML>\r\n\t<BEGIN_STREAM version = \"1.2\"/>");
    for (std::int64_t i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        text +=
            platform::Concat("\r\n\t<IMG name = \"Image", n, "\" src = \"pictures\\", n, ".png\" x = \"", n,
                             "\" y = \"20\" opacity = \"50%\">\r\n\t\t<SCRIPT event = \"OnClick\">\r\n\t\t\tImage", n,
                             ".visible = false;\r\n\t\t\tSystem.MessageBox(\"Gone\");\r\n\t\t</SCRIPT>\r\n\t</IMG>");
    }
    text += "<END_STREAM/>\r\n</ZEML>";
    std::string path = folder / "scene.zeml";
    Check(platform::ReplaceFile(path, platform::AsBytes(text)));
    return path;
}

void BareParse(benchmark::State& state) {
    const platform::TemporaryFolder folder;
    const std::string path = WriteScene(folder, state.range());
    xercesc::XMLPlatformUtils::Initialize();
    const platform::ScopeExit terminate([] { xercesc::XMLPlatformUtils::Terminate(); });
    for (auto _ : state) {
        xercesc::SAXParser parser;
        parser.setValidationScheme(xercesc::SAXParser::Val_Always);
        parser.parse(path.c_str());
        if (parser.getErrorCount() > 0) state.SkipWithError("the scene is not valid");
    }
}

void LoadAndSave(benchmark::State& state) {
    const platform::TemporaryFolder folder;
    const std::string path = WriteScene(folder, state.range());
    for (auto _ : state) {
        TComPtr<IEditorScene> scene;
        Check(platform::CoCreateInstance(CLSID_EditorScene, scene));
        Check(scene->CreateSceneFromFile(path));
        Check(scene->Serialize(path));
    }
}

BENCHMARK(BareParse)->Arg(10000);
BENCHMARK(LoadAndSave)->Arg(10000)->Arg(40000);

const bench::Ratio kOverhead("Loading and saving a scene, against validating it", "LoadAndSave/10000",
                             "BareParse/10000", 5);
const bench::Ratio kScaling("Loading and saving four times the objects", "LoadAndSave/40000", "LoadAndSave/10000", 5);

}  // namespace
