#pragma once
// Saving and restoring one call-stack entry: group "SCF" with the entry's position as id.
#include <cstdint>
#include <functional>
#include <string>

class QScriptFile;
class QSerialize;

void SaveScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position);
// False when the store has no such group: the entry is then left cleared. The file is read
// anew, unless sameFile names an entry already restored of that file, whose parsed content
// it then shares.
bool RestoreScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position,
                        const std::function<const QScriptFile*(const std::string& name)>& sameFile = {});
