#pragma once
// The tag names of message texts: five groups searched in order; a name's code is the
// group's base plus its place in the group. Names compare byte for byte.
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/tags/TagCodes.h"

struct TextTag {
    std::int32_t code;
    std::int32_t kind;   // TextTagKind
};

// The first tag of the table with this name; none for an unknown or empty name.
std::optional<TextTag> FindTextTag(std::string_view name);

// The value kind of a code (kTagKindNone for codes without a name).
std::int32_t TextTagKindOf(std::int32_t code);

// The name of an escape code 0-14 ("LT", "GT", "#", ... "]") and the byte it stands for.
std::string_view EscapeTagName(int code);
char EscapeTagByte(int code);
// The escape code of a byte that has one, else -1.
int EscapeCodeOf(char byte);
