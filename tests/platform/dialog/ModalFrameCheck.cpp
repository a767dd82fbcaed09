#include "platform/dialog/ModalFrameCheck.h"
#include "platform/text/Cp932Text.h"


#include <gtest/gtest.h>

#include <map>
#include <utility>

// A failed conversion marks the test as failed but still returns whatever the output string holds.
std::string Cp932(const std::string& utf8)
{
    std::string cp932;
    EXPECT_TRUE(Utf8ToCp932(utf8, cp932)) << utf8;
    return cp932;
}

namespace {

// Writes at most three bytes, which covers every 16-bit ImWchar. For example, 0x30C6 becomes 0xE3,
// 0x83, 0x86.
void AppendUtf8(std::string& out, unsigned c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string DrawnText()
{
    const ImDrawData* data = ImGui::GetDrawData();
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    // Invisible glyphs such as the space draw no quad, so blanks never read back.
    std::map<std::pair<float, float>, const ImFontGlyph*> byCorner;
    for (const ImFontGlyph& glyph : font->Glyphs)
        if (glyph.Visible)
            byCorner[{glyph.U0, glyph.V0}] = &glyph;
    std::string text;
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& vertices = data->CmdLists[l]->VtxBuffer;
        // i + 2 < Size keeps the bottom-right vertex inside the buffer.
        for (int i = 0; i + 2 < vertices.Size; ++i) {
            auto found = byCorner.find({vertices[i].uv.x, vertices[i].uv.y});
            if (found == byCorner.end())
                continue;
            const ImFontGlyph* glyph = found->second;
            // ImGui writes a glyph quad as top-left, top-right, bottom-right, bottom-left, so the
            // third vertex must carry the glyph's UV1. This check rejects other shapes that happen
            // to share a corner UV.
            if (vertices[i + 2].uv.x != glyph->U1 || vertices[i + 2].uv.y != glyph->V1)
                continue;
            AppendUtf8(text, glyph->Codepoint);
            // Together with the loop's ++i, this skips all four vertices of the matched quad.
            i += 3;
        }
    }
    return text;
}

bool FindGlyph(unsigned ch, ImVec2& at)
{
    const ImDrawData* data = ImGui::GetDrawData();
    // FindGlyphNoFallback returns null for a missing character, so the loop never runs and the
    // result is false.
    const ImFontGlyph* glyph = ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(ch));
    for (int l = 0; glyph && data && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0) {
                // The first vertex with the glyph's top-left UV is the quad's top-left corner in
                // window coordinates.
                at = v.pos;
                return true;
            }
    return false;
}

void PushMouseMove(SDL_Window* window, int x, int y)
{
    SDL_WarpMouseInWindow(window, x, y);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window);
    move.motion.x = x;
    move.motion.y = y;
    SDL_PushEvent(&move);
}

void PushMouseButton(SDL_Window* window, bool down, int x, int y)
{
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = SDL_GetWindowID(window);
    // Every press and release is for the left button.
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
}
