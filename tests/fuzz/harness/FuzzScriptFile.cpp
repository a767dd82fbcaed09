// QScriptFile parsing of a definition or script file (through a lent memory block), then the
// typed getters over every key the file defines, the label look-ups and the line accessors,
// and the evaluation of every compiled line over an empty scope.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/LentMemory.h"
#include "harness/FuzzSupport.h"
#include "script/file/QScriptFile.h"
#include "script/scope/QScope.h"

namespace {

constexpr std::int32_t kLargestCount = 40;   // values asked of one key at once
constexpr std::int32_t kLargestRun = 256;    // lines evaluated

// The four-byte keys and the labels of the lines that define them.
void CollectNames(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& labels)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty() && (line[0] == '$' || line[0] == '#'))
            keys.emplace_back(line.substr(0, 4));
        else if (!line.empty() && line[0] == ':')
            labels.emplace_back(line.substr(0, line.find_first_of("\r\n")));
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> copy(data, data + size);
    CLentMemoryBlock lent(copy.data(), copy.size());
    QScriptFile file;
    if (!file.Load(lent.GetName(), -1))
        return 0;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> keys;
    std::vector<std::string> labels;
    CollectNames(text, keys, labels);
    keys.emplace_back("#NON");
    for (const std::string& key : keys) {
        QFixed number = 0;
        std::string string;
        file.GetNumber(key, number, 7);
        file.GetString(key, string, "none");
        QFixed numbers[kLargestCount];
        std::string strings[kLargestCount];
        for (std::int32_t n : {0, 1, 3, kLargestCount}) {
            file.SelectKey(key);
            file.GetNumbers(numbers, n);
            file.SelectKey(key);
            file.GetStrings(strings, n);
        }
        file.SelectKey(key);
        while (file.NextNumber(number, 0) || file.NextString(string, {})) {}
    }
    for (const std::string& label : labels)
        file.FindLabel(label);
    for (std::int32_t n : {-1, 0, 7, 999, 1000, 3599, 3600})
        file.FindNumberLabel(n);

    QScope scope;
    const std::int32_t count = file.GetLineCount();
    for (std::int32_t i = -1; i <= count; ++i) {
        file.GetCommandId(i);
        file.GetSourceLine(i);
        if (i < 0 || i >= count || i >= kLargestRun)
            continue;
        file.GetLineText(i);
        file.GetLine(i);
        file.EvaluateArguments(i, scope);
    }
    return 0;
}
