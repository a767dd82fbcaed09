#include "platform/present/ScreenPresenter.h"

#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace {

class CSdlScreenPresenter final : public IScreenPresenter {
public:
    CSdlScreenPresenter(IPlatformWindow* window, SDL_Renderer* renderer, bool ownsRenderer)
        : m_Window(window), m_Renderer(renderer), m_OwnsRenderer(ownsRenderer)
    {
        // A modal window over the game draws the picture under itself.
        SetSdlPicturePainter(m_Window, [this] { DrawPicture(); });
    }

    ~CSdlScreenPresenter() override
    {
        RunOnPrimaryThread([this] {
            SetSdlPicturePainter(m_Window, {});
            if (m_Texture)
                SDL_DestroyTexture(m_Texture);
            if (m_OwnsRenderer)
                SDL_DestroyRenderer(m_Renderer);
        });
    }

    bool SetMode(int width, int height, bool fullScreen) override
    {
        if (width <= 0 || height <= 0)
            return false;
        bool ok = true;
        RunOnPrimaryThread([&] {
            if (!m_Texture || width != m_Width || height != m_Height) {
                if (m_Texture)
                    SDL_DestroyTexture(m_Texture);
                m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                              width, height);
                m_Width = m_Texture ? width : 0;
                m_Height = m_Texture ? height : 0;
            }
            ok = m_Texture != nullptr;
            m_FullScreen = fullScreen;
            // Full screen scales the game screen over the desktop, aspect kept.
            if (fullScreen)
                SDL_RenderSetLogicalSize(m_Renderer, width, height);
            else
                SDL_RenderSetLogicalSize(m_Renderer, 0, 0);
        });
        return ok;
    }

    bool Present(const std::uint32_t* pixels, int pitch, const QPresentArea& area) override
    {
        bool shown = false;
        RunOnPrimaryThread([&] {
            if (!m_Texture || !pixels)
                return;
            SDL_Rect rect;
            rect.x = std::max(area.left, 0);
            rect.y = std::max(area.top, 0);
            rect.w = std::min(area.right, m_Width) - rect.x;
            rect.h = std::min(area.bottom, m_Height) - rect.y;
            if (rect.w > 0 && rect.h > 0) {
                const auto* first = reinterpret_cast<const std::uint8_t*>(pixels) +
                                    static_cast<std::ptrdiff_t>(rect.y) * pitch + rect.x * 4;
                SDL_UpdateTexture(m_Texture, &rect, first, pitch);
            }
            // The first frame after the window changed size may still go out at the old size
            // (software OpenGL on X takes the new size at the buffer swap), leaving the rest of
            // the window as it was: that frame is drawn twice.
            int outputWidth = 0, outputHeight = 0;
            SDL_GetRendererOutputSize(m_Renderer, &outputWidth, &outputHeight);
            const bool resized = outputWidth != m_OutputWidth || outputHeight != m_OutputHeight;
            m_OutputWidth = outputWidth;
            m_OutputHeight = outputHeight;
            for (int pass = resized ? 2 : 1; pass > 0; --pass) {
                SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
                SDL_RenderClear(m_Renderer);
                DrawPicture();
                SDL_RenderPresent(m_Renderer);
            }
            shown = true;
        });
        return shown;
    }

    void SetOverlay(std::function<void()> draw) override
    {
        RunOnPrimaryThread([&] { m_Overlay = std::move(draw); });
        // The overlay shows at once, even in a game whose picture stands still.
        m_Window->RequestPaint();
    }

    bool ReadFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) override
    {
        bool ok = false;
        RunOnPrimaryThread([&] {
            if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0 || width <= 0 || height <= 0)
                return;
            pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) == 0;
            for (std::uint32_t& pixel : pixels)
                pixel &= 0xFFFFFFu;
        });
        return ok;
    }

private:
    // The frame texture below the band (or scaled over the display) and the overlay.
    void DrawPicture()
    {
        if (!m_Texture)
            return;
        const int band = m_FullScreen ? 0 : m_Window->GetTopBand();
        const SDL_Rect target{0, band, m_Width, m_Height};
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &target);
        if (m_Overlay)
            m_Overlay();
    }

    IPlatformWindow* m_Window;
    SDL_Renderer* m_Renderer;
    bool m_OwnsRenderer;
    SDL_Texture* m_Texture = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    bool m_FullScreen = false;
    int m_OutputWidth = 0; // the window's size in pixels at the last frame
    int m_OutputHeight = 0;
    std::function<void()> m_Overlay;
};

} // namespace

std::unique_ptr<IScreenPresenter> CreateScreenPresenter(IPlatformWindow* window)
{
    std::unique_ptr<IScreenPresenter> presenter;
    RunOnPrimaryThread([&] {
        bool owns = false;
        if (SDL_Renderer* renderer = GetOrCreateSdlRenderer(window, owns))
            presenter = std::make_unique<CSdlScreenPresenter>(window, renderer, owns);
    });
    return presenter;
}
