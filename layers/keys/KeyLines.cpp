/*
 * Walks a definition key's lines through the script file: the key is selected, then GetNumbers is
 * called once per line. Each call yields a line of n values (result 0), the end (result 1) or a
 * short line (anything else). The whole-value variant converts each line before the handler sees
 * it. ReadWholeKeyLines collects every line into a vector.
 */
#include "layers/keys/KeyLines.h"

#include <algorithm>
#include <climits>

#include "script/file/QScriptFile.h"

// 3,000,000,000 becomes INT_MAX and -3,000,000,000 becomes INT_MIN.
int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

QKeyLines ForEachKeyLine(QScriptFile& file, std::string_view key, int n,
                         const std::function<bool(std::span<const QFixed>)>& take)
{
    file.SelectKey(key);
    // At least one element, so data() is a real buffer even when n is 0.
    std::vector<QFixed> line(static_cast<size_t>(std::max(n, 1)));
    for (;;) {
        // One buffer is reused for every line, so a handler must copy values it keeps.
        const int result = file.GetNumbers(line.data(), n);
        if (result == 1)
            return QKeyLines::Done;
        if (result != 0)
            return QKeyLines::Short;
        if (!take(std::span<const QFixed>(line.data(), static_cast<size_t>(n))))
            return QKeyLines::Stopped;
    }
}

QKeyLines ForEachWholeKeyLine(QScriptFile& file, std::string_view key, int n,
                              const std::function<bool(std::span<const std::int64_t>)>& take)
{
    // Also reused across lines: the span passed to take holds only during that call.
    std::vector<std::int64_t> whole(static_cast<size_t>(std::max(n, 0)));
    return ForEachKeyLine(file, key, n, [&](std::span<const QFixed> values) {
        std::transform(values.begin(), values.end(), whole.begin(), WholeValue);
        return take(whole);
    });
}

// The handler never stops, so only a short line gives false; lines already read stay in out.
bool ReadWholeKeyLines(QScriptFile& file, std::string_view key, int n, std::vector<std::vector<std::int64_t>>& out)
{
    return ForEachWholeKeyLine(file, key, n, [&](std::span<const std::int64_t> values) {
               out.emplace_back(values.begin(), values.end());
               return true;
           }) != QKeyLines::Short;
}
