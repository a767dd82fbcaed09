/* Exports IsSupported and GetPictureInfo but no GetPicture. */
#include <stdint.h>

/* Answers yes for every file while ignoring both arguments. */
__attribute__((visibility("default"))) int32_t IsSupported(const char* fileName, const uint8_t* head)
{
    (void)fileName;
    (void)head;
    return 1;
}

__attribute__((visibility("default"))) int32_t GetPictureInfo(const uint8_t* buffer, int32_t length, uint32_t flag,
                                                              void* info)
{
    (void)buffer;
    (void)length;
    (void)flag;
    (void)info;
    /* Reports success without filling info. */
    return 1;
}
