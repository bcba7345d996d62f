#include <Tavrel/bars/SceneToolBars.h>
#include <Tavrel/controls/EditEx.h>
#include <Tavrel/controls/SliderCtrlEx.h>
#include <helpers/QtSupport.h>
#include <platform/Numbers.h>

#include <QKeyEvent>

#include "Widgets.h"

namespace {

constexpr int kFieldPadding = 12;

constexpr int kSpaceFieldWidth = 50;
constexpr std::int32_t kSpaceLimit = 10000;
constexpr std::int32_t kDefaultSpace = 10;

constexpr int kZoomFieldWidth = 60;
constexpr int kZoomDecimals = 2;
constexpr int kSliderWidth = 100;
constexpr int kSliderStep = 8;
constexpr int kSliderPage = 80;
constexpr std::int32_t kMinZoom = 5;  // per cent, and the ends of the slider
constexpr std::int32_t kMaxZoom = 1600;
constexpr std::int32_t kActualSize = 100;
constexpr int kActualSizePosition = 800;

// position = (percent + offset) * slope, for each half of the slider.
constexpr float kUpperOffset = 1400.0F;
constexpr float kUpperSlope = 8.0F / 15;
constexpr float kUpperStep = 15.0F / 8;
constexpr float kLowerOffset = 95.0F / 159;  // beyond -kMinZoom
constexpr float kLowerSlope = 159.0F / 19;
constexpr float kLowerStep = 19.0F / 159;

double NumberIn(const CEditEx& field) {
    return platform::LeadingNumber(field.text().toStdString());
}

// The fields' widths are meant for a narrow font; with a wider one they grow to hold their longest text.
void FitTo(CEditEx& field, const QString& longest) {
    field.setFixedWidth(std::max(field.minimumWidth(), field.fontMetrics().horizontalAdvance(longest) + kFieldPadding));
}

QString PercentText(float percent) {
    return ToQString(platform::ToFixed(percent, kZoomDecimals)) + u'%';
}

}  // namespace

CEditEx* CFieldToolBar::CreateField(UINT command, int width, UINT setFocusMessage, UINT killFocusMessage) {
    auto* field = new CEditEx;
    if (!PlaceControl(command, field, width)) return nullptr;
    field->setAlignment(Qt::AlignCenter);
    field->setFocusPolicy(Qt::ClickFocus);
    field->m_bFlat = true;
    field->m_bAllowPaste = false;
    field->installEventFilter(this);
    connect(field, &CEditEx::textEdited, &m_connections, [this] { ReadField(); });
    connect(field, &CEditEx::FocusGained, &m_connections, [this, setFocusMessage] { SendToFrame(setFocusMessage); });
    connect(field, &CEditEx::FocusLost, &m_connections, [this, killFocusMessage] {
        OnFieldLeft();
        SendToFrame(killFocusMessage);
    });
    return m_field = field;
}

bool CFieldToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::KeyPress) return CToolBarEx::eventFilter(watched, event);
    if (!IsEnterKey(static_cast<QKeyEvent*>(event)->key())) return false;
    OnEnter();
    return true;
}

bool CLayoutToolBar::CreateControls() {
    if (!CreateField(ID_SPACE_VALUE, kSpaceFieldWidth, WM_SPACE_SETFOCUS, WM_SPACE_KILLFOCUS)) return false;
    m_field->SetNumeric(InputMode::SignedInteger, -kSpaceLimit, kSpaceLimit, kDefaultSpace);
    FitTo(*m_field, QString::number(-kSpaceLimit));
    return OnInitialCreate();
}

void CLayoutToolBar::SetSpace(std::int32_t space) {
    if (std::exchange(m_nSpace, space) != space) OnInitialCreate();
}

bool CLayoutToolBar::OnInitialCreate() {
    if (m_field) m_field->setText(QString::number(m_nSpace));
    return m_field != nullptr;
}

void CLayoutToolBar::ReadField() {
    m_nSpace = platform::SaturateToInt(NumberIn(*m_field));
}

void CLayoutToolBar::OnEnter() {
    OnFieldLeft();
    parentWidget()->setFocus();
}

void CLayoutToolBar::OnFieldLeft() {
    ReadField();
    OnInitialCreate();
}

bool CViewToolBar::CreateControls() {
    m_slider = new CSliderCtrlEx;
    if (!PlaceControl(ID_VIEW_ZOOM_SLIDER, m_slider, kSliderWidth)) return false;
    m_slider->m_bFlat = true;
    m_slider->setFocusPolicy(Qt::ClickFocus);
    m_slider->setRange(kMinZoom, kMaxZoom);
    m_slider->setSingleStep(kSliderStep);
    m_slider->setPageStep(kSliderPage);
    connect(m_slider, &QSlider::valueChanged, &m_connections, [this](int position) { OnSliderMoved(position); });

    if (!CreateField(ID_VIEW_ZOOM_LEVEL, kZoomFieldWidth, WM_ZOOM_SETFOCUS, WM_ZOOM_KILLFOCUS)) return false;
    m_field->SetNumeric(InputMode::UnsignedDecimal, kMinZoom, kMaxZoom, kActualSize);
    FitTo(*m_field, PercentText(kMaxZoom));
    return OnInitialCreate();
}

void CViewToolBar::SetZoom(float zoom) {
    if (std::exchange(m_fZoom, zoom) != zoom) OnInitialCreate();
}

bool CViewToolBar::OnInitialCreate() {
    if (!m_field) return false;
    UpdateSlider();
    UpdateEdit();
    return true;
}

int CViewToolBar::ZoomToIndex(float percent) {
    const float position = percent >= kActualSize ? (percent + kUpperOffset) * kUpperSlope
                                                  : (percent - kMinZoom + kLowerOffset) * kLowerSlope;
    return platform::SaturateToInt(position + 0.5F);
}

float CViewToolBar::IndexToZoom(int position) {
    const auto index = static_cast<float>(position);
    return position >= kActualSizePosition ? index * kUpperStep - kUpperOffset
                                           : index * kLowerStep + kMinZoom - kLowerOffset;
}

void CViewToolBar::ReadField() {
    m_fZoom = static_cast<float>(NumberIn(*m_field) / kActualSize);
    UpdateSlider();
}

void CViewToolBar::OnEnter() {
    m_slider->setFocus();
    OnFieldLeft();
}

void CViewToolBar::OnFieldLeft() {
    ReadField();
    UpdateEdit();
    SendZoom();
}

void CViewToolBar::OnSliderMoved(int position) {
    m_fZoom = IndexToZoom(position) / kActualSize;
    UpdateEdit();
    SendZoom();
}

void CViewToolBar::UpdateEdit() {
    m_field->setText(PercentText(m_fZoom * kActualSize));
}

void CViewToolBar::UpdateSlider() {
    const QSignalBlocker notTheUser(m_slider);
    m_slider->setValue(ZoomToIndex(m_fZoom * kActualSize));
}

void CViewToolBar::SendZoom() {
    SendToFrame(WM_COMMAND, ID_VIEW_ZOOM_SLIDER, platform::ToParam(this));
}
