#include <platform/DesktopApplications.h>
#include <platform/Text.h>
#include <support/Desktop.h>

#include <gmock/gmock.h>

namespace platform {
namespace {

using Command = std::optional<std::vector<std::string>>;

constexpr const char* kPath = "/scenes/a b.zeml";

struct Lookup {
    const char* userList;  // the user's mimeapps.list
    const char* cache;     // the shared applications' mimeinfo.cache
    Command expected;
};

class DesktopApplications : public testing::TestWithParam<Lookup> {
protected:
    void SetUp() override {
        m_desktop.WriteApplications("plain.desktop", "[Desktop Entry]\nExec=plain --flag %f\n");
        m_desktop.WriteApplications("terminal.desktop", "[Desktop Entry]\nExec=vi %F\nTerminal=true\n");
        m_desktop.WriteApplications("hidden.desktop", "[Desktop Entry]\nExec=vi %F\n");
        m_desktop.WriteApplications("hidden.desktop", "[Desktop Entry]\nHidden=true\n", true);
        m_desktop.WriteApplications("viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
    }

    test::PrivateDesktop m_desktop;
};

const Command kPlain = std::vector<std::string>{"plain", "--flag", kPath};

INSTANTIATE_TEST_SUITE_P(
    Rules, DesktopApplications,
    testing::Values(
        // The first default that can be started, skipping those missing, for a terminal, hidden, or with no command.
        Lookup{"[Default Applications]\ntext/plain=missing.desktop;plain.desktop;\n", "", kPlain},
        Lookup{"[Default Applications]\ntext/plain = terminal.desktop;hidden.desktop;viewer.desktop;plain.desktop\n",
               "", kPlain},
        // A default for another type, or for a locale, is none; then the desktop takes the first that handles it.
        Lookup{"[Default Applications]\ntext/html=missing.desktop\ntext/plain[de]=missing.desktop\n",
               "[MIME Cache]\ntext/plain=terminal.desktop;plain.desktop;\n", kPlain},
        Lookup{"[Added Associations]\ntext/plain=plain.desktop;\n", "", kPlain},
        Lookup{"[Default Applications]\ntext/plain=terminal.desktop\n", "[MIME Cache]\ntext/plain=hidden.desktop\n",
               std::nullopt},
        Lookup{"", "", std::nullopt}));

TEST_P(DesktopApplications, FindsThePlainTextApplication) {
    if (*GetParam().userList) m_desktop.WriteUserList(GetParam().userList);
    if (*GetParam().cache) m_desktop.WriteApplications("mimeinfo.cache", GetParam().cache);
    EXPECT_EQ(DesktopApplicationCommand("text/plain", kPath), GetParam().expected);
}

// The user's entry goes before the shared one of the same name, and a shared list after the user's.
TEST(DesktopApplicationsOrder, TheUsersComeFirst) {
    const test::PrivateDesktop desktop;
    desktop.WriteApplications("edit.desktop", "[Desktop Entry]\nExec=shared\n");
    desktop.WriteApplications("other.desktop", "[Desktop Entry]\nExec=other\n");
    desktop.WriteApplications("mimeapps.list", "[Default Applications]\ntext/plain=other.desktop\n");
    EXPECT_EQ(DesktopApplicationCommand("text/plain", kPath), Command({{"other", kPath}}));
    desktop.WriteApplications("edit.desktop", "[Desktop Entry]\nExec=own\n", true);
    desktop.WriteUserList("[Default Applications]\ntext/plain=edit.desktop\n");
    EXPECT_EQ(DesktopApplicationCommand("text/plain", kPath), Command({{"own", kPath}}));
}

// The file is one word wherever its field code stands, or the last; the other codes go.
TEST(DesktopApplicationsOrder, ExpandsTheCommandLine) {
    const struct {
        const char* exec;
        std::vector<std::string> expected;
    } cases[] = {
        {R"("/opt/my editor" --flag %f)", {"/opt/my editor", "--flag", kPath}},
        {R"(ed "say \\"hi\\"" %U --end)", {"ed", R"(say "hi")", kPath, "--end"}},
        {"ed --width=100%% %i %c %k", {"ed", "--width=100%", kPath}},
        {"ed --file=%u", {"ed", std::string("--file=") + kPath}},
    };
    const test::PrivateDesktop desktop;
    desktop.WriteUserList("[Default Applications]\ntext/plain=edit.desktop\n");
    for (const auto& [exec, expected] : cases) {
        desktop.WriteApplications("edit.desktop", Concat("[Desktop Entry]\nExec=", exec, "\n"));
        EXPECT_EQ(DesktopApplicationCommand("text/plain", kPath), Command(expected)) << exec;
    }
}

}  // namespace
}  // namespace platform
