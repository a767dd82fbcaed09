/*
 * Turns a ".qcm" definition into buttons on the cell control. ReadClickableMap reads the two
 * picture names, the option line and the cancel line. It loads the region picture into a grid of
 * 6-bit codes with one bounding box per code, then loads the highlight picture. Each used code
 * from 1 to 63 then gets a cell picture cut from the highlight and a hit map through MakeRegion.
 * The set, sounds, handles and buttons are given to the control only after every region is built,
 * so any early return leaves it without buttons.
 */
#include "layers/contents/QClickableMapContent.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "foundation/debug/DebugReport.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/types/SaturatedInt.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/buttons/QButtonDef.h"
#include "layers/cg/ImageSpec.h"
#include "layers/keys/KeyLines.h"
#include "platform/runtime/EndAskStride.h"
#include "script/file/QScriptFile.h"

namespace {

// There is one slot for each possible region code, since two bits for each of three channels give
// 4 x 4 x 4 = 64. Code 0 is the background and is never made a button.
constexpr int kCodes = 64;

struct QRegionBox {
    // The box starts inverted, so the first Add sets all four edges and Used stays false for a
    // code with no pixels.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Used() const { return right > left; }
    void Add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        // Right and bottom are exclusive. For example, Add(5, 7) alone gives left 5, top 7, right
        // 6 and bottom 8, which is a 1 x 1 box.
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

// The region picture's pixels as codes 0-63 from the top two bits of red, green and blue.
struct QRegionMap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> codes;
    std::array<QRegionBox, kCodes> boxes;

    // The index is row-major, and callers keep x and y inside width x height.
    int At(int x, int y) const { return codes[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

int RegionCode(std::uint32_t pixel)
{
    // Bits 22-23, 14-15 and 6-7 are the top two bits of the red, green and blue bytes. For
    // example, pixel 0xC08040 gives 3*16 + 2*4 + 1 = 57.
    return static_cast<int>(((pixel >> 22) & 3) * 16 + ((pixel >> 14) & 3) * 4 + ((pixel >> 6) & 3));
}

// The region picture, loaded or generated; false (reported) when it cannot be had, and false
// without a report when the thread's end stopped its load or its walk.
bool LoadRegionMap(const std::string& text, QRegionMap& map)
{
    QImageSpec named;
    if (!ParseImageSpec(text, named))
        return false;
    CDIBSurface32 surface;
    CDIBSurfaceImpl& image = *surface.GetImpl();
    // A named file is loaded. Otherwise the spec describes a solid picture, so every pixel shares
    // one code, and a fill whose code is 0 yields no regions at all.
    if (!named.m_FileName.empty()) {
        const int loaded = surface.Load(named.m_FileName, false);
        if (loaded == CDIBSurfaceImpl::kLoadStopped)
            return false;
        if (loaded != 0 || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
            ReportErrorF("クリッカブルマップ画像が見つかりません. (%s)", ShownFilePath(text).c_str());
            return false;
        }
    } else {
        // A size the surface cannot create counts as a failed fill (1), so it gets the same range
        // report. The fill's alpha byte is dropped because only the colour bits form codes.
        const int made = CDIBSurfaceImpl::IsCreatableSize(named.m_Width, named.m_Height)
                             ? image.CreateAndFill(named.m_Width, named.m_Height, named.m_FillColor & 0xFFFFFF)
                             : 1;
        if (made == CDIBSurfaceImpl::kFillStopped)
            return false;
        if (made != 0) {
            ReportErrorF("生成する画像の大きさが範囲外です.(%d x %d)", named.m_Width, named.m_Height);
            return false;
        }
    }
    map.width = image.GetWidth();
    map.height = image.GetHeight();
    // The codes are sized before the walk, and each row writes its codes and grows the boxes of
    // the codes it meets.
    map.codes.resize(static_cast<size_t>(map.width) * static_cast<size_t>(map.height));
    // The walk's result is returned as it is. A stop leaves the map partly filled, and the caller
    // abandons it.
    return ForEachRowUntilEnd(map.height, static_cast<size_t>(map.width) * 4, [&](int y) {
        const std::uint32_t* line = image.GetLine(y);
        for (int x = 0; x < map.width; ++x) {
            const int code = RegionCode(line[x]);
            map.codes[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)] = static_cast<std::uint8_t>(code);
            map.boxes[static_cast<size_t>(code)].Add(x, y);
        }
    });
}

// Holds the highlight picture and the colour key its region cells are created with. At answers the
// key for points outside the picture, so a smaller or empty highlight leaves those region pixels
// at the key colour.
struct QHighlight {
    QImageSpec named;
    CDIBSurface32 surface;
    std::uint32_t key = 0;
    bool alpha = false;

    std::uint32_t At(int x, int y) const
    {
        const CDIBSurfaceImpl& image = *surface.GetImpl();
        if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
            return key;
        return image.GetLine(y)[x];
    }
};

// The highlight picture; false (reported) for a bad picture name, and false without a report
// when the thread's end stopped its load or its walk. A file that cannot be read leaves the
// picture empty: the regions then show their key colour.
bool LoadHighlight(const std::string& text, QHighlight& h)
{
    if (!ParseImageSpec(text, h.named))
        return false;
    CDIBSurfaceImpl& image = *h.surface.GetImpl();
    if (!h.named.m_FileName.empty()) {
        if (h.surface.Load(h.named.m_FileName, false) == CDIBSurfaceImpl::kLoadStopped)
            return false;
    } else if (CDIBSurfaceImpl::IsCreatableSize(h.named.m_Width, h.named.m_Height)) {
        const int made = image.CreateAndFill(h.named.m_Width, h.named.m_Height, h.named.m_FillColor);
        if (made == CDIBSurfaceImpl::kFillStopped)
            return false;
        // The alpha flag comes from the spec only for a generated picture. A loaded file keeps
        // what its load set.
        image.SetHasAlpha(h.named.m_Alpha);
    }
    const bool inside = h.named.m_KeyX >= 0 && h.named.m_KeyY >= 0 && h.named.m_KeyX < image.GetWidth() &&
                        h.named.m_KeyY < image.GetHeight();
    // Key mode 1 takes the key from the picture's pixel at (m_KeyX, m_KeyY), or 0 when that point
    // lies outside the picture. Mode 2 uses the given colour, and any other mode keeps key 0.
    if (h.named.m_KeyMode == 1)
        h.key = inside ? image.GetLine(h.named.m_KeyY)[h.named.m_KeyX] : 0;
    else if (h.named.m_KeyMode == 2)
        h.key = h.named.m_KeyColor;
    h.alpha = image.HasAlphaChannel();
    // This step applies only when nothing else decides transparency: draw mode 0, no colour key
    // and no alpha channel.
    if (h.named.m_DrawMode == 0 && h.named.m_KeyMode == 0 && !h.alpha) {
        // A plain highlight is opaque inside its regions and clear around them.
        if (!ForEachRowUntilEnd(image.GetHeight(), static_cast<size_t>(image.GetWidth()) * 4, [&](int y) {
                std::uint32_t* line = image.GetLine(y);
                for (int x = 0; x < image.GetWidth(); ++x)
                    line[x] |= 0xFF000000u;
            }))
            return false;
        // The highlight now counts as having alpha, so MakeRegion creates the region cells with
        // alpha as well.
        h.alpha = true;
    }
    return true;
}

// These defaults hold when the "#CMO" line does not give all five numbers: no offset, sound 0 for
// both and the keyboard chain on.
struct QMapOptions {
    int x = 0, y = 0;
    int hoverSound = 0, pressSound = 0;
    bool keyboard = true;
};

// Region K's picture K, its hit map and its cursor offset; false when the thread's end stopped
// it between rows.
bool MakeRegion(int code, const QRegionMap& map, const QHighlight& highlight, QCellControl& control, QButtonDef& button)
{
    // The cell and the hit map cover only the region's bounding box. For example, a box from left
    // 10 to right 40 and top 5 to bottom 25 gives a 30 x 20 hit map and picture, with local (0, 0)
    // at map point (10, 5).
    const QRegionBox& box = map.boxes[static_cast<size_t>(code)];
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    button.m_HitKind = 0;
    button.m_HitWidth = w;
    button.m_HitHeight = h;
    button.m_HitMap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    control.CreateCg(code, w, h, highlight.key, highlight.alpha);
    CDIBSurface32* surface = control.GetCgSurface(code, nullptr, nullptr, nullptr);
    CDIBSurfaceImpl* image = surface ? surface->GetImpl() : nullptr;
    // A cell that did not come out at box size is not drawn into, and only its hit map is filled.
    const bool drawable = image && image->GetWidth() == w && image->GetHeight() == h;
    int lastX = 0, lastY = 0;
    const bool whole = ForEachRowUntilEnd(h, static_cast<size_t>(w) * 4, [&](int y) {
        for (int x = 0; x < w; ++x) {
            if (map.At(box.left + x, box.top + y) != code)
                continue;
            button.m_HitMap[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 1;
            if (drawable)
                image->GetLine(y)[x] = highlight.At(box.left + x, box.top + y);
            // lastX and lastY end at the last region pixel in row order, which is the fallback
            // cursor place.
            lastX = x;
            lastY = y;
        }
    });
    if (!whole)
        return false;
    // The cursor sits at the box centre when the region covers that point. A ring or bent shape
    // whose centre falls outside uses the last pixel instead.
    const bool centreInside = map.At(box.left + w / 2, box.top + h / 2) == code;
    button.m_CursorX = centreInside ? w / 2 : lastX;
    button.m_CursorY = centreInside ? h / 2 : lastY;
    control.SetCgDrawMode(code, highlight.named.m_DrawMode);
    control.SetCgColorKey(code, highlight.key & 0xFFFFFF);
    // The colour key is enabled only in key modes 1 and 2, and it is stored without its alpha
    // byte.
    control.SetCgColorKeyFlag(code, highlight.named.m_KeyMode == 1 || highlight.named.m_KeyMode == 2);
    return true;
}

} // namespace

int QClickableMapContent::Load(const std::string& fileName)
{
    // Returns 1 with no cell control or an unreadable file. A definition with wrong lines still
    // returns 0 with whatever ReadClickableMap managed to build.
    if (!m_CellControl)
        return 1;
    if (!m_ScriptFile.Load(fileName, -1))
        return 1;
    ReadClickableMap(m_ScriptFile, *m_CellControl);
    return 0;
}

void ReadClickableMap(QScriptFile& file, QCellControl& control)
{
    std::string names[2];
    file.SelectKey("$CMG");
    // Both picture names are required, and each is then taken relative to the definition file's
    // folder.
    if (!file.NextString(names[0], {}) || !file.NextString(names[1], {})) {
        g_ErrorLog.Printf("QCMファイルの %s 行が定義されていないか、誤りがあります.", "$CMG");
        return;
    }
    for (auto& name : names)
        name = file.GetFolder() + name;

    QMapOptions options;
    file.SelectKey("#CMO");
    QFixed values[5] = {};
    const int result = file.GetNumbers(values, 5);
    // A result of -1 ends the reading with nothing built. Any other nonzero result keeps the
    // defaults of QMapOptions.
    if (result == -1)
        return;
    if (result == 0) {
        // Only the whole parts are used, clamped into int range.
        options.x = ClampToInt(WholeValue(values[0]));
        options.y = ClampToInt(WholeValue(values[1]));
        options.hoverSound = ClampToInt(WholeValue(values[2]));
        options.pressSound = ClampToInt(WholeValue(values[3]));
        options.keyboard = values[4] != 0;
    }
    QButtonSetDef set;
    file.SelectKey("#CMC");
    QFixed cancel = 0;
    // Cancel is allowed only when "#CMC" gives its number, and that number becomes the cancel
    // sound.
    if (file.GetNumbers(&cancel, 1) == 0) {
        set.m_Cancel = true;
        set.m_CancelSound = ClampToInt(WholeValue(cancel));
    }

    QRegionMap map;
    if (!LoadRegionMap(names[0], map))
        return;
    QHighlight highlight;
    if (!LoadHighlight(names[1], highlight))
        return;

    // Cells (and later handles) are made for all 64 codes, so a region's code is also the index of
    // its cell and of its button.
    control.AddCgs(kCodes, 0);
    // records is indexed by code, and regions collects the used codes in ascending order.
    std::vector<QButtonDef> records(kCodes);
    std::vector<int> regions;
    for (int code = 1; code < kCodes; ++code) {
        if (!map.boxes[static_cast<size_t>(code)].Used())
            continue;
        QButtonDef& button = records[static_cast<size_t>(code)];
        const QRegionBox& box = map.boxes[static_cast<size_t>(code)];
        button.m_Number = code;
        // AddSaturated keeps a large offset from wrapping the button's position.
        button.m_X = AddSaturated(box.left, options.x);
        button.m_Y = AddSaturated(box.top, options.y);
        button.m_Animes[kButtonHover] = code;
        button.m_Animes[kButtonPressed] = code;
        button.m_Sounds[kSoundHover] = options.hoverSound;
        button.m_Sounds[kSoundPress] = options.pressSound;
        // Stopped at the play's end: the map is left unfinished, with no buttons.
        if (!MakeRegion(code, map, highlight, control, button))
            return;
        regions.push_back(code);
    }
    // The keyboard chain links regions in code order, not by place. Entries 8 and 4 point to the
    // previous region and entries 2 and 6 to the next, with -1 at both ends. For example, with
    // regions 3, 9 and 57, button 9 has previous 3 and next 57.
    if (options.keyboard) {
        for (size_t i = 0; i < regions.size(); ++i) {
            QButtonDef& button = records[static_cast<size_t>(regions[i])];
            const int previous = i > 0 ? regions[i - 1] : -1;
            const int next = i + 1 < regions.size() ? regions[i + 1] : -1;
            button.m_Neighbours[8] = button.m_Neighbours[4] = previous;
            button.m_Neighbours[2] = button.m_Neighbours[6] = next;
        }
    }
    // This runs only after every region is built, so a stop during MakeRegion leaves the control
    // with cells but no buttons.
    control.SetButtonSetDef(set);
    control.SetSoundEffects(file);
    control.AddHandles(kCodes, 0);
    for (const int code : regions)
        control.SetButton(code, &records[static_cast<size_t>(code)]);
}
