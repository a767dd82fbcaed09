#pragma once
// Kind 6 (".qst"): a table of on-screen strings on the layer ("$STT" texts, "#STP" places,
// "#STH" hidden ones). Each string draws its own letters; no CG keys are read. String numbers
// outside the table are ignored, so the table never grows through the script.
#include "layers/contents/QCellContent.h"
#include "text/strings/QScreenStringTable.h"

class QScreenStringContent : public QCellContent {
public:
    int Load(const std::string& fileName) override;

    void RefreshStrings() override;
    void SetStringText(int index, const std::string& text) override;
    void SetStringPosition(int index, int x, int y) override;
    void SetStringVisible(int index, bool shown) override;
    void GetStringExtent(int index, int* width, int* height) override;

    const QScreenStringTable& GetTable() const { return m_Table; }

private:
    bool InTable(int index) const { return index >= 0 && index < m_Table.Count(); }

    QScreenStringTable m_Table;
};
