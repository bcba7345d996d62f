#include "scene/items/SceneItemBackground.h"

#include <Mordane/ErrorLog.h>
#include <platform/Paths.h>

#include <cmath>
#include <system_error>

#include "Errors.h"
#include "framework/Gfx.h"
#include "scene/Notifications.h"
#include "scene/SceneEngine.h"
#include "scene/items/Pictures.h"

namespace {

constexpr UINT kLoadingTimer = 111;
constexpr std::chrono::milliseconds kLoadingPeriod(1);
constexpr LONG kOpacity = 100;

void Place(BackgroundPlacement placement, LONG sceneLength, LONG& start, LONG& end) {
    LONG length = platform::SaturatedDifference(end, start);
    const LONG spare = platform::SaturatedDifference(sceneLength, length);
    switch (placement) {
        case BackgroundPlacement::Start: start = 0; break;
        case BackgroundPlacement::End: start = spare; break;
        case BackgroundPlacement::Centered: start = spare / 2; break;
        case BackgroundPlacement::Stretched:
            start = 0;
            length = sceneLength;
            break;
        default: return;
    }
    end = platform::SaturatedSum(start, length);
}

SIZE WholePixels(float width, float height) {
    return {platform::SaturateToInt(width), platform::SaturateToInt(height)};
}

void ReportEndOfLoad(HWND window, bool failed) {
    SendNotification(NMHDR{window, failed ? 1U : 0U, SCMN_LOADINGBGOVER});
}

}  // namespace

void CSceneItemBackground::OnSiteChanged() {
    m_window = &Service<ISceneWindow>();
    ISceneBitmap& scene = Service<ISceneBitmap>();
    Connect<ISizeChangeSink>(scene);
    m_sceneSize = {scene.GetWidth(), scene.GetHeight()};
}

void CSceneItemBackground::OnSiteRemoving() noexcept {
    m_redraw.Close(AsUnknown());
    m_loader.KillThread();
    if (!m_window) return;
    StopAnimation();
    std::exchange(m_window, nullptr)->RemoveBgColor();
}

void CSceneItemBackground::ApplyPlacement() {
    Place(HorizontalPlacementOf(m_mode), m_sceneSize.cx, m_rect.left, m_rect.right);
    Place(VerticalPlacementOf(m_mode), m_sceneSize.cy, m_rect.top, m_rect.bottom);
}

void CSceneItemBackground::SizeChanged(SIZE size) {
    m_sceneSize = size;
    ApplyPlacement();
    m_redraw.Notify();
}

void CSceneItemBackground::Show(bool show) {
    m_shown = show;
    m_redraw.Notify();
}

bool CSceneItemBackground::SetBackground(const SCMINSERTSTRUCT& record) {
    m_loadingBackdrop = LoadResourcePicture(PictureResource::LoadingBackdrop);
    m_loadingRunner = LoadResourcePicture(PictureResource::LoadingRunner);
    m_missingPicture = LoadResourcePicture(PictureResource::Missing);
    m_rect = MakeRect(POINT{record.x, record.y}, WholePixels(record.width, record.height));
    m_data = 0;
    m_mode = record.mode;
    ApplyPlacement();
    m_path = record.path;
    return ChangeBackground();
}

// The extension, or else a URL's protocol.
std::string CSceneItemBackground::GetBackgroundType() const {
    const std::string_view extension = platform::ExtensionOf(m_path);
    if (!extension.empty()) return ToTypeText(extension);
    const std::size_t colon = m_path.find(':');
    return colon == std::string::npos ? std::string() : ToTypeText(m_path.substr(0, colon));
}

void CSceneItemBackground::GetItem(SCMITEM& record) const {
    if (record.mask & SCIF_POSITION) {
        record.x = m_rect.left;
        record.y = m_rect.top;
    }
    if (record.mask & SCIF_SIZE) {
        record.width = static_cast<float>(m_rect.Width());
        record.height = static_cast<float>(m_rect.Height());
    }
    if (record.mask & SCIF_DATA) record.data = m_data;
    if (record.mask & SCIF_OPACITY) record.opacity = kOpacity;
    if (record.mask & SCIF_RECT) record.rect = m_rect;
    if (record.mask & SCIF_FILESIZE) record.fileSize = record.rolloverFileSize = 0;
    if (record.mask & SCIF_TYPE) {
        record.type = GetBackgroundType();
        record.rolloverType.clear();
    }
    if (record.mask & SCIF_MODE) record.mode = m_mode;
}

void CSceneItemBackground::SetItem(const SCMITEM& record, bool notify) {
    if (record.mask & SCIF_POSITION) m_rect = MakeRect(POINT{record.x, record.y}, m_rect.Size());
    if (record.mask & SCIF_RECT) m_rect = record.rect;
    if (record.mask & SCIF_SIZE) m_rect = MakeRect(m_rect.TopLeft(), WholePixels(record.width, record.height));
    if (record.mask & SCIF_DATA) m_data = record.data;
    if (record.mask & SCIF_PATH) {
        m_path = record.path;
        ChangeBackground();
    }
    if (record.mask & SCIF_MODE) {
        m_mode = record.mode;
        ApplyPlacement();
    }
    if (notify) m_redraw.Notify();
}

bool CSceneItemBackground::ChangeBackground() {
    m_loader.Retire();
    m_error.clear();
    if (m_path.empty()) {
        ShowPicture(m_missingPicture);
        return false;
    }
    m_angle = 0;
    OnTimerBackground();
    platform::SetTimer(m_window->GetWindow(), kLoadingTimer, kLoadingPeriod,
                       [window = m_window] { window->OnTimerBackground(); });
    return StartLoader();
}

bool CSceneItemBackground::StartLoader() {
    const HWND window = m_window->GetWindow();
    try {
        const auto onFrame = [this](engine::cBitmap frame) {
            ShowPicture(std::move(frame));
            m_window->Redraw();
        };
        m_loader.Start(window, m_path, {onFrame, [this](std::string error) { OnLoadFinished(std::move(error)); }});
        return true;
    } catch (const std::system_error&) {
        g_Log.Empty();
        m_error = CWmxException(errors::BackgroundUnexpected, {}).what();
        ShowPicture(m_missingPicture);
        platform::PostCall(window, [window] { ReportEndOfLoad(window, true); });
        return false;
    }
}

void CSceneItemBackground::OnLoadFinished(std::string error) {
    m_error = std::move(error);
    if (!m_error.empty()) {
        SceneEngine()->MakeCurrent();
        ShowPicture(m_missingPicture);
        m_window->Redraw();
    }
    // Last, because the receiver may delete this item.
    ReportEndOfLoad(m_window->GetWindow(), !m_error.empty());
}

void CSceneItemBackground::StopAnimation() {
    platform::KillTimer(m_window->GetWindow(), kLoadingTimer);
}

void CSceneItemBackground::ShowPicture(engine::cBitmap picture) {
    StopAnimation();
    m_picture = std::move(picture);
    m_redraw.Notify();
}

void CSceneItemBackground::OnTimerBackground() {
    constexpr double kRadiansPerDegree = 3.14 / 180;
    constexpr int kDegreesPerFrame = 5;
    constexpr int kFullTurn = 360;
    constexpr std::uint8_t kOpaque = 255;

    const LONG track = SizeOf(m_loadingBackdrop).cx - SizeOf(m_loadingRunner).cx;
    const LONG x = std::abs(platform::SaturateToInt(track * std::sin(m_angle * kRadiansPerDegree)));
    m_picture = m_loadingBackdrop;
    SceneProcedures().Blend(m_picture, x, 0, m_loadingRunner, kOpaque);
    m_angle = (m_angle + kDegreesPerFrame) % kFullTurn;
    m_redraw.Notify();
    platform::RedrawWindow(m_window->GetWindow());
}

void CSceneItemBackground::Draw(engine::IBitmap& target, platform::Dc&) {
    if (!m_shown || !m_picture.Bits()) return;
    SceneProcedures().Stretch(target, ToEngineRect(m_rect), m_picture, ToEngineRect(MakeRect(SizeOf(m_picture))));
}
