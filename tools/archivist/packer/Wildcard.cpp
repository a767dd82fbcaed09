#include "tools/archivist/packer/Wildcard.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool MatchFrom(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0, p = 0;
    // Last "*" seen (in either string) and where the other side stood, for backtracking.
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size() || p < pattern.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
            continue;
        }
        if (n < name.size() && name[n] == '*') {
            // A "*" in the name matches any run of the pattern.
            return MatchFrom(pattern.substr(p), name.substr(n));
        }
        if (n < name.size() && p < pattern.size() &&
            (pattern[p] == '?' || name[n] == '?' || Upper(name[n]) == Upper(pattern[p]))) {
            ++n;
            ++p;
            continue;
        }
        if (starP != std::string_view::npos && starN < name.size()) {
            p = starP + 1;
            n = ++starN;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

bool MatchWildcard(std::string_view name, std::string_view pattern)
{
    return MatchFrom(name, pattern);
}
