#pragma once

#include <helpers/FileDialogEx.h>
#include <support/Files.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>
#include <support/ui/UiTest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace test {

// A real scene document with one view, and a user who works its attribute dialogs.
class AttributeFixture : public UiTest {
protected:
    using Texts = std::vector<std::string>;

    AttributeFixture() {
        m_view->onUpdate = [this](Hint hint, const void* data) {
            if (m_dialog) m_previews.push_back(std::to_string(static_cast<LONG>(hint)) + ' ' + ValuesOf(hint, data));
        };
    }

    // Runs a dialog on the record as a frame does.
    template <class Dialog, class Data>
    int Edit(Data& data, const std::function<void()>& user) {
        Dialog dialog(nullptr, *Query<IViewSubscribtion>(&*m_scene), data.object);
        dialog.SetAttribute(data);
        m_dialog = &dialog;
        const int result = RunModal(dialog, user);
        m_dialog = nullptr;
        if (result == IDOK) dialog.GetAttribute(data);
        return result;
    }

    template <class Control = QWidget>
    Control* Item(int id) const {
        return dynamic_cast<Control*>(FindControl(*m_dialog, id));
    }

    QString Text(int id) const { return Item<QLineEdit>(id)->text(); }
    void Type(int id, const QString& text) const { Retype(Item(id), text); }

    // Opens a list and chooses an item.
    void Pick(int id, const QString& text) const;

    // Presses a "..." button and types the path into the file dialog.
    void Browse(int id, const std::string& path) const {
        {
            const ModalUser user([&](QWidget& chooser) { ChooseIn(chooser, path); });
            Click(Item(id));
        }
        Activate(*m_dialog);
    }

    static void ChooseIn(QWidget& chooser, const std::string& path) {
        auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
        name->setText(ToQString(path));
        QTest::keyClick(name, Qt::Key_Return);
    }

    // The ids of the controls that Tab leads through.
    std::vector<int> TabOrder() const {
        std::vector<int> ids;
        const QWidget* first = m_dialog->focusWidget();
        do {
            ids.push_back(GetControlId(*m_dialog->focusWidget()));
            Press(Qt::Key_Tab);
        } while (m_dialog->focusWidget() != first);
        return ids;
    }

    // Each as its code and values: "5 10,20".
    Texts TakePreviews() { return std::exchange(m_previews, {}); }

    void SaveScene(std::string_view name) { Check(m_scene.Document().OnSaveDocument(ScratchPath(name))); }

    SceneDocument m_scene;
    const TComPtr<RecordingView> m_view = RecordingView::Of(*m_scene);
    QWidget* m_dialog = nullptr;

private:
    static std::string ValuesOf(Hint hint, const void* data);

    Texts m_previews;
};

}  // namespace test
