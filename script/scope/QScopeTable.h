#pragma once
// One variable scope: the variables declared in it, by four-byte key.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/types/QValue.h"
#include "script/scope/QVariableMap.h"

class QSerialize;

class QScopeTable {
public:
    // Most elements one variable may have; larger declarations are cut to it.
    static constexpr std::int64_t kMaxElements = 1048576;

    // Declares name with count elements (below 1 taken as 1). A second declaration
    // of the key is reported and changes nothing.
    void Define(std::string_view name, std::int64_t count);

    // Whether this table gave the element. A table that has the key but not the
    // element reports the subscript error (name: the reference's text). GetString gives a view
    // of the element, good until the table changes.
    bool GetNumber(std::string_view name, std::int64_t index, QFixed& out) const;
    bool GetString(std::string_view name, std::int64_t index, std::string_view& out) const;
    // Whether this table took the value; same subscript report.
    bool SetNumber(QFixed number, std::string_view name, std::int64_t index);
    bool SetString(std::string_view text, std::string_view name, std::int64_t index);
    // Whether this table has the variable. Copies numbers from element start on;
    // a negative start skips that many numbers; nothing beyond the end is stored.
    bool SetNumberArray(std::string_view name, std::int64_t start, std::span<const QFixed> numbers);

    void Clear() { VarData.clear(); }

    // id >= 0: group "VLC" with that id; -1: "VWD"; -2: "VGM" (both with id 0). Both set
    // the serializer's mode themselves.
    void Save(QSerialize& serializer, std::int32_t id);
    // Stored variables replace those of the same key (of a key stored twice, the later one
    // stays), in any order of keys. False when the store
    // lacks the group (nothing changes then). A string over the script's bound is not taken:
    // the store is marked damaged, and no variable after the first damaged one is read.
    bool Load(QSerialize& serializer, std::int32_t id);

    QVariableMap VarData;
};
