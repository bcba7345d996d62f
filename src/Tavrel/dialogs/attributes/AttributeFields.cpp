#include "dialogs/attributes/AttributeFields.h"

#include <Tavrel/MessageTarget.h>
#include <Tavrel/controls/EditEx.h>
#include <Tavrel/controls/ZButtonCC.h>
#include <platform/Numbers.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <map>

#include "StorableText.h"
#include "Widgets.h"

namespace {

constexpr int kMaxTextLength = 255;
constexpr int kPercentDecimals = 2;
constexpr int kTextWidthInDigits = 30;
constexpr int kShortWidthInDigits = 18;
constexpr int kNumberWidthInDigits = 11;
constexpr int kGapAboveGroups = 6;
constexpr int kTrueIndex = 0;
constexpr int kFalseIndex = 1;

enum Column { LabelColumn, ControlColumn };

bool IsName(const tAttributeField& field) {
    return field.type == FieldType::Name || field.type == FieldType::LongName;
}

bool IsText(const tAttributeField& field) {
    return IsName(field) || field.type == FieldType::Path || field.type == FieldType::LongPath;
}

QLineEdit* CreateEdit(const tAttributeField& field, QWidget& dialog) {
    if (!IsName(field) && !IsNumber(field)) return new QLineEdit(&dialog);
    auto* edit = new CEditEx(&dialog);
    edit->m_nMode = IsName(field) ? InputMode::Identifier : field.mode;
    edit->m_bAllowPaste = false;
    if (IsNumber(field)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QWidget* CreateControl(const tAttributeField& field, QWidget& dialog) {
    if (field.type == FieldType::CheckBox) return new QCheckBox(field.label, &dialog);
    if (field.type == FieldType::Color) return new CZButtonCC(&dialog);
    if (field.type == FieldType::List || field.type == FieldType::Boolean) {
        auto* list = new QComboBox(&dialog);
        if (field.type == FieldType::Boolean) list->addItems({"true", "false"});
        return list;
    }
    QLineEdit* edit = CreateEdit(field, dialog);
    if (field.type == FieldType::Name || field.type == FieldType::Path) LimitText(*edit, kMaxTextLength);
    return edit;
}

// Texts take all the room there is. The other controls have one width on top, and share out that of their group.
QBoxLayout* CreateCell(const tAttributeField& field, QWidget& control) {
    const int digit = control.fontMetrics().horizontalAdvance(u'0');
    auto* cell = new QHBoxLayout;
    cell->addWidget(&control);
    if (*field.unit) cell->addWidget(NewLabel(control.parentWidget(), field.unit));
    if (IsText(field)) {
        control.setMinimumWidth(kTextWidthInDigits * digit);
    } else if (field.group.empty()) {
        control.setFixedWidth(kShortWidthInDigits * digit);
        cell->addStretch();
    } else if (IsNumber(field)) {
        control.setMinimumWidth(kNumberWidthInDigits * digit);
        control.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        cell->setStretchFactor(&control, 1);
    }
    return cell;
}

void AddRow(QGridLayout& grid, const tAttributeField& field, QWidget& control) {
    const int row = grid.isEmpty() ? 0 : grid.rowCount();
    if (field.type == FieldType::CheckBox) return grid.addWidget(&control, row, LabelColumn, 1, -1);
    QLabel* label = NewLabel(control.parentWidget(), field.label);
    label->setBuddy(&control);
    grid.addWidget(label, row, LabelColumn);
    grid.addLayout(CreateCell(field, control), row, ControlColumn);
}

double NumberOf(const CVariant& value) {
    return value.GetKind() == VariantKind::Percent ? double{value.GetPercent()} : value.GetLong();
}

QString NumberText(const tAttributeField& field, const CVariant& value) {
    if (field.type != FieldType::Percent) return QString::number(platform::SaturateToInt(NumberOf(value)));
    static const QRegularExpression needlessZeros(R"(\.?0+$)");
    return ToQString(platform::ToFixed(NumberOf(value), kPercentDecimals)).remove(needlessZeros);
}

// "-", "-0" and so on are how a negative number begins, so they count as 0 and stay as typed.
bool IsMinusZero(const QString& text) {
    return text.startsWith(u'-') && text.count(u'0') == text.size() - 1;
}

bool DDX_CheckedText(const tAttributeField& field, const QString& text, CVariant& value) {
    // The text has fewer decimals than the value may have, so one that was not changed is not read.
    if (text.isEmpty() || (value.IsSet() && text == NumberText(field, value))) return true;
    const QString digits = IsMinusZero(text) ? QStringLiteral("0") : text;
    bool valid = false;
    const double number = field.type == FieldType::Percent ? digits.toDouble(&valid) : digits.toInt(&valid);
    if (!valid) return false;
    value = field.type == FieldType::Long ? CVariant::Long(static_cast<std::int32_t>(number))
                                          : CVariant::Percent(static_cast<tPercent>(number));
    return true;
}

// Setting the same text again would move the caret.
void ShowText(QLineEdit& edit, const QString& text) {
    if (edit.text() != text) edit.setText(text);
}

}  // namespace

bool IsNumber(const tAttributeField& field) {
    return field.type == FieldType::Long || field.type == FieldType::WholePercent || field.type == FieldType::Percent;
}

void LayOutFields(std::span<const tAttributeField> fields, QWidget& dialog, QBoxLayout& page) {
    auto* top = new QGridLayout;
    auto* boxes = new QHBoxLayout;
    page.addLayout(top);
    page.addLayout(boxes);

    std::map<std::string_view, QGridLayout*> grids{{"", top}};
    for (const tAttributeField& field : fields) {
        QGridLayout*& grid = grids[field.group];
        if (!grid) {
            auto* box = new QGroupBox(ToQString(field.group));
            boxes->setContentsMargins(0, kGapAboveGroups, 0, 0);
            boxes->addWidget(box, 1);
            grid = new QGridLayout(box);
            grid->setAlignment(Qt::AlignTop);
        }
        grid->setColumnStretch(ControlColumn, 1);
        QWidget* control = CreateControl(field, dialog);
        SetControlId(*control, field.id);
        AddRow(*grid, field, *control);
    }
}

void PlaceBeside(QWidget& control, QWidget& companion) {
    for (QBoxLayout* cell : control.parentWidget()->findChildren<QHBoxLayout*>()) {
        if (cell->indexOf(&control) >= 0) cell->addWidget(&companion);
    }
    QWidget::setTabOrder(&control, &companion);
}

void SetRange(const tAttributeField& field, QWidget& control, const tDefaultAttribute& attribute) {
    static_cast<CEditEx&>(control).SetNumeric(field.mode, attribute.minimum, attribute.maximum,
                                              platform::SaturateToInt(NumberOf(attribute.defaultValue)));
}

CVariant FitValue(const tAttributeField& field, const CVariant& value) {
    if (field.type != FieldType::WholePercent) return value;
    return CVariant::Percent(static_cast<tPercent>(platform::SaturateToInt(value.GetPercent())));
}

CVariant LimitValue(const CVariant& value, PreviewLimit limit, const tDefaultAttribute& attribute) {
    if (limit == PreviewLimit::None) return value;
    double number = std::min<double>(NumberOf(value), attribute.maximum);
    if (limit == PreviewLimit::Range) number = std::max<double>(number, attribute.minimum);
    return attribute.kind == VariantKind::Percent ? CVariant::Percent(static_cast<tPercent>(number))
                                                  : CVariant::Long(static_cast<std::int32_t>(number));
}

void WriteField(const tAttributeField& field, QWidget& control, const CVariant& value) {
    if (field.type == FieldType::Boolean) {
        const int index = value.GetBool() ? kTrueIndex : kFalseIndex;
        static_cast<QComboBox&>(control).setCurrentIndex(value.IsSet() ? index : -1);
    } else if (IsText(field)) {
        ShowText(static_cast<QLineEdit&>(control), ToQString(value.GetTSTR()));
    } else if (IsNumber(field)) {
        auto& edit = static_cast<QLineEdit&>(control);
        if (!IsMinusZero(edit.text()) || NumberOf(value) != 0) ShowText(edit, NumberText(field, value));
    }
}

bool ReadField(const tAttributeField& field, const QWidget& control, CVariant& value) {
    if (IsNumber(field)) return DDX_CheckedText(field, static_cast<const QLineEdit&>(control).text(), value);
    if (IsText(field)) value.SetTSTR(StorableText(static_cast<const QLineEdit&>(control).text().toStdString()));
    if (field.type == FieldType::Boolean) {
        value.SetBool(static_cast<const QComboBox&>(control).currentIndex() == kTrueIndex);
    }
    return true;
}
