#include "platform/imgui/ListView.h"
#include "platform/dialog/ModalFrameCheck.h"
#include "platform/imgui/ImGuiWindowContext.h"
#include "platform/text/HostNameText.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// A window of the client size for a list to draw in; null when none opens.
std::unique_ptr<IPlatformWindow> OpenWindow(int width, int height)
{
    if (!InitWindowSystem())
        return nullptr;
    CPlatformWindowDesc desc;
    desc.clientWidth = width;
    desc.clientHeight = height;
    return CreatePlatformWindow(desc);
}

TEST(ListViewTest, KeepsTheNewestLinesUpToItsLimitFromAnyThread)
{
    auto window = OpenWindow(200, 100);
    ASSERT_NE(window, nullptr);
    CListView list(window.get(), 5);
    std::thread writer([&] {
        for (int i = 0; i < 4; ++i)
            list.AddLine('w' + std::to_string(i));
    });
    writer.join();
    list.AddLine("\x81\xa8 [007] T"); // "→ [007] T" in code page 932, kept as given
    list.AddLine("last");
    QWindowMessage message;
    while (PeekWindowMessage(message)) {
    } // paints on the primary thread
    EXPECT_EQ(list.GetLines(), (std::vector<std::string>{"w1", "w2", "w3", "\x81\xa8 [007] T", "last"}));
}

// A line quoting a host name shows the name as the host spells it, whatever code page 932
// cannot carry ("〜" U+301C, "é"); the frame's glyphs are read back (spaces draw none).
TEST(ListViewTest, AHostNameShowsAsTheHostSpellsIt)
{
    auto window = OpenWindow(400, 100);
    ASSERT_NE(window, nullptr);
    std::string drawn;
    CImGuiWindowContext::SetFrameHookForTest([&] { drawn = DrawnText(); });
    {
        CListView list(window.get(), 5);
        list.AddLine(Cp932("フォルダ ") + HostNameToEngineText("開発〜café"));
        QWindowMessage message;
        while (PeekWindowMessage(message)) {
        }
    }
    CImGuiWindowContext::SetFrameHookForTest({});
    EXPECT_EQ(drawn, "フォルダ開発〜café");
}

} // namespace
