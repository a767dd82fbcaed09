#pragma once
// Saving and restoring one call-stack entry: group "SCF" with the entry's position as id.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/types/QValue.h"

class QScriptFile;
class QSerialize;

// The members of an "SCF" group.
struct QSavedScriptEntry {
    std::string name;
    std::int32_t execLine = 0;
    std::vector<QValue> argument;
    std::vector<QValue> subCallArg;
    std::vector<QValue> subCallRet;
};

void SaveScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position);
// Reads the group into saved; false when the store has no such group.
bool ReadScriptEntry(QSerialize& serializer, std::uint32_t position, QSavedScriptEntry& saved);
// False when the store has no such group: the entry is then left cleared. The file is read
// anew, unless sameFile names an entry already restored of that file, whose parsed content
// it then shares.
bool RestoreScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position,
                        const std::function<const QScriptFile*(const std::string& name)>& sameFile = {});
