#pragma once
// How a string value in braces is written into a message text: widened, cut, padded,
// aligned and with its tag characters escaped, after a short format text ("T6R", "F＊",
// "E", "O3W").
#include <cstdint>
#include <string>
#include <string_view>

struct QStrConvertFormat {
    bool m_Wide = false;           // W: full-width characters
    std::int32_t m_Width = -1;     // T: minimum length in bytes, padded; -1 none
    std::int32_t m_Maximum = -1;   // O: maximum length in bytes, cut; -1 none
    char m_Fill[3] = {' ', 0, 0};  // F: one byte or a double-byte character, zero-ended
    std::int32_t m_Align = 0;      // 0 left, 1 centre (C), 2 right (R)
    bool m_Escape = false;         // E: tag characters written as escape tags

    // The numbers after "T" and "O" are capped here.
    static constexpr std::int32_t kMaxLength = 99999;

    void Reset();
    // Reset, then the letters of the format, in either case; other bytes are skipped.
    void StrToFormat(std::string_view format);
    bool HasDoubleByteFill() const { return m_Fill[1] != 0; }
};

namespace QStrConvert {

// The one default instance (the Reset state).
extern const QStrConvertFormat DefaultFormat;

// The converted CP932 text; options null selects DefaultFormat.
std::string StrToStr(std::string_view source, const QStrConvertFormat* options = nullptr);

} // namespace QStrConvert
