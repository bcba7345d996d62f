#include <Tavrel/Pictures.h>
#include <Tavrel/controls/Tab.h>

#include <QPainter>
#include <QTabBar>

#include <numeric>

namespace {

constexpr int kStripHeight = 28;
constexpr int kStripBorderTop = 23;
constexpr int kStripMargin = 15;
constexpr int kTabPadding = 31;
constexpr int kTabGap = 3;
constexpr int kTabTop = 5;
constexpr int kActiveTabGrowth = 2;  // upward, and to each side
constexpr int kIconLeft = 4;
constexpr int kTitleLeft = 24;
constexpr int kTitleRight = 4;
constexpr qreal kCornerRadius = 3;

class CTabStrip : public QTabBar {
public:
    explicit CTabStrip(QWidget* parent) : QTabBar(parent) {
        setExpanding(false);
        setUsesScrollButtons(false);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    QSize tabSizeHint(int index) const override {
        const QFontMetrics metrics(ActiveFont());
        std::vector<int> titles(count());
        for (int tab = 0; tab < count(); ++tab) titles[tab] = metrics.horizontalAdvance(tabText(tab));
        return {CTab::TabWidths(titles, parentWidget()->width()).at(index) + kTabGap, kStripHeight};
    }

    QSize minimumTabSizeHint(int) const override { return {kTabGap, kStripHeight}; }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        for (int index = 0; index < count(); ++index) {
            if (index != currentIndex()) PaintTab(painter, index);
        }
        painter.fillRect(0, kStripBorderTop, width(), kStripHeight - kStripBorderTop, palette().mid());
        if (currentIndex() >= 0) PaintTab(painter, currentIndex());
        painter.fillRect(0, kStripBorderTop + 1, width(), kStripHeight - kStripBorderTop - 2, palette().light());
        painter.fillRect(0, kStripHeight - 1, width(), 1, palette().mid());
    }

private:
    QFont ActiveFont() const {
        QFont semiBold = font();
        semiBold.setWeight(QFont::DemiBold);
        return semiBold;
    }

    void PaintTab(QPainter& painter, int index) const {
        const bool active = index == currentIndex();
        const int growth = active ? kActiveTabGrowth : 0;
        const QRect tab = tabRect(index).adjusted(-growth, kTabTop - growth, growth - kTabGap, 0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(active ? palette().light() : palette().midlight());
        painter.drawRoundedRect(QRectF(tab).adjusted(0.5, 0.5, -0.5, 0), kCornerRadius, kCornerRadius);

        const QRect line(tab.left() + growth, tab.top() + 1 + growth, tab.width() - growth, kSmallIconSize + 1);
        if (tab.width() > kTitleLeft) {
            tabIcon(index).paint(&painter, line.left() + kIconLeft, line.top(), kSmallIconSize, kSmallIconSize,
                                 Qt::AlignCenter, QIcon::Normal, active ? QIcon::On : QIcon::Off);
        }
        const QRect title = line.adjusted(kTitleLeft, 0, -kTitleRight, 0);
        painter.setFont(active ? ActiveFont() : font());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(title, Qt::AlignVCenter | Qt::TextDontClip,
                         painter.fontMetrics().elidedText(tabText(index), Qt::ElideRight, title.width()));
    }
};

QString TitleOf(QWidget& view) {
    // Only the view itself is asked, not whatever lies above it.
    const LRESULT length = dynamic_cast<CMessageTarget*>(&view) ? SendToWidget(&view, WM_TAB_GETTITLELENGTH) : 0;
    if (length <= 0) return view.windowTitle();
    std::string title(static_cast<std::size_t>(length) + 1, '\0');
    SendToWidget(&view, WM_TAB_GETTITLE, 0, platform::ToParam(title.data()));
    return QString::fromUtf8(title.c_str());
}

}  // namespace

CTab::CTab(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new CTabStrip(this));
    setDocumentMode(true);
    tabBar()->setDrawBase(false);
    connect(this, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0) ShowTab(index + 1);
    });
    // Ctrl+Tab and the wheel change the page too. Qt also makes the first page current as it is added.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (count() > 1) ShowTab(index + 1);
    });
}

bool CTab::CreateStatic(QWidget* parent, int id) {
    setParent(parent);
    SetControlId(*this, id);
    return parent != nullptr;
}

bool CTab::AddView(QWidget* view, UINT iconId, UINT activeIconId) {
    if (!view) return false;
    QIcon icons;
    icons.addPixmap(WmxLoadIcon(iconId).pixmap(kSmallIconSize), QIcon::Normal, QIcon::Off);
    icons.addPixmap(WmxLoadIcon(activeIconId).pixmap(kSmallIconSize), QIcon::Normal, QIcon::On);
    const QString title = TitleOf(*view);
    addTab(view, icons, title.isEmpty() ? QStringLiteral("...") : title);
    return true;
}

void CTab::ShowTab(int number) {
    if (number < 1 || number > count()) number = 1;
    if (!GetView(number) || number == m_active) return;
    m_active = number;
    setCurrentIndex(number - 1);
    GetActiveView()->setFocus();
    SendToWidget(parentWidget(), WM_TAB_CHANGED);
}

std::vector<int> CTab::TabWidths(std::vector<int> titleWidths, int available) {
    std::vector<int> widths = std::move(titleWidths);
    for (int& width : widths) width += kTabPadding;
    const int excess = std::accumulate(widths.begin(), widths.end(), kStripMargin) - (available - 1);
    if (excess <= 0) return widths;
    for (int& width : widths) width = std::max(0, width - excess / static_cast<int>(widths.size()));
    return widths;
}
