#include <Bexlar/SceneErrors.h>
#include <Tavrel/controls/EditEx.h>
#include <Tavrel/controls/ZToolTip.h>
#include <Tavrel/dialogs/EventsDlg.h>
#include <helpers/RegistryManager.h>
#include <platform/Paths.h>
#include <support/Failures.h>
#include <support/documents/RecordingView.h>
#include <support/ui/UiTest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <filesystem>

#include "EventScenes.h"

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using Dlg = CEventsDlg;

namespace {

constexpr std::string_view kPlacementKey = "Windows Initialization\\Events";

QStringList Texts(const QTreeWidgetItem& parent) {
    QStringList texts;
    for (int i = 0; i < parent.childCount(); ++i) texts << parent.child(i)->text(0);
    return texts;
}

std::optional<DWORD> Stored(std::string_view name) {
    const CRegistryManager registry = OpenApplicationKey();
    DWORD value = 0;
    return Failed(registry.GetKeyAndValue(kPlacementKey, name, value)) ? std::nullopt : std::optional(value);
}

void ExpectCompiles(std::string_view document) {
    const Compilation compilation = Compile(document);
    EXPECT_TRUE(compilation.succeeded) << testing::PrintToString(compilation.Reports());
}

// Notes each width that a window takes.
struct WidthRecorder : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) widths.push_back(static_cast<QWidget*>(watched)->width());
        return false;
    }

    std::vector<int> widths;
};

class EventsDlg : public UiTest {
protected:
    int Run(const SceneDocument& scene, std::string_view object, const std::function<void()>& user) {
        m_dialog = std::make_unique<CEventsDlg>();
        m_dialog->SetAttribute({scene->GetObject(object)}, *scene);
        return RunModal(*m_dialog, user);
    }

    template <class Control = QWidget>
    Control* Item(int id) const {
        return m_dialog->GetDlgItem<Control>(id);
    }
    QTreeWidget* Events() const { return Item<QTreeWidget>(Dlg::IDC_EVENTS_TREE); }
    QTreeWidget* Choices() const { return Item<QTreeWidget>(Dlg::IDC_CHOICE_TREE); }
    CEditEx* Value() const { return Item<CEditEx>(Dlg::IDC_VALUE_FIELD); }
    CEditEx* Time() const { return Item<CEditEx>(Dlg::IDC_TIME_FIELD); }
    QStringList EventTexts() const { return Texts(*Events()->invisibleRootItem()); }
    QString Selected() const { return Events()->currentItem()->text(0); }

    // "OnClick/Timer1/Start"; each piece is the start of a text.
    static QTreeWidgetItem* Row(QTreeWidget* tree, const QString& path) {
        QTreeWidgetItem* row = tree->invisibleRootItem();
        for (const QString& piece : path.split(u'/')) {
            const QStringList texts = Texts(*row);
            const auto found =
                std::find_if(texts.begin(), texts.end(), [&](auto& text) { return text.startsWith(piece); });
            if (found == texts.end()) throw std::runtime_error("No row " + path.toStdString());
            row = row->child(static_cast<int>(found - texts.begin()));
        }
        return row;
    }

    // A point on the row's label, which is brought into view.
    static QPoint PointOf(QTreeWidget* tree, const QString& path) {
        QTreeWidgetItem* row = Row(tree, path);
        tree->scrollToItem(row);
        const QRect label = tree->visualItemRect(row);
        return {label.left() + 25, label.center().y()};
    }

    static void ClickRow(QTreeWidget* tree, const QString& path) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, PointOf(tree, path));
    }

    static void MoveMouse(QWidget* widget, QPoint point, Qt::MouseButtons buttons = {}) {
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons, {});
        QApplication::sendEvent(widget, &move);
    }

    // The tip that shows with the mouse on the row.
    static CZToolTip* Hover(QTreeWidget* tree, const QString& path) {
        MoveMouse(tree->viewport(), PointOf(tree, path));
        for (QWidget* child : tree->findChildren<QWidget*>()) {
            if (auto* tip = dynamic_cast<CZToolTip*>(child); tip && tip->isVisible()) return tip;
        }
        return nullptr;
    }

    void OpenPan() const {
        if (!Choices()->isVisible()) Click(Item(Dlg::IDC_CHOOSE_EVENT));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog->minimumWidth() == 742; }));
        QApplication::processEvents();
    }

    void Add(const QString& path) const {
        OpenPan();
        ClickRow(Choices(), path);
        EXPECT_TRUE(Item(Dlg::IDC_ADD_EVENT)->isVisible());
        Click(Item(Dlg::IDC_ADD_EVENT));
    }

    // Walks to the entry with the arrow keys.
    void Choose(int id, const QString& entry) const {
        auto* list = Item<QComboBox>(id);
        list->setFocus();
        const int steps = list->findText(entry) - list->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    void Shoot(const QString& name) const {
        QApplication::processEvents();
        Screenshot(*m_dialog, name);
    }

    std::unique_ptr<CEventsDlg> m_dialog;
};

TEST_F(EventsDlg, AddsActionsAsOneStepOfTheDocument) {
    const SceneDocument scene(WriteScene(""));
    const std::string before = scene.Text();
    const auto view = RecordingView::Of(*scene);

    const int result = Run(scene, "Image1", [&] {
        EXPECT_EQ(m_dialog->windowTitle(), "Events - Image1");
        EXPECT_THAT(EventTexts(), ElementsAre("No Event"));
        EXPECT_FALSE(Item(Dlg::IDC_DELETE_EVENT)->isEnabled());
        EXPECT_THAT(Texts(*Row(Choices(), "OnLoad")),
                    ElementsAre("Open url", "Send message", "Sleep", "Message box", "Timer1"));
        EXPECT_TRUE(Texts(*Row(Choices(), "OnClick")).contains("Image1"));
        Shoot("events-empty");

        Add("OnClick/Timer1/Start");
        EXPECT_FALSE(Value()->isVisible());
        Add("OnClick/Open url");
        EXPECT_EQ(Item<QLabel>(Dlg::IDC_PARAMETER_LABEL)->text(), "Url :");
        Retype(Value(), "C:\\a");
        EXPECT_EQ(Selected(), "Url : C:\\a ");
        EXPECT_TRUE(Row(Events(), "OnClick")->font(0).bold());
        EXPECT_FALSE(Row(Events(), "OnClick/Timer1")->font(0).bold());
        EXPECT_FALSE(Time()->isEnabled());
        Shoot("events-url");
        EXPECT_EQ(scene.Text(), before);
        Press(Qt::Key_O, Qt::AltModifier);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ScriptsOf(*scene, "Image1"), R"(OnClick{Timer1.Start(); Browser.OpenURL(C:\a);})");
    EXPECT_THAT(scene.Text(), HasSubstr(R"(Browser.OpenURL("C:\\a");)"));
    EXPECT_EQ(view->TakeHints(), "10 22(true)");
    EXPECT_EQ(scene->Undo(), S_OK);
    EXPECT_EQ(scene.Text(), before);
}

TEST_F(EventsDlg, FreeTextSurvivesSavingAndCompiles) {
    const std::string path = WriteScene("");
    {
        const SceneDocument scene(path);
        Run(scene, "Timer1", [&] {
            Add("OnTime/Open url");
            Retype(Value(), "x?a=1");
            QApplication::clipboard()->setText("&b=\r\n\"2\"");
            Press(Qt::Key_V, Qt::ControlModifier);
            Click(Item(IDOK));
        });
        ASSERT_EQ(scene.Document().OnSaveDocument(path), S_OK);
    }
    Run(SceneDocument(path), "Timer1", [&] {
        ClickRow(Events(), "OnTime/Open url/Url");
        EXPECT_EQ(Value()->text(), "x?a=1&b=\"2\"");
        Press(Qt::Key_Escape);
    });
    ExpectCompiles(ReadFile(path));
}

TEST_F(EventsDlg, CancelChangesNeitherSceneNorRegistry) {
    const SceneDocument scene(WriteScene(""));
    const int result = Run(scene, "Image1", [&] {
        Add("OnClick/Sleep");
        Retype(Value(), "5");
        Press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(scene->CanUndo());
    EXPECT_FALSE(Stored("x"));
}

TEST_F(EventsDlg, GivesEachTimedEventATimeOfItsOwn) {
    const SceneDocument scene(WriteScene(""));
    Run(scene, "BackgroundEvent1", [&] {
        Add("OnPosition/Sleep");
        Add("OnPosition/Sleep");
        EXPECT_THAT(EventTexts(), ElementsAre("OnPosition at 0 ms", "OnPosition at 1 ms"));

        Retype(Time(), "0");
        Press(Qt::Key_Return);
        EXPECT_TRUE(Events()->hasFocus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_messageBoxes.empty(); }));
        EXPECT_EQ(Time()->text(), "1");
        EXPECT_THAT(EventTexts(), ElementsAre("OnPosition at 0 ms", "OnPosition at 1 ms"));

        // A refusal on the way to OK keeps the dialog open.
        Retype(Time(), "0");
        Click(Item(IDOK));
        EXPECT_TRUE(m_dialog->isVisible());

        Retype(Time(), "999999999");
        EXPECT_EQ(Time()->text(), "100000000");
        Retype(Time(), "500");
        Shoot("events-timed");
        std::vector<int> tabOrder;
        for (int i = 0; i < 8; ++i) {
            Press(Qt::Key_Tab);
            tabOrder.push_back(GetControlId(*QApplication::focusWidget()));
        }
        EXPECT_THAT(tabOrder,
                    ElementsAre(Dlg::IDC_VALUE_FIELD, Dlg::IDC_CHOOSE_EVENT, Dlg::IDC_DELETE_EVENT,
                                Dlg::IDC_CHOICE_TREE, Dlg::IDC_ADD_EVENT, IDOK, IDCANCEL, Dlg::IDC_EVENTS_TREE));
        Click(Item(IDOK));
    });
    ASSERT_EQ(m_messageBoxes.size(), 2u);
    EXPECT_EQ(m_messageBoxes[0].text, "Event OnPosition at 0 already exists.\r\nOperation aborted.");
    EXPECT_EQ(ScriptsOf(*scene), "OnPosition{System.Sleep(0);} OnPosition@500{System.Sleep(0);}");
    EXPECT_THAT(scene.Text(), HasSubstr("at = \"500\""));
    ExpectCompiles(scene.Text());
}

TEST_F(EventsDlg, SendsNothingWhenNothingIsLeftChanged) {
    const SceneDocument scene(WriteScene(Script("OnStart", "Image1.opacity = 0.5;")));
    Run(scene, "BackgroundEvent1", [&] {
        ClickRow(Events(), "OnStart/Image1/Change/opacity");
        EXPECT_EQ(Value()->text(), "50.00");
        Value()->setFocus();
        Press(Qt::Key_Return);

        Press(Qt::Key_Delete);
        EXPECT_THAT(EventTexts(), ElementsAre("No Event"));
        EXPECT_FALSE(Value()->isVisible());
        Press(Qt::Key_Delete);
        m_dialog->Undo();
        ClickRow(Events(), "OnStart/Image1/Change/opacity : 50 %");
        Click(Item(IDOK));
    });
    EXPECT_FALSE(scene->CanUndo());
}

TEST_F(EventsDlg, ChangesAttributesOfEveryKind) {
    const SceneDocument scene(WriteScene(""));
    Run(scene, "Timer1", [&] {
        const auto add = [&](const QString& attribute) {
            Add("OnTime/Image1/Change");
            EXPECT_EQ(Selected(), "visible : true ");
            Choose(Dlg::IDC_ATTRIBUTE_LIST, attribute);
        };
        add("visible");
        Choose(Dlg::IDC_TEMPLATE_LIST, "false");
        EXPECT_EQ(Selected(), "visible : false");
        add("cursor");
        Choose(Dlg::IDC_TEMPLATE_LIST, "hand");
        Shoot("events-cursor");
        add("x");
        Retype(Value(), "-99999");
        EXPECT_EQ(Value()->text(), "-10000");
        add("width");
        Retype(Value(), "12.5");
        EXPECT_EQ(Item<QLabel>(Dlg::IDC_UNIT_LABEL)->text(), "%");
        Shoot("events-percent");
        m_dialog->resize(0, 0);
        Shoot("events-smallest");

        add("opacity");
        m_dialog->Undo();
        EXPECT_EQ(Item<QComboBox>(Dlg::IDC_ATTRIBUTE_LIST)->currentText(), "zindex");
        m_dialog->Redo();
        EXPECT_EQ(Value()->text(), "100.00");
        Click(Item(IDOK));
    });
    EXPECT_EQ(
        ScriptsOf(*scene, "Timer1"),
        "OnTime{Image1.visible=false; Image1.cursor=hand; Image1.x=-10000; Image1.width=12.50%; Image1.opacity=100%;}");
    ExpectCompiles(scene.Text());
}

TEST_F(EventsDlg, AddsByDoubleClickEnterAndDragAndEndsARunningEditFirst) {
    const SceneDocument scene(WriteScene(""));
    Run(scene, "Image1", [&] {
        OpenPan();
        QWidget* choices = Choices()->viewport();
        ClickRow(Choices(), "OnClick");
        EXPECT_FALSE(Item(Dlg::IDC_ADD_EVENT)->isVisible());
        QTest::mouseDClick(choices, Qt::LeftButton, {}, PointOf(Choices(), "OnClick/Sleep"));

        Retype(Value(), "7");
        ClickRow(Choices(), "OnClick/Timer1/Start");
        Press(Qt::Key_Return);
        EXPECT_TRUE(Events()->hasFocus());

        const QPoint target = choices->mapFromGlobal(Events()->mapToGlobal(Events()->rect().center()));
        QTest::mousePress(choices, Qt::LeftButton, {}, PointOf(Choices(), "OnClick/Send message"));
        MoveMouse(choices, target, Qt::LeftButton);
        QTest::mouseRelease(choices, Qt::LeftButton, {}, target);

        Retype(Value(), "8");
        Item<QPushButton>(Dlg::IDC_ADD_EVENT)->click();  // as its mnemonic does, without taking the focus
        Retype(Value(), "9");
        Item<QPushButton>(Dlg::IDC_DELETE_EVENT)->click();
        Click(Item(IDOK));
    });
    EXPECT_EQ(ScriptsOf(*scene, "Image1"), "OnClick{System.Sleep(7); Timer1.Start(); Browser.SendMessage(8);}");
}

TEST_F(EventsDlg, DescribesActionsAndScriptLinesAndDeletesALoop) {
    const SceneDocument scene(
        WriteScene(Script("OnStart", "\n\n  while (true)\r\n{ i++; }\n  i--;\nTimer1.Start(5);")));
    const std::string text = scene.Text();
    const auto loopLine = std::count(text.begin(), text.begin() + text.find("while"), '\n') + 1;
    Run(scene, "BackgroundEvent1", [&] {
        OpenPan();
        CZToolTip* tip = Hover(Events(), "OnStart/while (true) { i++; }");
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->GetText(), "while (true)...");
        EXPECT_EQ(tip->GetTitle(), QString("Line : %1 ").arg(loopLine));
        Screenshot(*tip, "events-line-tip");
        EXPECT_EQ(Hover(Events(), "OnStart/i--")->GetText(), "i--;");
        EXPECT_EQ(Hover(Events(), "OnStart/Timer1"), nullptr);

        EXPECT_EQ(Hover(Choices(), "OnStop/Timer1/Change")->GetTitle(), "Type  :  Change Object Attribute");
        Screenshot(*Hover(Choices(), "OnStop/Sleep"), "events-action-tip");
        tip = Hover(Choices(), "OnStop/Timer1/Start");
        EXPECT_EQ(tip->GetTitle(), "Type  :  Method");
        EXPECT_EQ(tip->GetText(), "Starts the timer.\n\nNo parameter.");
        EXPECT_EQ(Hover(Choices(), "OnStop/Timer1"), nullptr);

        ClickRow(Events(), "OnStart/while");
        Shoot("events-lines");
        Click(Item(Dlg::IDC_DELETE_EVENT));
        Click(Item(IDOK));
    });
    EXPECT_EQ(ScriptsOf(*scene), "OnStart{i--; Timer1.Start(5);}");
}

TEST_F(EventsDlg, SlidesItsPanOpenAndRemembersItsPlace) {
    const SceneDocument scene(WriteScene(""));
    Run(scene, "Image1", [&] {
        m_dialog->setGeometry(20, 30, 0, 0);
        QApplication::processEvents();
        EXPECT_EQ(m_dialog->size(), QSize(515, 310));
        WidthRecorder recorder;
        m_dialog->installEventFilter(&recorder);
        OpenPan();
        EXPECT_THAT(recorder.widths, ElementsAre(555, 595, 635, 675, 715, 742));
        Click(Item(IDOK));
    });
    EXPECT_THAT((std::vector{Stored("x"), Stored("y"), Stored("w"), Stored("h"), Stored("AddEventPan Opened")}),
                ElementsAre(20u, 30u, 742u, 310u, 1u));

    Run(scene, "Image1", [&] {
        EXPECT_EQ(m_dialog->geometry(), QRect(20, 30, 742, 310));
        EXPECT_EQ(Item<QPushButton>(Dlg::IDC_CHOOSE_EVENT)->text(), "Choose event <<");
        Click(Item(Dlg::IDC_CHOOSE_EVENT));
        EXPECT_EQ(m_dialog->width(), 515);
        EXPECT_EQ(Item<QPushButton>(Dlg::IDC_CHOOSE_EVENT)->text(), "Choose event >>");
        EXPECT_FALSE(Choices()->isVisible());
        m_dialog->move(30000, -30000);  // on a screen that will be gone
        Click(Item(IDOK));
    });
    Run(scene, "Image1", [&] {
        EXPECT_TRUE(m_dialog->screen()->geometry().contains(m_dialog->geometry()));
        Click(Item(IDCANCEL));
    });
}

// The pan's button shows the text that it was made with until the pan opens; after that the two texts of the slide.
TEST_F(EventsDlg, TheChooseButtonKeepsItsMnemonicUntilThePanOpens) {
    const SceneDocument scene(WriteScene(""));
    // "&Cancel" shares the mnemonic, so it moves the focus to the first of the two buttons.
    const auto altC = [&] {
        Press(Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), Item(Dlg::IDC_CHOOSE_EVENT));
    };
    const auto space = [] { Press(Qt::Key_Space); };
    const auto click = [&] { Click(Item(Dlg::IDC_CHOOSE_EVENT)); };
    struct tStep {
        const char* gesture;
        std::function<void()> act;
        const char* text;
        bool open;
    };
    // Each dialog ends with OK, which keeps the pan as it is for the next.
    const std::vector<std::vector<tStep>> dialogs = {
        {{"opened for the first time", {}, "&Choose event >>", false},
         {"Alt+C", altC, "&Choose event >>", false},
         {"Space", space, "Choose event <<", true},
         {"a click", click, "Choose event >>", false}},
        {{"opened with the pan closed", {}, "&Choose event >>", false}, {"a click", click, "Choose event <<", true}},
        {{"opened with the pan open", {}, "Choose event <<", true}, {"a click", click, "Choose event >>", false}},
        {{"opened with the pan closed again", {}, "&Choose event >>", false}},
    };
    for (const std::vector<tStep>& steps : dialogs) {
        Run(scene, "Image1", [&] {
            for (const tStep& step : steps) {
                if (step.act) step.act();
                if (step.open) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog->minimumWidth() == 742; })) << step.gesture;
                }
                EXPECT_EQ(Item<QPushButton>(Dlg::IDC_CHOOSE_EVENT)->text(), QString(step.text)) << step.gesture;
                EXPECT_EQ(Choices()->isVisible(), step.open) << step.gesture;
            }
            Click(Item(IDOK));
        });
    }
}

TEST_F(EventsDlg, RaisesWhatTheDocumentRefuses) {
    const SceneDocument scene(WriteScene(Script("OnStart", "Timer1.Start();")));
    const auto deleteTwice = [&] {
        Press(Qt::Key_Delete);
        const tObjectEventExport behindItsBack{
            EventChange::Remove, scene->GetObject("BackgroundEvent1"), "OnStart", {}, "Start", "Timer1"};
        Check(scene->ProcessEventsForObject({&behindItsBack, 1}));
        Click(Item(IDOK));
    };
    EXPECT_EQ(RaisedCode([&] { Run(scene, "BackgroundEvent1", deleteTwice); }), SceneError::EventNotFound);
    EXPECT_FALSE(Stored("x"));
}

TEST_F(EventsDlg, NamesAnEventThatOnlyTheCompilerKnowsAndChangesNothing) {
    const SceneDocument scene(WriteScene(Script("OnStart", "Timer1.Start();") + Script("OnSeek", "Timer1.Stop();")));
    const std::string before = scene.Text();
    ExpectCompiles(before);

    const auto error = Raised([&] { Run(scene, "BackgroundEvent1", [] {}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), SceneError::EventNotFound);
    EXPECT_THAT(error->what(), testing::StartsWith("Event was not found."));
    EXPECT_THAT(error->what(), HasSubstr(R"("BackgroundEvent1" has a script for the event "OnSeek")"));
    EXPECT_EQ(scene.Text(), before);
}

TEST_F(EventsDlg, ReportsAPlaceThatCannotBeStoredAndStillEnds) {
    const SceneDocument scene(WriteScene(""));
    const int result = Run(scene, "Image1", [&] {
        Add("OnClick/Timer1/Stop");
        std::filesystem::remove_all(platform::UserConfigFolder());
        WriteFile(platform::UserConfigFolder(), "not a folder");
        Click(Item(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ScriptsOf(*scene, "Image1"), "OnClick{Timer1.Stop();}");
    ASSERT_EQ(m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_messageBoxes[0].caption, "Corvath - error");
}

}  // namespace
