# The picture loaders' harnesses, once the graphics library has them.
if(EXISTS ${CMAKE_SOURCE_DIR}/graphics/picture/QgaPicture.h AND EXISTS ${CMAKE_SOURCE_DIR}/graphics/picture/ImageLoader.h)
  list(APPEND _qls_fuzz_targets
    qga FuzzQgaPicture.cpp graphics
    bmp FuzzBmpPicture.cpp graphics)
endif()
