#pragma once
// The script runner's reader of data files (number arrays "#DT0".."#DT4", string
// arrays "$DT5".."$DT9") and array files (rows of characters after '>', each
// character standing for a value given by "$DVL" and "#DVN").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/types/QValue.h"
#include "script/file/QScriptFile.h"

class QDataFileReader {
public:
    // A non-empty name loads the file anew; then array n (0-9) is selected, any
    // other n selects nothing.
    void Select(std::string_view name, std::int32_t n);
    // The next value of the selected array; false (0 or "") when it is exhausted.
    bool NextNumber(QFixed& value);
    bool NextString(std::string& text);
    // Values asked for since the last Select, exhausted asks included.
    std::int64_t GetReadCount() const { return m_Reads; }
    // The values of every array row of the file, row after row. A character that
    // "$DVL" does not define is logged and skipped.
    void ReadArray(std::string_view name, std::vector<QFixed>& values);

private:
    QScriptFile m_File;
    std::int64_t m_Reads = 0;
};
