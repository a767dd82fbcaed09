/*
 * Turns a message text into letter records. SetLetterInfo first expands every brace value through
 * the scope set by SetScope. It then walks the expanded text: it splits out tags, turns marker
 * characters into control tags, and stores every other character with its ruby. Because expansion
 * comes first, a brace value holding '<' becomes a tag unless its format escapes it.
 */
#include "text/tags/TextControl.h"

#include "foundation/debug/DebugReport.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/types/FixedPointText.h"
#include "platform/text/Cp932LeadByte.h"
#include "script/compiler/Evaluator.h"
#include "script/format/QNumConvert.h"
#include "script/scope/QScope.h"
#include "script/value/ValueParsers.h"
#include "text/tags/QStrConvert.h"
#include "text/tags/TagCodes.h"
#include "text/tags/TextTagTable.h"

namespace {

// Shared by every brace expansion; when it is null, ConvertValue evaluates in an empty scope.
QScope* g_TextScope = nullptr;

bool SearchEndOfTokenIn(std::string_view text, std::size_t& position, std::string& out, char terminator);
TextControl::TagResult DivideTagIn(std::string_view text, std::size_t& position, int& code, std::string& value);

// The text up to its first zero byte.
std::string_view UpToZero(std::string_view text)
{
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::int64_t WholePart(std::string_view text)
{
    // Integer division drops the fraction, truncating toward zero.
    return ParseFixedPoint(text) / kFixedOne;
}

// One brace value written as text: reference and format split at the first ':'.
std::string ConvertValue(std::string_view content)
{
    std::string reference;
    std::string format;
    // Only the first ':' splits, so "{name:T6R}" reads name with format T6R, and a format may
    // itself hold ':'.
    TextControl::SplitAt(content, reference, format, ':');
    QScope fallback;
    QScope& scope = g_TextScope ? *g_TextScope : fallback;
    const QValue value = EvaluateExpressionText(reference, scope);
    // A value text starting with '"' is a string, and only that first byte is removed; anything
    // else is written as a number.
    if (!value.text.empty() && value.text[0] == '"') {
        const std::string_view string = std::string_view(value.text).substr(1);
        if (format.empty())
            return QStrConvert::StrToStr(string);
        QStrConvertFormat options;
        options.StrToFormat(format);
        return QStrConvert::StrToStr(string, &options);
    }
    if (format.empty())
        return QNumConvert::DoubleToStr(value.number);
    QNumConvertFormat options;
    options.StrToFormat(format);
    return QNumConvert::DoubleToStr(value.number, &options);
}

// Stores a tag's value by its kind.
void StoreTagValue(LetterInfo& letter, std::int32_t kind, const std::string& value)
{
    // Pair "3,4" stores 3 and 4. Keyword is compared case-insensitively, and any word but center
    // or right stores 0. Every other kind, string and colour among them, keeps the unquoted text.
    switch (kind) {
    case kTagKindNumber:
        letter.Value1 = WholePart(value);
        break;
    case kTagKindPair: {
        std::string first;
        std::string second;
        TextControl::SplitAt(value, first, second, ',');
        letter.Value1 = WholePart(first);
        letter.Value2 = WholePart(second);
        break;
    }
    case kTagKindKeyword: {
        std::string lower = value;
        ToLowerDbcs(lower);
        letter.Value1 = lower == "center" ? 1 : lower == "right" ? 2 : 0;
        break;
    }
    default:
        letter.StrValue = UnquoteString(value);
        break;
    }
}

void PushTag(std::vector<LetterInfo>& letters, LetterInfo& letter, std::int32_t code)
{
    // Reset first, so no value or ruby from the previous record leaks into the pushed copy.
    letter.Reset();
    letter.SetTag(code);
    letters.push_back(letter);
}

// Ruby after a character: the characters up to the next ']' (position at the '['). False
// when the ']' is missing.
bool ReadRuby(std::string_view text, std::size_t& position, std::vector<std::string>& ruby)
{
    // "漢[かん]" gives the ruby {"か", "ん"}, one string per CP932 character.
    std::size_t i = position + 1;
    std::vector<std::string> found;
    while (i < text.size() && text[i] != ']') {
        const std::size_t length = Cp932CharLength(text, i);
        found.emplace_back(text.substr(i, length));
        i += length;
    }
    // When the ']' is missing, neither the ruby nor the position changes.
    if (i >= text.size())
        return false;
    ruby = std::move(found);
    position = i + 1;
    return true;
}

} // namespace

void TextControl::SetScope(QScope* scope)
{
    g_TextScope = scope;
}

QScope* TextControl::GetScope()
{
    return g_TextScope;
}

bool TextControl::SearchEndOfToken(std::string_view text, std::size_t& position, std::string& out, char terminator)
{
    return SearchEndOfTokenIn(UpToZero(text), position, out, terminator);
}

TextControl::TagResult TextControl::DivideTag(std::string_view text, std::size_t& position, int& code,
                                              std::string& value)
{
    return DivideTagIn(UpToZero(text), position, code, value);
}

void TextControl::SplitAt(std::string_view source, std::string& before, std::string& after, char separator)
{
    source = UpToZero(source);
    const std::size_t at = source.find(separator);
    if (at == std::string_view::npos) {
        before.assign(source);
        after.clear();
    } else {
        before.assign(source.substr(0, at));
        after.assign(source.substr(at + 1));
    }
}

namespace {

// The scanners below take a text already cut at its zero byte.
bool SearchEndOfTokenIn(std::string_view text, std::size_t& position, std::string& out, char terminator)
{
    // Quotes toggle on each '"', so with terminator '>' the text "x>y"> gives the token "x>y",
    // quotes included.
    out.clear();
    bool quoted = false;
    std::size_t i = position;
    while (i < text.size()) {
        const char c = text[i];
        if (c == terminator && !quoted) {
            position = i + 1;
            return true;
        }
        if (c == '"')
            quoted = !quoted;
        const std::size_t length = Cp932CharLength(text, i);
        out.append(text, i, length);
        i += length;
    }
    // When no terminator is found, position ends at the text's end and out holds everything after
    // the start.
    position = text.size();
    return false;
}

TextControl::TagResult DivideTagIn(std::string_view text, std::size_t& position, int& code, std::string& value)
{
    using TagResult = TextControl::TagResult;
    code = -1;
    value.clear();
    if (position >= text.size() || text[position] != '<') {
        g_ErrorLog.Printf("TextControl::DivideTag() 不正な呼び出し");
        return TagResult::BadCall;
    }
    std::string name;
    std::size_t i = position + 1;
    // Single-byte spaces are dropped from the name, so "< size =40>" finds size.
    while (i < text.size() && text[i] != '=' && text[i] != '>') {
        const std::size_t length = Cp932CharLength(text, i);
        if (text[i] != ' ')
            name.append(text, i, length);
        i += length;
    }
    if (i >= text.size()) {
        position = text.size();
        return TagResult::EndInName;
    }
    const auto tag = FindTextTag(name);
    if (!tag) {
        position = i;
        return TagResult::Unknown;
    }
    code = tag->code;
    // A tag without a value must close at once. With '=' it reports ValueNotTaken, leaving
    // position at the '=', and the caller still stores the tag.
    if (tag->kind == kTagKindNone) {
        if (text[i] != '>') {
            position = i;
            return TagResult::ValueNotTaken;
        }
        position = i + 1;
        return TagResult::Ok;
    }
    // The byte after the name ('=' or '>') is skipped; the value runs to the next '>'.
    position = i + 1;
    // Either byte after the name opens the value, so "<size=40>" and "<size>40>" both read 40.
    if (!SearchEndOfTokenIn(text, position, value, '>')) {
        value.clear();
        return TagResult::EndInValue;
    }
    return TagResult::Ok;
}

} // namespace

std::string TextControl::ExpandValues(std::string_view text)
{
    text = UpToZero(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Cp932CharLength(text, i);
        // Only a one-byte '{' opens a value, so a trail byte equal to '{' is copied as text.
        if (length == 1 && text[i] == '{') {
            std::size_t position = i + 1;
            std::string content;
            // Without a closing '}', the rest of the text is still converted as the value.
            if (!SearchEndOfTokenIn(text, position, content, '}'))
                g_ErrorLog.Printf("TextControl::SearchEndOfToken() 予期せぬ終端");
            out += ConvertValue(content);
            i = position;
        } else {
            out.append(text, i, length);
            i += length;
        }
        // Checked after each character or value; once over the limit, the text is cut and the rest
        // of the input is dropped.
        if (out.size() > kMaxExpandedBytes) {
            out.resize(Cp932WholeCharsWithin(out, kMaxExpandedBytes));
            ReportWarning("メッセージの展開後の長さが %zu バイトを超えたので、以降を切り捨てました.", kMaxExpandedBytes);
            break;
        }
    }
    return out;
}

void TextControl::SetLetterInfo(std::string_view source, std::vector<LetterInfo>& letters)
{
    const std::string buffer = ExpandValues(source);
    const std::string_view text = UpToZero(buffer);
    const std::size_t size = text.size();
    LetterInfo letter;
    // The limit counts from the records already present, so each call can append up to kMaxLetters
    // more.
    const std::size_t bound = letters.size() + kMaxLetters;
    std::size_t i = 0;
    while (i < size) {
        if (letters.size() >= bound) {
            ReportWarning("メッセージの文字数が %zu を超えたので、以降を切り捨てました.", kMaxLetters);
            return;
        }
        letter.Reset();
        const char c = text[i];
        const bool first = i == 0;
        const bool last = i + 1 == size;
        const std::size_t length = Cp932CharLength(text, i);
        if (length == 1 && c == '<') {
            int code = -1;
            std::string value;
            // DivideTagIn moves i past the tag, or to the '=' or '>' for an unknown name, before
            // the switch decides.
            switch (DivideTagIn(text, i, code, value)) {
            case TagResult::BadCall:
                return;
            case TagResult::EndInName:
                g_ErrorLog.Printf("TextControl::DivideTag() 予期せぬ終端");
                return;
            // An unknown tag is logged and nothing is stored; scanning resumes where DivideTagIn
            // left i.
            case TagResult::Unknown:
                g_ErrorLog.Printf("TextControl::DivideTag() 未知のタグ");
                continue;
            case TagResult::EndInValue:
                g_ErrorLog.Printf("TextControl::DivideTag() 予期せぬ終端");
                break;
            case TagResult::ValueNotTaken:
                g_ErrorLog.Printf("TextControl::DivideTag() 設定値不要なタグに値を設定している");
                break;
            case TagResult::Ok:
                break;
            }
            // Escape codes become a single literal character instead of a tag record.
            if (code <= kTagEscapeLast) {
                const char escaped = EscapeTagByte(code);
                letter.SetCharacter(std::string_view(&escaped, 1));
            } else {
                letter.SetTag(code);
                StoreTagValue(letter, TextTagKindOf(code), value);
            }
            letters.push_back(letter);
            continue;
        }
        if (length == 1) {
            bool marker = true;
            // A one-byte '|' starts a paragraph anywhere, while '#', '&' and a final '?' act as
            // end markers only as the very last byte.
            if (c == '|') {
                PushTag(letters, letter, kTagParagraph);
            } else if (c == '#' && last) {
                PushTag(letters, letter, kTagMessageEndHash);
            } else if (c == '&' && last) {
                PushTag(letters, letter, kTagMessageEndAmp);
            } else if (c == '\\') {
                PushTag(letters, letter, kTagClickWait);
                PushTag(letters, letter, kTagParagraph);
            } else if ((c == '%' || c == '?') && !last) {
                if (!first)
                    PushTag(letters, letter, kTagParagraph);
                PushTag(letters, letter, c == '%' ? kTagChoicePercent : kTagChoiceQuestion);
            } else if (c == '?' && last) {
                PushTag(letters, letter, kTagQuestionEnd);
            } else if (c == '\t') {
                PushTag(letters, letter, kTagTab);
            } else {
                marker = false;
            }
            if (marker) {
                ++i;
                continue;
            }
        }
        // A character of one or two bytes, then its ruby.
        letter.SetCharacter(text.substr(i, length));
        i += length;
        // An unclosed ruby stops the scan, and neither this character nor the rest is stored.
        if (i < size && text[i] == '[' && !ReadRuby(text, i, letter.Ruby))
            return;
        letters.push_back(letter);
    }
}
