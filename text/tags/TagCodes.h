/*
 * Gives every message tag a fixed number, names how a tag's value is read, and sorts codes into
 * groups by range.
 */
#pragma once
// Tag codes of message texts: 0-14 escapes, 50-74 letter style, 100-106 line control,
// 150-165 paragraph, 200-210 window control.
#include <cstdint>

enum TextTagCode : std::int32_t {
    kTagEscapeFirst = 0,
    // Codes up to this one are not kept as tag records: the message scanner turns each into a
    // single character.
    kTagEscapeLast = 14,

    kTagFont = 50,
    kTagSize = 51,
    kTagBold = 52,
    kTagBoldOff = 53,
    kTagItalic = 54,
    kTagItalicOff = 55,
    kTagUnderline = 56,
    kTagUnderlineOff = 57,
    kTagStrike = 58,
    kTagStrikeOff = 59,
    kTagEdge = 60,
    kTagEdgeOff = 61,
    kTagShadow = 62,
    kTagShadowOff = 63,
    kTagGradient = 64,
    kTagGradientOff = 65,
    kTagFade = 66,
    kTagFadeOff = 67,
    kTagShadowOffset = 68,
    kTagColor = 70,
    kTagEdgeColor = 71,
    kTagGradientColor = 72,
    kTagSpeed = 73,

    kTagTrack = 100,
    kTagTab = 101,
    kTagBreak = 102,
    kTagParagraph = 103,
    kTagFeed = 105,
    kTagBaseline = 106,

    kTagAlign = 150,
    kTagLeftIndent = 151,
    kTagRightIndent = 152,
    kTagFirstIndent = 153,
    kTagAutoIndent = 154,
    kTagWordWrap = 155,
    kTagWordWrapOff = 156,
    kTagFirstWordWrap = 157,
    kTagLastWordWrap = 158,
    kTagTabWidth = 159,
    kTagNoReturn = 160,
    kTagNoReturnOff = 161,
    kTagLineOverMode = 162,
    kTagClickSkipMode = 163,
    kTagScrollSpeed = 164,
    kTagAutoVoiceStop = 165,

    kTagMessageEndAmp = 200,
    kTagMessageEndHash = 201,
    kTagQuestionEnd = 202,
    kTagChoiceQuestion = 203,
    kTagChoicePercent = 204,
    kTagClickWait = 205,
    kTagWait = 206,
    kTagEffect = 207,
    kTagVoice = 208,
    kTagVoiceStop = 209,
    kTagEffectEnd = 210,
};

// How a tag's value is read.
enum TextTagKind : std::int32_t {
    kTagKindNone = 0,
    kTagKindNumber = 1,
    kTagKindPair = 2,
    kTagKindKeyword = 3,
    kTagKindString = 4,
    kTagKindColor = 5,
};

// Letter-style codes (applied by the letter style), paragraph codes, window codes.
constexpr bool IsLetterStyleTag(std::int32_t code) { return code >= 50 && code <= 99; }
constexpr bool IsParagraphTag(std::int32_t code) { return code >= 150 && code <= 199; }
// Has no upper bound: every code from 200 up is a window code.
constexpr bool IsWindowTag(std::int32_t code) { return code >= 200; }
