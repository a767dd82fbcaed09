#pragma once
// A temporary 32-bit picture with its own drawing handle, into which heap-mode loads decode
// before copying to the surface.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/surface/SurfaceBlockPool.h"
#include "graphics/surface/SurfaceDC.h"

class CDIBSectionImage {
public:
    CDIBSectionImage() = default;
    virtual ~CDIBSectionImage() { Release(); }
    CDIBSectionImage(const CDIBSectionImage&) = delete;
    CDIBSectionImage& operator=(const CDIBSectionImage&) = delete;

    // 0; 1 decode, 2 size, 3 the image cannot be made, 4 render, kPictureLoadStopped
    // (ImageLoader.h) when the thread's end stopped the read, the decode or the drawing.
    int Load(const std::string& name, int bitsPerPixel);
    // 0, or 1 for a zero or too large size or a depth other than 32 bits. A negative height
    // makes an image of that many rows and is kept as the height GetSize gives. The pixels are
    // 0, a large image's as pages mapped from the system: no clearing pass.
    int Create(int width, int height, int bitsPerPixel);
    // 0, or 1 without a drawing handle.
    int GetSize(int* width, int* height) const;
    int Release();

    uint32_t* m_Bits = nullptr;  // rows top-down, width * 4 bytes apart
    int m_Width = 0;
    int m_Height = 0;
    int m_BitsPerPixel = 0;
    SurfaceBlock m_Section;
    std::unique_ptr<CSurfaceDC> m_DC;
};
