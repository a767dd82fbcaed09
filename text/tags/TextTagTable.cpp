/*
 * Maps tag names to numeric codes and value kinds. Five constant groups are scanned in order, and
 * the first name that matches gives the group's base plus its index. TextTagKindOf goes the other
 * way, finding the group whose range holds a code. Separately, two parallel 15-entry tables pair
 * each escape code with its name and the single byte it stands for; EscapeCodeOf searches the byte
 * table.
 */
#include "text/tags/TextTagTable.h"

#include <array>

namespace {

// One table entry: kind is the value kind a tag takes, 0 where none is read.
struct TagName {
    std::string_view name;   // empty: a blank name, which no tag matches
    std::int32_t kind;
};

// A group's codes run from base to base + count - 1; the groups' ranges do not overlap, and codes
// between them name nothing.
struct TagGroup {
    std::int32_t base;
    const TagName* names;
    std::size_t count;
};

// Index i here and index i of kEscapeBytes describe the same escape, e.g. code 6 "LV" pairs with
// '{'; the two must stay in the same order.
constexpr std::array<std::string_view, 15> kEscapeNames = {
    "LT", "GT", "#", "$", "@", ";", "LV", "GV", "?", "|", "%", "&", "\\", "[", "]"};
constexpr std::string_view kEscapeBytes = "<>#$@;{}?|%&\\[]";

constexpr TagName kEscapes[] = {
    {"LT", 0}, {"GT", 0}, {"#", 0}, {"$", 0}, {"@", 0}, {";", 0}, {"LV", 0}, {"GV", 0},
    {"?", 0},  {"|", 0},  {"%", 0}, {"&", 0}, {"\\", 0}, {"[", 0}, {"]", 0}};

constexpr TagName kLetterStyle[] = {
    {"FONT", kTagKindNumber}, {"SIZE", kTagKindNumber},
    {"B", 0}, {"/B", 0}, {"I", 0}, {"/I", 0}, {"U", 0}, {"/U", 0}, {"D", 0}, {"/D", 0},
    {"O", 0}, {"/O", 0}, {"S", 0}, {"/S", 0}, {"G", 0}, {"/G", 0}, {"F", 0}, {"/F", 0},
    {"SHADOW", kTagKindPair}, {"", 0},
    {"COL", kTagKindColor}, {"ECOL", kTagKindColor}, {"GCOL", kTagKindColor},
    {"SPEED", kTagKindNumber}, {"", 0}};

constexpr TagName kLineControl[] = {
    {"TRACK", kTagKindNumber}, {"TAB", 0}, {"BR", 0}, {"-", 0}, {"", 0},
    {"FEED", kTagKindNumber}, {"BASELINE", kTagKindNumber}};

constexpr TagName kParagraph[] = {
    {"ALIGN", kTagKindKeyword}, {"LEFTINDENT", kTagKindNumber}, {"RIGHTINDENT", kTagKindNumber},
    {"FIRSTINDENT", kTagKindNumber}, {"AUTOINDENT", kTagKindString}, {"WORDRAP", 0},
    {"/WORDRAP", 0}, {"FIRSTWORDRAP", kTagKindString}, {"LASTWORDRAP", kTagKindString},
    {"TABWIDTH", kTagKindNumber}, {"NORETURN", 0}, {"/NORETURN", 0},
    {"LINEOVERMODE", kTagKindNumber}, {"CLICKSKIPMODE", kTagKindNumber},
    {"SCROLLSPEED", kTagKindNumber}, {"AUTOVOICESTOP", kTagKindNumber}};

// Codes 200-204 are named "-" too, but "-" is found at 103 first: only markers make them.
constexpr TagName kWindow[] = {
    {"-", 0}, {"-", 0}, {"-", 0}, {"-", 0}, {"-", 0}, {"C", 0}, {"WAIT", kTagKindNumber},
    {"EFFECT", 0}, {"V", kTagKindString}, {"/V", 0}, {"/EFFECT", 0}};

// N is deduced from the array, so a group's count always matches its table.
template <std::size_t N>
constexpr TagGroup Group(std::int32_t base, const TagName (&names)[N])
{
    return {base, names, N};
}

// The order matters: FindTextTag returns the first match, so an earlier group wins a shared name.
constexpr TagGroup kGroups[] = {
    Group(0, kEscapes), Group(50, kLetterStyle), Group(100, kLineControl),
    Group(150, kParagraph), Group(200, kWindow)};

} // namespace

std::optional<TextTag> FindTextTag(std::string_view name)
{
    // Blank table entries also have empty names, so an empty name is rejected here rather than
    // matching one of them.
    if (name.empty())
        return std::nullopt;
    for (const TagGroup& group : kGroups) {
        for (std::size_t i = 0; i < group.count; ++i) {
            // Example: "SIZE" is index 1 of the group based at 50, giving code 51 with the number
            // kind; "BR" gives 102.
            if (group.names[i].name == name)
                return TextTag{group.base + static_cast<std::int32_t>(i), group.names[i].kind};
        }
    }
    return std::nullopt;
}

std::int32_t TextTagKindOf(std::int32_t code)
{
    for (const TagGroup& group : kGroups) {
        // A code in a group's range but on a blank entry gives that entry's kind, 0; e.g. 20 lies
        // in no range and gives kTagKindNone.
        if (code >= group.base && code < group.base + static_cast<std::int32_t>(group.count))
            return group.names[code - group.base].kind;
    }
    return kTagKindNone;
}

std::string_view EscapeTagName(int code)
{
    return code >= 0 && code < static_cast<int>(kEscapeNames.size()) ? kEscapeNames[static_cast<std::size_t>(code)]
                                                                      : std::string_view();
}

char EscapeTagByte(int code)
{
    return code >= 0 && code < static_cast<int>(kEscapeBytes.size()) ? kEscapeBytes[static_cast<std::size_t>(code)] : 0;
}

int EscapeCodeOf(char byte)
{
    const std::size_t at = kEscapeBytes.find(byte);
    // A zero byte also gives -1.
    return at == std::string_view::npos || byte == 0 ? -1 : static_cast<int>(at);
}
