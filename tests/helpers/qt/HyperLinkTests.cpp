#include <helpers/HyperLink.h>
#include <support/ui/UiTest.h>

#include <QApplication>

namespace {

using testing::ElementsAre;

class HyperLink : public test::UiTest {
protected:
    ~HyperLink() override { CHyperLink::SetLauncher(m_realLauncher); }

    static void RegisterBrowser(const std::string& command) {
        ASSERT_EQ(platform::RegistryKey(HKEY_CLASSES_ROOT, ".htm").Set("", "htmlfile"), S_OK);
        ASSERT_EQ(platform::RegistryKey(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command").Set("", command), S_OK);
    }

    int m_desktopResult = 33;
    std::vector<QStringList> m_launched;
    CHyperLink::Launcher m_realLauncher =
        CHyperLink::SetLauncher([this](const QStringList& command, const QString& address) {
            m_launched.push_back(command + QStringList(address));
            return command.isEmpty() ? m_desktopResult : 33;
        });
};

TEST_F(HyperLink, AClickOpensItsTextAndChangesItsColour) {
    QWidget window;
    CHyperLink link("https://vellastrom.example/", &window);
    CHyperLink right({}, &window);
    right.SetURL("mailto:help@vellastrom.example");
    right.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    link.setGeometry(10, 10, 400, 40);
    right.setGeometry(10, 50, 400, 40);
    test::Activate(window);
    test::Screenshot(window, "hyperlinks");
    EXPECT_EQ(link.geometry(), QRect({10, 10}, link.sizeHint()));
    EXPECT_EQ(right.geometry().right(), 409);
    EXPECT_EQ(right.text(), right.toolTip());

    const auto colour = [&](QEvent::Type mouse) {
        QEnterEvent enter({}, {}, {});
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&link, mouse == QEvent::Enter ? &enter : &leave);
        return ToColorRef(link.palette().color(QPalette::WindowText));
    };
    EXPECT_EQ(colour(QEvent::Leave), 0xEE0000U);
    test::Click(&link);
    EXPECT_THAT(m_launched, ElementsAre(QStringList{"https://vellastrom.example/"}));
    EXPECT_EQ(colour(QEvent::Enter), ToColorRef(QApplication::palette().color(QPalette::Highlight)));
    EXPECT_EQ(colour(QEvent::Leave), 0x8B1A55U);
}

TEST_F(HyperLink, TheRegisteredBrowserGetsTheAddressAsOneArgument) {
    m_desktopResult = 31;
    const QString address = "http://a/ --evil; $(x) \"q\"";
    const QString longName(300, u'b');
    for (const auto& [command, words] :
         {std::pair<std::string, QStringList>{"\"/opt/my browser\" -new \"%1\" -x", {"/opt/my browser", "-new"}},
          {longName.toStdString() + " %1", {longName}}}) {
        RegisterBrowser(command);
        EXPECT_GT(CHyperLink::GotoURL(address), 32);
        EXPECT_EQ(m_launched.back(), words + QStringList(address));
    }
    m_launched.clear();
    EXPECT_LE(CHyperLink::GotoURL("--evil"), 32);
    EXPECT_TRUE(m_launched.empty());
}

TEST_F(HyperLink, FailuresAreReported) {
    std::string value;
    ASSERT_EQ(platform::RegistryKey(HKEY_CLASSES_ROOT, ".htm").Create(), S_OK);
    EXPECT_TRUE(Failed(CHyperLink::GetRegKey(HKEY_CLASSES_ROOT, ".htm", value)));

    CHyperLink link("http://a/");
    test::Activate(link);
    for (const int code : {26, 17}) {
        m_desktopResult = code;
        test::Click(&link);
    }
    EXPECT_FALSE(link.GetVisited());
    ASSERT_EQ(m_messageBoxes.size(), 2U);
    EXPECT_EQ(m_messageBoxes[0].text, "Unable to open hyperlink:\n\nA sharing violation occurred. ");
    EXPECT_EQ(m_messageBoxes[1].text, "Unable to open hyperlink:\n\nUnknown Error (17) occurred.");
}

}  // namespace
