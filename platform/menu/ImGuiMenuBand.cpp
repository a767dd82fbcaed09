#include "platform/menu/MenuBand.h"

#include "platform/imgui/JapaneseFont.h"
#include "platform/imgui/SdlImGuiContext.h"
#include "platform/menu/MenuKeys.h"
#include "platform/menu/MenuText.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <bitset>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFontPixels = 14.0f;

// The labels of one menu in UTF-8, each with a unique "##" id.
struct CBandLabels {
    std::string title;
    std::vector<std::string> items;
};

QMenuKey MenuKeyOf(const SDL_Keysym& key)
{
    switch (key.scancode) {
    case SDL_SCANCODE_UP: return QMenuKey::Up;
    case SDL_SCANCODE_DOWN: return QMenuKey::Down;
    case SDL_SCANCODE_LEFT: return QMenuKey::Left;
    case SDL_SCANCODE_RIGHT: return QMenuKey::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return QMenuKey::Enter;
    case SDL_SCANCODE_ESCAPE: return QMenuKey::Escape;
    default: break;
    }
    const bool letter = (key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9);
    return letter ? QMenuKey::Letter : QMenuKey::Other;
}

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
            if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
                return OnKey(event.key);
            if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
                NoteButtonPoint(event.button);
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
        std::vector<CBandLabels> labels;
        int id = 0;
        for (const QMenuBandMenu& menu : menus) {
            CBandLabels band;
            band.title = MenuTextToUtf8(menu.title) + "##m" + std::to_string(id++);
            for (const QMenuBandItem& item : menu.items)
                band.items.push_back(MenuTextToUtf8(item.text) + "##i" + std::to_string(id++));
            labels.push_back(std::move(band));
        }
        RunOnPrimaryThread([&] {
            m_Menus = menus;
            m_Labels = std::move(labels);
            m_Keys.Close();
            m_KeysLead = true;
            m_FontDirty = true;
            Stir();
        });
    }

    void EnableCommand(int command, bool enabled) override
    {
        RunOnPrimaryThread([&] {
            Stir();
            for (QMenuBandMenu& menu : m_Menus) {
                if (menu.items.empty() && menu.command == command)
                    menu.enabled = enabled;
                for (QMenuBandItem& item : menu.items)
                    if (!item.separator && item.command == command)
                        item.enabled = enabled;
            }
        });
    }

    void CheckCommand(int command, bool checked) override
    {
        RunOnPrimaryThread([&] {
            Stir();
            for (QMenuBandMenu& menu : m_Menus)
                for (QMenuBandItem& item : menu.items)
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
        if (m_FramesToRun == 0 && !IsMenuOpen())
            return false;
        if (m_FramesToRun > 0)
            --m_FramesToRun;
        CImGuiContextScope scope(m_Context);
        const bool fontChanged = m_FontDirty;
        if (m_FontDirty)
            BuildFont();
        // Under a modal window the band is drawn as it stands and answers nothing. While the
        // keys lead, the pointer resting on a title or item does not take the menus back.
        // The frame that sees a button go down or up sees the pointer where that happened:
        // the pump may have handled moves after it too, and a release over an item chooses it.
        std::optional<SDL_Point> buttonPoint;
        if (!m_ButtonPoints.empty()) {
            buttonPoint = m_ButtonPoints.front();
            m_ButtonPoints.pop_front();
            Stir(); // a later frame sees the pointer where it is now
        }
        NewSdlImGuiFrame(m_Sdl, !IsSdlModal(m_Window) && !m_PointerParked, buttonPoint ? &*buttonPoint : nullptr);
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const bool inBand = mouse.y >= 0 && mouse.y < GetHeight();
        if (!fullScreen || inBand || IsMenuOpen())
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
        for (const CBandLabels& menu : m_Labels) {
            m_Ranges->Add(menu.title);
            for (const std::string& item : menu.items)
                m_Ranges->Add(item);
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
        case SDL_MOUSEMOTION: y = WindowPoint(event.motion.x, event.motion.y).y; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: y = WindowPoint(event.button.x, event.button.y).y; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                m_TakenKeys.reset(); // their releases go elsewhere
            return event.window.event == SDL_WINDOWEVENT_LEAVE && m_PointerInBand;
        default: return false;
        }
        if (event.type != SDL_MOUSEBUTTONUP)
            m_PointerParked = false;
        const bool wasInBand = m_PointerInBand;
        m_PointerInBand = y >= 0 && y < GetHeight();
        return m_PointerInBand || wasInBand || IsMenuOpen();
    }

    // Keeps where the button changed, in window pixels, for the frame that will see the change.
    void NoteButtonPoint(const SDL_MouseButtonEvent& button)
    {
        if (button.button != SDL_BUTTON_LEFT || m_ButtonPoints.size() >= kButtonPointsKept)
            return;
        m_ButtonPoints.push_back(WindowPoint(button.x, button.y));
    }

    // A pointer event's position in window pixels, where the band lies: in full screen the
    // renderer gives it in the picture's scaled pixels.
    SDL_Point WindowPoint(int x, int y) const
    {
        SDL_Point point{};
        SDL_RenderLogicalToWindow(m_Renderer, static_cast<float>(x), static_cast<float>(y), &point.x, &point.y);
        return point;
    }

    bool IsMenuOpen() const { return m_Keys.GetOpenMenu() >= 0; }

    // A key press is the menus' when the keyboard rules of MenuKeys.h take it; a key they took
    // stays theirs until released, so Esc held after closing a menu never reaches the game as a
    // new press. Releases always reach the game, so nothing stays held there.
    bool OnKey(const SDL_KeyboardEvent& key)
    {
        const auto scancode = static_cast<std::size_t>(key.keysym.scancode);
        const bool known = scancode < m_TakenKeys.size();
        const bool open = IsMenuOpen();
        if (key.type == SDL_KEYUP) {
            if (known)
                m_TakenKeys.reset(scancode);
            if (open)
                RedrawSoon();
            return false;
        }
        if (key.repeat && !open && known && m_TakenKeys.test(scancode))
            return true;
        const bool alt = (key.keysym.mod & KMOD_ALT) != 0 && (key.keysym.mod & KMOD_CTRL) == 0;
        const QMenuKey menuKey = MenuKeyOf(key.keysym);
        const char letter = menuKey == QMenuKey::Letter ? static_cast<char>(key.keysym.sym) : '\0';
        QMenuKeyChoice chosen;
        if (!m_Keys.Press(m_Menus, menuKey, letter, alt, chosen))
            return false;
        if (known)
            m_TakenKeys.set(scancode);
        m_KeysLead = true;
        m_PointerParked = true;
        if (chosen.menu >= 0) {
            const QMenuBandMenu& menu = m_Menus[static_cast<std::size_t>(chosen.menu)];
            const int command =
                chosen.item < 0 ? menu.command : menu.items[static_cast<std::size_t>(chosen.item)].command;
            PostWindowMessage(m_Window, kMessageCommand, static_cast<std::uintptr_t>(command), 0);
        }
        RedrawSoon();
        return true;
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
            return IsMenuOpen() || (event.type != SDL_KEYDOWN && m_PointerInBand);
        default:
            return false;
        }
    }

    void RedrawSoon()
    {
        m_FramesPending = 2;
        m_Window->RequestPaint();
    }

    // The keys' open menu is made ImGui's once after they changed it; otherwise the menus
    // follow what the pointer did in ImGui.
    void DrawBar()
    {
        const bool keysLead = m_KeysLead;
        m_KeysLead = false;
        const int wanted = m_Keys.GetOpenMenu();
        if (!ImGui::BeginMainMenuBar()) {
            if (!keysLead)
                m_Keys.SetOpenMenu(-1);
            return;
        }
        int shown = -1;
        for (std::size_t index = 0; index < m_Menus.size(); ++index) {
            const QMenuBandMenu& menu = m_Menus[index];
            const char* title = m_Labels[index].title.c_str();
            if (menu.items.empty()) {
                if (ImGui::MenuItem(title, nullptr, false, menu.enabled))
                    PostWindowMessage(m_Window, kMessageCommand, static_cast<std::uintptr_t>(menu.command), 0);
                continue;
            }
            const bool isWanted = static_cast<int>(index) == wanted;
            if (keysLead && isWanted && !ImGui::IsPopupOpen(title))
                ImGui::OpenPopup(title);
            if (!ImGui::BeginMenu(title, menu.enabled))
                continue;
            if (keysLead && !isWanted) {
                ImGui::CloseCurrentPopup();
                ImGui::EndMenu();
                continue;
            }
            if (!DrawItems(index))
                shown = static_cast<int>(index);
            ImGui::EndMenu();
        }
        ImGui::EndMainMenuBar();
        if (!keysLead)
            m_Keys.SetOpenMenu(shown);
    }

    // The items of the open menu. While the keys lead, their highlight is drawn under the item
    // (ImGui highlights only what the pointer is over); otherwise the pointer moves it. True
    // when the pointer chose an item (which closes the menu).
    bool DrawItems(std::size_t index)
    {
        const QMenuBandMenu& menu = m_Menus[index];
        const bool keysOpened = static_cast<int>(index) == m_Keys.GetOpenMenu();
        const int highlight = keysOpened ? m_Keys.GetHighlight() : -1;
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->ChannelsSplit(2);
        draw->ChannelsSetCurrent(1);
        int hovered = -1;
        bool chosen = false;
        for (std::size_t n = 0; n < menu.items.size(); ++n) {
            const QMenuBandItem& item = menu.items[n];
            if (item.separator) {
                ImGui::Separator();
                continue;
            }
            if (ImGui::MenuItem(m_Labels[index].items[n].c_str(), nullptr, item.checked, item.enabled)) {
                chosen = true;
                PostWindowMessage(m_Window, kMessageCommand, static_cast<std::uintptr_t>(item.command), 0);
            }
            if (ImGui::IsItemHovered())
                hovered = static_cast<int>(n);
            if (m_PointerParked && static_cast<int>(n) == highlight) {
                draw->ChannelsSetCurrent(0);
                draw->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                    ImGui::GetColorU32(ImGuiCol_HeaderHovered));
                draw->ChannelsSetCurrent(1);
            }
        }
        draw->ChannelsMerge();
        if (keysOpened && !m_PointerParked)
            m_Keys.SetHighlight(hovered);
        return chosen;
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
    std::vector<QMenuBandMenu> m_Menus; // as set, with the enabled and checked states since
    std::vector<CBandLabels> m_Labels;
    std::unique_ptr<CGlyphRanges> m_Ranges; // the atlas's glyph table
    bool m_FontDirty = true;
    CMenuKeys m_Keys;             // the open menu and its highlight, whoever opened it
    bool m_KeysLead = false;      // the keys changed the open menu since the last bar drawn
    bool m_PointerParked = false; // keys were used and the pointer has not moved since
    std::bitset<SDL_NUM_SCANCODES> m_TakenKeys; // presses the menus took, until released
    bool m_PointerInBand = false; // at the last pointer event
    int m_FramesPending = 0;      // frames still to draw after input
    bool m_FullScreen = false;
    std::deque<SDL_Point> m_ButtonPoints; // where left-button changes no frame has seen happened
    static constexpr std::size_t kButtonPointsKept = 4;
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
