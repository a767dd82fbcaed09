#pragma once
// A letter measurer for layout tests: a double-byte letter is size x size, a single-byte one
// size / 2 x size; ruby adds half the size above. Installed for its lifetime.
#include "text/style/QLetterStyle.h"

class CFixedLetterRenderer : public ILetterRenderer {
public:
    CFixedLetterRenderer() : m_Previous(SetLetterRenderer(this)) {}
    ~CFixedLetterRenderer() override { SetLetterRenderer(m_Previous); }
    CFixedLetterRenderer(const CFixedLetterRenderer&) = delete;
    CFixedLetterRenderer& operator=(const CFixedLetterRenderer&) = delete;

    void Measure(const QLetterStyle& style, std::int32_t& width, std::int32_t& height) override
    {
        width = style.Text.size() >= 2 ? style.Size : style.Size / 2;
        height = style.Size + (style.Ruby.empty() ? 0 : style.Size / 2);
    }
    void Draw(const QLetterStyle&, CDIBSurface32&) override {}

private:
    ILetterRenderer* m_Previous;
};
