#include "AttributeFixture.h"

#include <QAbstractItemView>

namespace test {

void AttributeFixture::Pick(int id, const QString& text) const {
    auto* list = Item<QComboBox>(id);
    list->setFocus();
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(list->findText(text), 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    Activate(*m_dialog);
    EXPECT_EQ(list->currentText(), text);
}

std::string AttributeFixture::ValuesOf(Hint hint, const void* data) {
    const auto text = [](const CVariant& value) { return value.GetTText(TextFlag::Decimal); };
    switch (hint) {
        case Hint::NameChanged: return text(HintRecord<tHintNameChanged>(data).name);
        case Hint::SourceChanged: return text(HintRecord<tHintSrcChanged>(data).src);
        case Hint::ZOrderChanged: return text(HintRecord<tHintZOrderChanged>(data).zIndex);
        case Hint::OpacityChanged: return text(HintRecord<tHintOpacityChanged>(data).opacity);
        case Hint::BgColorChanged: return text(HintRecord<tHintBgColorChanged>(data).color);
        case Hint::BgModeChanged: return text(HintRecord<tHintBgModeChanged>(data).mode);
        case Hint::PositionChanged: {
            const auto& position = HintRecord<tHintPosChanged>(data);
            return text(position.x) + ',' + text(position.y);
        }
        case Hint::SizeChanged: {
            const auto& size = HintRecord<tHintSizeChanged>(data);
            return text(size.width) + ',' + text(size.height);
        }
        default: return {};
    }
}

}  // namespace test
