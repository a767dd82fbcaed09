#include "platform/present/ScreenPresenter.h"

#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11ErrorTrap.h"

#include <algorithm>
#include <cstring>

namespace {

class CSdlScreenPresenter final : public IScreenPresenter {
public:
    CSdlScreenPresenter(IPlatformWindow* window, SDL_Renderer* renderer, bool ownsRenderer)
        : m_Window(window), m_Renderer(renderer), m_OwnsRenderer(ownsRenderer)
    {
        // A modal window over the game draws the picture under itself.
        SetSdlPicturePainter(m_Window, [this] { PaintUnderModal(); });
    }

    ~CSdlScreenPresenter() override
    {
        RunOnPrimaryThread([this] {
            CX11ErrorTrap trap(GetSdlWindow(m_Window));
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
            CX11ErrorTrap trap(GetSdlWindow(m_Window));
            if (!m_Texture || width != m_Width || height != m_Height) {
                if (m_Texture)
                    SDL_DestroyTexture(m_Texture);
                m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                              width, height);
                m_Width = m_Texture ? width : 0;
                m_Height = m_Texture ? height : 0;
                // The copy and the texture start out equal (black), so every later upload
                // can be cut to the rows that differ.
                m_Frame.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0);
                if (m_Texture)
                    SDL_UpdateTexture(m_Texture, nullptr, m_Frame.data(), m_Width * 4);
            }
            ok = m_Texture != nullptr;
            m_FullScreen = fullScreen;
            m_ShowOwed = true;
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
            // Another program may have destroyed the window: the picture then goes nowhere, and
            // the program ends as on a close of the window (kMessageWindowGone).
            CX11ErrorTrap trap(GetSdlWindow(m_Window));
            if (!m_Texture || !pixels)
                return;
            const bool changed = Upload(pixels, pitch, area);
            if (m_Overlay && !m_OverlayPrepared)
                PrepareOverlay();
            if (changed || m_ShowOwed || OutputResized())
                shown = Show();
        });
        return shown;
    }

    bool Refresh() override
    {
        bool shown = false;
        RunOnPrimaryThread([&] {
            CX11ErrorTrap trap(GetSdlWindow(m_Window));
            if (!m_Texture)
                return;
            const bool changed = m_Overlay && PrepareOverlay();
            if (changed || m_ShowOwed || OutputResized())
                shown = Show();
        });
        return shown;
    }

    void Invalidate() override
    {
        RunOnPrimaryThread([&] { m_ShowOwed = true; });
    }

    void SetOverlay(IPresentOverlay* overlay) override
    {
        RunOnPrimaryThread([&] {
            m_Overlay = overlay;
            m_OverlayPrepared = false;
            m_ShowOwed = true;
        });
        // The overlay shows at once, even in a game whose picture stands still.
        m_Window->RequestPaint();
    }

    bool ReadFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) override
    {
        bool ok = false;
        RunOnPrimaryThread([&] {
            CX11ErrorTrap trap(GetSdlWindow(m_Window));
            if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0 || width <= 0 || height <= 0)
                return;
            pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            // In full screen the renderer's logical size would limit the read to the picture's
            // part of the display; the band above it counts too.
            int logicalWidth = 0, logicalHeight = 0;
            SDL_RenderGetLogicalSize(m_Renderer, &logicalWidth, &logicalHeight);
            if (logicalWidth != 0)
                SDL_RenderSetLogicalSize(m_Renderer, 0, 0);
            ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) == 0;
            if (logicalWidth != 0)
                SDL_RenderSetLogicalSize(m_Renderer, logicalWidth, logicalHeight);
            for (std::uint32_t& pixel : pixels)
                pixel &= 0xFFFFFFu;
        });
        return ok;
    }

private:
    // Copies the rows of area that differ from the held frame into it and uploads their span.
    // True when any row differed.
    bool Upload(const std::uint32_t* pixels, int pitch, const QPresentArea& area)
    {
        const int left = std::max(area.left, 0);
        const int top = std::max(area.top, 0);
        const int right = std::min(area.right, m_Width);
        const int bottom = std::min(area.bottom, m_Height);
        if (right <= left || bottom <= top)
            return false;
        const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
        int first = bottom, last = top - 1;
        for (int y = top; y < bottom; ++y) {
            const auto* source = reinterpret_cast<const std::uint8_t*>(pixels) +
                                 static_cast<std::ptrdiff_t>(y) * pitch + left * 4;
            std::uint32_t* held = &m_Frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                                           static_cast<std::size_t>(left)];
            if (std::memcmp(held, source, rowBytes) == 0)
                continue;
            std::memcpy(held, source, rowBytes);
            first = std::min(first, y);
            last = y;
        }
        if (last < first)
            return false;
        const SDL_Rect rect{left, first, right - left, last - first + 1};
        SDL_UpdateTexture(m_Texture, &rect,
                          &m_Frame[static_cast<std::size_t>(first) * static_cast<std::size_t>(m_Width) +
                                   static_cast<std::size_t>(left)],
                          m_Width * 4);
        return true;
    }

    bool PrepareOverlay()
    {
        m_OverlayPrepared = true;
        return m_Overlay->Prepare(m_FullScreen);
    }

    // True when the window's size in pixels differs from the one of the last frame shown.
    bool OutputResized() const
    {
        int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(m_Renderer, &outputWidth, &outputHeight);
        return outputWidth != m_OutputWidth || outputHeight != m_OutputHeight;
    }

    // The picture, the overlay, shown. The first frame after the window changed size may
    // still go out at the old size (software OpenGL on X takes the new size at the buffer
    // swap), leaving the rest of the window as it was: that frame is drawn twice.
    bool Show()
    {
        const bool resized = OutputResized();
        SDL_GetRendererOutputSize(m_Renderer, &m_OutputWidth, &m_OutputHeight);
        for (int pass = resized ? 2 : 1; pass > 0; --pass) {
            SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_Renderer);
            DrawPicture();
            SDL_RenderPresent(m_Renderer);
        }
        m_ShowOwed = false;
        return true;
    }

    // A modal window over the game draws the picture and the overlay as they stand under
    // itself; the window then shows something else than the last frame, so the next Present
    // or Refresh shows the frame again.
    void PaintUnderModal()
    {
        if (!m_Texture)
            return;
        if (m_Overlay)
            PrepareOverlay();
        DrawPicture();
        m_ShowOwed = true;
    }

    // The frame texture below the band (or scaled over the display) and the overlay.
    void DrawPicture()
    {
        if (!m_Texture)
            return;
        const int band = m_FullScreen ? 0 : m_Window->GetTopBand();
        const SDL_Rect target{0, band, m_Width, m_Height};
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &target);
        if (m_Overlay)
            m_Overlay->Draw();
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
    std::vector<std::uint32_t> m_Frame;  // what the texture holds, m_Width x m_Height
    bool m_ShowOwed = false;
    IPresentOverlay* m_Overlay = nullptr;
    bool m_OverlayPrepared = false;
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
