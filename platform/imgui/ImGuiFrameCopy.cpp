/*
 * Deep-copies the current context's draw data so that it can be drawn again later. Each draw list
 * is cloned and owned here, and a copied ImDrawData is pointed at the clones.
 */
#include "platform/imgui/ImGuiFrameCopy.h"

#include "platform/imgui/SdlImGuiContext.h"

#include <imgui.h>

void CImGuiFrameCopy::ListDeleter::operator()(ImDrawList* list) const
{
    IM_DELETE(list);
}

CImGuiFrameCopy::CImGuiFrameCopy() = default;
CImGuiFrameCopy::~CImGuiFrameCopy() = default;

void CImGuiFrameCopy::Take()
{
    Clear();
    const ImDrawData* source = ImGui::GetDrawData();
    if (!source || !source->Valid)
        return;
    for (int i = 0; i < source->CmdListsCount; ++i) {
        m_Lists.emplace_back(source->CmdLists[i]->CloneOutput());
        m_ListPointers.push_back(m_Lists.back().get());
    }
    m_Data = std::make_unique<ImDrawData>(*source);
    // The copied header still points at the context's own lists, which later frames rewrite;
    // pointing it at the clones keeps it whole.
    m_Data->CmdLists = m_ListPointers.data();
}

void CImGuiFrameCopy::Clear()
{
    // Dropped first, since it points into m_ListPointers and m_Lists.
    m_Data.reset();
    m_ListPointers.clear();
    m_Lists.clear();
}

void CImGuiFrameCopy::Draw(SDL_Renderer* renderer) const
{
    if (m_Data)
        DrawSdlImGuiData(renderer, m_Data.get());
}
