#pragma once
// The button records a definition reader makes, in the order made, each found by its number at
// once: a file of a hundred thousand buttons names a record on every one of its key lines.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "layers/buttons/QButtonDef.h"

class QButtonDefList {
public:
    // A new record of the number, last in the list. A record keeps the number it was made with
    // (the index is by that number): a reader changes everything else.
    QButtonDef& Add(int number);
    // The index of the first record made with the number; -1 for none.
    int IndexOf(int number) const;

    std::size_t size() const { return m_Records.size(); }
    bool empty() const { return m_Records.empty(); }
    QButtonDef& operator[](std::size_t index) { return m_Records[index]; }
    const QButtonDef& operator[](std::size_t index) const { return m_Records[index]; }

private:
    std::vector<QButtonDef> m_Records;
    std::unordered_map<int, int> m_IndexByNumber;
};
