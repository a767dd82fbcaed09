#include "platform/menu/MenuBand.h"

#include "platform/imgui/SdlImGuiContext.h"
#include "platform/menu/MenuText.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <filesystem>
#include <string>

namespace {

// IPA Gothic for the kana and kanji of the menus (Debian's fonts-ipafont-gothic).
constexpr const char* kMenuFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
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
        : m_Window(window), m_Renderer(renderer), m_OwnsRenderer(ownsRenderer)
    {
        m_Context = CreateSdlImGuiContext(sdl, m_Renderer, QImGuiLook::Light);
        SetSdlEventObserver(window, [this](const SDL_Event& event) {
            CImGuiContextScope scope(m_Context);
            ImGui_ImplSDL2_ProcessEvent(&event);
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
        });
    }

    void EnableCommand(int command, bool enabled) override
    {
        RunOnPrimaryThread([&] {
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
            for (CBandMenu& menu : m_Menus)
                for (CBandItem& item : menu.items)
                    if (!item.separator && item.command == command)
                        item.checked = checked;
        });
    }

    int GetHeight() const override { return static_cast<int>(kFontPixels) + 6; }

    void Draw(bool fullScreen) override
    {
        CImGuiContextScope scope(m_Context);
        if (m_FontDirty)
            BuildFont();
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const bool inBand = mouse.y >= 0 && mouse.y < GetHeight();
        if (!fullScreen || inBand || m_MenuOpen)
            DrawBar();
        ImGui::Render();
        // In full screen the picture is scaled to a logical size; the band is drawn in window
        // pixels, where the mouse positions ImGui reads are.
        int logicalWidth = 0, logicalHeight = 0;
        SDL_RenderGetLogicalSize(m_Renderer, &logicalWidth, &logicalHeight);
        if (logicalWidth != 0)
            SDL_RenderSetLogicalSize(m_Renderer, 0, 0);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        if (logicalWidth != 0)
            SDL_RenderSetLogicalSize(m_Renderer, logicalWidth, logicalHeight);
    }

private:
    void BuildFont()
    {
        m_FontDirty = false;
        ImGuiIO& io = ImGui::GetIO();
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddText("✓");
        for (const CBandMenu& menu : m_Menus) {
            builder.AddText(menu.label.c_str());
            for (const CBandItem& item : menu.items)
                builder.AddText(item.label.c_str());
        }
        m_Ranges.clear();
        builder.BuildRanges(&m_Ranges);
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
        io.Fonts->Clear();
        bool loaded = false;
        for (const char* path : kMenuFonts) {
            std::error_code error;
            if (std::filesystem::exists(path, error) &&
                io.Fonts->AddFontFromFileTTF(path, kFontPixels, nullptr, m_Ranges.Data)) {
                loaded = true;
                break;
            }
        }
        if (!loaded)
            io.Fonts->AddFontDefault();
        ImGui_ImplSDLRenderer_CreateFontsTexture();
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

    IPlatformWindow* m_Window;
    SDL_Renderer* m_Renderer;
    bool m_OwnsRenderer;
    ImGuiContext* m_Context = nullptr;
    std::vector<CBandMenu> m_Menus;
    ImVector<ImWchar> m_Ranges;
    bool m_FontDirty = true;
    bool m_MenuOpen = false;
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
