#pragma once
// The runtime's option dialogs as modal Dear ImGui windows over the game's picture: their
// layout, labels and controls. What a control shows and what moving it does belong to the
// dialog's model (the game core), reached through the small interfaces below; texts that come
// from the model are code page 932. Each Show... returns once the dialog has ended, false
// when it could not be shown at all (no display). Primary thread.
#include "platform/window/PlatformWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where a dialog is drawn and what goes on while it is open.
struct COptionDialogHost {
    IPlatformWindow* parent = nullptr;   // the game window (null: a window of the dialog's own)
    std::function<void()> betweenFrames; // the owner's messages and idle work, once per loop turn
};

// How a dialog with OK and Cancel ended; the close box and Esc are Cancel.
enum class QDialogEnd { NotShown, Ok, Cancel };

// "バージョン情報": the text, centred, read-only, with a scroll bar when long; "OK" ends it.
bool ShowVersionView(const COptionDialogHost& host, const std::string& textCp932);

// "ﾎﾞﾘｭｰﾑ": four vertical trackbars (0 at the top, "Max", to 255 at the bottom, "Min") with
// mute boxes, for the lines 0 "Main", 3 "CD", 2 "MIDI" and 1 "Wave" from left to right. Changes
// apply at once; the close box (or Esc) ends it. Refreshed from the model every 50 ms.
class IVolumeView {
public:
    virtual ~IVolumeView() = default;
    virtual void Refresh() = 0;
    virtual int GetPosition(int line) const = 0;
    virtual bool GetMute(int line) const = 0;
    virtual void MoveTrackbar(int line, int position) = 0;
    virtual void ClickMute(int line, bool mute) = 0;
};
bool ShowVolumeView(const COptionDialogHost& host, IVolumeView& model);

// "文字の表示速度": a horizontal trackbar 0 ("Max", left) to 14 ("Min", right).
class ITextSpeedView {
public:
    virtual ~ITextSpeedView() = default;
    virtual int GetPosition() const = 0;
    virtual void MoveTrackbar(int position) = 0;
};
QDialogEnd ShowTextSpeedView(const COptionDialogHost& host, ITextSpeedView& model);

// A list of entries (code page 932) with one selected, or none (-1).
class IChoiceView {
public:
    virtual ~IChoiceView() = default;
    virtual const std::vector<std::string>& GetEntries() const = 0;
    virtual int GetSelection() const = 0;
    virtual void Select(int index) = 0;
};

// "CDの再生ドライブ": a drop-down list of the entries.
QDialogEnd ShowCdDriveView(const COptionDialogHost& host, IChoiceView& model);

// A picture of 0xAARRGGBB pixels, rows top-down; serial changes whenever the pixels do.
struct CPreviewPicture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    int serial = 0;
};

// "フォント設定": "フォントの種類", the list box of the entries, the preview picture below.
class IFontView : public IChoiceView {
public:
    virtual const CPreviewPicture& GetPreview() = 0;
};
QDialogEnd ShowFontView(const COptionDialogHost& host, IFontView& model);

// True when a display shows the dialogs to someone (not SDL's dummy driver, not without video).
bool CanShowOptionDialogs();
