# platform/ is the one folder that talks to SDL2, SDL2_image, giflib, Xlib, Dear ImGui, FreeType,
# fontconfig and iconv. They are linked PRIVATE: no other library compiles with their include
# folders, so a platform header included outside platform/ cannot bring them along.
pkg_check_modules(QLS_SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} PkgConfig::QLS_SDL2)
# GIF pictures: giflib, which survives hostile files (Debian ships no pkg-config file for it).
find_package(GIF REQUIRED)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} GIF::GIF)
# Xlib for what SDL leaves to an X window manager (full screen where none runs), and to keep the
# X errors of windows that went away from ending the program.
pkg_check_modules(QLS_X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} PkgConfig::QLS_X11)

# System fonts: fontconfig picks the face, FreeType draws the glyphs.
pkg_check_modules(QLS_FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} PkgConfig::QLS_FONTS)

# Dear ImGui 1.86 from Debian: libimgui.a holds the core and the SDL2 platform back end;
# the SDL_Renderer back end ships only as a source file, compiled here.
set(QLS_IMGUI_RENDERER_SRC /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdlrenderer.cpp)
if(NOT EXISTS ${QLS_IMGUI_RENDERER_SRC})
  message(FATAL_ERROR "Dear ImGui's SDL_Renderer back end is missing: ${QLS_IMGUI_RENDERER_SRC} "
                      "(install libimgui-dev, Debian 12's Dear ImGui 1.86)")
endif()
if(NOT TARGET qls_imgui)
  add_library(qls_imgui STATIC ${QLS_IMGUI_RENDERER_SRC})
  target_include_directories(qls_imgui SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
  target_link_libraries(qls_imgui PUBLIC imgui stb PkgConfig::QLS_SDL2)
  target_compile_options(qls_imgui PRIVATE -w)
endif()
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} qls_imgui)

# Sound and movie decoding: libavformat/libavcodec/libswresample (media files and codec data),
# libswscale (movie frames) and libmpg123 (MPEG audio). Only platform/ includes their headers.
# The libav libraries are not linked: they and the hundred-odd libraries behind them are opened
# with dlopen when a media file, a compressed WAVE codec or a movie is first used
# (platform/codec/LibavApi), so a game without movies starts without them.
pkg_check_modules(QLS_LIBAV REQUIRED libavformat libavcodec libswresample libswscale libavutil)
target_include_directories(${QLS_TARGET} SYSTEM PRIVATE ${QLS_LIBAV_INCLUDE_DIRS})
pkg_check_modules(QLS_AUDIO_CODECS REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} PkgConfig::QLS_AUDIO_CODECS)
# libmpg123 is linked as the libraries above are: the four programs call it through the sound
# readers each of them holds, so all four load it when they start. --as-needed leaves out of a
# program only the libraries none of whose functions it calls.
target_link_options(${QLS_TARGET} INTERFACE "LINKER:--as-needed")

# MIDI: FluidSynth renders Standard MIDI files with a General MIDI sound font. Only its header
# is used at build time: the library (and the many libraries it brings) is opened with dlopen
# when the synthesizer starts, so programs start as fast without it.
pkg_check_modules(QLS_FLUIDSYNTH REQUIRED fluidsynth)
target_include_directories(${QLS_TARGET} SYSTEM PRIVATE ${QLS_FLUIDSYNTH_INCLUDE_DIRS})
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} ${CMAKE_DL_LIBS})
