#pragma once
// What a text picture was drawn from. The text subsystem makes text pictures and fills this
// in; the cell control keeps it with the picture so that an equal letter can share the
// pixels of a picture already drawn.
#include <cstddef>

class QCellText {
public:
    virtual ~QCellText() = default;
    // Whether a picture drawn from other would look the same.
    virtual bool Equals(const QCellText& other) const = 0;
    // Equal texts have equal digests.
    virtual std::size_t Digest() const = 0;
};
