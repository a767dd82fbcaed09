#pragma once
// Save data as tagged groups of 32-bit words. A save routine calls SetSaveMode(true) and,
// per group, Start, the typed Set members in a fixed order, End; its load routine makes the
// same calls after SetSaveMode(false) and gets every value back by position. Labels only
// name values in the trace file "SaveData.txt" and in warnings. Problems go to g_ErrorLog.
//
// Dump file (unsigned 32-bit little-endian words): N, the N group lengths (head included),
// then every group's words. A group's head is its tag word (first 4 bytes of the tag,
// 0-padded) and its id.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/serialize/GroupHeadIndex.h"
#include "foundation/serialize/QBoolArray.h"
#include "foundation/types/QValue.h"
#include "foundation/types/Rect.h"



class QSerialize {
public:
    // The bound of a string load when the reader gives none: whatever the file holds.
    static constexpr std::size_t kNoStringBound = static_cast<std::size_t>(-1);
    // The bound of an element count when the reader gives none: whatever the group holds.
    static constexpr std::size_t kNoCountBound = static_cast<std::size_t>(-1);

    QSerialize() = default;

    void SetSaveMode(bool save) { m_SaveMode = save; }
    bool GetSaveMode() const { return m_SaveMode; }
    void SetTrace(bool on) { m_Trace = on; }
    // Tests: the next trace line is the process's first again, which empties "SaveData.txt".
    static void ResetTraceFileForTest();
    // Empties the store, load mode, no open group; the trace switch stays.
    void Clear();
    // Every group back at its first word, as the store was loaded (or saved), no group open and
    // no damage noted: a store can be checked by reading it, then read again for real.
    void Rewind();

    void Start(std::string_view tag, std::uint32_t id = 0);
    void End();

    void Set(std::uint32_t& value, std::string_view label);  // DWORD
    void SetVarName(std::uint32_t& key);                      // four-character key
    void Set(int& value, std::string_view label);
    void Set(std::string& value, std::string_view label);
    void Set(bool& value, std::string_view label);
    void Set(RECT& value, std::string_view label);
    void Set(std::vector<int>* value, std::string_view label);
    // Loading, a count of more than maxCount elements is damage: the vector is left empty, as a
    // short group leaves it.
    void Set(std::vector<std::int64_t>* value, std::string_view label, std::size_t maxCount = kNoCountBound);
    // Loading, a string of more than maxBytes bytes is refused as damaged, its reason naming the
    // bound, and ends the member as a short group does; nothing is allocated for it. So is a count
    // of more than maxCount strings, before any is made.
    void Set(std::vector<std::string>* value, std::string_view label, std::size_t maxBytes = kNoStringBound,
             std::size_t maxCount = kNoCountBound);
    void Set(std::vector<QValue>* value, std::string_view label);
    void Set(QBoolArray* value, std::string_view label);

    // Writes the store as a dump: the whole file (append false) or after its present
    // content (append true), through a temporary file renamed over it. The name is taken
    // as given (relative names against the process's working folder). False when the store
    // is refused (empty name, a group without head, a repeated tag and id) or the file
    // cannot be written (errno then tells why); the store is left as it was.
    bool Save(const std::string& name, bool append);
    // Writes prefix, then the dump, as one new file (through a temporary file renamed over
    // it); refused and failing as Save.
    bool SaveAfter(const std::string& name, std::span<const std::uint8_t> prefix);
    // Replaces the store by the dump at offset (0 or below: the start; -1: at the offset
    // held in the file's first word). False, with an empty store, when the file is missing,
    // too short, or its counts run past its end. It takes memory and time in proportion to the
    // file, whatever its counts claim.
    bool Load(const std::string& name, int offset);

    // Whether the store holds a group of that tag and id (at its start, not yet consumed).
    bool HasGroup(std::string_view tag, std::uint32_t id = 0) const;

    // Whether the loads since the last Load or Clear found the store unlike what was asked of
    // it: a missing group, a value past a group's end, a count or string length beyond its
    // group or unlike the writer's, or a value a reader refused. Words a reader left are
    // IsReadWhole's.
    bool IsDamaged() const { return m_Damaged; }
    // A reader's own check (a count, an index, a range) refused what it read. A reason, when
    // given, says why in words for the player's box (code page 932); the first one is kept.
    void MarkDamaged(std::string_view reason = {})
    {
        m_Damaged = true;
        if (m_DamageReason.empty())
            m_DamageReason = reason;
    }
    // The first reason given to MarkDamaged since the last Load or Clear; empty when none was.
    const std::string& GetDamageReason() const { return m_DamageReason; }
    // Whether every group of the store was read to its end (a count read too small leaves
    // words, a group no reader asked for all of its words).
    bool IsReadWhole() const;

    // The four-byte tag word of a tag text.
    static std::uint32_t TagWord(std::string_view tag);

private:
    // A group's words are m_Words[begin, end), its begin being the end of the group before it (0
    // for the first): the store is one block of words, so a group costs two offsets however
    // short it is. A load consumes a group's words from front on.
    struct Group {
        std::size_t front = 0;
        std::size_t end = 0;
        std::size_t Remaining() const { return end - front; }
    };

    // The open group, or null after reporting error when none is open.
    Group* OpenGroup(const char* error);
    // The open group's words: appended at its end (saving), taken from its front (loading).
    void Put(std::uint32_t word);
    std::uint32_t Take() { return m_Words[m_Store[m_OpenGroup].front++]; }
    // A 64-bit value as two words, low first.
    void PutWide(std::int64_t value);
    std::int64_t TakeWide();
    std::size_t Remaining() const { return m_Store[m_OpenGroup].Remaining(); }
    std::size_t GroupBegin(std::size_t group) const { return group == 0 ? 0 : m_Store[group - 1].end; }
    // Makes every group findable by Start again, from its present front.
    void IndexHeads();
    // Appends a line to "SaveData.txt" while tracing. Callers build a line only while tracing: a
    // slot may hold millions of values, and formatting each costs more than reading it.
    void Trace(const std::string& line);
    // Reads a string laid out as Set(string &) does from the open group; false (nothing
    // changed, the store damaged) when the group is short or the count is 0, or (its words
    // consumed) when it holds more than maxBytes bytes. The count word is consumed either way.
    bool TakeString(std::string& text, std::size_t maxBytes = kNoStringBound);
    void PutString(const std::string& text);
    // A name and a store fit to write (each fault reported); run before a save reads or writes.
    bool CheckBeforeSave(const std::string& name) const;
    // Appends the store's dump to bytes and writes them.
    bool WriteDump(const std::string& name, std::vector<std::uint8_t> bytes);
    bool IsStoreWritable() const;
    // Reads an element count, then one string per element into text(element); false after
    // reporting error when the group cannot hold the count (each element takes at least
    // minWords words: more are damage, refused before anything is allocated for them) or the
    // count passes maxCount, or when the group runs short (the elements read so far stay).
    template <typename Element, typename Text>
    bool TakeStrings(std::vector<Element>& elements, Text text, const char* error, std::size_t minWords,
                     std::size_t maxBytes = kNoStringBound, std::size_t maxCount = kNoCountBound);

    std::vector<std::uint32_t> m_Words;
    std::vector<Group> m_Store;
    // Groups of a loaded dump too short to hold a head: no Start finds them, so only their
    // number and their words' are kept (they make the store unfit to save, and the words unread).
    std::size_t m_HeadlessGroups = 0;
    std::size_t m_HeadlessWords = 0;
    GroupHeadIndex m_Heads;
    bool m_SaveMode = false;
    std::int64_t m_OpenGroup = -1;
    bool m_Trace = false;
    bool m_Damaged = false;
    std::string m_DamageReason;
};
