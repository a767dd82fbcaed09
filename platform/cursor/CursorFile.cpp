/*
 * Decodes a cursor file (a .cur, the first frame of an animated cursor, or another picture) into
 * pixels and a hotspot, then sets it as the process's one custom cursor. Setting and clearing run
 * on the primary thread, or through a test's host when one is set. g_Cursor holds the live SDL
 * cursor until the next one replaces it.
 */
#include "platform/cursor/CursorFile.h"

#include "platform/picture/PictureClaims.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/SdlPictureSurface.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"
#include "platform/window/X11ErrorTrap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t Word32(const std::uint8_t* p)
{
    // Little-endian; the top byte is widened before its shift so that a set high bit cannot
    // overflow int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Word16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The process keeps one custom cursor; SDL needs it alive while it is set.
SDL_Cursor* g_Cursor = nullptr;
ICursorHost* g_Host = nullptr;  // a test's, in place of the window system's

// The sides the first image of a .cur claims: its PNG header, or its BITMAPINFOHEADER (whose
// height counts the mask's rows too).
bool ReadCursorSides(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height)
{
    // The first ICONDIR entry starts after the 6-byte header, and its image offset sits at byte 12
    // of it; ReadCursorHotspot has already checked that these 22 bytes exist.
    const std::uint32_t offset = Word32(bytes.data() + 6 + 12);
    if (offset >= bytes.size() || bytes.size() - offset < 16)
        return false;
    const std::span<const std::uint8_t> image = bytes.subspan(offset);
    if (ReadClaimedSides(image.data(), image.size(), width, height))
        return true;
    // A bitmap's sides are signed and their magnitude is taken, so a negative (top-down) height
    // reads as its size.
    const std::int64_t w = static_cast<std::int32_t>(Word32(image.data() + 4));
    const std::int64_t h = static_cast<std::int32_t>(Word32(image.data() + 8));
    width = static_cast<std::uint32_t>(w < 0 ? -w : w);
    height = static_cast<std::uint32_t>(h < 0 ? -h : h);
    return true;
}

// Chunks of a RIFF body within [begin, end): calls found(id, data, size) until it returns true.
template <typename Found>
bool WalkChunks(const std::uint8_t* begin, const std::uint8_t* end, Found found)
{
    const std::uint8_t* p = begin;
    while (end - p >= 8) {
        const std::uint32_t size = Word32(p + 4);
        // A chunk claiming more than remains ends the walk as not found.
        if (size > static_cast<std::uint32_t>(end - p - 8))
            return false;
        if (found(p, p + 8, size))
            return true;
        // Chunks are padded to even length, so a 5-byte chunk moves p 14 bytes.
        p += 8 + size + (size & 1);
    }
    return false;
}

} // namespace

std::span<const std::uint8_t> FirstCursorImage(std::span<const std::uint8_t> bytes)
{
    // Anything that is not RIFF ACON is taken whole as one image.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "ACON", 4) != 0)
        return bytes;
    std::span<const std::uint8_t> image;
    WalkChunks(bytes.data() + 12, bytes.data() + bytes.size(),
               [&](const std::uint8_t* id, const std::uint8_t* data, std::uint32_t size) {
                   // Only LIST chunks of type fram are searched; if one holds no icon chunk, the
                   // outer walk goes on to the next chunk, and an empty span comes back when none
                   // is found.
                   if (std::memcmp(id, "LIST", 4) != 0 || size < 4 || std::memcmp(data, "fram", 4) != 0)
                       return false;
                   return WalkChunks(data + 4, data + size,
                                     [&](const std::uint8_t* inner, const std::uint8_t* frame, std::uint32_t length) {
                                         if (std::memcmp(inner, "icon", 4) != 0)
                                             return false;
                                         image = std::span<const std::uint8_t>(frame, length);
                                         return true;
                                     });
               });
    return image;
}

// Type 2 marks a cursor in the icon layout; a zero image count is refused.
bool ReadCursorHotspot(std::span<const std::uint8_t> bytes, QCursorHotspot& hotspot)
{
    // ICONDIR (reserved, type, count) then the first 16-byte entry: hotspot at offsets 4 and 6.
    if (bytes.size() < 6 + 16 || Word16(bytes.data()) != 0 || Word16(bytes.data() + 2) != 2 ||
        Word16(bytes.data() + 4) == 0)
        return false;
    hotspot.x = Word16(bytes.data() + 6 + 4);
    hotspot.y = Word16(bytes.data() + 6 + 6);
    return true;
}

bool DecodeCursorFile(std::span<const std::uint8_t> bytes, QDecodedPicture& picture, QCursorHotspot& hotspot)
{
    const std::span<const std::uint8_t> image = FirstCursorImage(bytes);
    // The size bound lets the image size pass as an int to SDL_RWFromConstMem.
    if (image.empty() || image.size() > 0x7FFFFFFF)
        return false;
    hotspot = {};
    bool decoded = false;
    if (ReadCursorHotspot(image, hotspot)) {
        // .cur shares the .ico layout apart from the type word, which SDL_image's CUR loader wants.
        std::uint32_t width = 0, height = 0;
        // The claimed sides are checked against the file's size before SDL_image decodes anything.
        if (!ReadCursorSides(image, width, height) || !FitsPictureFile(width, height, image.size()))
            return false;
        SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
        decoded = stream && TakeSdlSurface(IMG_LoadCUR_RW(stream), picture);
        if (stream)
            SDL_RWclose(stream);
    } else {
        // Other picture files go to the system decoder, with the hotspot left at 0,0.
        decoded = DecodeSystemPicture(image.data(), image.size(), picture);
    }
    if (!decoded)
        return false;
    // The hotspot is kept inside the picture: 40 on a 32-pixel-wide picture becomes 31.
    hotspot.x = std::clamp(hotspot.x, 0, picture.width - 1);
    hotspot.y = std::clamp(hotspot.y, 0, picture.height - 1);
    return true;
}

void SetCursorHost(ICursorHost* host)
{
    g_Host = host;
}

bool SetCursorFromFileBytes(std::span<const std::uint8_t> bytes)
{
    QDecodedPicture picture;
    QCursorHotspot hotspot;
    if (!DecodeCursorFile(bytes, picture, hotspot))
        return false;
    if (g_Host)
        return g_Host->SetPicture(picture, hotspot);
    bool ok = false;
    RunOnPrimaryThread([&] {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return;
        // The surface only wraps the decoded pixels and is freed once the cursor has been made.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            picture.pixels.data(), picture.width, picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface)
            return;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotspot.x, hotspot.y);
        SDL_FreeSurface(surface);
        if (!cursor)
            return;
        // SDL sets it on every window, one another program destroyed too.
        CX11ErrorTrap trap(window_system::AnySdlWindow());
        SDL_SetCursor(cursor);
        // The old cursor is freed only after the new one is set, since SDL needs the set cursor
        // alive.
        if (g_Cursor)
            SDL_FreeCursor(g_Cursor);
        g_Cursor = cursor;
        ok = true;
    });
    return ok;
}

void SetSystemArrowCursor()
{
    if (g_Host) {
        g_Host->SetArrow();
        return;
    }
    RunOnPrimaryThread([] {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return;
        CX11ErrorTrap trap(window_system::AnySdlWindow());
        // The default cursor is set before the custom one is freed, for the same reason.
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (g_Cursor)
            SDL_FreeCursor(g_Cursor);
        g_Cursor = nullptr;
    });
}
