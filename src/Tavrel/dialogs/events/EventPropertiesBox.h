#pragma once

#include <QGroupBox>

#include "dialogs/events/model/EventsEditor.h"

class CEditEx;
class QComboBox;
class QLabel;

// The controls under the events tree: the time of the selected item's event and, for a value item, the attribute and
// the value. It only shows them; the dialog listens to the controls.
class CEventPropertiesBox final : public QGroupBox {
public:
    explicit CEventPropertiesBox(QWidget* parent);

    void Show(const tHItemData& item, const CEventCatalog& catalog);

    CEditEx* const timeField;
    QComboBox* const attributeList;
    CEditEx* const valueField;
    QComboBox* const templateList;

private:
    void LayOut();
    void ShowTime(const tHEventItemData* event);
    void ShowAttributes(const tObjectAction& action, const CEventCatalog& catalog);
    void ShowValue(const tValueRules& rules, const std::string& value);

    QLabel* const m_timeLabel;
    QLabel* const m_attributesLabel;
    QLabel* const m_parameterLabel;
    QLabel* const m_valueLabel;
    QLabel* const m_unitLabel;
};
