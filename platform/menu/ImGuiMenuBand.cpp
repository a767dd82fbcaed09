#include "platform/menu/MenuBand.h"

#include "platform/imgui/JapaneseFont.h"
#include "platform/imgui/SdlImGuiContext.h"
#include "platform/menu/MenuText.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFontPixels = 14.0f;

struct CBandItem {
    std::string label; // UTF-8 with a unique "##" id
    int command = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

struct CBandMenu {
    std::string label;
    int command = 0;
    bool enabled = true;
    std::vector<CBandItem> items;
};

class CImGuiMenuBand final : public IMenuBand {
public:
    CImGuiMenuBand(IPlatformWindow* window, SDL_Window* sdl, SDL_Renderer* renderer, bool ownsRenderer)
        : m_Window(window), m_Sdl(sdl), m_Renderer(renderer), m_OwnsRenderer(ownsRenderer)
    {
        m_Context = CreateSdlImGuiContext(sdl, m_Renderer, QImGuiLook::Light);
        SetSdlEventObserver(window, [this](const SDL_Event& event) {
            CImGuiContextScope scope(m_Context);
            ImGui_ImplSDL2_ProcessEvent(&event);
            Stir();
            if (ConcernsTheBand(event))
                RedrawSoon();
            return OwnsEvent(event);
        });
    }

    ~CImGuiMenuBand() override
    {
        RunOnPrimaryThread([this] {
            SetSdlEventObserver(m_Window, {});
            DestroySdlImGuiContext(m_Context);
            // The presenter that shared it is gone by now (the main object ends first).
            if (m_OwnsRenderer)
                SDL_DestroyRenderer(m_Renderer);
        });
    }

    void SetMenus(const std::vector<QMenuBandMenu>& menus) override
    {
        std::vector<CBandMenu> built;
        int id = 0;
        for (const QMenuBandMenu& menu : menus) {
            CBandMenu band;
            band.label = MenuTextToUtf8(menu.title) + "##m" + std::to_string(id++);
            band.command = menu.command;
            band.enabled = menu.enabled;
            for (const QMenuBandItem& item : menu.items) {
                CBandItem entry;
                entry.label = MenuTextToUtf8(item.text) + "##i" + std::to_string(id++);
                entry.command = item.command;
                entry.separator = item.separator;
                entry.enabled = item.enabled;
                entry.checked = item.checked;
                band.items.push_back(std::move(entry));
            }
            built.push_back(std::move(band));
        }
        RunOnPrimaryThread([&] {
            m_Menus = std::move(built);
            m_FontDirty = true;
            Stir();
        });
    }

    void EnableCommand(int command, bool enabled) override
    {
        RunOnPrimaryThread([&] {
            Stir();
            for (CBandMenu& menu : m_Menus) {
                if (menu.items.empty() && menu.command == command)
                    menu.enabled = enabled;
                for (CBandItem& item : menu.items)
                    if (!item.separator && item.command == command)
                        item.enabled = enabled;
            }
        });
    }

    void CheckCommand(int command, bool checked) override
    {
        RunOnPrimaryThread([&] {
            Stir();
            for (CBandMenu& menu : m_Menus)
                for (CBandItem& item : menu.items)
                    if (!item.separator && item.command == command)
                        item.checked = checked;
        });
    }

    int GetHeight() const override { return static_cast<int>(kFontPixels) + 6; }

    bool Prepare(bool fullScreen) override
    {
        // Without input, a change of the menus or of the mode, and with no menu open, the
        // band cannot look different: no ImGui frame (which would also ask the X server
        // where the pointer is).
        if (fullScreen != m_FullScreen) {
            m_FullScreen = fullScreen;
            Stir();
        }
        if (m_FramesToRun == 0 && !m_MenuOpen)
            return false;
        if (m_FramesToRun > 0)
            --m_FramesToRun;
        CImGuiContextScope scope(m_Context);
        const bool fontChanged = m_FontDirty;
        if (m_FontDirty)
            BuildFont();
        // Under a modal window the band is drawn as it stands and answers nothing.
        NewSdlImGuiFrame(m_Sdl, !IsSdlModal(m_Window));
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const bool inBand = mouse.y >= 0 && mouse.y < GetHeight();
        if (!fullScreen || inBand || m_MenuOpen)
            DrawBar();
        ImGui::Render();
        // A menu opened in this frame shows in the next (ImGui measures a new popup first).
        if (m_FramesPending > 0 && --m_FramesPending > 0)
            m_Window->RequestPaint();
        return TakeDrawList() || fontChanged;
    }

    void Draw() override
    {
        CImGuiContextScope scope(m_Context);
        if (!ImGui::GetDrawData())
            return; // not prepared yet
        // In full screen the picture is scaled to a logical size; the band is drawn in window
        // pixels, where the mouse positions are.
        DrawSdlImGuiData(m_Renderer);
    }

private:
    // Something reached the band: ImGui gets frames until it has settled (a click opens a
    // menu one frame and places it the next).
    void Stir() { m_FramesToRun = kSettleFrames; }

    void BuildFont()
    {
        m_FontDirty = false;
        m_Ranges = std::make_unique<CGlyphRanges>();
        for (const CBandMenu& menu : m_Menus) {
            m_Ranges->Add(menu.label);
            for (const CBandItem& item : menu.items)
                m_Ranges->Add(item.label);
        }
        ImGuiIO& io = ImGui::GetIO();
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
        io.Fonts->Clear();
        AddJapaneseFont(*io.Fonts, kFontPixels, m_Ranges->Build());
        ImGui_ImplSDLRenderer_CreateFontsTexture();
    }

    // Pointer input over the band, or leaving it, and any input while a menu is open: a game
    // whose picture stands still presents no frames of its own, so the band asks for them.
    bool ConcernsTheBand(const SDL_Event& event)
    {
        int y = 0;
        switch (event.type) {
        case SDL_MOUSEMOTION: y = event.motion.y; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: y = event.button.y; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return m_MenuOpen;
        case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_LEAVE && m_PointerInBand;
        default: return false;
        }
        const bool wasInBand = m_PointerInBand;
        m_PointerInBand = y >= 0 && y < GetHeight();
        return m_PointerInBand || wasInBand || m_MenuOpen;
    }

    // Presses, moves and turns of the wheel over the band, and any of them or a key press while
    // a menu is open, are the menus' and not the game's (a click that chooses an item or closes
    // the menu must not also go on in the game). In full screen the band shows while the
    // pointer is within it.
    bool OwnsEvent(const SDL_Event& event) const
    {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
            return m_MenuOpen || (event.type != SDL_KEYDOWN && m_PointerInBand);
        default:
            return false;
        }
    }

    void RedrawSoon()
    {
        m_FramesPending = 2;
        m_Window->RequestPaint();
    }

    void DrawBar()
    {
        m_MenuOpen = false;
        if (!ImGui::BeginMainMenuBar())
            return;
        for (const CBandMenu& menu : m_Menus) {
            if (menu.items.empty()) {
                if (ImGui::MenuItem(menu.label.c_str(), nullptr, false, menu.enabled))
                    PostWindowMessage(m_Window, kMessageCommand, static_cast<std::uintptr_t>(menu.command), 0);
                continue;
            }
            if (!ImGui::BeginMenu(menu.label.c_str(), menu.enabled))
                continue;
            m_MenuOpen = true;
            for (const CBandItem& item : menu.items) {
                if (item.separator) {
                    ImGui::Separator();
                } else if (ImGui::MenuItem(item.label.c_str(), nullptr, item.checked, item.enabled)) {
                    PostWindowMessage(m_Window, kMessageCommand, static_cast<std::uintptr_t>(item.command), 0);
                }
            }
            ImGui::EndMenu();
        }
        ImGui::EndMainMenuBar();
    }

    // Keeps this frame's draw lists (vertices, indices, commands) in a flat byte form; true
    // when they differ from the previous frame's, that is when the band looks different.
    bool TakeDrawList()
    {
        m_DrawList.clear();
        const auto append = [this](const void* bytes, std::size_t size) {
            const auto* first = static_cast<const unsigned char*>(bytes);
            m_DrawList.insert(m_DrawList.end(), first, first + size);
        };
        const ImDrawData* data = ImGui::GetDrawData();
        if (data) {
            append(&data->DisplayPos, sizeof data->DisplayPos);
            append(&data->DisplaySize, sizeof data->DisplaySize);
            for (int n = 0; n < data->CmdListsCount; ++n) {
                const ImDrawList* list = data->CmdLists[n];
                append(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.size_in_bytes()));
                append(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.size_in_bytes()));
                for (const ImDrawCmd& command : list->CmdBuffer) {
                    append(&command.ClipRect, sizeof command.ClipRect);
                    append(&command.TextureId, sizeof command.TextureId);
                    append(&command.VtxOffset, sizeof command.VtxOffset);
                    append(&command.IdxOffset, sizeof command.IdxOffset);
                    append(&command.ElemCount, sizeof command.ElemCount);
                }
            }
        }
        const bool changed = m_DrawList != m_LastDrawList;
        m_DrawList.swap(m_LastDrawList);
        return changed;
    }

    IPlatformWindow* m_Window;
    SDL_Window* m_Sdl;
    SDL_Renderer* m_Renderer;
    bool m_OwnsRenderer;
    ImGuiContext* m_Context = nullptr;
    std::vector<CBandMenu> m_Menus;
    std::unique_ptr<CGlyphRanges> m_Ranges; // the atlas's glyph table
    bool m_FontDirty = true;
    bool m_MenuOpen = false;
    bool m_PointerInBand = false; // at the last pointer event
    int m_FramesPending = 0;      // frames still to draw after input
    bool m_FullScreen = false;
    static constexpr int kSettleFrames = 4;
    int m_FramesToRun = kSettleFrames;
    std::vector<unsigned char> m_DrawList, m_LastDrawList;
};

} // namespace

std::unique_ptr<IMenuBand> CreateMenuBand(IPlatformWindow* window)
{
    std::unique_ptr<IMenuBand> band;
    RunOnPrimaryThread([&] {
        bool owns = false;
        if (SDL_Renderer* renderer = GetOrCreateSdlRenderer(window, owns))
            band = std::make_unique<CImGuiMenuBand>(window, GetSdlWindow(window), renderer, owns);
    });
    return band;
}
