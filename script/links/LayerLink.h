#pragma once
// What the script runner calls of one layer (the layer manager's QLayer implements it): a
// shown content and, after a load, a prepared one. The script commands reach a content only
// through these operations; each forwards to the content that the layer's commands currently
// address (the prepared one after a load, else the shown one). A content of another kind
// ignores the operation.
#include <string>

#include "foundation/types/QValue.h"

class ILayerLink {
public:
    virtual ~ILayerLink() = default;

    // Loads a file as the prepared content; its kind comes from the extension.
    virtual void LoadFile(const std::string& name) = 0;
    // Frees the prepared content; commands address the shown content again.
    virtual void DiscardPrepared() = 0;
    // The shown content accepts input (buttons, the text window's click).
    virtual void EnableInput() = 0;
    // A message text for a text or dialog window; passed: the line was read before.
    virtual void ShowText(const std::string& text, bool passed) = 0;

    virtual void SetPosition(int x, int y) = 0;

    // Draw handles and animations. animation -1 means none.
    // At least count handles afterwards: the first one added, -1 when none was added.
    virtual int AddDrawHandles(int count) = 0;
    virtual void SetCellPosition(int handle, int x, int y) = 0;
    virtual void SetAnime(int handle, int animation) = 0;
    virtual void QueueAnime(int handle, int animation) = 0;
    virtual void PlayAnime(int handle) = 0;
    virtual void StopAnime(int handle) = 0;
    virtual void SetCellTrail(int handle, int length, int fading, int delay, bool order) = 0;
    // The value the handle's animation publishes (fixed point), -1 when none.
    virtual QFixed GetAnimeValue(int handle) = 0;

    // Buttons.
    virtual void SetButtonChecked(int button, bool on) = 0;
    virtual void SetButtonEnabled(int button, bool on) = 0;
    virtual void SetButtonVisible(int button, bool on) = 0;
    virtual void SetButtonDecides(int button, bool on) = 0;
    virtual void SetDrawAnime(int drawNumber, int animation) = 0;

    // On-screen strings.
    virtual void RefreshStrings() = 0;
    virtual void SetStringText(int index, const std::string& text) = 0;
    virtual void SetStringPosition(int index, int x, int y) = 0;
    virtual void SetStringVisible(int index, bool on) = 0;

    // Counters and number displays; values are fixed point.
    virtual void ShowFixedCounter(int i) = 0;
    virtual void HideFixedCounter(int i) = 0;
    virtual void SetFixedCounterValue(int i, QFixed value) = 0;
    virtual void SetCounterFormat(int i, int format) = 0;
    virtual void SetCounterPosition(int i, int x, int y) = 0;
    virtual void ShowCounter(int i) = 0;
    virtual void HideCounter(int i) = 0;
    virtual void SetCounterValue(int i, QFixed value) = 0;
    virtual void AddNumberDisplay(int format, int x, int y, QFixed value) = 0;
    virtual void AddMarkDisplay(int animation, int x, int y) = 0;
    virtual void ClearDisplays() = 0;

    // Progress bars.
    virtual void SetBarValue(int i, QFixed value) = 0;
    virtual void SetBarPosition(int i, int x, int y) = 0;
    virtual void HideBar(int i) = 0;
};
