/*
 * Loads a screen-string script into the table and forwards each per-string edit to the table,
 * skipping indices outside it.
 */
#include "text/contents/QScreenStringContent.h"

int QScreenStringContent::Load(const std::string& fileName)
{
    // Returns 1 when there is no cell control or when the script fails to load, and 0 on success.
    if (!m_CellControl)
        return 1;
    if (!m_ScriptFile.Load(fileName, -1))
        return 1;
    // The table is reset onto the control, filled from the script, given one draw handle per
    // string and then drawn, in that order.
    m_Table.Reset(m_CellControl);
    LoadScreenStringDefinition(m_ScriptFile, m_Table);
    m_Table.AssignDrawHandles(m_Table.Count());
    m_Table.UpdateAll();
    return 0;
}

void QScreenStringContent::RefreshStrings() { m_Table.UpdateAll(); }

void QScreenStringContent::SetStringText(int index, const std::string& text)
{
    if (InTable(index))
        m_Table.SetText(index, text);
}

void QScreenStringContent::SetStringPosition(int index, int x, int y)
{
    if (InTable(index))
        m_Table.SetPosition(index, x, y);
}

void QScreenStringContent::SetStringVisible(int index, bool shown)
{
    if (InTable(index))
        m_Table.SetVisible(index, shown);
}

void QScreenStringContent::GetStringExtent(int index, int* width, int* height)
{
    if (InTable(index))
        m_Table.GetSize(index, width, height);
}
