#include "Style.h"

#include <Tavrel/Pictures.h>
#include <platform/Tables.h>

#include <QPainter>
#include <QStyleOption>

#include "resources/Tables.h"

namespace {

struct tPaletteColor {
    QPalette::ColorRole role;
    QRgb color;
    QRgb disabled = color;
};

constexpr tPaletteColor kPalette[] = {
    {QPalette::Window, 0xF2F3F5},
    {QPalette::Button, 0xF2F3F5},
    {QPalette::Base, 0xFFFFFF, 0xF2F3F5},
    {QPalette::AlternateBase, 0xF7F8FA},
    {QPalette::WindowText, 0x1F2730, 0x9AA3AE},
    {QPalette::ButtonText, 0x1F2730, 0x9AA3AE},
    {QPalette::Text, 0x1F2730, 0x9AA3AE},
    {QPalette::Light, 0xFFFFFF},
    {QPalette::Midlight, 0xDDE1E6},
    {QPalette::Mid, 0xC2C8D0},
    {QPalette::Dark, 0x8794A3},
    {QPalette::Shadow, 0x3C4856},
    {QPalette::Highlight, 0x2F78D4, 0xC2C8D0},
    {QPalette::HighlightedText, 0xFFFFFF},
    {QPalette::ToolTipBase, 0xFFFEF2},
    {QPalette::ToolTipText, 0x1F2730},
};

// What Qt's own dialogs show, so that they are of the same family as ours.
constexpr struct {
    UINT id;
    const char* picture;
} kStandardIcons[] = {
    {QStyle::SP_ArrowBack, "go-back"},
    {QStyle::SP_ArrowForward, "go-forward"},
    {QStyle::SP_ComputerIcon, "computer"},
    {QStyle::SP_DirHomeIcon, "folder"},
    {QStyle::SP_DirIcon, "folder"},
    {QStyle::SP_FileDialogDetailedView, "view-details"},
    {QStyle::SP_FileDialogListView, "view-list"},
    {QStyle::SP_FileDialogNewFolder, "new-folder"},
    {QStyle::SP_FileDialogToParent, "go-up"},
    {QStyle::SP_FileIcon, "file"},
    {QStyle::SP_MessageBoxCritical, "error"},
    {QStyle::SP_MessageBoxInformation, "information"},
    {QStyle::SP_MessageBoxQuestion, "question"},
    {QStyle::SP_MessageBoxWarning, "warning"},
};

constexpr qreal kCornerRadius = 3;
constexpr int kHotTint = 36;  // opacities of the highlight colour, out of 255
constexpr int kPressedTint = 70;
constexpr int kToolButtonPadding = 10;
constexpr int kFieldHeight = 24;
constexpr int kRowHeight = 20;
constexpr int kSeparatorInset = 5;

namespace menu {
constexpr int kMargin = 3;
constexpr int kItemHeight = 24;
constexpr int kSeparatorHeight = 7;
constexpr int kPictureColumn = 18;
constexpr int kTextLeft = 22;
constexpr int kTextRight = 10;
constexpr int kSubMenuRoom = 30;
constexpr int kAcceleratorRoom = 35;
constexpr int kNoAcceleratorRoom = 15;
}  // namespace menu

QColor Tint(const QPalette& palette, int opacity) {
    QColor color = palette.color(QPalette::Active, QPalette::Highlight);
    color.setAlpha(opacity);
    return color;
}

void DrawPanel(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

// A stroke through points that are given from the middle of `rect`.
void DrawStroke(QPainter& painter, const QRect& rect, const QPolygonF& points, const QColor& color) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points.translated(QRectF(rect).center()));
}

void DrawRule(QPainter& painter, const QRect& rect, Qt::Orientation orientation, const QPalette& palette) {
    const QRect line = orientation == Qt::Horizontal ? QRect(rect.left(), rect.center().y(), rect.width(), 1)
                                                     : QRect(rect.center().x(), rect.top(), 1, rect.height());
    painter.fillRect(line, palette.midlight());
}

void DrawCheckBox(QPainter& painter, const QRect& box, bool checked, const QStyleOption& option) {
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    DrawPanel(painter, box, palette.color(QPalette::Dark),
              palette.color(selected ? QPalette::Light : QPalette::Button));
    if (!checked) return;
    DrawStroke(painter, box, QPolygonF({{-3, 0}, {-1, 2.5}, {3, -2.5}}),
               palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
}

void DrawToolButtonPanel(QPainter& painter, const QStyleOption& option) {
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    const bool hot = option.state.testFlags(QStyle::State_MouseOver | QStyle::State_Enabled);
    if (!down && !hot) return;
    DrawPanel(painter, option.rect, Tint(option.palette, down ? 2 * kPressedTint : kHotTint),
              Tint(option.palette, down && hot ? kPressedTint : kHotTint));
}

void DrawMenuPicture(QPainter& painter, const QStyleOptionMenuItem& item) {
    const QRect cell(item.rect.left() + 1, item.rect.top() + (item.rect.height() - kSmallIconSize) / 2, kSmallIconSize,
                     kSmallIconSize);
    if (item.checked) return DrawCheckBox(painter, cell.adjusted(1, 1, -1, -1), true, item);
    const QIcon::Mode mode = item.state & QStyle::State_Selected ? QIcon::Active : QIcon::Normal;
    item.icon.paint(&painter, cell, Qt::AlignCenter, item.state & QStyle::State_Enabled ? mode : QIcon::Disabled);
}

QFont MenuFont(const QStyleOptionMenuItem& item) {
    QFont font = item.font;
    font.setBold(item.menuItemType == QStyleOptionMenuItem::DefaultItem);
    return font;
}

void DrawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item) {
    const QPalette& palette = item.palette;
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        return DrawRule(painter, item.rect.adjusted(menu::kTextLeft, 0, 0, 0), Qt::Horizontal, palette);
    }

    const bool enabled = item.state & QStyle::State_Enabled;
    QColor textColor = palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (item.state & QStyle::State_Selected) {
        const bool hasPicture = item.checked || !item.icon.isNull();
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        DrawPanel(painter, item.rect.adjusted(hasPicture ? menu::kPictureColumn : 0, 0, 0, 0), highlight, highlight);
        textColor = palette.color(QPalette::Active, enabled ? QPalette::HighlightedText : QPalette::Button);
    }
    DrawMenuPicture(painter, item);

    const QRect line = item.rect.adjusted(menu::kTextLeft, 0, -menu::kTextRight, 0);
    painter.setFont(MenuFont(item));
    painter.setPen(textColor);
    painter.drawText(line, Qt::AlignVCenter | Qt::TextShowMnemonic, item.text.section(u'\t', 0, 0));
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignRight, item.text.section(u'\t', 1));
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        DrawStroke(painter, line.adjusted(line.width() - 1, 0, 0, 0), QPolygonF({{-4, -3.5}, {-0.5, 0}, {-4, 3.5}}),
                   textColor);
    }
}

// The menu adds the width of its widest accelerator by itself.
QSize MeasureMenuItem(const QStyleOptionMenuItem& item) {
    if (item.menuItemType == QStyleOptionMenuItem::Separator) return {menu::kTextLeft, menu::kSeparatorHeight};
    const QSize text = QFontMetrics(MenuFont(item)).size(Qt::TextShowMnemonic, item.text.section(u'\t', 0, 0));
    const int subMenu = item.menuItemType == QStyleOptionMenuItem::SubMenu ? menu::kSubMenuRoom : 0;
    const int accelerator = item.text.contains(u'\t') ? menu::kAcceleratorRoom : menu::kNoAcceleratorRoom;
    return {menu::kTextLeft + text.width() + subMenu + accelerator, std::max(menu::kItemHeight, text.height())};
}

void DrawMenuBarItem(QPainter& painter, const QStyleOptionMenuItem& item) {
    painter.fillRect(item.rect, item.palette.window());
    if (item.state & QStyle::State_Selected) {
        DrawPanel(painter, item.rect, Qt::transparent,
                  Tint(item.palette, item.state & QStyle::State_Sunken ? kPressedTint : kHotTint));
    }
    painter.setPen(item.palette.color(QPalette::WindowText));
    painter.drawText(item.rect, Qt::AlignCenter | Qt::TextShowMnemonic, item.text);
}

void DrawGrip(QPainter& painter, const QRect& thumb, const QColor& color) {
    constexpr int kPitch = 3;
    const QPoint first = thumb.center() - QPoint(1, kPitch);
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 3; ++row) {
            painter.fillRect(QRect(first + QPoint(column, row) * kPitch, QSize(1, 2)), color);
        }
    }
}

void DrawSlider(QPainter& painter, const QStyleOptionSlider& slider, const QRect& groove, const QRect& handle) {
    constexpr int kChannelHeight = 3;
    const QPalette& palette = slider.palette;
    const bool hot = slider.state & QStyle::State_MouseOver;
    const bool pressed = slider.state & QStyle::State_Sunken;
    const QRect channel(groove.left(), handle.center().y() - kChannelHeight / 2, groove.width(), kChannelHeight);
    painter.fillRect(channel, palette.mid());
    painter.fillRect(QRect(channel.topLeft(), QPoint(handle.center().x(), channel.bottom())), palette.highlight());

    const QRect thumb = handle.adjusted(2, 0, -3, 0);
    DrawPanel(painter, thumb, palette.color(hot ? QPalette::Highlight : QPalette::Dark), palette.color(QPalette::Base));
    if (hot) DrawGrip(painter, thumb, palette.color(pressed ? QPalette::Highlight : QPalette::Dark));
}

// Each of these two answers false, having drawn nothing, for what it leaves to Fusion.
bool DrawPrimitive(QPainter& painter, QStyle::PrimitiveElement element, const QStyleOption& option) {
    const QPalette& palette = option.palette;
    switch (element) {
        case QStyle::PE_FrameStatusBarItem: return true;
        case QStyle::PE_PanelButtonTool:
            if (!(option.state & QStyle::State_AutoRaise)) return false;
            DrawToolButtonPanel(painter, option);
            return true;
        case QStyle::PE_IndicatorToolBarSeparator: {
            const bool inRow = option.state & QStyle::State_Horizontal;
            const QMargins inset = inRow ? QMargins(0, 1, 0, 1) : QMargins(1, 0, 1, 0);
            DrawRule(painter, option.rect - inset * kSeparatorInset, inRow ? Qt::Vertical : Qt::Horizontal, palette);
            return true;
        }
        case QStyle::PE_PanelMenu:
            painter.fillRect(option.rect, palette.mid());
            painter.fillRect(option.rect.adjusted(1, 1, -1, -1), palette.base());
            return true;
        case QStyle::PE_IndicatorItemViewItemCheck:
            DrawCheckBox(painter, option.rect, option.state & QStyle::State_On, option);
            return true;
        case QStyle::PE_FrameLineEdit: {
            const auto* field = qstyleoption_cast<const QStyleOptionFrame*>(&option);
            if (!field || !(field->features & QStyleOptionFrame::Flat)) return false;
            DrawPanel(painter, option.rect, palette.color(QPalette::Midlight), Qt::transparent);
            return true;
        }
        default: return false;
    }
}

bool DrawControl(QPainter& painter, QStyle::ControlElement element, const QStyleOption& option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    switch (element) {
        case QStyle::CE_MenuItem:
            if (item) DrawMenuItem(painter, *item);
            return true;
        case QStyle::CE_MenuBarItem:
            if (item) DrawMenuBarItem(painter, *item);
            return true;
        case QStyle::CE_MenuBarEmptyArea:
        case QStyle::CE_Splitter: painter.fillRect(option.rect, option.palette.window()); return true;
        case QStyle::CE_ToolBar:
            painter.fillRect(option.rect, option.palette.window());
            painter.fillRect(option.rect.adjusted(0, option.rect.height() - 1, 0, 0), option.palette.midlight());
            return true;
        default: return false;
    }
}

}  // namespace

CStyle::CStyle() : QProxyStyle("Fusion") {}

QPalette CStyle::standardPalette() const {
    QPalette palette = QProxyStyle::standardPalette();
    for (const tPaletteColor& row : kPalette) {
        palette.setColor(row.role, row.color);
        palette.setColor(QPalette::Disabled, row.role, row.disabled);
    }
    return palette;
}

QIcon CStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    const auto* own = platform::FindRowById(kStandardIcons, icon);
    return own ? QIcon(PicturePath(own->picture)) : QProxyStyle::standardIcon(icon, option, widget);
}

int CStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return menu::kMargin;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* result) const {
    switch (hint) {
        case SH_TabBar_Alignment: return Qt::AlignRight;
        case SH_Menu_AllowActiveAndDisabled: return true;
        case SH_ComboBox_Popup:
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_EtchDisabledText: return false;
        default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QSize CStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                               const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item) return MeasureMenuItem(*item);
    if (type == CT_ToolButton) return contents + QSize(kToolButtonPadding, kToolButtonPadding);
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_ItemViewItem) return size.expandedTo({0, kRowHeight});
    const bool standsInForms = type == CT_LineEdit || type == CT_ComboBox || type == CT_PushButton;
    return standsInForms ? size.expandedTo({0, kFieldHeight}) : size;
}

void CStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    painter->save();
    if (!DrawPrimitive(*painter, element, *option)) QProxyStyle::drawPrimitive(element, option, painter, widget);
    painter->restore();
}

void CStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const {
    painter->save();
    if (!DrawControl(*painter, element, *option)) QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
}

void CStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider || slider->orientation != Qt::Horizontal) {
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    painter->save();
    DrawSlider(*painter, *slider, subControlRect(control, option, SC_SliderGroove, widget),
               subControlRect(control, option, SC_SliderHandle, widget));
    painter->restore();
}
