// The CG motion in a save slot: group "PAN" with the picture's name and the end times, then
// one group "PIF" per segment.
#include <algorithm>
#include <cstdint>

#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "layers/cgmotion/QCgMotion.h"

namespace {

// More segments than any script adds; a longer list is not a motion.
constexpr size_t kMaxLoadedSegments = 65536;

}  // namespace

void QCgMotion::Exchange(QSerialize& archive)
{
    archive.Start("PAN", 0);
    archive.Set(m_InterCG, "m_InterCG");
    archive.Set(&m_OffsetTime, "m_OffsetTime");
    archive.End();
    if (!archive.GetSaveMode()) {
        if (m_OffsetTime.size() > kMaxLoadedSegments) {
            archive.MarkDamaged();
            g_ErrorLog.Printf("Err. QCgMotion::Load() 区間の数が不正.");
            End();
            return;
        }
        m_Segments.assign(m_OffsetTime.size(), QCgMotionSegment{});
    }
    for (size_t i = 0; i < m_Segments.size(); ++i) {
        QCgMotionSegment& segment = m_Segments[i];
        archive.Start("PIF", static_cast<std::uint32_t>(i));
        archive.Set(segment.Mode, "Mode");
        archive.Set(segment.EndTime, "EndTime");
        archive.Set(segment.StartPos, "StartPos");
        archive.Set(segment.EndPos, "EndPos");
        archive.Set(segment.StartSpeed, "StartSpeed");
        archive.End();
        segment.NeedsInit = true;
    }
}

void QCgMotion::Save(QSerialize& archive) { Exchange(archive); }

void QCgMotion::CheckSaved(QSerialize& archive)
{
    archive.SetSaveMode(false);
    QCgMotion fresh;
    fresh.Exchange(archive);
}

void QCgMotion::Load(QSerialize& archive)
{
    m_Segments.clear();
    Exchange(archive);
    // The end times follow from the segments' times; saved ones that disagree are replaced.
    std::vector<int> times = m_OffsetTime;
    m_OffsetTime.clear();
    for (const QCgMotionSegment& segment : m_Segments) {
        const std::int64_t end = (m_OffsetTime.empty() ? 0 : std::int64_t{m_OffsetTime.back()}) + segment.EndTime;
        m_OffsetTime.push_back(static_cast<int>(std::clamp<std::int64_t>(end, INT32_MIN, INT32_MAX)));
    }
    if (times != m_OffsetTime)
        g_ErrorLog.Printf("Err. QCgMotion::Load() 終了時間を区間の時間から作り直した.");
    const std::string name = m_InterCG;
    m_Picture.Release();
    if (!name.empty())
        LoadPicture(name);
    else
        UpdateActive();
}
