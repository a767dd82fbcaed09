#pragma once
// The seven codes of code page 932 that two characters share: the code as a script writes it,
// the character the code page reads it as, and the other one written with it (UTF-8).
struct SharedCodePair {
    const char* code;
    const char* read;
    const char* other;
};

inline constexpr SharedCodePair kSharedCodePairs[] = {
    {"\x81\x60", "\xEF\xBD\x9E", "\xE3\x80\x9C"},  // ～ 〜
    {"\x81\x7C", "\xEF\xBC\x8D", "\xE2\x88\x92"},  // － −
    {"\x81\x61", "\xE2\x88\xA5", "\xE2\x80\x96"},  // ∥ ‖
    {"\x81\x5C", "\xE2\x80\x95", "\xE2\x80\x94"},  // ― —
    {"\x81\x91", "\xEF\xBF\xA0", "\xC2\xA2"},      // ￠ ¢
    {"\x81\x92", "\xEF\xBF\xA1", "\xC2\xA3"},      // ￡ £
    {"\x81\xCA", "\xEF\xBF\xA2", "\xC2\xAC"},      // ￢ ¬
};
