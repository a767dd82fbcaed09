/* The picture plug-in interface on this platform: an ELF shared object named
 * "if" + suffix + ".spi" exporting the three entry points below with C linkage.
 * Types are fixed-width (int32 for LONG, uint16 for WORD) and the records are
 * packed as on Windows. Usable from C and C++. */
#ifndef QLS_PICTURE_PLUGIN_API_H
#define QLS_PICTURE_PLUGIN_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* Filled by GetPictureInfo. */
typedef struct QPluginPictureInfo {
    int32_t left;
    int32_t top;
    int32_t width;      /* pixels */
    int32_t height;     /* pixels */
    uint16_t xDensity;
    uint16_t yDensity;
    int16_t colorDepth; /* bits per pixel */
    void* textInfo;     /* malloc'ed text or null; freed by the caller with free */
} QPluginPictureInfo;

/* The BITMAPINFOHEADER of the DIB that GetPicture returns; colour entries
 * (blue, green, red, reserved) follow it for 8 bits per pixel or fewer. */
typedef struct QPluginBitmapInfoHeader {
    uint32_t biSize;        /* 40 */
    int32_t biWidth;
    int32_t biHeight;       /* > 0 rows bottom-up, < 0 top-down */
    uint16_t biPlanes;      /* 1 */
    uint16_t biBitCount;    /* 1, 4, 8, 16, 24 or 32 */
    uint32_t biCompression; /* 0: plain rows */
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;     /* 0: the full table for the bit count */
    uint32_t biClrImportant;
} QPluginBitmapInfoHeader;

#pragma pack(pop)

/* Input comes from memory: buffer and length are the whole file image. */
enum { kPluginInputMemory = 1 };

/* fileName is null; head is the file image (at least 2048 bytes). Non-zero: supported. */
typedef int32_t (*QPluginIsSupported)(const char* fileName, const uint8_t* head);
/* 0 on success. */
typedef int32_t (*QPluginGetPictureInfo)(const uint8_t* buffer, int32_t length, uint32_t flag,
                                         QPluginPictureInfo* info);
/* Progress: (done, total, user data); non-zero stops the decoder. */
typedef int32_t (*QPluginProgress)(int32_t done, int32_t total, int32_t userData);
/* 0 on success: *bitmapInfo (a QPluginBitmapInfoHeader with its colour table) and *bits
 * (rows of the DIB, each padded to 4 bytes) are malloc'ed by the plug-in and freed by the
 * caller with free. */
typedef int32_t (*QPluginGetPicture)(const uint8_t* buffer, int32_t length, uint32_t flag,
                                     void** bitmapInfo, void** bits, QPluginProgress progress,
                                     int32_t userData);

#ifdef __cplusplus
}
#endif

#endif
