#include "platform/text/HostNameText.h"

#include <cstdio>

#include "platform/text/Cp932LeadByte.h"
#include "platform/text/Cp932Text.h"
#include "platform/text/Cp932Variants.h"
#include "platform/text/TextEncodingCheck.h"

namespace {

// A kept host byte b is the code (0x85 + b / 128, trail): the trail runs over the 128 valid
// trail bytes 0x40-0x7E, 0x80-0xC0 by b % 128. Code page 932 assigns nothing under 0x85 and
// 0x86, so no converted character ever reads as one.
constexpr unsigned char kKeptLeadLow = 0x85;
constexpr unsigned char kKeptLeadHigh = 0x86;

void AppendKeptByte(std::string& out, unsigned char byte)
{
    const unsigned index = byte & 0x7F;
    out += static_cast<char>(byte < 0x80 ? kKeptLeadLow : kKeptLeadHigh);
    out += static_cast<char>(index < 63 ? 0x40 + index : 0x80 + (index - 63));
}

// The host byte a two-byte code keeps; -1 when the code keeps none.
int KeptByteAt(std::string_view text, std::size_t at)
{
    if (at + 1 >= text.size())
        return -1;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if (lead != kKeptLeadLow && lead != kKeptLeadHigh)
        return -1;
    int index;
    if (trail >= 0x40 && trail <= 0x7E)
        index = trail - 0x40;
    else if (trail >= 0x80 && trail <= 0xC0)
        index = trail - 0x80 + 63;
    else
        return -1;
    return (lead == kKeptLeadHigh ? 0x80 : 0) + index;
}

// Only the bytes a host name ever keeps: never "/" or NUL, which would split or end the name on
// the host, nor a letter the code page carries as it is.
bool IsKeepableByte(int byte)
{
    return byte >= 0x80 || byte == '\\' || byte == '.';
}

// The text's code page 932 bytes when they read back as the very same text. A name as a rule
// does whole; one that does not is looked at a character at a time.
bool RoundTrips(std::string_view utf8, std::string& cp932)
{
    std::string back;
    return Utf8ToCp932(utf8, cp932) && !cp932.empty() && Cp932ToUtf8(cp932, back) && back == utf8;
}

bool IsPlainAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80 || c == '\\')
            return false;
    return true;
}

// "\xNN" for a byte that is not UTF-8.
void AppendByteEscape(std::string& out, unsigned char byte)
{
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

// Host bytes as UTF-8 to show.
void AppendShownHostBytes(std::string& out, std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t cp;
        const std::size_t length = Utf8CharLength(bytes, at, cp);
        if (length == 0) {
            AppendByteEscape(out, static_cast<unsigned char>(bytes[at]));
            ++at;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
}

// Code page 932 text as UTF-8, a character that is none as "?".
void AppendShownCp932(std::string& out, std::string_view cp932)
{
    std::string whole;
    if (Cp932ToUtf8(cp932, whole)) {
        out += whole;
        return;
    }
    for (std::size_t at = 0; at < cp932.size();) {
        const std::size_t length = Cp932CharLength(cp932, at);
        std::string letter;
        out += Cp932ToUtf8(cp932.substr(at, length), letter) ? letter : std::string("?");
        at += length;
    }
}

} // namespace

std::string HostNameToEngineText(std::string_view hostName)
{
    if (hostName == "." || hostName == "..") {
        // A host folder's own dots: the engine would take them for a step of its own.
        std::string out;
        for (char dot : hostName)
            AppendKeptByte(out, static_cast<unsigned char>(dot));
        return out;
    }
    std::string out;
    if (IsPlainAscii(hostName))
        return std::string(hostName);
    if (hostName.find('\\') == std::string_view::npos && RoundTrips(hostName, out))
        return out;
    out.clear();
    for (std::size_t at = 0; at < hostName.size();) {
        char32_t cp;
        std::size_t length = Utf8CharLength(hostName, at, cp);
        std::string cp932;
        if (length == 0) {
            length = 1;  // not UTF-8: the byte itself is kept
        } else if (cp != U'\\' && (cp < 0x80 || RoundTrips(hostName.substr(at, length), cp932))) {
            out += cp < 0x80 ? std::string(1, static_cast<char>(cp)) : cp932;
            at += length;
            continue;
        }
        for (std::size_t i = 0; i < length; ++i)
            AppendKeptByte(out, static_cast<unsigned char>(hostName[at + i]));
        at += length;
    }
    return out;
}

bool EngineTextToHostName(std::string_view engineText, std::string& hostName)
{
    hostName.clear();
    std::string run;  // code page 932 text between kept bytes
    auto flush = [&]() {
        if (run.empty())
            return true;
        std::string utf8;
        if (!Cp932ToUtf8(run, utf8))
            return false;
        hostName += utf8;
        run.clear();
        return true;
    };
    for (std::size_t at = 0; at < engineText.size();) {
        const int kept = KeptByteAt(engineText, at);
        if (kept >= 0) {
            if (!IsKeepableByte(kept) || !flush()) {
                hostName.clear();
                return false;
            }
            hostName += static_cast<char>(kept);
            at += 2;
            continue;
        }
        const std::size_t length = Cp932CharLength(engineText, at);
        run.append(engineText.substr(at, length));
        at += length;
    }
    if (!flush()) {
        hostName.clear();
        return false;
    }
    return true;
}

bool HoldsKeptHostBytes(std::string_view engineText)
{
    for (std::size_t at = 0; at < engineText.size(); at += Cp932CharLength(engineText, at))
        if (KeptByteAt(engineText, at) >= 0)
            return true;
    return false;
}

std::string EngineTextForDisplay(std::string_view engineText)
{
    std::string out;
    std::string run;   // code page 932 text
    std::string kept;  // host bytes
    for (std::size_t at = 0; at < engineText.size();) {
        const int byte = KeptByteAt(engineText, at);
        if (byte >= 0) {
            AppendShownCp932(out, run);
            run.clear();
            kept += static_cast<char>(byte);
            at += 2;
            continue;
        }
        AppendShownHostBytes(out, kept);
        kept.clear();
        const std::size_t length = Cp932CharLength(engineText, at);
        run.append(engineText.substr(at, length));
        at += length;
    }
    AppendShownCp932(out, run);
    AppendShownHostBytes(out, kept);
    return out;
}

bool HostNameToCp932Spelling(std::string_view hostName, std::string& cp932)
{
    cp932.clear();
    if (IsPlainAscii(hostName)) {
        cp932.assign(hostName);
        return true;
    }
    if (hostName.find('\\') == std::string_view::npos && RoundTrips(hostName, cp932))
        return true;
    cp932.clear();
    for (std::size_t at = 0; at < hostName.size();) {
        char32_t cp;
        const std::size_t length = Utf8CharLength(hostName, at, cp);
        if (length == 0 || cp == U'\\')
            return false;
        std::string letter;
        if (cp < 0x80) {
            cp932 += static_cast<char>(cp);
        } else if (const unsigned shared = Cp932SharedCodeOf(cp)) {
            cp932 += static_cast<char>(shared >> 8);
            cp932 += static_cast<char>(shared & 0xFF);
        } else if (RoundTrips(hostName.substr(at, length), letter)) {
            cp932 += letter;
        } else {
            cp932.clear();
            return false;
        }
        at += length;
    }
    return true;
}
