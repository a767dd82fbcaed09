// The "FPX" group of the save slots: the in-memory files once the game has
// generated any of its own.
#include "foundation/serialize/QSerialize.h"
#include "script/proxy/QProxyFiles.h"

void QProxyFiles::Exchange(QSerialize& serializer)
{
    const bool saving = serializer.GetSaveMode();
    serializer.Start("FPX", 0);
    std::uint32_t count = (saving && m_Modified) ? static_cast<std::uint32_t>(m_Proxy.size()) : 0;
    serializer.Set(count, "m_Proxy.size()");
    if (saving) {
        for (std::uint32_t c = 0; c < count; ++c) {
            serializer.Set(m_Proxy[c].FileName, "m_Proxy[c].FileName");
            serializer.Set(&m_Proxy[c].Lines, "m_Proxy[c].Lines");
        }
        serializer.End();
        return;
    }
    // The count comes from the save: files are read one by one, and since every
    // stored name begins with ':', an empty name means the group ran out.
    std::vector<QProxyFile> restored;
    for (std::uint32_t c = 0; c < count; ++c) {
        QProxyFile file;
        serializer.Set(file.FileName, "m_Proxy[c].FileName");
        if (file.FileName.empty())
            break;
        serializer.Set(&file.Lines, "m_Proxy[c].Lines");
        restored.push_back(std::move(file));
    }
    serializer.End();
    if (restored.empty())
        return;
    m_Proxy = std::move(restored);
    // A later snapshot must carry the restored files again.
    m_Modified = true;
}

void QProxyFiles::CheckSaved(QSerialize& serializer) const
{
    QProxyFiles fresh;
    fresh.Exchange(serializer);
}
