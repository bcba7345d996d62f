#include "dialogs/events/EventPropertiesBox.h"

#include <Tavrel/controls/EditEx.h>
#include <Tavrel/dialogs/EventsDlg.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

#include <limits>

#include "Widgets.h"

namespace {

constexpr int kColumnSpacing = 14;
constexpr int kSpacingInColumn = 6;

using Widgets = std::initializer_list<QWidget*>;

QBoxLayout* NewColumn(Widgets labels, Widgets controls) {
    auto* column = new QVBoxLayout;
    column->setSpacing(kSpacingInColumn);
    for (const Widgets& widgets : {labels, controls}) {
        auto* row = new QHBoxLayout;
        for (QWidget* widget : widgets) row->addWidget(widget);
        column->addLayout(row);
    }
    return column;
}

InputMode ModeOf(ValueForm form) {
    switch (form) {
        case ValueForm::Identifier: return InputMode::Identifier;
        case ValueForm::Number:
        case ValueForm::WholePercent: return InputMode::Number;
        case ValueForm::SignedNumber: return InputMode::SignedInteger;
        case ValueForm::DecimalPercent: return InputMode::SignedDecimal;
        case ValueForm::Text:
        case ValueForm::Choice: break;
    }
    return InputMode::Text;
}

void Prepare(CEditEx& field, const tValueRules& rules, const std::string& value) {
    const InputMode mode = ModeOf(rules.form);
    field.SetNumeric(mode, rules.minimum, rules.maximum, rules.IsPercent() ? 0 : rules.minimum);
    if (mode == InputMode::Text || mode == InputMode::Identifier) field.m_strDefault.clear();
    field.m_bAllowPaste = mode == InputMode::Text;

    // A field that is being typed in keeps its caret, and whatever half of a number it has so far.
    if (!field.hasFocus()) field.setText(ToQString(rules.ToFieldText(value)));
}

void Select(QComboBox& list, const std::string& entry) {
    list.setCurrentIndex(list.findText(ToQString(entry), Qt::MatchStartsWith));
}

}  // namespace

CEventPropertiesBox::CEventPropertiesBox(QWidget* parent)
    : QGroupBox("Event properties", parent),
      timeField(NewControl<CEditEx>(this, CEventsDlg::IDC_TIME_FIELD)),
      attributeList(NewControl<QComboBox>(this, CEventsDlg::IDC_ATTRIBUTE_LIST)),
      valueField(NewControl<CEditEx>(this, CEventsDlg::IDC_VALUE_FIELD)),
      templateList(NewControl<QComboBox>(this, CEventsDlg::IDC_TEMPLATE_LIST)),
      m_timeLabel(NewLabel(this, "Event occurs at :", CEventsDlg::IDC_TIME_LABEL)),
      m_attributesLabel(NewLabel(this, "Attributes :", CEventsDlg::IDC_ATTRIBUTES_LABEL)),
      m_parameterLabel(NewLabel(this, "Parameter :", CEventsDlg::IDC_PARAMETER_LABEL)),
      m_valueLabel(NewLabel(this, "Value :", CEventsDlg::IDC_VALUE_LABEL)),
      m_unitLabel(NewLabel(this, "unity", CEventsDlg::IDC_UNIT_LABEL)) {
    valueField->setMaxLength(std::numeric_limits<int>::max());  // Qt's own limit would cut a stored text
    attributeList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LayOut();
}

// Three columns, each a label over a control. Of the widgets that share a place, one at most is visible.
void CEventPropertiesBox::LayOut() {
    auto* columns = new QHBoxLayout(this);
    columns->setSpacing(kColumnSpacing);
    columns->addLayout(NewColumn({m_timeLabel}, {timeField}));
    columns->addLayout(NewColumn({m_attributesLabel}, {attributeList}));
    columns->addLayout(NewColumn({m_parameterLabel, m_valueLabel}, {valueField, templateList, m_unitLabel}), 1);
    columns->addStretch();
    templateList->setSizePolicy(valueField->sizePolicy());

    // The box keeps its size, whichever controls it shows.
    const int height = std::max(timeField->sizeHint().height(), attributeList->sizeHint().height());
    m_timeLabel->setFixedWidth(m_timeLabel->sizeHint().width());
    timeField->setFixedSize(m_timeLabel->width(), height);
    for (QWidget* control : Widgets{attributeList, valueField, templateList}) control->setFixedHeight(height);
}

void CEventPropertiesBox::Show(const tHItemData& item, const CEventCatalog& catalog) {
    ShowTime(item.GetEvent());

    const tHActionItemData* action = item.kind == ItemKind::Value ? item.GetAction() : nullptr;
    const bool isAttribute = action && action->kind == ItemKind::AttributeChange;
    const tValueRules rules = action ? GetValueRules(catalog, *action) : tValueRules{};
    if (isAttribute) ShowAttributes(action->action, catalog);
    if (action) ShowValue(rules, *action->action.value);

    m_attributesLabel->setVisible(isAttribute);
    attributeList->setVisible(isAttribute);
    m_valueLabel->setVisible(isAttribute);
    m_parameterLabel->setVisible(action && !isAttribute);
    valueField->setVisible(action && rules.form != ValueForm::Choice);
    templateList->setVisible(action && rules.form == ValueForm::Choice);
    m_unitLabel->setVisible(!rules.unit.empty());
}

void CEventPropertiesBox::ShowTime(const tHEventItemData* event) {
    const bool hasTime = event && event->description.hasParameter;
    m_timeLabel->setEnabled(hasTime);
    timeField->setEnabled(hasTime);
    if (hasTime) {
        Prepare(*timeField, tValueRules::Of(event->description), event->time);
    } else {
        timeField->clear();
    }
}

void CEventPropertiesBox::ShowAttributes(const tObjectAction& action, const CEventCatalog& catalog) {
    attributeList->clear();
    for (const tDefaultAttribute& attribute : catalog.GetAttributes(action.target)) {
        attributeList->addItem(ToQString(attribute.name));
    }
    Select(*attributeList, action.attribute);
}

void CEventPropertiesBox::ShowValue(const tValueRules& rules, const std::string& value) {
    m_parameterLabel->setText(ToQString(rules.name + " :"));
    m_unitLabel->setText(ToQString(rules.unit));
    templateList->clear();
    for (const std::string& choice : rules.choices) templateList->addItem(ToQString(choice));
    if (rules.form == ValueForm::Choice) {
        Select(*templateList, value);
    } else {
        Prepare(*valueField, rules, value);
    }
}
