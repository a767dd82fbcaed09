/*
 * Holds tagged groups of 32-bit words for saving and loading state. In save mode Start appends a
 * group headed by a tag word and an id, each Set appends the words of one value, and End closes
 * the group. WriteDump then writes the group count, each group's unread length and the words, all
 * little-endian. Load reads such a dump into one word array with one Group range per headed group,
 * and GroupHeadIndex lets Start find the earliest group with the requested head. Each Set then
 * takes words from that group's front; a short group or an implausible count marks the load
 * damaged. Only one group is open at a time, and an optional trace writes a readable line per
 * value to SaveData.txt.
 */
#include "foundation/serialize/QSerialize.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <utility>

#include "foundation/files/DataFile.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/types/FormatFixed.h"
#include "platform/fs/HostFile.h"

namespace {

// The first trace line of the process empties "SaveData.txt"; later ones append.
bool g_TraceStarted = false;

std::string LabelText(std::string_view label)
{
    return std::string(label);
}

// The load found the group used up before this variable; the variable is left as the caller says.
void WarnIgnored(const char* type, std::string_view label)
{
    g_ErrorLog.Printf("Warning. シリアライズで無視された変数(%s:%s)", type, LabelText(label).c_str());
}

// The low byte goes first, so the dump is little-endian on any host; e.g. 0x11223344 becomes 44 33
// 22 11.
void PutLe32(std::vector<std::uint8_t>& bytes, std::uint32_t word)
{
    bytes.push_back(static_cast<std::uint8_t>(word));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word >> 16));
    bytes.push_back(static_cast<std::uint8_t>(word >> 24));
}

std::uint32_t GetLe32(const std::uint8_t* p)
{
    // p[3] is widened before the shift by 24, so a byte of 0x80 or more is not shifted into the
    // sign of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads count words straight into words (no second buffer: a dump takes the memory it fills in
// the file once); false when the file holds fewer.
bool ReadWords(HostFile& file, std::vector<std::uint32_t>& words, std::size_t count)
{
    // The file's bytes land directly in the word buffer, and each word is then rebuilt from its
    // own bytes, so any host byte order reads the same values.
    words.resize(count);
    if (!file.ReadExact(words.data(), count * 4))
        return false;
    for (std::uint32_t& word : words) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &word, 4);
        word = GetLe32(bytes);
    }
    return true;
}

}  // namespace

std::uint32_t QSerialize::TagWord(std::string_view tag)
{
    // A shorter tag is padded with zero bytes and a longer one is cut to four bytes; e.g. "AB"
    // gives 0x00004241.
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, tag.data(), tag.size() < 4 ? tag.size() : 4);
    return GetLe32(bytes);
}

void QSerialize::Trace(const std::string& line)
{
    if (!m_Trace)
        return;
    CDataFile file;
    // The first successful open in the process truncates with "w+" and later ones append with
    // "aw+". A failed open leaves g_TraceStarted unset, so the next line tries to truncate again.
    if (file.Open("SaveData.txt", g_TraceStarted ? "aw+" : "w+") != 0)
        return;
    g_TraceStarted = true;
    file.Print(line.c_str());
    file.Close();
}

// Lets a test make the next trace line start a fresh file.
void QSerialize::ResetTraceFileForTest()
{
    g_TraceStarted = false;
}

void QSerialize::Clear()
{
    m_Words = {};
    m_Store = {};
    m_HeadlessGroups = 0;
    m_HeadlessWords = 0;
    m_Heads.Clear();
    m_SaveMode = false;
    // -1 means no group is open; every Set needs an open group.
    m_OpenGroup = -1;
    m_Damaged = false;
    m_DamageReason.clear();
    // The heading carries the local time as HH:MM:SS; localtime_r fills a local tm instead of a
    // shared static one.
    if (m_Trace) {
        char clock[16] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
        Trace(std::string("\n[") + clock + "] : <<< Clear >>>\n");
    }
}

void QSerialize::Rewind()
{
    // Moves each group's read position back to GroupBegin, so a store can be read again from the
    // start. When the index holds one array entry per group, clearing the taken marks restores it;
    // otherwise the heads are rebuilt from the words.
    for (std::size_t i = 0; i < m_Store.size(); ++i)
        m_Store[i].front = GroupBegin(i);
    m_OpenGroup = -1;
    m_Damaged = false;
    m_DamageReason.clear();
    // A loaded store's heads are those it was loaded with: no second sort.
    if (m_Heads.Size() == m_Store.size())
        m_Heads.Reopen();
    else
        IndexHeads();
}

void QSerialize::IndexHeads()
{
    m_Heads.Clear();   // before the new array is made: a large store's index is not held twice
    std::vector<GroupHeadIndex::Head> heads;
    std::size_t count = 0;
    for (const Group& group : m_Store)
        count += group.Remaining() >= 2 ? 1 : 0;
    heads.reserve(count);
    for (std::size_t i = 0; i < m_Store.size(); ++i)
        if (const Group& group = m_Store[i]; group.Remaining() >= 2)
            heads.push_back({GroupHeadIndex::Key(m_Words[group.front], m_Words[group.front + 1]), i});
    // Reset sorts only when the heads are out of order, and it empties the set of closed groups.
    m_Heads.Reset(std::move(heads));
}

void QSerialize::Put(std::uint32_t word)
{
    Group& group = m_Store[m_OpenGroup];
    // Writing to the last group simply appends. A word for an earlier group is inserted at that
    // group's end instead.
    if (static_cast<std::size_t>(m_OpenGroup) + 1 == m_Store.size()) {
        m_Words.push_back(word);
    } else {
        // Only a group opened by a load and then written to lies before others.
        m_Words.insert(m_Words.begin() + static_cast<std::ptrdiff_t>(group.end), word);
        // Every later range moves up one word to stay on its own words; e.g. an insert at 10 moves
        // a later group from [10,14) to [11,15).
        for (std::size_t i = static_cast<std::size_t>(m_OpenGroup) + 1; i < m_Store.size(); ++i) {
            ++m_Store[i].front;
            ++m_Store[i].end;
        }
    }
    ++group.end;
}

void QSerialize::PutWide(std::int64_t value)
{
    // The low half goes first, then the high half, which is the order TakeWide reads; e.g. -2 is
    // stored as 0xFFFFFFFE, then 0xFFFFFFFF.
    Put(static_cast<std::uint32_t>(value));
    Put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
}

std::int64_t QSerialize::TakeWide()
{
    const std::uint64_t low = Take();
    const std::uint64_t high = Take();
    // The unsigned halves are joined and then cast back, which restores the original signed value.
    return static_cast<std::int64_t>(low | high << 32);
}

void QSerialize::Start(std::string_view tag, std::uint32_t id)
{
    // Only one group may be open at a time; a nested Start is logged and ignored.
    if (m_OpenGroup >= 0) {
        g_ErrorLog.Printf("Err. QSerialize::Start(...)");
        return;
    }
    const std::uint32_t tagWord = TagWord(tag);
    // The trace name stops at the tag's first NUL byte.
    const std::string tagText(tag.substr(0, tag.find('\0')));
    if (m_SaveMode) {
        // A new group starts empty at the end of the word array and is made the open group before
        // the Puts, because Put writes to m_OpenGroup.
        m_Store.push_back(Group{m_Words.size(), m_Words.size()});
        m_OpenGroup = static_cast<std::int64_t>(m_Store.size() - 1);
        Put(tagWord);
        Put(id);
    } else {
        // A load looks up the earliest group that still has this tag and id unread.
        const GroupHeadIndex::Found found = m_Heads.Find(tagWord, id);
        if (found.group != GroupHeadIndex::kNone) {
            // Take keeps the group from being found again until End adds it back. The front then
            // moves past the tag and id, so the Sets read the values.
            m_Heads.Take(tagWord, id, found);
            m_Store[found.group].front += 2;
            m_OpenGroup = static_cast<std::int64_t>(found.group);
        } else {
            // A missing group damages the load and leaves no group open, so the Sets that follow
            // are refused.
            m_Damaged = true;
            g_ErrorLog.Printf("Err. QSerialize::Start(...) データ群(%s:%d)がありません.",
                              tagText.c_str(), static_cast<int>(id));
        }
    }
    if (m_Trace)
        Trace("→→ " + tagText + "[" + std::to_string(id) + "]\n");
}

void QSerialize::End()
{
    if (m_OpenGroup < 0)
        return;
    const Group& group = m_Store[m_OpenGroup];
    if (m_SaveMode) {
        // Two words are only the tag and the id, so this warns about a group saved with no values.
        if (group.end - GroupBegin(static_cast<std::size_t>(m_OpenGroup)) <= 2)
            g_ErrorLog.Printf("Warning. シリアライズでセーブデータがないのにセーブしようとしている.");
    } else if (group.Remaining() > 0) {
        g_ErrorLog.Printf("Warning. シリアライズでセーブしたデータと同数のロードが行われていない.");
    }
    // Its unread words may head it again for a later Start.
    if (group.Remaining() >= 2)
        m_Heads.Add(m_Words[group.front], m_Words[group.front + 1], static_cast<std::size_t>(m_OpenGroup));
    m_OpenGroup = -1;
}

QSerialize::Group* QSerialize::OpenGroup(const char* error)
{
    if (m_OpenGroup < 0) {
        // A Set with no open group damages only a load; in save mode the error is just logged.
        if (!m_SaveMode)
            m_Damaged = true;
        g_ErrorLog.Printf("%s", error);
        return nullptr;
    }
    return &m_Store[m_OpenGroup];
}

void QSerialize::PutString(const std::string& text)
{
    // One word per four bytes, plus one, so a zero byte always follows the text; e.g. 5 bytes take
    // 2 words, and 8 bytes take 3 with the last word all zero.
    const std::size_t count = text.size() / 4 + 1;
    Put(static_cast<std::uint32_t>(count));
    std::vector<std::uint8_t> bytes(count * 4, 0);
    // Embedded zero bytes are copied too, but TakeString stops at the first one.
    std::memcpy(bytes.data(), text.data(), text.size());
    for (std::size_t i = 0; i < count; ++i)
        Put(GetLe32(&bytes[i * 4]));
}

bool QSerialize::TakeString(std::string& text, std::size_t maxBytes)
{
    // The Set overloads here call this only with a group open and at least one word left for the
    // count.
    Group& group = m_Store[m_OpenGroup];
    const std::uint32_t count = Take();
    // The writer gives every text at least one word (its ending 0): a count of none is damage,
    // and ends the member before a list of such texts, 4 file bytes each, takes 32 per element.
    if (count > group.Remaining() || count == 0) {
        m_Damaged = true;
        return false;
    }
    // The text is the bytes up to the first 0 within the count's words. The writer always
    // ends a text with a 0, so none within them marks a damaged dump: a count one off could
    // else be evened out by the next text's. The length is found first, so that a text over
    // the bound is refused before it takes any memory.
    const std::uint32_t* words = m_Words.data() + group.front;
    std::size_t length = 0;
    bool ended = false;
    // Scans byte by byte, low byte first, and stops at the first zero; e.g. the words 0x44434241
    // and 0x00000045 give length 5 with ended true.
    for (std::uint32_t i = 0; i < count && !ended; ++i)
        for (int b = 0; b < 4 && !ended; ++b) {
            ended = (words[i] >> (8 * b) & 0xFF) == 0;
            length += ended ? 0 : 1;
        }
    // An over-long text still has its words skipped, so the group stays aligned for the values
    // that follow, yet the read fails.
    if (length > maxBytes) {
        group.front += count;
        g_ErrorLog.Printf("Err. QSerialize: 文字列が長すぎます(%zu バイト. %zu バイトまで).", length, maxBytes);
        MarkDamaged("文字列が長すぎます(" + std::to_string(maxBytes) + " バイトまで)。");
        return false;
    }
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
    group.front += count;
    // A text with no zero byte in its words is still returned, but it marks the dump damaged.
    if (!ended)
        m_Damaged = true;
    return true;
}

void QSerialize::Set(std::uint32_t& value, std::string_view label)
{
    // Each single-value Set follows one pattern. With no open group it returns; in save mode it
    // appends; on an empty group it resets the value and warns; otherwise it takes the value.
    Group* group = OpenGroup("Err. QSerialize::Set(DWORD &)");
    if (!group)
        return;
    if (m_SaveMode) {
        Put(value);
    } else if (group->Remaining() == 0) {
        // An empty group damages the load and returns before any trace line is written.
        value = 0;
        m_Damaged = true;
        WarnIgnored("DWORD", label);
        return;
    } else {
        value = Take();
    }
    if (m_Trace)
        Trace(" DWD:" + LabelText(label) + " " + std::to_string(value) + "\n");
}

void QSerialize::SetVarName(std::uint32_t& key)
{
    Group* group = OpenGroup("Err. QSerialize::SetVarName(DWORD &)");
    if (!group)
        return;
    if (m_SaveMode) {
        Put(key);
    } else if (group->Remaining() == 0) {
        key = 0;
        m_Damaged = true;
        g_ErrorLog.Printf("Warning. シリアライズで無視された変数(VAR)");
        return;
    } else {
        key = Take();
    }
    // The key is shown as up to four bytes, low byte first, cut at its first zero.
    const char bytes[4] = {static_cast<char>(key), static_cast<char>(key >> 8),
                           static_cast<char>(key >> 16), static_cast<char>(key >> 24)};
    if (m_Trace)
        Trace("変数:" + std::string(bytes, strnlen(bytes, 4)) + "\n");
}

void QSerialize::Set(int& value, std::string_view label)
{
    Group* group = OpenGroup("Err. QSerialize::Set(int &)");
    if (!group)
        return;
    if (m_SaveMode) {
        Put(static_cast<std::uint32_t>(value));
    } else if (group->Remaining() == 0) {
        value = 0;
        m_Damaged = true;
        WarnIgnored("int", label);
        return;
    } else {
        // The word's bits become the int, so 0xFFFFFFFF reads back as -1.
        value = static_cast<std::int32_t>(Take());
    }
    if (m_Trace)
        Trace(" Int:" + LabelText(label) + " " + std::to_string(value) + "\n");
}

void QSerialize::Set(std::string& value, std::string_view label)
{
    Group* group = OpenGroup("Err. QSerialize::Set(string &)");
    if (!group)
        return;
    if (m_SaveMode) {
        PutString(value);
    } else if (group->Remaining() == 0) {
        value.clear();
        m_Damaged = true;
        WarnIgnored("string", label);
        return;
    } else if (!TakeString(value)) {
        // A failed text read clears the value and skips the trace; TakeString has already flagged
        // the failure.
        value.clear();
        return;
    }
    if (m_Trace)
        Trace(" Str:" + LabelText(label) + " " + value + "\n");
}

void QSerialize::Set(bool& value, std::string_view label)
{
    Group* group = OpenGroup("Err. QSerialize::Set(bool &)");
    if (!group)
        return;
    if (m_SaveMode) {
        // Saved as 1 or 0; on load, any nonzero word reads as true.
        Put(value ? 1 : 0);
    } else if (group->Remaining() == 0) {
        value = false;
        m_Damaged = true;
        WarnIgnored("bool", label);
        return;
    } else {
        value = Take() != 0;
    }
    if (m_Trace)
        Trace(" Bol:" + LabelText(label) + (value ? " true\n" : " false\n"));
}

void QSerialize::Set(RECT& value, std::string_view label)
{
    static const char kError[] = "Err. QSerialize::Set(RECT &)";
    Group* group = OpenGroup(kError);
    if (!group)
        return;
    if (m_SaveMode) {
        // The sides go in the order left, top, right, bottom, which is the order the load takes
        // them.
        for (std::int32_t side : {value.left, value.top, value.right, value.bottom})
            Put(static_cast<std::uint32_t>(side));
    } else if (group->Remaining() == 0) {
        // Unlike the other Sets, this one leaves the value unchanged when the group is empty.
        m_Damaged = true;
        g_ErrorLog.Printf("Warning. シリアライズ中無視された変数(RECT:%s)", LabelText(label).c_str());
        return;
    } else if (group->Remaining() < 4) {
        // A short group: nothing is taken and the rectangle stays.
        m_Damaged = true;
        g_ErrorLog.Printf("%s", kError);
        return;
    } else {
        value.left = static_cast<std::int32_t>(Take());
        value.top = static_cast<std::int32_t>(Take());
        value.right = static_cast<std::int32_t>(Take());
        value.bottom = static_cast<std::int32_t>(Take());
    }
    if (m_Trace)
        Trace(" Rct:" + LabelText(label) + " (" + std::to_string(value.left) + "," +
              std::to_string(value.top) + ")-(" + std::to_string(value.right) + "," +
              std::to_string(value.bottom) + ")\n");
}

void QSerialize::Set(std::vector<int>* value, std::string_view label)
{
    Group* group = OpenGroup("Err. QSerialize::Set(vector<int> *)");
    if (!group)
        return;
    if (m_SaveMode) {
        // The element count goes first, so a load can bound the read before it reserves.
        Put(static_cast<std::uint32_t>(value->size()));
        for (int element : *value)
            Put(static_cast<std::uint32_t>(element));
    } else {
        // A load always empties the vector first, so every failure below leaves it empty.
        value->clear();
        if (group->Remaining() == 0) {
            m_Damaged = true;
            WarnIgnored("vector<int>", label);
            return;
        }
        const std::uint32_t count = Take();
        // Each element is one word, and the count is checked against the remaining words before
        // reserving, so a damaged count cannot force a large allocation.
        if (count > group->Remaining()) {
            m_Damaged = true;
            // No log line is written here; only the damage flag records this case.
            return;
        }
        value->reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            value->push_back(static_cast<std::int32_t>(Take()));
    }
    // A line per element: built only for the trace.
    if (!m_Trace)
        return;
    std::string line = "vInt:" + LabelText(label) + "[" + std::to_string(value->size()) + "] ";
    for (int element : *value)
        line += std::to_string(element) + ", ";
    Trace(line + "\n");
}

void QSerialize::Set(std::vector<std::int64_t>* value, std::string_view label, std::size_t maxCount)
{
    Group* group = OpenGroup("Err. QSerialize::Set(vector<__int64> *)");
    if (!group)
        return;
    if (m_SaveMode) {
        Put(static_cast<std::uint32_t>(value->size()));
        for (std::int64_t element : *value)
            PutWide(element);
    } else {
        value->clear();
        if (group->Remaining() == 0) {
            m_Damaged = true;
            WarnIgnored("vector<__int64>", label);
            return;
        }
        const std::uint32_t count = Take();
        // Each element takes two words. The product is formed in 64 bits so a count near 2^32
        // cannot wrap, and maxCount adds the caller's own bound.
        if (std::uint64_t{count} * 2 > group->Remaining() || count > maxCount) {
            m_Damaged = true;
            return;
        }
        value->reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            value->push_back(TakeWide());
    }
    // A line per element: built only for the trace.
    if (!m_Trace)
        return;
    std::string line = "vI64:" + LabelText(label) + "[" + std::to_string(value->size()) + "] ";
    for (std::int64_t element : *value)
        line += FormatFixed(element) + ", ";
    Trace(line + "\n");
}

template <typename Element, typename Text>
bool QSerialize::TakeStrings(std::vector<Element>& elements, Text text, const char* error, std::size_t minWords,
                             std::size_t maxBytes, std::size_t maxCount)
{
    // The count word comes first and is bounded by minWords per element before anything is
    // resized.
    const std::uint32_t count = Take();
    // e.g. a count of 3 with minWords 2 passes only when at least 6 words remain and 3 is within
    // maxCount.
    if (std::uint64_t{count} * minWords > Remaining() || count > maxCount) {
        m_Damaged = true;
        g_ErrorLog.Printf("%s", error);
        return false;
    }
    elements.resize(count);
    for (Element& element : elements) {
        // Each element needs a word left for its own count. After a failure the elements already
        // read keep their texts, and the rest stay as resize left them.
        if (Remaining() == 0 || !TakeString(text(element), maxBytes)) {
            m_Damaged = true;
            g_ErrorLog.Printf("%s", error);
            return false;
        }
    }
    return true;
}

void QSerialize::Set(std::vector<std::string>* value, std::string_view label, std::size_t maxBytes,
                     std::size_t maxCount)
{
    static const char kError[] = "Err. QSerialize::Set(vector<string> *)";
    Group* group = OpenGroup(kError);
    if (!group)
        return;
    if (m_SaveMode) {
        // The element count precedes the texts, and PutString writes each text with its own word
        // count.
        Put(static_cast<std::uint32_t>(value->size()));
        for (const std::string& element : *value)
            PutString(element);
    } else {
        if (group->Remaining() == 0) {
            m_Damaged = true;
            WarnIgnored("vector<string>", label);
            return;
        }
        // Each string takes its count word and at least one word of text.
        if (!TakeStrings(*value, [](std::string& element) -> std::string& { return element; }, kError, 2,
                         maxBytes, maxCount))
            return;
    }
    // A line per element: built only for the trace.
    if (!m_Trace)
        return;
    std::string line = "vStr:" + LabelText(label) + "[" + std::to_string(value->size()) + "] ";
    for (const std::string& element : *value)
        line += element + ", ";
    Trace(line + "\n");
}

void QSerialize::Set(std::vector<QValue>* value, std::string_view label)
{
    static const char kError[] = "Err. QSerialize::Set(vector<QValue> *)";
    Group* group = OpenGroup(kError);
    if (!group)
        return;
    if (m_SaveMode) {
        // All texts are written before all numbers, rather than each text with its number, and the
        // load reads them back in that same order.
        Put(static_cast<std::uint32_t>(value->size()));
        for (const QValue& element : *value)
            PutString(element.text);
        for (const QValue& element : *value)
            PutWide(element.number);
    } else {
        if (group->Remaining() == 0) {
            m_Damaged = true;
            WarnIgnored("vector<QValue>", label);
            return;
        }
        // Each element takes a string of at least two words and a number of two.
        if (!TakeStrings(*value, [](QValue& element) -> std::string& { return element.text; }, kError, 4))
            return;
        // The numbers follow all texts; when they run short none is taken.
        if (std::uint64_t{value->size()} * 2 > group->Remaining()) {
            // The texts already read stay in the vector, and each element keeps the number it had
            // before.
            m_Damaged = true;
            g_ErrorLog.Printf("%s", kError);
            return;
        }
        for (QValue& element : *value)
            element.number = TakeWide();
    }
    // A line per element: built only for the trace.
    if (!m_Trace)
        return;
    std::string line = "vVal:" + LabelText(label) + "[" + std::to_string(value->size()) + "] ";
    for (const QValue& element : *value)
        line += element.text + ":" + FormatFixed(element.number) + ", ";
    Trace(line + "\n");
}

void QSerialize::Set(QBoolArray* value, std::string_view label)
{
    static const char kError[] = "Err. QSerialize::Set(QBoolArray *";
    Group* group = OpenGroup(kError);
    if (!group)
        return;
    if (m_SaveMode) {
        // The bit count is saved, then the words; the last word's bits above the size are zero by
        // the array's rule.
        Put(value->GetSize());
        for (std::uint32_t word : value->GetWords())
            Put(word);
    } else {
        if (group->Remaining() == 0) {
            m_Damaged = true;
            WarnIgnored("QBoolArray", label);
            return;
        }
        const std::uint32_t bits = Take();
        // A short group leaves the array as it was.
        if (QBoolArray::WordsFor(bits) > group->Remaining()) {
            m_Damaged = true;
            g_ErrorLog.Printf("%s", kError);
            return;
        }
        // Resizing to 0 empties the array, and then no words are taken.
        value->Resize(bits);
        // SetWord masks the last word, so any bits above the size in the file are dropped.
        for (std::size_t i = 0; i < value->GetWords().size(); ++i)
            value->SetWord(i, Take());
    }
    // A line per element: built only for the trace.
    if (!m_Trace)
        return;
    std::string line = "vBol:" + LabelText(label) + "[" + std::to_string(value->GetSize()) + "] ";
    for (std::uint32_t i = 0; i < value->GetSize(); ++i)
        line += value->Get(i) ? 'o' : '.';
    Trace(line + "\n");
}

bool QSerialize::IsStoreWritable() const
{
    std::set<std::pair<std::uint32_t, std::uint32_t>> heads;
    // A load dropped its headless groups and kept only their count, so writing this store would
    // lose them; the save is refused.
    if (m_HeadlessGroups > 0) {
        g_ErrorLog.Printf("Err2. QSerialize::Save(...)");
        return false;
    }
    for (const Group& group : m_Store) {
        // Every group must still have its tag and id unread, or it would be written without a
        // head.
        if (group.Remaining() < 2) {
            g_ErrorLog.Printf("Err2. QSerialize::Save(...)");
            return false;
        }
        // emplace reports false for a pair already seen, so a repeated tag and id refuses the save
        // with its own code.
        if (!heads.emplace(m_Words[group.front], m_Words[group.front + 1]).second) {
            g_ErrorLog.Printf("Err3. QSerialize::Save(...)");
            return false;
        }
    }
    return true;
}

bool QSerialize::CheckBeforeSave(const std::string& name) const
{
    // An empty name is refused before the store is checked.
    if (name.empty()) {
        g_ErrorLog.Printf("Err. QSerialize::Save(...)");
        return false;
    }
    return IsStoreWritable();
}

bool QSerialize::Save(const std::string& name, bool append)
{
    if (!CheckBeforeSave(name))
        return false;

    // With append the new file is the present content followed by the dump.
    std::vector<std::uint8_t> bytes;
    if (append) {
        // A file that cannot be opened is not an error; the dump is then written alone.
        if (std::unique_ptr<HostFile> present = HostFile::OpenRead(name)) {
            std::uint64_t size = 0;
            // The size is bounded before the buffer is sized from it.
            if (!present->Size(size) || size > SIZE_MAX / 2) {
                g_ErrorLog.Printf("Err5. QSerialize::Save(%s)", name.c_str());
                return false;
            }
            bytes.resize(static_cast<std::size_t>(size));
            if (!present->ReadExact(bytes.data(), bytes.size())) {
                g_ErrorLog.Printf("Err5. QSerialize::Save(%s)", name.c_str());
                return false;
            }
        }
    }
    // bytes is moved in, so the present content is not copied again.
    return WriteDump(name, std::move(bytes));
}

bool QSerialize::SaveAfter(const std::string& name, std::span<const std::uint8_t> prefix)
{
    if (!CheckBeforeSave(name))
        return false;
    return WriteDump(name, std::vector<std::uint8_t>(prefix.begin(), prefix.end()));
}

bool QSerialize::WriteDump(const std::string& name, std::vector<std::uint8_t> bytes)
{
    // Made at its size: grown by doubling, the file's image could take twice the file and more.
    std::size_t words = 1 + m_Store.size();
    // The reserve counts one word for the group count, one length per group, and each group's
    // unread words; e.g. two groups with 3 and 5 unread words reserve 11 words.
    for (const Group& group : m_Store)
        words += group.Remaining();
    bytes.reserve(bytes.size() + 4 * words);
    PutLe32(bytes, static_cast<std::uint32_t>(m_Store.size()));
    for (const Group& group : m_Store)
        PutLe32(bytes, static_cast<std::uint32_t>(group.Remaining()));
    // Only the words from front onward are written, so words a load consumed are dropped and the
    // lengths written above match.
    for (const Group& group : m_Store)
        for (std::size_t i = group.front; i < group.end; ++i)
            PutLe32(bytes, m_Words[i]);

    if (WriteHostFileSafely(name, bytes.data(), bytes.size()) != kHostWriteOk) {
        // The log call may change errno, so its value is kept and restored around the log line.
        const int error = errno;  // for the caller's message
        g_ErrorLog.Printf("Err5. QSerialize::Save(%s)", name.c_str());
        errno = error;
        return false;
    }
    if (m_Trace) {
        std::string counts = "<< " + std::to_string(m_Store.size()) + " >>  ";
        for (const Group& group : m_Store)
            counts += std::to_string(group.Remaining()) + ", ";
        Trace("● " + name + " ●\n");
        Trace(counts + "\n");
    }
    return true;
}

bool QSerialize::HasGroup(std::string_view tag, std::uint32_t id) const
{
    // Uses the same look-up as Start but takes nothing, so the group can still be opened
    // afterwards.
    return m_Heads.Find(TagWord(tag), id).group != GroupHeadIndex::kNone;
}

bool QSerialize::IsReadWhole() const
{
    // Words in headless groups dropped at load could never be read, so any of them means the dump
    // was not read whole.
    if (m_HeadlessWords > 0)
        return false;
    for (const Group& group : m_Store)
        if (group.Remaining() > 0)
            return false;
    return true;
}

bool QSerialize::Load(const std::string& name, int offset)
{
    // The store and index are emptied first, so a failed load leaves nothing of the previous one;
    // save mode is left as it is.
    m_Words = {};
    m_Store = {};
    m_HeadlessGroups = 0;
    m_HeadlessWords = 0;
    m_Heads.Clear();
    m_OpenGroup = -1;
    m_Damaged = false;
    m_DamageReason.clear();
    if (name.empty()) {
        g_ErrorLog.Printf("Err. QSerialize::Load(...)");
        return false;
    }
    std::unique_ptr<HostFile> file = HostFile::OpenRead(name);
    if (!file)
        return false;
    std::uint64_t size = 0;
    if (!file->Size(size))
        return false;
    // The file must hold the start plus the group-count word; e.g. offset 100 needs at least 104
    // bytes.
    const std::uint64_t needed = offset > 0 ? std::uint64_t(offset) + 4 : 4;
    if (size < needed)
        return false;

    std::uint64_t start = 0;
    // A positive offset is the dump's start, -1 reads the start from the file's first word, and
    // any other value starts at byte 0.
    if (offset > 0) {
        start = static_cast<std::uint64_t>(offset);
    } else if (offset == -1) {
        std::uint8_t first[4];
        if (!file->ReadExact(first, sizeof first)) {
            g_ErrorLog.Printf("Err6. QSerialize::Load(...)");
            return false;
        }
        // The stored start is checked below: a start at or past the end leaves no words, and the
        // load fails.
        start = GetLe32(first);
    }
    if (!file->Seek(start)) {
        g_ErrorLog.Printf(offset == -1 ? "Err6. QSerialize::Load(...)" : "Err5. QSerialize::Load(...)");
        return false;
    }

    // Every count is checked against the words left in the file before anything is
    // allocated, so a damaged dump can neither over-read nor make huge allocations.
    std::uint64_t wordsLeft = start < size ? (size - start) / 4 : 0;
    std::vector<std::uint32_t> head;
    // Only whole words count; e.g. 25 bytes after the start give 6 words.
    if (wordsLeft < 1 || !ReadWords(*file, head, 1))
        return false;
    --wordsLeft;
    const std::uint32_t groupCount = head[0];
    // Each group needs a length word, so the group count cannot exceed the words left.
    if (groupCount > wordsLeft)
        return false;
    std::vector<std::uint32_t> lengths;
    if (!ReadWords(*file, lengths, groupCount))
        return false;
    wordsLeft -= groupCount;
    // Lengths are summed in 64 bits, so many large lengths cannot wrap before the check.
    std::uint64_t total = 0;
    for (std::uint32_t length : lengths)
        total += length;
    if (total > wordsLeft)
        return false;
    // The words in one block; a group too short for a head (a dump may hold millions of empty
    // ones) is only counted.
    std::vector<std::uint32_t> words;
    if (!ReadWords(*file, words, static_cast<std::size_t>(total)))
        return false;
    // Only groups of two or more words get a Group entry; they are counted first so the store can
    // be reserved exactly.
    std::size_t headed = 0;
    for (std::uint32_t length : lengths)
        headed += length >= 2 ? 1 : 0;
    std::vector<Group> store;
    store.reserve(headed);
    std::size_t from = 0;
    std::size_t to = 0;
    for (std::uint32_t length : lengths) {
        if (length < 2) {
            ++m_HeadlessGroups;
            m_HeadlessWords += length;
        } else {
            // Headed groups are packed down in place over the skipped short ones. Because to never
            // passes from, a copy never overwrites words still to be read.
            std::copy_n(words.begin() + static_cast<std::ptrdiff_t>(from), length,
                        words.begin() + static_cast<std::ptrdiff_t>(to));
            store.push_back(Group{to, to + length});
            to += length;
        }
        from += length;
    }
    // The array is cut to the packed words, and shrink_to_fit asks to return the spare capacity.
    words.resize(to);
    words.shrink_to_fit();
    m_Words = std::move(words);
    m_Store = std::move(store);
    if (m_Trace) {
        std::string counts = "<< " + std::to_string(groupCount) + " >>  ";
        for (std::uint32_t length : lengths)
            counts += std::to_string(length) + ", ";
        Trace("\n■ " + name + " ■\n");
        Trace(counts + "\n");
    }
    // The lengths are released before IndexHeads builds the head array.
    lengths = {};
    // Indexing runs after m_Store is set, because it reads the heads from the loaded words.
    IndexHeads();
    return true;
}
