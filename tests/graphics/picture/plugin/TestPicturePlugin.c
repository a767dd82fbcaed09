/* A picture plug-in for the tests: "QTPX", width and height (16-bit), then red, green, blue
 * bytes per pixel, rows top-down. It answers with a 24-bit bottom-up DIB. */
#include "platform/picture/PicturePluginApi.h"

#include <stdlib.h>
#include <string.h>

/* Parse reads width and height as little-endian 16-bit values from bytes 4 to 7. It accepts only
   when both are positive and the buffer holds the 8 header bytes plus 3 bytes per pixel; a 2 x 3
   picture needs 8 + 18 = 26 bytes. The int64_t cast keeps 65535 * 65535 * 3 from overflowing 32
   bits. */
static int Parse(const uint8_t* buffer, int32_t length, int32_t* width, int32_t* height)
{
    if (!buffer || length < 8 || memcmp(buffer, "QTPX", 4) != 0)
        return 0;
    *width = buffer[4] | buffer[5] << 8;
    *height = buffer[6] | buffer[7] << 8;
    return *width > 0 && *height > 0 && 8 + (int64_t)*width * *height * 3 <= length;
}

__attribute__((visibility("default"))) int32_t IsSupported(const char* fileName, const uint8_t* head)
{
    (void)fileName;
    /* Only the four magic bytes are checked, and the file name plays no part. */
    return head && memcmp(head, "QTPX", 4) == 0;
}

__attribute__((visibility("default"))) int32_t GetPictureInfo(const uint8_t* buffer, int32_t length, uint32_t flag,
                                                              QPluginPictureInfo* info)
{
    int32_t width, height;
    /* Only in-memory input is taken, and 1 is returned for any other flag or a bad header, so info
       is left untouched then. */
    if (flag != kPluginInputMemory || !Parse(buffer, length, &width, &height))
        return 1;
    memset(info, 0, sizeof *info);
    info->width = width;
    info->height = height;
    info->colorDepth = 24;
    return 0;
}

__attribute__((visibility("default"))) int32_t GetPicture(const uint8_t* buffer, int32_t length, uint32_t flag,
                                                          void** bitmapInfo, void** bits, QPluginProgress progress,
                                                          int32_t userData)
{
    int32_t width, height;
    (void)progress;
    (void)userData;
    if (flag != kPluginInputMemory || !Parse(buffer, length, &width, &height))
        return 1;
    /* DIB rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3
       = 16. */
    const int32_t stride = (width * 3 + 3) & ~3;
    QPluginBitmapInfoHeader* header = calloc(1, sizeof *header);
    /* calloc leaves the row padding zeroed. */
    uint8_t* rows = calloc((size_t)stride, (size_t)height);
    if (!header || !rows) {
        free(header);
        free(rows);
        return 1;
    }
    /* 40 is the size of a BITMAPINFOHEADER, and the fields not set here stay zero from calloc. */
    header->biSize = 40;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* rgb = buffer + 8 + ((size_t)y * width + x) * 3;
            /* Input row y lands on output row height - 1 - y because the DIB is bottom-up, and
               each pixel's bytes are swapped from red, green, blue to blue, green, red. */
            uint8_t* bgr = rows + (size_t)(height - 1 - y) * stride + x * 3;
            bgr[0] = rgb[2];
            bgr[1] = rgb[1];
            bgr[2] = rgb[0];
        }
    *bitmapInfo = header;
    *bits = rows;
    return 0;
}
