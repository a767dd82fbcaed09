#pragma once
// The process-wide table of text files that live only in memory. Their names
// begin with ':' and are kept in lower case; a file's index is its handle and
// stays valid, since files are only added or emptied (restoring a save that
// holds files replaces the table in the same order).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/serialize/SaveParticipant.h"

class QSerialize;

struct QProxyFile {
    std::string FileName;             // lower case, begins with ':'
    std::vector<std::string> Lines;   // without line ends

    bool operator==(const QProxyFile&) const = default;
};

class QProxyFiles : public ISaveParticipant {
public:
    // Holds the eight built-in files; m_Modified stays false.
    QProxyFiles();

    // Creates a file or empties the one of that name (case-insensitive) and returns
    // its index; -1 for an empty name, -2 for a name not beginning with ':'.
    std::int32_t AddFile(std::string_view name);
    // Appends a copy of line; a bad index is ignored.
    void AppendLine(std::int32_t index, std::string_view line);
    // printf-style; the result is cut at 1024 bytes. Outside text must travel as an
    // argument, never as the format.
    void AddLine(std::int32_t index, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Group "FPX": saving, every file once something was added at run time, else a count of 0;
    // restoring, a count of 0 leaves the table as it is and n files replace it, in index order.
    void Exchange(QSerialize& serializer) override;
    void CheckSaved(QSerialize& serializer) const override;

    // Index of the file named name (lower-cased first), -1 when there is none.
    std::int32_t Find(std::string_view name) const;
    std::int32_t GetFileCount() const { return static_cast<std::int32_t>(m_Proxy.size()); }
    const QProxyFile& GetFile(std::int32_t index) const { return m_Proxy[static_cast<std::size_t>(index)]; }
    bool IsModified() const { return m_Modified; }

private:
    std::vector<QProxyFile> m_Proxy;
    bool m_Modified = false;
};

extern QProxyFiles g_ProxyFiles;

// The table that script reads (QProxyReader) take ':' names from: g_ProxyFiles, or the table of
// the innermost QProxyFilesView alive.
const QProxyFiles& ReadableProxyFiles();

// While it lives, ':' names are read from files instead of g_ProxyFiles: a save slot is checked
// against the in-memory files its load would leave, before the running game's are replaced.
class QProxyFilesView {
public:
    explicit QProxyFilesView(const QProxyFiles& files);
    ~QProxyFilesView();
    QProxyFilesView(const QProxyFilesView&) = delete;
    QProxyFilesView& operator=(const QProxyFilesView&) = delete;

private:
    const QProxyFiles* m_Previous;
};
