#include <Gelvan/Gelvan.h>
#include <platform/ErrorInfo.h>
#include <platform/Numbers.h>
#include <platform/Registry.h>
#include <support/Files.h>
#include <support/compiler/Recorder.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kEmptyStream = "5a5381001000104804880820000000007fff00000010ffff";

std::string WriteScene(const std::string& name, std::string_view elements = {}) {
    return test::WriteFile(test::ScratchPath(name), test::Document("1.1", elements));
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
    EXPECT_FALSE(test::CompileFile(*compiler, WriteScene("a.zeml")).succeeded) << "not initialized";
}

TEST_F(Exports, StartCompileAndStopTwiceOnOneThread) {
    const std::string good = WriteScene("good.zeml");
    const std::string bad = WriteScene("bad.zeml", R"(<CLASS_DECLARE name="2D"/>)");
    for (int life = 0; life < 2; ++life) {
        ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
        EXPECT_EQ(m_library.Initialize(kGelvanSettingsKey), E_FAIL);
        const TComPtr<Gelvan> compiler = NewCompiler();

        EXPECT_EQ(test::CompileFile(*compiler, good).phases,
                  (Lines{"ParsingBegin", "ParsingEnd", "CompileBegin", "CompileEnd", "LinkBegin", "LinkEnd"}));
        EXPECT_FALSE(test::CompileFile(*compiler, "").succeeded);
        EXPECT_EQ(OutputOf(*compiler), kEmptyStream);

        const test::Compilation failed = test::CompileFile(*compiler, bad);
        EXPECT_FALSE(failed.succeeded);
        EXPECT_EQ(failed.phases.back(), "CompileEnd");
        EXPECT_EQ(OutputOf(*compiler), "none");

        EXPECT_TRUE(test::CompileFile(*compiler, good).succeeded);
        EXPECT_EQ(OutputOf(*compiler), kEmptyStream);
        EXPECT_EQ(compiler->Compile(platform::ToUtf16(good).c_str(), nullptr, u""), E_FAIL);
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
    EXPECT_EQ(test::CompileFile(*compiler, WriteScene("a.zeml")).Reports(),
              Lines{"80E8 Unexpected error 0xc0110001 : Unable to initialize XML Parser"});
}

TEST_F(Exports, GiveHighIdsInSystemMode) {
    Configure("DTD", "SystemFileName", "%DTDPath%/zeml.dtd");
    ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
    const std::string scene = WriteScene("a.zeml", R"(<CLASS_DECLARE name="A"/>)");
    const TComPtr<Gelvan> compiler = NewCompiler();
    for (const bool systemMode : {true, false}) {
        compiler->SetMode(systemMode);
        EXPECT_EQ(test::CompileFile(*compiler, scene).Stream().classes.at(0).id, systemMode ? 0x3FFFF400U : 1024U);
    }
}

TEST_F(Exports, GiveEachThreadThePicturesOfItsOwnFolder) {
    ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
    std::vector<std::pair<std::string, platform::Bytes>> streamsByScene;
    for (const std::string folder : {"left", "right"}) {
        test::WriteFile(test::ScratchPath(folder + "/b.bmp"), "BM" + folder);
        const std::string scene =
            WriteScene(folder + "/a.zeml", R"(<BITMAP_DECLARE name="b"><FILE src="b.bmp"/></BITMAP_DECLARE>)");
        streamsByScene.emplace_back(scene, test::CompileFile(*NewCompiler(), scene).bytes);
    }
    ASSERT_NE(streamsByScene[0].second, streamsByScene[1].second);

    std::vector<std::jthread> threads;
    threads.reserve(streamsByScene.size());
    for (const auto& expected : streamsByScene) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                EXPECT_EQ(test::CompileFile(*NewCompiler(), expected.first).bytes, expected.second);
            }
        });
    }
}

// A picture named twice is read once for the compile, but each compile reads it anew: one changed between two compiles
// of the same object is the new one in the second stream.
TEST_F(Exports, ReadThePicturesAnewForEachCompile) {
    ASSERT_EQ(m_library.Initialize(kGelvanSettingsKey), S_OK);
    const std::string picture = test::ScratchPath("again/b.bmp");
    const std::string scene =
        WriteScene("again/a.zeml", R"(<BITMAP_DECLARE name="b"><FILE src="b.bmp"/></BITMAP_DECLARE>
        <BITMAP_DECLARE name="c"><FILE src="b.bmp"/></BITMAP_DECLARE>)");
    const TComPtr<Gelvan> compiler = NewCompiler();
    const auto compile = [&](const std::string& content) {
        test::WriteFile(picture, content);
        const platform::Bytes kept = test::CompileFile(*compiler, scene).bytes;
        EXPECT_EQ(test::CompileFile(*NewCompiler(), scene).bytes, kept) << content;
        return kept;
    };
    const platform::Bytes first = compile("BM first");
    EXPECT_NE(compile("BM other"), first);
    EXPECT_EQ(compile("BM first"), first);
}

}  // namespace
