// Writes samples/Effects/Clip.mpg: three seconds of a ball bouncing over a colour ramp, with a
// counter band and a 440 Hz tone, as MPEG-1 video and MPEG audio in an MPEG program stream.
//   build/make-sample-movie samples/Effects/Clip.mpg
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/movie/MovieEncoder.h"
#include "platform/runtime/WriteFailureSignals.h"

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.mpg>\n", argv[0]);
        return 2;
    }
    MovieClipShape shape;
    shape.width = 320;
    shape.height = 240;
    shape.frames = 75;
    shape.framesPerSecond = 25;
    shape.toneHz = 440;
    shape.bitRate = 600000;
    const bool written = WriteMovieClip(argv[1], shape, [&](int frame, std::uint32_t* pixels) {
        const double t = frame / 25.0;
        const int ballX = static_cast<int>(160 + 120 * std::sin(t * 2.1));
        const int ballY = static_cast<int>(200 - 150 * std::fabs(std::sin(t * 3.3)));
        for (int y = 0; y < shape.height; ++y) {
            for (int x = 0; x < shape.width; ++x) {
                std::uint32_t r = static_cast<std::uint32_t>(40 + x * 120 / shape.width);
                std::uint32_t g = static_cast<std::uint32_t>(30 + y * 100 / shape.height);
                std::uint32_t b = static_cast<std::uint32_t>(120 + (x + y + frame * 4) % 100);
                const int dx = x - ballX, dy = y - ballY;
                if (dx * dx + dy * dy < 24 * 24) {
                    r = 250;
                    g = 220;
                    b = 60;
                }
                // The counter band: one white block per elapsed frame at the bottom.
                if (y >= 228 && x < frame * 320 / shape.frames)
                    r = g = b = 235;
                pixels[y * shape.width + x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
    });
    if (!written) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
