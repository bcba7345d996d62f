#include <Gelvan/Gelvan.h>
#include <gtest/gtest.h>
#include <platform/ErrorInfo.h>
#include <platform/Registry.h>
#include <support/Files.h>

#include <thread>

#include "RecordingCallback.h"

namespace {

using Lines = test::RecordingCallback::Lines;

constexpr std::string_view kEmptyStream = "5a5381001000104804880820000000007fff00000010ffff";

std::u16string WriteScene(const std::string& name, const std::string& body) {
    const std::string text = R"(<!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup Language//US" "zeml.dtd">
        <ZEML><BEGIN_STREAM version="1.1"/>)" +
                             body + "<END_STREAM/></ZEML>";
    return platform::ToUtf16(test::WriteFile(test::ScratchPath(name), text));
}

// In hexadecimal, or "none".
std::string OutputOf(Gelvan& compiler) {
    const std::uint8_t unset = 0;
    const std::uint8_t* buffer = &unset;
    DWORD size = 1;
    if (compiler.GetOutput(&buffer, &size) == E_FAIL && !buffer && size == 0) return "none";
    std::string hex;
    for (const std::uint8_t byte : std::span(buffer, size)) hex += platform::ToHex(byte, 2, platform::HexCase::Lower);
    return hex;
}

class Exports : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_library.Load(), S_OK); }
    void TearDown() override { EXPECT_EQ(m_library.UnInitialize(), S_OK); }

    TComPtr<Gelvan> NewCompiler() const {
        TComPtr<Gelvan> compiler;
        EXPECT_EQ(m_library.CreateCompilerObject(CLSID_Gelvan, IID_Gelvan, compiler.PutVoid()), S_OK);
        return compiler;
    }

    static void Configure(const char* subkey, const char* name, const char* value) {
        const platform::RegistryKey settings(HKEY_LOCAL_MACHINE, platform::ToUtf8(kGelvanSettingsKey));
        ASSERT_EQ((settings / subkey).Set(name, value), S_OK);
    }

    GelvanExports m_library;
    test::RecordingCallback m_callback;
};

TEST_F(Exports, HandOutOneObjectUnderThreeIds) {
    void* untouched = this;
    EXPECT_EQ(m_library.CreateCompilerObject(IID_Gelvan, IID_Gelvan, &untouched), E_NOTIMPL);
    EXPECT_EQ(m_library.CreateCompilerObject(CLSID_Gelvan, IID_ZSCompilerError, &untouched), E_NOINTERFACE);
    EXPECT_EQ(untouched, this);
    EXPECT_EQ(m_library.CreateCompilerObject(CLSID_Gelvan, IID_Gelvan, nullptr), E_POINTER);

    const TComPtr<Gelvan> compiler = NewCompiler();
    for (const IID& id : {IID_IUnknown, IID_GelvanSystem}) {
        TComPtr<Gelvan> same;
        EXPECT_EQ(compiler->QueryInterface(id, same.PutVoid()), S_OK);
        EXPECT_EQ(same, compiler);
    }
    EXPECT_EQ(OutputOf(*compiler), "none");
    EXPECT_EQ(compiler->Compile(WriteScene("a.zeml", "").c_str(), &m_callback, u""), E_FAIL) << "not initialized";
}

TEST_F(Exports, StartCompileAndStopTwiceOnOneThread) {
    const std::u16string good = WriteScene("good.zeml", "");
    const std::u16string bad = WriteScene("bad.zeml", R"(<CLASS_DECLARE name="2D"/>)");
    for (int life = 0; life < 2; ++life) {
        ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
        EXPECT_EQ(m_library.Initialize(kGelvanSettingsKey), E_FAIL);
        const TComPtr<Gelvan> compiler = NewCompiler();
        const auto compile = [&](const std::u16string& path, HRESULT expected) {
            m_callback.heard.clear();
            EXPECT_EQ(compiler->Compile(path.c_str(), &m_callback, u""), expected);
            return OutputOf(*compiler);
        };

        EXPECT_EQ(compile(good, S_OK), kEmptyStream);
        EXPECT_EQ(m_callback.heard, (Lines{"parsing", "/parsing", "compile", "/compile", "link", "/link"}));
        EXPECT_EQ(compile(u"", E_FAIL), kEmptyStream);
        EXPECT_EQ(compile(bad, E_FAIL), "none");
        EXPECT_EQ(m_callback.heard.back(), "/compile");
        EXPECT_EQ(compile(good, S_OK), kEmptyStream);
        EXPECT_EQ(compiler->Compile(good.c_str(), nullptr, u""), E_FAIL);
        EXPECT_EQ(OutputOf(*compiler), "none");
        EXPECT_EQ(m_library.UnInitialize(), S_OK);
    }
}

TEST_F(Exports, SayWhyTheyCannotStartAndCanStartLater) {
    Configure("Resources", "HeaderFileName", test::ScratchPath("header.bin").c_str());
    EXPECT_EQ(m_library.Initialize(kGelvanSettingsKey), E_FAIL);
    EXPECT_EQ(platform::TakeErrorInfo().value().description, u"Reading the resources header: File not found");
    EXPECT_EQ(m_library.Initialize(u"Software\\Nothing"), E_FAIL);
    EXPECT_EQ(platform::TakeErrorInfo().value().description, u"Reading the DTD: File not found");

    test::WriteFile(test::ScratchPath("header.bin"), "head");
    EXPECT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
}

TEST_F(Exports, NeverFailACompileSilently) {
    ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
    const TComPtr<Gelvan> compiler = NewCompiler();
    compiler->SetMode(true);  // No system DTD is shipped.
    EXPECT_EQ(compiler->Compile(WriteScene("a.zeml", "").c_str(), &m_callback, u""), E_FAIL);
    EXPECT_EQ(m_callback.heard, Lines{"error 80E8 0:0 Unexpected error 0xc0110001 : Unable to initialize XML Parser"});
}

TEST_F(Exports, CompileInSystemModeAsTheLaterMarkup) {
    Configure("DTD", "SystemFileName", "%DTDPath%/zeml.dtd");
    ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
    // Only markup 1.2 takes a picture's type from its content.
    test::WriteFile(test::ScratchPath("picture.unknown"), "GIF89a");
    const std::string scene = test::WriteFile(test::ScratchPath("a.zeml"), R"(<!DOCTYPE ZEML SYSTEM "zeml.dtd">
        <ZEML><BEGIN_STREAM/><BITMAP_DECLARE name="b"><FILE src="picture.unknown"/></BITMAP_DECLARE><END_STREAM/></ZEML>)");
    const TComPtr<Gelvan> compiler = NewCompiler();
    for (const bool systemMode : {true, false}) {
        compiler->SetMode(systemMode);
        EXPECT_EQ(compiler->Compile(platform::ToUtf16(scene).c_str(), &m_callback,
                                    platform::ToUtf16(test::ScratchPath()).c_str()),
                  systemMode ? S_OK : E_FAIL);
    }
}

TEST_F(Exports, GiveEachThreadThePicturesOfItsOwnFolder) {
    ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
    const std::u16string scene =
        WriteScene("a.zeml", R"(<BITMAP_DECLARE name="b"><FILE src="b.bmp"/></BITMAP_DECLARE>)");
    const auto compile = [&](const std::string& folder) {
        test::RecordingCallback callback;
        const TComPtr<Gelvan> compiler = NewCompiler();
        EXPECT_EQ(compiler->Compile(scene.c_str(), &callback, platform::ToUtf16(folder).c_str()), S_OK);
        return OutputOf(*compiler);
    };
    std::vector<std::pair<std::string, std::string>> streamsByFolder;
    for (const std::string name : {"left", "right"}) {
        test::WriteFile(test::ScratchPath(name + "/b.bmp"), "BM" + name);
        streamsByFolder.emplace_back(test::ScratchPath(name), compile(test::ScratchPath(name)));
    }
    ASSERT_NE(streamsByFolder[0].second, streamsByFolder[1].second);

    std::vector<std::jthread> threads;
    for (const auto& expected : streamsByFolder) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) EXPECT_EQ(compile(expected.first), expected.second);
        });
    }
}

}  // namespace
