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
