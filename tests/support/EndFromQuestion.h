#pragma once
// The play's end as the game core answers it from a question on: installed for its lifetime (the
// previous system object comes back after it), it counts the questions and answers yes from the
// given one on, as the real core does from a quit until the play has ended.
#include "support/IdleSystemCore.h"

class CEndFromQuestion : public CIdleSystemCore {
public:
    // from 0: never.
    explicit CEndFromQuestion(int from) : m_From(from), m_Previous(SetSystemCore(this)) {}
    ~CEndFromQuestion() override { SetSystemCore(m_Previous); }
    CEndFromQuestion(const CEndFromQuestion&) = delete;
    CEndFromQuestion& operator=(const CEndFromQuestion&) = delete;

    bool IsEndAsked() override { return ++m_Questions >= m_From && m_From > 0; }
    int Questions() const { return m_Questions; }

private:
    int m_From;
    int m_Questions = 0;
    QSystemCore* m_Previous;
};
