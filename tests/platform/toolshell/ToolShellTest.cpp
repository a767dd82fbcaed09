// The tool shell: name filters, command-line paths, the picker's test answer, a tool window
// running frames headless (SDL's dummy driver) or refused its renderer, and texts with a NUL
// byte.
#include "platform/toolshell/ToolShell.h"

#include "platform/fs/HostPath.h"

#include "platform/imgui/JapaneseFont.h"
#include "platform/toolshell/ToolFont.h"
#include "platform/toolshell/ToolText.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

TEST(ToolNameFilter, MatchesWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    };
    const Case cases[] = {
        {"DOOR.BMP", "*.bmp", true},
        {"doorb.Bmp", "*.BMP", true},
        {"GAME.QLS", "Game.qls", true},
        {"Game.qls.bak", "Game.qls", false},
        {"door.qga", "*.bmp", false},
        {"a.dib", "*.bmp;*.dib", true},
        {"a.dib", "*.bmp; *.dib", true},
        {"README", "*.*", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"x.bmp", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchToolNameFilter(c.name, c.patterns), c.match) << c.name << " / " << c.patterns;
}

TEST(ToolArguments, AbsoluteAgainstTheWorkingFolderWithStepsUpAsTheSystemTakesThem)
{
    const std::string cwd = std::filesystem::current_path().string();
    const std::string parent = std::filesystem::current_path().parent_path().string();
    EXPECT_EQ(AbsoluteHostPath("."), cwd);
    EXPECT_EQ(AbsoluteHostPath("./"), cwd);
    EXPECT_EQ(AbsoluteHostPath(".."), parent);
    EXPECT_EQ(AbsoluteHostPath("/"), "/");
    EXPECT_EQ(AbsoluteHostPath("/tmp/x/./y/"), "/tmp/x/y");
    // A step up to the root: the names after it follow one slash (the picker shows the folder).
    EXPECT_EQ(AbsoluteHostPath("/tmp/../x"), "/x");
    EXPECT_EQ(AbsoluteHostPath("/tmp/.."), "/");
    // Where nothing stands the step stays for the open to fail on, as the system's would.
    EXPECT_EQ(AbsoluteHostPath("missing//b/../c/"), cwd + "/missing/b/../c");

    // After a link, ".." is the parent of the link's target.
    char pattern[] = "/tmp/qls-arguments-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/deep/er");
    std::filesystem::create_directories(root + "/b");
    std::filesystem::create_symlink(root + "/deep/er", root + "/b/ln");
    EXPECT_EQ(AbsoluteHostPath(root + "/b/ln/../x.bmp"), root + "/deep/x.bmp");
    EXPECT_EQ(AbsoluteHostPath(root + "/b/ln/.."), root + "/deep");
    std::filesystem::remove_all(root);

    std::string engine;
    ASSERT_TRUE(ToolArgumentToEnginePath("/tmp/ゲーム", engine));
    EXPECT_EQ(engine, "Z:\\tmp\\\x83\x51\x81\x5B\x83\x80"); // CP932 of the name
    // A name the code page cannot spell keeps the host's bytes.
    ASSERT_TRUE(ToolArgumentToEnginePath("/tmp/\xF0\x9F\x98\x80", engine));
    std::string host;
    ASSERT_TRUE(EngineToHostPath(engine, host));
    EXPECT_EQ(host, "/tmp/\xF0\x9F\x98\x80");
}

TEST(ToolPicker, ResponderAnswersInPlaceOfTheUser)
{
    CToolPickRequest seen;
    SetToolPickResponder([&seen](const CToolPickRequest& request, std::string& path) {
        seen = request;
        path = "Z:\\games\\Foo";
        return true;
    });
    CToolPickRequest request;
    request.kind = QToolPickKind::Folder;
    request.title = "pick";
    std::string chosen;
    EXPECT_TRUE(PickToolPath(request, chosen));
    EXPECT_EQ(chosen, "Z:\\games\\Foo");
    EXPECT_EQ(seen.kind, QToolPickKind::Folder);
    std::string noPicker = "stale";
    SetToolPickResponder([](const CToolPickRequest&, std::string&) { return false; });
    EXPECT_FALSE(PickToolPath(request, chosen, &noPicker));
    EXPECT_EQ(noPicker, "") << "a cancel is no failure";
    SetToolPickResponder({});
    // Headless without a responder: cancelled, never a loop that waits for nobody; the caller
    // learns that there was nothing to show it on.
    EXPECT_FALSE(PickToolPath(request, chosen));
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(PickToolPath(request, chosen, &noPicker));
    EXPECT_EQ(noPicker, "no display");
}

TEST(ToolWindow, RunsFramesHeadlessUntilTheBodyEndsOrAQuit)
{
    CToolWindow window({"ツール", 320, 200, {}});
    ASSERT_TRUE(window.IsOpen());
    int frames = 0;
    std::string text = "5";
    bool on = false;
    window.Run([&](CToolUi& ui) {
        ui.BeginGroupBox("##group", "難易度", 200, 120);
        ui.Text("ボールの個数", kToolRed, true);
        ui.EditText("##count", text, 2, true);
        ui.CheckBox("第２ゲーム", on);
        ui.EndGroupBox();
        ui.Button("閉じる", 0, 0, true);
        window.RequestFrame(); // frames come after input or on request
        return ++frames < 4;
    });
    EXPECT_EQ(frames, 4);

    EXPECT_TRUE(window.Pump([](CToolUi& ui) { ui.ProgressBar(0.5f, 100, 10); }));
    SDL_Event quit{};
    quit.type = SDL_QUIT; // what Ctrl-C gives
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.Pump([](CToolUi&) {}));
    EXPECT_TRUE(window.IsCloseRequested());
    window.ClearCloseRequest();
    EXPECT_FALSE(window.IsCloseRequested());
}

TEST(ToolWindow, ARendererRefusedIsToldWithItsOwnReason)
{
    // Each refusal gives its own reason, none left from the one before; a window made after
    // them opens and has nothing to tell.
    for (const char* reason :
         {"BadAlloc (insufficient resources for operation)", "BadMatch (invalid parameter attributes)"}) {
        SetToolWindowOpenFault(reason);
        CToolWindow refused({"ツール", 320, 200, {}});
        EXPECT_FALSE(refused.IsOpen()) << reason;
        EXPECT_EQ(refused.GetOpenFailure(), reason);
    }
    SetToolWindowOpenFault("");
    CToolWindow window({"ツール", 320, 200, {}});
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.GetOpenFailure(), "");
}

TEST(ToolText, ATextIsShownUpToItsFirstNulByteAndItsFontHoldsTheRest)
{
    using namespace std::string_literals;
    EXPECT_EQ(ToolUtf8("a\0b"s), "a");
    EXPECT_EQ(ToolUtf8("\x82\xA0\0"s), "\xE3\x81\x82");  // HIRAGANA A, then the NUL cut off

    // A code point 0 would end the glyph ranges at once: a face without glyphs, which ImGui
    // refuses to draw with.
    ImGuiContext* context = ImGui::CreateContext();
    {
        CToolFont font;
        font.AddTo(*ImGui::GetIO().Fonts, {"a\0b"s});
        ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
        ImFont* face = ImGui::GetIO().Fonts->Fonts[0];
        EXPECT_TRUE(face->IsLoaded());
        EXPECT_NE(face->FindGlyphNoFallback(static_cast<ImWchar>('a')), nullptr);

        CGlyphRanges ranges;
        ranges.Add("x\0y"s);
        const ImWchar* built = ranges.Build();
        ASSERT_NE(built, nullptr);
        EXPECT_NE(built[0], 0) << "the ranges begin with the end mark";
    }
    ImGui::DestroyContext(context);
}

TEST(ToolWindow, ASignalEndsEveryLoopForGood)
{
    // SIGTERM, and SIGHUP (a closed terminal) as SIGTERM.
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        CToolWindow window({"ツール", 320, 200, {}});
        ASSERT_TRUE(window.IsOpen());
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler == SIG_IGN)
            continue; // started under nohup: SIGHUP stays ignored, as it should
        std::raise(signal);  // the window's handlers take it: the test goes on
        ASSERT_TRUE(WasToolQuitSignalled());
        int frames = 0;
        window.Run([&](CToolUi&) {
            window.RequestFrame();
            return ++frames < 50;  // bounds the loop should the signal be missed
        });
        EXPECT_EQ(frames, 0) << "the loop ran on after the signal";
        window.ClearCloseRequest();  // "the dialog stays": the signal still ends the next turn
        EXPECT_FALSE(window.Pump([](CToolUi&) {}));
        // Later boxes wait for nobody: they give their close answer.
        EXPECT_EQ(ShowToolMessage("?", "q", QMessageBoxKind::Question, QMessageBoxButtons::YesNo, kAnswerYes), kAnswerNo);
        ResetToolQuitSignalsForTest();
    }
}
