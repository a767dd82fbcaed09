#pragma once
// A movie player as the layer manager drives it: Open and Play, then every frame IsPlaying,
// Update (draw the frame that is due into the drawing target) and GetRect (the part of the
// screen to present), and Close at the end. IsPlaying turns false at the movie's end.
#include <functional>
#include <string>

#include "foundation/types/Rect.h"

class CDirectDraw;
class CMainObject;

class IMoviePlayer {
public:
    virtual ~IMoviePlayer() = default;
    virtual void SetOutput(CDirectDraw* screen, CMainObject* main) = 0;
    // fitMode: 0 the movie's own size, 1 fit the width, 2 fit the height, 3 stretched; the
    // picture is centred. False when nothing can be shown.
    virtual bool Open(const std::string& file, int fitMode) = 0;
    // True when a movie was open.
    virtual bool Close() = 0;
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Milliseconds; -1 without a movie.
    virtual int GetPosition() = 0;
    virtual bool Seek(int ms) = 0;
    virtual int GetDuration() = 0;
    virtual void GetRect(RECT& out) = 0;
    // 0 (silent) to 1000 (full).
    virtual bool SetVolume(int volume) = 0;
    virtual int GetVolume() = 0;
    // Draws the frame that is due; non-zero when a frame was drawn.
    virtual int Update() = 0;
    // Asked while the player waits for its file (the open, a long decode) from the next Open on:
    // true skips the movie there as the cancel input does between frames. None: nothing skips.
    virtual void SetSkipTest(std::function<bool()> skipAsked) { (void)skipAsked; }
};
