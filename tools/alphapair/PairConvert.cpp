/*
 * Recovers a picture's colour and opacity from two renderings of it, one over black and one over
 * white. ConvertPair loads both, checks that their sizes match, runs ConvertPairPixel over every
 * pixel into a new surface and saves it as a .qga file. Each failure ends the pair with false, so
 * the caller only counts the outcome.
 */
#include "tools/alphapair/PairConvert.h"

#include "graphics/picture/QgaSave.h"
#include "graphics/surface/DIBSurface32.h"
#include "platform/fs/HostPathForMessage.h"
#include "platform/toolshell/ToolMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

const char kErrorCaption[] = "エラー";

void ShowError(const std::string& text)
{
    ShowToolMessage(text, kErrorCaption, QMessageBoxKind::Information);
}

// A picture named as the user knows it, with its size: "/home/you/doorb.bmp (640×480)".
std::string SizeOf(const std::string& name, int width, int height)
{
    return HostPathForMessage(name) + " (" + std::to_string(width) + "×" + std::to_string(height) + ")";
}

} // namespace

std::uint32_t ConvertPairPixel(std::uint32_t black, std::uint32_t white)
{
    const std::uint32_t rb = (black >> 16) & 0xFF, gb = (black >> 8) & 0xFF, bb = black & 0xFF;
    const std::uint32_t rw = (white >> 16) & 0xFF, gw = (white >> 8) & 0xFF, bw = white & 0xFF;
    // s = 765 - (white - black) summed over the channels: 765 where the pictures agree, 0 where
    // the pixel shows the background alone; 0..1530.
    const std::int32_t s = static_cast<std::int32_t>(rb + gb + bb) - static_cast<std::int32_t>(rw + gw + bw) + 765;
    // s reaches 0 only for pure black over pure white (channel sums 0 and 765); returning here
    // also keeps the divisions below from dividing by zero.
    if (s <= 0)
        return 0;
    const auto sum = static_cast<std::uint32_t>(s);
    // The factor is 256, not 255: agreeing pictures give 765 * 256 / 765 = 256, held at 255.
    const std::uint32_t opacity = std::min<std::uint32_t>(sum * 256 / 765, 255);
    // Each colour channel is black's value scaled up by 765 / s, undoing the darkening by partial
    // opacity: black 0x40 with s = 383 gives 64 * 765 / 383 = 127, and opacity 383 * 256 / 765 =
    // 128.
    const std::uint32_t red = std::min<std::uint32_t>(rb * 765 / sum, 255);
    const std::uint32_t green = std::min<std::uint32_t>(gb * 765 / sum, 255);
    const std::uint32_t blue = std::min<std::uint32_t>(bb * 765 / sum, 255);
    return opacity << 24 | red << 16 | green << 8 | blue;
}

bool ConvertPair(const std::string& blackName, const std::string& whiteName, const std::string& outputName)
{
    CDIBSurface32 black, white, result;
    if (black.Load(blackName, false) != 0) {
        ShowError("変換元ファイル１（背景が黒） " + HostPathForMessage(blackName) + " が読み込めません.");
        return false;
    }
    if (white.Load(whiteName, false) != 0) {
        ShowError("変換元ファイル２（背景が白） " + HostPathForMessage(whiteName) + " が読み込めません.");
        return false;
    }
    int width = 0, height = 0, whiteWidth = 0, whiteHeight = 0;
    black.GetSize(&width, &height);
    white.GetSize(&whiteWidth, &whiteHeight);
    if (width != whiteWidth || height != whiteHeight) {
        // The second line names both pictures with their sizes, so the user sees which is off.
        ShowError("変換元ファイル１と変換元ファイル２のＣＧの大きさが異なります.\n" + SizeOf(blackName, width, height) + " / " +
                  SizeOf(whiteName, whiteWidth, whiteHeight));
        return false;
    }
    // A surface that cannot be created ends the pair without a message box.
    if (result.Create(width, height, 0) != 0)
        return false;
    const CDIBSurfaceImpl& b = *black.GetImpl();
    const CDIBSurfaceImpl& w = *white.GetImpl();
    const CDIBSurfaceImpl& r = *result.GetImpl();
    // Rows are read through each surface's line pointers, which the size check above lets all
    // three share one width and height.
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* blackLine = b.GetLine(y);
        const std::uint32_t* whiteLine = w.GetLine(y);
        std::uint32_t* resultLine = r.GetLine(y);
        for (int x = 0; x < width; ++x)
            resultLine[x] = ConvertPairPixel(blackLine[x], whiteLine[x]);
    }
    // errno is cleared first so that a nonzero value after a failed save comes from the save; a
    // zero value gets the "cause unknown" text instead of strerror(0).
    errno = 0;
    if (SaveQga(r, outputName, 0, true) != 0) {
        const int error = errno;
        ShowError("出力ファイル " + HostPathForMessage(outputName) + " に書き込めません.\n" +
                  (error != 0 ? std::string(std::strerror(error)) : std::string("原因は不明です.")));
        return false;
    }
    return true;
}
