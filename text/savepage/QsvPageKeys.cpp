// The page's definition keys and the button records made of them.
#include <algorithm>
#include <cstdint>

#include "foundation/log/ErrorLog.h"
#include "foundation/services/ScreenSize.h"
#include "layers/keys/KeyLines.h"
#include "text/savepage/QQsvFile.h"

namespace {

void ReportKey(const char* key)
{
    g_ErrorLog.Printf("QSVファイルの %s 行が定義されていないか、誤りがあります.", key);
}

constexpr std::int64_t kValueLimit = 1 << 23;

// Exactly values.size() numbers of the key, as whole numbers; false after the report.
template <std::size_t N>
bool ReadNumbers(QScriptFile& file, const char* key, std::array<int, N>& values, bool select = true)
{
    if (select)
        file.SelectKey(key);
    std::array<QFixed, N> numbers{};
    if (file.GetNumbers(numbers.data(), static_cast<std::int32_t>(N)) != 0) {
        ReportKey(key);
        return false;
    }
    // The page's values are places, sizes and numbers for a screen of a few hundred pixels:
    // held within +-2^23, the places the page adds up from them (99 cells, 16 date cells, the
    // steps between tabs) stay within an int.
    for (std::size_t i = 0; i < N; ++i)
        values[i] = static_cast<int>(std::clamp<std::int64_t>(WholeValue(numbers[i]), -kValueLimit, kValueLimit));
    return true;
}

// The four lines of a key, one per mode.
template <std::size_t N>
bool ReadModeLines(QScriptFile& file, const char* key, std::array<std::array<int, N>, 4>& lines)
{
    file.SelectKey(key);
    for (auto& line : lines)
        if (!ReadNumbers(file, key, line, false))
            return false;
    return true;
}

QButtonDef PushButton(int number, int x, int y, int width, int height)
{
    QButtonDef button;
    button.m_Number = number;
    button.m_X = x;
    button.m_Y = y;
    button.m_HitWidth = width;
    button.m_HitHeight = height;
    button.m_CursorX = width / 2;
    button.m_CursorY = height / 2;
    return button;
}

void SetSounds(QButtonDef& button, int hover, int decide)
{
    button.m_Sounds = {hover, decide, hover, decide};
}

// OK or Cancel of a mode from its line of #SVO or #SVC, with the other as its neighbour.
QButtonDef ConfirmButton(int number, int other, const std::array<int, 10>& v, int windowX, int windowY)
{
    QButtonDef button = PushButton(number, windowX + v[0], windowY + v[1], v[2], v[3]);
    button.m_Animes[kButtonDisabled] = v[4];
    button.m_Animes[kButtonNormal] = v[4];
    button.m_Animes[kButtonHover] = v[5];
    button.m_Animes[kButtonPressed] = v[6];
    SetSounds(button, v[7], v[8]);
    if (v[9] == 2 || v[9] == 4 || v[9] == 6 || v[9] == 8)
        button.m_Neighbours[static_cast<std::size_t>(v[9])] = other;
    return button;
}

} // namespace

void QQsvFile::ResetPage()
{
    m_Backgrounds = {};
    m_Svx = {};
    m_TabButtons.clear();
    m_CellButtons.clear();
    m_CellPositions.clear();
    m_CellFilled.clear();
    m_CellKinds.clear();
    m_PageCount = m_TabDirection = m_SlotCount = m_GridOrder = 0;
    m_Svg = {};
    m_Svr = {};
    m_Svl = {};
    m_Svp = {};
    m_Svs = {};
    m_Svt = {};
    m_Svq = {};
    m_Svo = {};
    m_Svc = {};
    m_Svv = {};
    m_Svs.fill(0);
    std::fill(m_Svs.begin() + 4, m_Svs.end(), -1);
    m_Svf = {0, 0, 0, -1};
    m_Svn = {0, 0, -1};
    m_Svd = {0, 0, 0, -1, -1, -1};
    m_Svu = {0, 0, -1};
    m_Page = m_Mode = m_SubState = m_FadeTime = m_Chosen = 0;
    m_Busy = false;
    m_Usable = false;
}

bool QQsvFile::ReadPageKeys()
{
    QScriptFile& file = m_ScriptFile;
    file.SelectKey("$SVW");
    if (file.GetStrings(m_Backgrounds.data(), 2) != 0) {
        ReportKey("$SVW");
        return false;
    }
    file.NextString(m_Backgrounds[2], "");
    file.NextString(m_Backgrounds[3], "");
    if (!ReadNumbers(file, "#SVG", m_Svg))
        return false;
    m_TabDirection = m_Svg[5];
    // Pages past the last slot could hold nothing; a huge count would make a tab for each.
    m_PageCount = std::clamp(m_Svg[6], 0, QSaveSlots::kLastSlot);
    if (!ReadNumbers(file, "#SVR", m_Svr) || !ReadGridKeys())
        return false;
    return ReadCellKeys() && ReadConfirmKeys();
}

bool QQsvFile::ReadGridKeys()
{
    if (!ReadNumbers(m_ScriptFile, "#SVL", m_Svl))
        return false;
    const int columns = m_Svl[4], rows = m_Svl[5];
    if (columns < 1 || rows < 1 || static_cast<long long>(columns) * rows > 99) {
        ReportKey("#SVL");
        return false;
    }
    m_SlotCount = columns * rows;
    m_GridOrder = m_Svl[6];
    for (int i = 0; i < m_SlotCount; ++i) {
        const int r = m_GridOrder == 0 ? i / columns : i % rows;
        const int c = m_GridOrder == 0 ? i % columns : i / rows;
        m_CellPositions.emplace_back(m_Svl[0] + c * m_Svl[2], m_Svl[1] + r * m_Svl[3]);
    }
    return true;
}

bool QQsvFile::ReadCellKeys()
{
    QScriptFile& file = m_ScriptFile;
    if (!ReadNumbers(file, "#SVP", m_Svp))
        return false;
    // The screen is scaled to the thumbnail, larger or smaller. A side past what a slot holds
    // (or a negative one) would be written as millions of pixels into every slot that the page
    // could not read back: the key is refused as a wrong one is, and keeps the values it had.
    if (m_Svp[2] < 0 || m_Svp[3] < 0 || m_Svp[2] > kLargestThumbnailSide || m_Svp[3] > kLargestThumbnailSide) {
        m_Svp = {};
        ReportKey("#SVP");
        return false;
    }
    if (!ReadNumbers(file, "#SVS", m_Svs) || !ReadNumbers(file, "#SVF", m_Svf) ||
        !ReadNumbers(file, "#SVN", m_Svn) || !ReadNumbers(file, "#SVD", m_Svd) || !ReadNumbers(file, "#SVT", m_Svt))
        return false;
    file.SelectKey("$SVX");
    if (file.GetStrings(m_Svx.data(), 2) != 0) {
        ReportKey("$SVX");
        return false;
    }
    return ReadNumbers(file, "#SVU", m_Svu);
}

bool QQsvFile::ReadConfirmKeys()
{
    QScriptFile& file = m_ScriptFile;
    return ReadModeLines(file, "#SVQ", m_Svq) && ReadModeLines(file, "#SVO", m_Svo) &&
           ReadModeLines(file, "#SVC", m_Svc) && ReadNumbers(file, "#SVV", m_Svv);
}

void QQsvFile::MakeRecords()
{
    m_TabButtons.clear();
    for (int p = 0; p < m_PageCount; ++p) {
        const int step = p * m_Svg[4];
        QButtonDef tab = PushButton(kFirstTabButton + p, m_Svg[0] + (m_TabDirection == 0 ? step : 0),
                                    m_Svg[1] + (m_TabDirection == 0 ? 0 : step), m_Svg[2], m_Svg[3]);
        tab.m_Type = kButtonRadio;
        tab.m_Group = 1;
        tab.m_Animes = {m_Svg[7] + p, m_Svg[7] + p, m_Svg[8] + p, m_Svg[9] + p, m_Svg[9] + p, m_Svg[9] + p, m_Svg[9] + p};
        SetSounds(tab, m_Svg[10], m_Svg[11]);
        m_TabButtons.push_back(tab);
    }
    m_ReturnButton = PushButton(kReturnButton, m_Svr[0], m_Svr[1], m_Svr[2], m_Svr[3]);
    m_ReturnButton.m_Animes[kButtonDisabled] = m_Svr[4];
    m_ReturnButton.m_Animes[kButtonNormal] = m_Svr[4];
    m_ReturnButton.m_Animes[kButtonHover] = m_Svr[5];
    m_ReturnButton.m_Animes[kButtonPressed] = m_Svr[6];
    SetSounds(m_ReturnButton, m_Svr[7], m_Svr[8]);

    m_CellButtons.clear();
    for (int i = 0; i < m_SlotCount; ++i) {
        const auto [x, y] = m_CellPositions[static_cast<std::size_t>(i)];
        QButtonDef cell = PushButton(kFirstCellButton + i, x + m_Svs[0], y + m_Svs[1], m_Svs[2], m_Svs[3]);
        cell.m_Animes[kButtonHover] = m_Svs[4];
        cell.m_Animes[kButtonPressed] = m_Svs[5];
        SetSounds(cell, m_Svs[6], m_Svs[7]);
        m_CellButtons.push_back(cell);
    }

    const QScreenSize screen = GetScreenSize();
    for (int mode = 0; mode < 4; ++mode) {
        const auto& q = m_Svq[static_cast<std::size_t>(mode)];
        QConfirmWindow& window = m_Confirm[static_cast<std::size_t>(mode)];
        window.width = q[0];
        window.height = q[1];
        window.anime = q[2];
        window.x = (screen.width - q[0]) / 2;
        window.y = (screen.height - q[1]) / 2;
        const bool digits = mode < 2;
        window.digitX = window.x + (digits ? q[3] : 0);
        window.digitY = window.y + (digits ? q[4] : 0);
        window.digitDistance = digits ? q[5] : 0;
        window.digitBase = digits ? q[6] : 0;
        m_OkButtons[static_cast<std::size_t>(mode)] =
            ConfirmButton(kOkButton, kCancelButton, m_Svo[static_cast<std::size_t>(mode)], window.x, window.y);
        m_CancelButtons[static_cast<std::size_t>(mode)] =
            ConfirmButton(kCancelButton, kOkButton, m_Svc[static_cast<std::size_t>(mode)], window.x, window.y);
    }
}
