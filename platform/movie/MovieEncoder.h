#pragma once
// Writes short movies (test clips, sample assets): MPEG-1 video with an optional MPEG audio
// tone, in the container the file name's suffix names (".mpg" an MPEG program stream, ".avi").
#include <cstdint>
#include <functional>
#include <string>

struct MovieClipShape {
    int width = 160;
    int height = 120;
    int frames = 10;
    int framesPerSecond = 25;  // one of MPEG-1's rates: 24, 25, 30, 50, 60
    int toneHz = 0;            // a sine tone over the clip's length; 0 for no sound track
    int bitRate = 1500000;     // video bits per second
};

// paint(frame, pixels) fills the frame's width x height pixels (0xAARRGGBB, rows from the
// top). hostPath is a host path (UTF-8). False when the file cannot be written.
bool WriteMovieClip(const std::string& hostPath, const MovieClipShape& shape,
                    const std::function<void(int frame, std::uint32_t* pixels)>& paint);
