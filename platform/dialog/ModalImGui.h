#pragma once
// Platform-internal: a modal Dear ImGui window and its nested loop, the piece the message boxes
// and dialogs of the runtime and the tools are drawn with. Over a parent window it is drawn on
// the parent's current picture (menu band included) and takes the parent's input until it ends;
// without one it opens a small window of its own, sized to its content. Texts are UTF-8, drawn
// with the IPA Gothic face. Primary thread.
#include "platform/input/PressLatch.h"
#include "platform/window/PlatformWindow.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;
class CGlyphRanges;

class CModalImGui {
public:
    // parent may be null (or a window without an SDL side): the dialog gets a window of its own.
    // texts: everything the dialog will show, so the font holds its glyphs.
    CModalImGui(IPlatformWindow* parent, std::string titleUtf8, const std::vector<std::string>& texts);
    ~CModalImGui();
    CModalImGui(const CModalImGui&) = delete;
    CModalImGui& operator=(const CModalImGui&) = delete;

    // False when no window or renderer could be had; Run then does nothing.
    bool IsReady() const { return m_Context != nullptr; }
    // Runs frames until body returns false. body draws the content of the dialog's window with
    // ImGui calls; frames are drawn only after input (and while the layout settles), and the
    // loop sleeps in between. Marshalled calls of other threads are served meanwhile.
    void Run(const std::function<bool()>& body);
    // True once the dialog was asked to go away without an answer: the close box of its own
    // window, or a quit signal to the process.
    bool IsCloseRequested() const { return m_CloseRequested; }
    // Keys pressed since the frame before (auto-repeat excluded), for body: a press and its
    // release may both come before one frame, and ImGui then sees no press at all.
    bool WasPressed(SDL_Scancode code) const;
    // Shift was held at one of those presses.
    bool WasShiftHeld() const { return m_ShiftHeld; }

    // Before Run. Work of the owner that goes on while the dialog is open (its window's
    // messages, its idle handlers): run once per turn of the loop, before any frame.
    void SetBetweenFrames(std::function<void()> work) { m_BetweenFrames = std::move(work); }
    // Before Run. A frame at least every ms milliseconds (0: only after input), for dialogs
    // that show values changing outside them.
    void SetRefreshInterval(int ms) { m_RefreshMs = ms; }
    // Before Run. A close box in the dialog's title bar (drawn over a parent); clicking it
    // counts as a close request.
    void SetCloseBox(bool on) { m_CloseBox = on; }
    // In body: a picture of 0xAARRGGBB pixels (alpha ignored) as a texture for ImGui::Image,
    // owned by the dialog. The texture of the same slot is replaced on each call; null when
    // it cannot be made.
    void* UploadPicture(int slot, const std::uint32_t* pixels, int width, int height);

private:
    void OnEvent(const SDL_Event& event);
    bool Frame(const std::function<bool()>& body);
    // Own window: the SDL window follows the dialog's size, centred, shown once it is known.
    void FitOwnWindow(float width, float height);

    IPlatformWindow* m_Parent = nullptr;        // null for an own window
    std::unique_ptr<IPlatformWindow> m_Own;
    IPlatformWindow* m_Window = nullptr;        // the one drawn into
    SDL_Window* m_Sdl = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    bool m_OwnsRenderer = false;
    ImGuiContext* m_Context = nullptr;
    std::unique_ptr<CGlyphRanges> m_Ranges;
    std::string m_Title;
    bool m_TitleBar = true;
    bool m_OwnShown = false;
    int m_MeasuredWidth = 0; // the dialog's size in the last frame (own window)
    int m_MeasuredHeight = 0;
    int m_FramesPending = 0;
    bool m_CloseRequested = false;
    CPressLatch<SDL_NUM_SCANCODES> m_Keys; // presses since the frame before
    bool m_ShiftHeld = false;
    std::function<void()> m_BetweenFrames;
    int m_RefreshMs = 0;
    Uint32 m_LastFrameTicks = 0;
    bool m_CloseBox = false;
    bool m_ItemWasActive = false; // in the frame before
    bool m_PopupWasOpen = false;
    std::vector<SDL_Texture*> m_Pictures; // by slot
};

// Tests: runs after every frame of a modal loop, with its ImGui context current and the frame's
// draw data ready (ImGui::GetDrawData); it may push SDL events for the next frames. An empty
// function removes it.
void SetModalFrameHook(std::function<void()> hook);
