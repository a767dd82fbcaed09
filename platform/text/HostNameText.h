#pragma once
// Host names (file and folder names as the system spells them: UTF-8 as a rule, but any bytes
// except "/" and NUL) inside engine text (code page 932).
//
// A character that code page 932 carries there and back unchanged is written in the code page.
// Any other keeps its host bytes: one the code page lacks ("é"), one it spells for another
// ("¥" becomes 0x5C, the separator; "〜" U+301C becomes 0x8160, which reads back as "～"
// U+FF5E), the backslash, and bytes that are not UTF-8. Each such byte is written as one
// double-byte code under a lead byte the code page never assigns (0x85 or 0x86), so the engine's
// path rules take it for one letter of the name, and the host gets the name back whole.
#include <string>
#include <string_view>

// The host name in engine text. Never fails. The names "." and ".." are kept whole: in a host
// path they mean what the system means (".." after a link is the link target's parent), never
// the engine's step back along the text.
std::string HostNameToEngineText(std::string_view hostName);

// The host name that engine text spells: kept host bytes come back as they were, the rest is
// converted from code page 932. False when a part is no code page 932 text (an unassigned code,
// a lead byte cut off by the end) or a kept byte could never come from a host name.
bool EngineTextToHostName(std::string_view engineText, std::string& hostName);

// Whether the text holds kept host bytes (a name that code page 932 cannot spell).
bool HoldsKeptHostBytes(std::string_view engineText);

// Engine text (a message that may quote host names) as UTF-8 to show: kept host bytes come
// back as the host spells them, a byte that is not UTF-8 as "\xNN", and a character that is
// no code page 932 as "?". Never fails, never drops a byte of a host name.
std::string EngineTextForDisplay(std::string_view engineText);

// The one code page 932 spelling of a host name: every character carried there and back, or
// one of the variant characters that share a code with their full-width twin ("〜" U+301C and
// "～" U+FF5E are both 0x8160). False for a name the code page cannot spell without changing
// it: "¥" (0x5C is the separator), "é", a backslash, bytes that are not UTF-8.
bool HostNameToCp932Spelling(std::string_view hostName, std::string& cp932);
