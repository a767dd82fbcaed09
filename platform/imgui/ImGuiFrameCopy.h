#pragma once
// A copy of the last frame a Dear ImGui context rendered (its draw lists), so that its window
// can be drawn again when the context cannot make a new frame: while a modal loop of another
// window runs, perhaps from inside one of this context's frames. Primary thread.
#include <SDL.h>

#include <memory>
#include <vector>

struct ImDrawData;
struct ImDrawList;

class CImGuiFrameCopy {
public:
    CImGuiFrameCopy();
    ~CImGuiFrameCopy();
    CImGuiFrameCopy(const CImGuiFrameCopy&) = delete;
    CImGuiFrameCopy& operator=(const CImGuiFrameCopy&) = delete;

    // Replaces the copy with the current context's draw data (after ImGui::Render).
    void Take();
    void Clear();
    bool IsEmpty() const { return m_Lists.empty(); }
    // Draws the copy with the current context's renderer back end, in window pixels (see
    // DrawSdlImGuiData); the textures it names must still live (the context's font atlas).
    void Draw(SDL_Renderer* renderer) const;

private:
    struct ListDeleter {
        void operator()(ImDrawList* list) const;
    };
    std::vector<std::unique_ptr<ImDrawList, ListDeleter>> m_Lists;
    std::vector<ImDrawList*> m_ListPointers; // what m_Data's CmdLists points at
    std::unique_ptr<ImDrawData> m_Data;
};
