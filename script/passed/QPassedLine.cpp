/*
 * Keeps read-line flags per script file and writes them to, and reads them from, the read-line
 * flags file. Each constructed object becomes the current record through a file-level pointer. Its
 * destructor clears that pointer only while it still points at that object. AddFile gives the
 * index that IsPassed and SetPassed take. Save and Load use group "IPL": a count, then name and
 * flag-array pairs.
 */
#include "script/passed/QPassedLine.h"

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/EnvPath.h"
#include "platform/fs/HostFile.h"

namespace {
QPassedLine* g_CurrentPassedLine = nullptr;
}

QPassedLine::QPassedLine()
{
    g_CurrentPassedLine = this;
}

QPassedLine::~QPassedLine()
{
    if (g_CurrentPassedLine == this)
        g_CurrentPassedLine = nullptr;
}

QPassedLine* QPassedLine::GetCurrent()
{
    return g_CurrentPassedLine;
}

int QPassedLine::AddFile(std::string_view name, std::int32_t lineCount)
{
    // Names are lowered before the linear search, so lookups ignore case.
    std::string lower(name);
    ToLowerDbcs(lower);
    // A line count of zero or less gives an empty flag array.
    const std::uint32_t bits = lineCount > 0 ? static_cast<std::uint32_t>(lineCount) : 0;
    for (std::size_t i = 0; i < m_Names.size(); ++i) {
        if (m_Names[i] != lower)
            continue;
        if (m_Bits[i].GetSize() != bits) {
            // The script changed since its flags were written: drop them all.
            m_Bits[i].Clear();
            m_Bits[i].Resize(bits);
        }
        return static_cast<int>(i);
    }
    m_Names.push_back(std::move(lower));
    m_Bits.emplace_back();
    m_Bits.back().Resize(bits);
    return static_cast<int>(m_Names.size() - 1);
}

bool QPassedLine::IsPassed(int index, std::int32_t line)
{
    if (index < 0 || index >= GetFileCount()) {
        g_ErrorLog.Printf("QPassedLine::IsPassed %d", index);
        return false;
    }
    // Negative lines are rejected here; lines past the end are left to QBoolArray::Get.
    return line >= 0 && m_Bits[static_cast<std::size_t>(index)].Get(static_cast<std::uint32_t>(line));
}

void QPassedLine::SetPassed(int index, std::int32_t line)
{
    if (index < 0 || index >= GetFileCount()) {
        g_ErrorLog.Printf("QPassedLine::SetPassed %d", index);
        return;
    }
    if (line >= 0)
        m_Bits[static_cast<std::size_t>(index)].Set(static_cast<std::uint32_t>(line), true);
}

bool QPassedLine::Save()
{
    const std::string path = GetReadLineFlagsPath();
    // No path counts as a successful save.
    if (path.empty())
        return true;
    QSerialize serializer;
    serializer.SetSaveMode(true);
    serializer.Start("IPL", 0);
    std::uint32_t count = static_cast<std::uint32_t>(m_Names.size());
    // The count goes first so Load knows how many pairs follow.
    serializer.Set(count, "");
    for (std::size_t i = 0; i < m_Names.size(); ++i) {
        serializer.Set(m_Names[i], "");
        serializer.Set(&m_Bits[i], "");
    }
    serializer.End();
    return serializer.Save(path, false);
}

QPassedLine::LoadResult QPassedLine::Load()
{
    const std::string path = GetReadLineFlagsPath();
    if (path.empty())
        return LoadResult::NotRead;
    QSerialize serializer;
    if (!serializer.Load(path, 0))
        return HostNameExists(MakeFullPath(path)) ? LoadResult::Damaged : LoadResult::NotRead;
    serializer.SetSaveMode(false);
    serializer.Start("IPL", 0);
    std::uint32_t count = 0;
    serializer.Set(count, "");
    // The count comes from the file: nothing is allocated for it up front. Every
    // recorded name is non-empty, so an empty one means the group ran out.
    std::vector<std::string> names;
    std::vector<QBoolArray> bits;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        QBoolArray flags;
        serializer.Set(name, "");
        if (name.empty())
            break;
        serializer.Set(&flags, "");
        names.push_back(std::move(name));
        bits.push_back(std::move(flags));
    }
    serializer.End();
    // Every name the count promised, and nothing after them: what the record writes.
    if (names.size() != count || serializer.IsDamaged() || !serializer.IsReadWhole())
        return LoadResult::Damaged;
    // Both arrays are moved only here, so m_Names and m_Bits keep the same length.
    m_Names = std::move(names);
    m_Bits = std::move(bits);
    return LoadResult::Loaded;
}
