#pragma once
// The paragraph settings of a page of message text, set by its paragraph tags: track,
// feed, baseline, alignment, tab stops, indents, kinsoku sets and the text window's modes.
// A value type, copied whole between a text block's page style, its working style and the
// text history.
#include <cstdint>
#include <string>
#include <vector>

struct LetterInfo;

struct QParagraphStyle {
    std::int32_t Track = 0;          // extra pixels after each letter
    std::int32_t Feed = 1;           // > 0 distance of letter bottoms, <= 0 the gap's magnitude
    std::int32_t Baseline = 0;       // baseline raise in pixels
    std::int32_t Align = 0;          // 0 left, 1 centre, 2 right
    std::int32_t TabWidth = 0;       // tab stop distance; <= 0: a TAB does not move (Reset keeps it)
    std::int32_t LeftIndent = 0;     // start of lines other than a paragraph's first
    std::int32_t RightIndent = -1;   // space kept free at the right; -1 not set
    std::int32_t FirstIndent = -1;   // start of a paragraph's first line; -1 not set
    std::string AutoIndent;          // characters that set the left indent of following lines
    bool WordWrap = true;            // reserve one letter at the right when no right indent is set
    std::string FirstWordWrap;       // characters that may not begin a line
    std::string LastWordWrap;        // characters that may not end a line
    bool NoReturn = false;           // no automatic line breaks
    bool Question = false;           // the text ends in the question mark
    bool AlreadyRead = false;        // the script line was read before
    std::int32_t LineOverMode = 0;   // 0 page wait, 1 scroll
    std::int32_t ClickSkipMode = 0;
    std::int32_t ScrollSpeed = 10;   // milliseconds per pixel
    std::int32_t AutoVoiceStop = 1;

    QParagraphStyle() { Reset(); }
    void Reset();
    // One tag record: the paragraph codes (150-165) and the question end (202).
    void ApplyTag(const LetterInfo& letter);
    // Every tag of the page in text order (the last one wins), then the defaults of the
    // indents that are still unset; already read is stored.
    void ApplyTags(const std::vector<LetterInfo>& letters, std::int32_t letterSize, bool alreadyRead);
};

// The line-start forbidden characters and line-end forbidden characters of Reset.
extern const char* const kDefaultFirstWordWrap;
extern const char* const kDefaultLastWordWrap;
