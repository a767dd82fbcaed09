#pragma once
// Colour and opacity from one picture drawn twice, over black and over white.
#include <cstdint>
#include <string>

// One pixel: black and white are 0xAARRGGBB (their alpha bytes unused); the result holds the
// recovered colour and its opacity, or 0 (transparent black) where the pair differs by white
// minus black in every channel.
std::uint32_t ConvertPairPixel(std::uint32_t black, std::uint32_t white);

// Loads the pair, converts every pixel and writes outputName as a packed .qga picture. True
// when written; false after a message for a picture that cannot be loaded, sizes that differ,
// or an output file that cannot be written (named, with the system's reason).
bool ConvertPair(const std::string& blackName, const std::string& whiteName, const std::string& outputName);
