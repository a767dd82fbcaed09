#pragma once
// Saving and restoring one call-stack entry: group "SCF" with the entry's position as id.
#include <cstdint>

class QScriptFile;
class QSerialize;

void SaveScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position);
// False when the store has no such group: the entry is then left cleared.
bool RestoreScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position);
