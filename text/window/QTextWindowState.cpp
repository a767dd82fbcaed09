/*
 * Keeps two parallel per-line lists, picture group and handle group. SetLineGroups grows them
 * together, so any index valid in one is valid in the other. Reads at a negative index or past the
 * end give -1.
 */
#include "text/window/QTextWindowState.h"

void QTextWindowState::SetLineGroups(std::int32_t line, std::int32_t pictureKey, std::int32_t handleKey)
{
    if (line < 0)
        return;
    const auto size = static_cast<std::size_t>(line) + 1;
    if (m_LinePictureGroups.size() < size) {
        m_LinePictureGroups.resize(size, -1);
        m_LineHandleGroups.resize(size, -1);
    }
    m_LinePictureGroups[size - 1] = pictureKey;
    m_LineHandleGroups[size - 1] = handleKey;
}

namespace {
std::int32_t EntryOf(const std::vector<std::int32_t>& list, std::int32_t line)
{
    // Negative or past-the-end lines read as having no group.
    if (line < 0 || static_cast<std::size_t>(line) >= list.size())
        return -1;
    return list[static_cast<std::size_t>(line)];
}
} // namespace

std::int32_t QTextWindowState::GetLinePictureGroup(std::int32_t line) const { return EntryOf(m_LinePictureGroups, line); }
std::int32_t QTextWindowState::GetLineHandleGroup(std::int32_t line) const { return EntryOf(m_LineHandleGroups, line); }

void QTextWindowState::ForgetLineGroups()
{
    m_LinePictureGroups.clear();
    m_LineHandleGroups.clear();
}
