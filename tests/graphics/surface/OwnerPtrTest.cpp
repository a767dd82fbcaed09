#include <gtest/gtest.h>

#include "graphics/surface/OwnerArray.h"
#include "graphics/surface/OwnerPtr.h"

namespace {

struct Counted {
    explicit Counted(int& deaths) : m_Deaths(deaths) {}
    virtual ~Counted() { ++m_Deaths; }
    int& m_Deaths;
};

TEST(OwnerPtr, OwnsHandsOverAndDeletesOnce)
{
    int deaths = 0;
    {
        OwnerPtr<Counted> p(new Counted(deaths));
        EXPECT_TRUE(p.IsOwner());
        p = new Counted(deaths);  // the old one goes
        EXPECT_EQ(deaths, 1);
        p = p.Get();  // the same object again: kept, still owned
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(p.IsOwner());
        Counted* handed = p.Release();
        EXPECT_EQ(p.Get(), nullptr);
        EXPECT_FALSE(p.IsOwner());
        EXPECT_EQ(deaths, 1);
        p = handed;
        p = nullptr;  // deletes, holds nothing
        EXPECT_EQ(deaths, 2);
        EXPECT_FALSE(p.IsOwner());
        p = new Counted(deaths);
    }
    EXPECT_EQ(deaths, 3);  // destruction deletes the owned object
}

TEST(OwnerArray, ResizeReplacesAndOwns)
{
    OwnerArray<int*> lines;
    EXPECT_EQ(lines.Get(), nullptr);
    ASSERT_TRUE(lines.Resize(3));
    int v = 0;
    for (int i = 0; i < 3; ++i)
        lines[size_t(i)] = &v;
    ASSERT_TRUE(lines.Resize(5));  // ASan reports a leak or double free if ownership is wrong
    lines[4] = &v;
    lines.Free();
    EXPECT_EQ(lines.Get(), nullptr);
}

}  // namespace
