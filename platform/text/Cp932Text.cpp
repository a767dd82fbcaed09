/*
 * Converts text between code page 932 and UTF-8 with iconv. Both public functions hand their
 * encoding names to Convert. Convert copies pure-ASCII input as it stands without opening iconv.
 * Otherwise it converts into a growing buffer and returns false on any unconvertible or cut-off
 * input.
 */
#include "platform/text/Cp932Text.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>


namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out)
{
    // Cleared first, so on failure out is left empty rather than holding the caller's old text.
    out.clear();
    // Plain ASCII reads the same in both (CP932 keeps 0x5C and 0x7E as ASCII).
    bool ascii = true;
    for (unsigned char c : in)
        ascii = ascii && c < 0x80;
    if (ascii) {
        out.assign(in);
        return true;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Starts at three output bytes per input byte plus four; 10 input bytes give 34. On E2BIG the
    // buffer doubles, and dst is rebuilt from the count already written, because resize may move
    // the data.
    std::string result(in.size() * 3 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = result.data();
    std::size_t dstLeft = result.size();
    bool ok = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                std::size_t used = result.size() - dstLeft;
                result.resize(result.size() * 2);
                dst = result.data() + used;
                dstLeft = result.size() - used;
                continue;
            }
            ok = false;  // EILSEQ / EINVAL: no counterpart or a cut double-byte character
            break;
        }
    }
    iconv_close(cd);
    if (!ok)
        return false;
    // dstLeft is the unwritten tail, so this keeps exactly the converted bytes.
    result.resize(result.size() - dstLeft);
    out = std::move(result);
    return true;
}

} // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& utf8)
{
    return Convert("UTF-8", "CP932", cp932, utf8);
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932)
{
    return Convert("CP932", "UTF-8", utf8, cp932);
}
