#include "scene/items/SceneItemImage.h"

#include <engine/QuadRegion.h>

#include <cmath>

#include "framework/Gfx.h"
#include "scene/SceneEngine.h"

namespace {

constexpr LONG kWhole = 100;  // percent

// A float, in which 100 percent is exactly 1.
float ScaleOf(float percent) {
    return static_cast<float>(percent * 0.01);
}

LONG Scaled(LONG length, float percent) {
    return platform::SaturateToInt(std::round(length * double{ScaleOf(percent)}));
}

float PercentOf(LONG length, LONG whole) {
    return whole == 0 ? kWhole : static_cast<float>(static_cast<double>(length) * kWhole / whole);
}

}  // namespace

CSceneItemImage::CSceneItemImage(const SCMINSERTSTRUCT& record)
    : m_position{record.x, record.y},
      m_widthPercent(record.width),
      m_heightPercent(record.height),
      m_opacity(record.opacity),
      m_picture(_LoadBitmap(record.path)) {
    EnableConnectionPoints();
    SetRolloverPath(record.rolloverPath);
}

RECT CSceneItemImage::RectFor(const tPictureFile& picture) const {
    const SIZE size = SizeOf(picture.bitmap);
    return MakeRect(m_position, SIZE{Scaled(size.cx, m_widthPercent), Scaled(size.cy, m_heightPercent)});
}

void CSceneItemImage::SetRect(const RECT& rect) {
    const SIZE size = SizeOf(m_picture.bitmap);
    m_position = rect.TopLeft();
    m_widthPercent = PercentOf(rect.Width(), size.cx);
    m_heightPercent = PercentOf(rect.Height(), size.cy);
}

void CSceneItemImage::SetRolloverPath(const std::string& path) {
    if (path.empty()) {
        m_rollover.reset();
        m_rolloverShown = false;
    } else {
        m_rollover = _LoadBitmap(path);
    }
}

void CSceneItemImage::GetItem(SCMITEM& record) const {
    if (record.mask & SCIF_POSITION) {
        record.x = m_position.x;
        record.y = m_position.y;
    }
    if (record.mask & SCIF_SIZE) {
        record.width = m_widthPercent;
        record.height = m_heightPercent;
    }
    if (record.mask & SCIF_DATA) record.data = m_data;
    if (record.mask & SCIF_OPACITY) record.opacity = m_opacity;
    if (record.mask & SCIF_RECT) record.rect = RectFor(Displayed());
    if (record.mask & SCIF_FILESIZE) {
        record.fileSize = m_picture.fileSize;
        record.rolloverFileSize = m_rollover ? m_rollover->fileSize : 0;
    }
    if (record.mask & SCIF_TYPE) {
        record.type = m_picture.type;
        record.rolloverType = m_rollover ? m_rollover->type : "";
    }
    if (record.mask & SCIF_MODE) record.mode = 0;
}

void CSceneItemImage::SetItem(const SCMITEM& record, bool notify) {
    if (record.mask & SCIF_POSITION) m_position = {record.x, record.y};
    if (record.mask & SCIF_RECT) SetRect(record.rect);
    if (record.mask & SCIF_SIZE) {
        m_widthPercent = record.width;
        m_heightPercent = record.height;
    }
    if (record.mask & SCIF_DATA) m_data = record.data;
    if (record.mask & SCIF_PATH) m_picture = _LoadBitmap(record.path);
    if (record.mask & SCIF_ROLLOVERPATH) SetRolloverPath(record.rolloverPath);
    if (record.mask & SCIF_OPACITY) m_opacity = record.opacity;
    if (notify) m_redraw.Notify();
}

bool CSceneItemImage::HitTest(POINT point) const {
    return PtInRect(NormalizeRect(RectFor(Displayed())), point);
}

bool CSceneItemImage::TestOverlap(const RECT& rect) const {
    return !IntersectRect(NormalizeRect(GetRect()), NormalizeRect(rect)).IsEmpty();
}

bool CSceneItemImage::SetRollover(bool show) {
    if (!m_rollover || std::exchange(m_rolloverShown, show) == show) return false;
    m_redraw.Notify();
    return true;
}

void CSceneItemImage::CheckDate() {
    if (m_picture.Refresh()) m_redraw.Notify();
    if (m_rollover && m_rollover->Refresh()) m_redraw.Notify();
}

void CSceneItemImage::Draw(engine::IBitmap& target, platform::Dc&) {
    const engine::IBitmap& source = Displayed().bitmap;
    const auto alpha = static_cast<std::uint8_t>(std::clamp<LONG>(m_opacity, 0, kWhole) * 255 / kWhole);
    if (!m_rolloverShown && ScaleOf(m_widthPercent) == 1 && ScaleOf(m_heightPercent) == 1) {
        SceneProcedures().Blend(target, m_position.x, m_position.y, source, alpha);
    } else {
        const engine::cQuadRegion region(ToEngineRect(MakeRect(SizeOf(source))), ToEngineRect(RectFor(Displayed())));
        SceneProcedures().BlendRegion(target, source, region, alpha);
    }
}
