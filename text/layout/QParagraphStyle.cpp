/*
 * Builds a page's paragraph style in two steps: Reset restores the defaults, then ApplyTags
 * applies the page's tag records in text order and resolves the indents still marked -1 from what
 * the tags left.
 */
#include "text/layout/QParagraphStyle.h"

#include "foundation/types/SaturatedInt.h"
#include "text/tags/LetterInfo.h"
#include "text/tags/TagCodes.h"

const char* const kDefaultFirstWordWrap = "）』」。、？！　";
const char* const kDefaultLastWordWrap = "（「『";

void QParagraphStyle::Reset()
{
    Track = 0;
    Feed = 1;
    Baseline = 0;
    Align = 0;
    LeftIndent = 0;
    // RightIndent and FirstIndent start at -1, the mark that ApplyTags replaces; TabWidth is not
    // touched, so a tab width set earlier survives a reset.
    RightIndent = -1;
    FirstIndent = -1;
    AutoIndent.clear();
    WordWrap = true;
    FirstWordWrap = kDefaultFirstWordWrap;
    LastWordWrap = kDefaultLastWordWrap;
    NoReturn = false;
    Question = false;
    AlreadyRead = false;
    LineOverMode = 0;
    ClickSkipMode = 0;
    ScrollSpeed = 10;
    AutoVoiceStop = 1;
}

void QParagraphStyle::ApplyTag(const LetterInfo& letter)
{
    if (!letter.IsTag())
        return;
    // Value1 goes through SaturateToInt once, before the switch, and only the integer cases use
    // the result; the string tags take StrValue instead.
    const std::int32_t value = SaturateToInt(letter.Value1);
    switch (letter.TagCode) {
    case kTagAlign: Align = value; break;
    case kTagTabWidth: TabWidth = value; break;
    case kTagLeftIndent: LeftIndent = value; break;
    case kTagRightIndent: RightIndent = value; break;
    case kTagFirstIndent: FirstIndent = value; break;
    case kTagLineOverMode: LineOverMode = value; break;
    case kTagClickSkipMode: ClickSkipMode = value; break;
    case kTagScrollSpeed: ScrollSpeed = value; break;
    case kTagAutoVoiceStop: AutoVoiceStop = value; break;
    case kTagAutoIndent: AutoIndent = letter.StrValue; break;
    case kTagFirstWordWrap: FirstWordWrap = letter.StrValue; break;
    case kTagLastWordWrap: LastWordWrap = letter.StrValue; break;
    case kTagWordWrap: WordWrap = true; break;
    case kTagWordWrapOff: WordWrap = false; break;
    case kTagNoReturn: NoReturn = true; break;
    case kTagNoReturnOff: NoReturn = false; break;
    case kTagQuestionEnd: Question = true; break;
    default: break;
    }
}

void QParagraphStyle::ApplyTags(const std::vector<LetterInfo>& letters, std::int32_t letterSize, bool alreadyRead)
{
    for (const LetterInfo& letter : letters)
        ApplyTag(letter);
    // Defaults are resolved only after every tag has been applied, so a tag anywhere on the page
    // counts. For example, letterSize 24 with no right-indent tag gives RightIndent 24 with
    // WordWrap on and 0 with it off.
    if (RightIndent < 0)
        RightIndent = WordWrap ? letterSize : 0;
    // An unset first indent follows the LeftIndent that the tags left.
    if (FirstIndent < 0)
        FirstIndent = LeftIndent;
    AlreadyRead = alreadyRead;
}
