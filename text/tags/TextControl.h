#pragma once
// Message texts into letter records: values of script variables in braces are expanded,
// then tags in angle brackets, the one-byte markers and ruby in square brackets become
// one LetterInfo per character or tag. Texts are CP932 bytes; a zero byte ends a text.
// Strings grow as needed: no length limit cuts a script line of any size, but the expanded
// text and its records have overall bounds, far above any real page, past which the rest is
// cut with a warning (a few short brace values can widen to millions of letters).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/tags/LetterInfo.h"

class QScope;

class TextControl {
public:
    // The variables brace values are read from (not owned; null: none are declared).
    static void SetScope(QScope* scope);
    static QScope* GetScope();

    // The most records one text yields, and the most bytes its expansion keeps.
    static constexpr std::size_t kMaxLetters = 100000;
    static constexpr std::size_t kMaxExpandedBytes = 1 << 20;

    // Appends the records of text to letters.
    static void SetLetterInfo(std::string_view text, std::vector<LetterInfo>& letters);
    // The text with its brace values expanded and nothing else changed.
    static std::string ExpandValues(std::string_view text);

    enum class TagResult {
        Ok,
        Unknown,        // no such name; position at the '=' or '>' that ended it
        EndInName,      // the text ended inside the name
        EndInValue,     // the text ended inside the value: the code with an empty value
        ValueNotTaken,  // a value on a tag that takes none; position at the '='
        BadCall,        // position is not at a '<'
    };
    // Reads the tag whose '<' is at position: code and the raw value text; on return
    // position indexes the byte after the tag (or where the Result says).
    static TagResult DivideTag(std::string_view text, std::size_t& position, int& code, std::string& value);
    // Copies from position up to the terminator that stands outside double quotes (quotes
    // copied) into out and leaves position after the terminator. False (and the rest of the
    // text taken, position at the end) when there is none.
    static bool SearchEndOfToken(std::string_view text, std::size_t& position, std::string& out, char terminator);
    // source up to the first separator byte into before, the rest after it into after
    // (empty without a separator). Quotes are not honoured.
    static void SplitAt(std::string_view source, std::string& before, std::string& after, char separator);
};
