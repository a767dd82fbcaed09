/*
 * Maps file names to content kinds and keeps one maker function per kind. MakeLayerContent builds
 * content by calling the maker stored for the kind. The table is filled with the built-in makers
 * when it is first used. Kinds outside that set stay empty until RegisterContentMaker fills them.
 */
#include "layers/contents/ContentKinds.h"

#include <array>
#include <utility>

#include "foundation/debug/DebugReport.h"
#include "foundation/paths/FilePaths.h"
#include "layers/contents/QAnimationContent.h"
#include "layers/contents/QButtonContent.h"
#include "layers/contents/QClickableMapContent.h"
#include "layers/contents/QCounterContent.h"
#include "layers/contents/QMotionBlurContent.h"
#include "layers/contents/QProgressBarContent.h"
#include "layers/contents/QPictureContent.h"

namespace {

std::unique_ptr<QLayerContent> MakePicture() { return std::make_unique<QPictureContent>(); }
std::unique_ptr<QLayerContent> MakeAnimation() { return std::make_unique<QAnimationContent>(); }
std::unique_ptr<QLayerContent> MakeButtons() { return std::make_unique<QButtonContent>(); }
std::unique_ptr<QLayerContent> MakeClickableMap() { return std::make_unique<QClickableMapContent>(); }
std::unique_ptr<QLayerContent> MakeCounters() { return std::make_unique<QCounterContent>(); }
std::unique_ptr<QLayerContent> MakeProgressBars() { return std::make_unique<QProgressBarContent>(); }
std::unique_ptr<QLayerContent> MakeMotionBlur() { return std::make_unique<QMotionBlurContent>(); }

// A function-local static is initialised on the first call. Any register or make call therefore
// finds the built-in makers in place, whatever the start-up order.
std::array<QContentMaker, kContentKindCount>& Makers()
{
    static std::array<QContentMaker, kContentKindCount> makers = [] {
        std::array<QContentMaker, kContentKindCount> m{};
        m[kContentPicture] = MakePicture;
        m[kContentAnimation] = MakeAnimation;
        m[kContentButtons] = MakeButtons;
        m[kContentClickableMap] = MakeClickableMap;
        m[kContentCounters] = MakeCounters;
        m[kContentProgressBars] = MakeProgressBars;
        m[kContentMotionBlur] = MakeMotionBlur;
        return m;
    }();
    return makers;
}

} // namespace

int LayerContentKind(const std::string& fileName)
{
    std::string suffix = GetFileSuffix(fileName);
    // A name without an extension is taken as a picture.
    if (suffix.empty())
        return kContentPicture;
    // Lowercased so that "QAN" matches "qan".
    ToLowerDbcs(suffix);
    // Each extension's position plus one is its kind, so the order must follow the enum: "qan" at
    // 0 gives 1 (animation), "qcm" at 9 gives 10 (clickable map).
    static constexpr const char* kDefinitionKinds[] = {"qan", "qbt", "qtx", "qpb", "qdg", "qst", "qct", "qsv", "qmb", "qcm"};
    for (int i = 0; i < 10; ++i)
        if (suffix == kDefinitionKinds[i])
            return i + 1;
    if (suffix == "bmp" || suffix == "qga" || suffix == "jpg" || suffix == "jpeg")
        return kContentPicture;
    ReportErrorF("未知のファイル形式を読み込もうとしています.");
    return kContentNone;
}

QContentMaker RegisterContentMaker(int kind, QContentMaker maker)
{
    // An out-of-range kind returns null and leaves the table unchanged.
    if (kind < 0 || kind >= kContentKindCount)
        return nullptr;
    return std::exchange(Makers()[static_cast<size_t>(kind)], maker);
}

std::unique_ptr<QLayerContent> MakeLayerContent(int kind)
{
    // Returns null for a kind out of range or for a kind whose maker was never set or was removed.
    if (kind < 0 || kind >= kContentKindCount || !Makers()[static_cast<size_t>(kind)])
        return nullptr;
    return Makers()[static_cast<size_t>(kind)]();
}
