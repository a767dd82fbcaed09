#include "platform/menu/MenuText.h"
#include "platform/text/Cp932Text.h"


std::string MenuTextToUtf8(std::string_view cp932)
{
    // "&" (0x26) is never a trail byte of code page 932, so it can be dropped before converting.
    std::string plain;
    plain.reserve(cp932.size());
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        if (cp932[i] == '&') {
            if (i + 1 < cp932.size() && cp932[i + 1] == '&')
                plain += cp932[++i];
            continue;
        }
        plain += cp932[i];
    }
    std::string utf8;
    if (!Cp932ToUtf8(plain, utf8))
        return plain; // not code page 932: shown as it is
    return utf8;
}

char MenuAccessKey(std::string_view cp932)
{
    // As above, "&" is never a trail byte, so a plain byte scan finds the marks.
    for (std::size_t i = 0; i + 1 < cp932.size(); ++i) {
        if (cp932[i] != '&')
            continue;
        const char key = cp932[i + 1];
        if (key == '&') {
            ++i;
            continue;
        }
        if (key >= 'A' && key <= 'Z')
            return static_cast<char>(key - 'A' + 'a');
        if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9'))
            return key;
        return 0;
    }
    return 0;
}
