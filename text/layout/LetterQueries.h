#pragma once
// Questions line layout asks of letter records. A content letter is a character record or
// a TAB, BR or paragraph-break tag.
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/tags/LetterInfo.h"

bool IsContentLetter(const LetterInfo& letter);
// Whether a character record is one of the characters of set (CP932): a double-byte
// character matches a double-byte member, a single-byte one a single-byte member. Tags never.
bool IsLetterInSet(const LetterInfo& letter, std::string_view set);
// The content letter before j, not below from (from when there is none in between).
std::size_t PrevContentLetter(const std::vector<LetterInfo>& letters, std::size_t j, std::size_t from);
// The first content letter from k on, or the number of letters.
std::size_t NextContentLetter(const std::vector<LetterInfo>& letters, std::size_t k);
// Whether [from, to) holds a content letter.
bool HasContentLetter(const std::vector<LetterInfo>& letters, std::size_t from, std::size_t to);
