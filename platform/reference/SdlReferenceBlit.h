#pragma once
// SDL's own software blitter over two 0xAARRGGBB pixel blocks, for measuring the
// engine's blit routines against a well-known library.
#include <cstdint>
#include <memory>

enum class SdlReferenceMode { Copy, ColorKey, Blend };

class CSdlReferenceBlit {
public:
    // Both blocks are borrowed and must outlive the object; pitches in bytes.
    CSdlReferenceBlit(void* source, int sourceWidth, int sourceHeight, int sourcePitch,
                      void* dest, int destWidth, int destHeight, int destPitch,
                      SdlReferenceMode mode, std::uint32_t key);
    ~CSdlReferenceBlit();
    CSdlReferenceBlit(const CSdlReferenceBlit&) = delete;
    CSdlReferenceBlit& operator=(const CSdlReferenceBlit&) = delete;

    // Blits the whole source to the destination's top-left corner.
    void Blit();

private:
    struct Surfaces;
    std::unique_ptr<Surfaces> m_Surfaces;
};
