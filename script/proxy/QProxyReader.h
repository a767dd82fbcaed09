#pragma once
// The line reader of the script reader: a ':' name is served from g_ProxyFiles (or the
// table of a QProxyFilesView), any other name is read whole through the file layer.
#include <cstdint>
#include <string_view>

#include "foundation/files/DataFile.h"

class QProxyReader {
public:
    // 0 opened; -1 empty name; 7 no in-memory file of that ':' name; else the file
    // layer's CDataFile::Read code.
    int Open(std::string_view name);
    // 0 a line (zero-terminated in buffer), 1 end of data, 2 the line does not fit
    // size bytes with its terminator, 3 the in-memory file no longer exists.
    // In-memory lines come back whole: a CR or LF inside them stays.
    int ReadLine(char* buffer, std::int32_t size);
    void Close();

    // The file layer's object (the file-layer branch reads through it).
    CDataFile& GetDataFile() { return m_DataFile; }

private:
    CDataFile m_DataFile;
    std::int32_t m_ProxyIndex = -1;   // -1: the file belongs to the file layer
    std::int32_t m_LineCursor = 0;    // next line of the in-memory file
};
