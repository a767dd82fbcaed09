// Settings files: a settings image is the file "set.ini" of a scratch folder; the keys its
// lines name (and two fixed ones) are read as text, number and integer, then written,
// replaced and deleted, and the rewritten file read again.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/QIniFileOps.h"
#include "harness/FuzzSupport.h"

namespace {

constexpr std::size_t kLargestKeys = 16;  // keys taken from the image

void ReadKey(const std::string& file, const std::string& key)
{
    std::string text;
    std::int64_t number = 0;
    int integer = 0;
    QIniFileOps::ReadString(file, key, text);
    QIniFileOps::ReadNumber(file, key, number);
    QIniFileOps::ReadInt(file, key, integer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (!WriteFuzzFile("set.ini", {data, size}))
        return 0;
    const std::string file = FuzzEngineFolder() + "\\set.ini";

    std::vector<std::string> lines;
    QIniFileOps::ReadLines(file, lines);
    std::vector<std::string> keys{"Volume", "=="};
    for (const std::string& line : lines) {
        if (keys.size() >= kLargestKeys)
            break;
        keys.push_back(line.substr(0, line.find('=')));
    }
    for (const std::string& key : keys)
        ReadKey(file, key);

    // The last line's text is the value written (CR and LF in it are dropped).
    const std::string value = lines.empty() ? std::string("12.5") : lines.back();
    const std::string& key = keys.back();
    QIniFileOps::WriteString(file, key, value);
    QIniFileOps::WriteNumber(file, "Volume", static_cast<std::int64_t>(size) * 12345678);
    QIniFileOps::WriteNumberOrDelete(file, keys[keys.size() / 2], 0, 0);
    QIniFileOps::WriteStringOrDelete(file, key + "2", value, "");
    ReadKey(file, key);
    QIniFileOps::DeleteKey(file, key);
    ReadKey(file, key);
    return 0;
}
