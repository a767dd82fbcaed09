#pragma once
// What the script commands call of a layer's content (QLayerContent implements it; a content of
// another kind ignores what it has not got). The layer hands out the content that its commands
// address (ILayerLink::GetActiveContent) and the one on screen (GetShownContent).
// Handles, animations, buttons, strings, counters and bars are numbered as the content's own.
// Values are fixed point (script numbers).
#include <string>

#include "foundation/types/QValue.h"

class ILayerContentLink {
public:
    virtual ~ILayerContentLink() = default;

    virtual void SetPosition(int x, int y) = 0;
    // The content accepts input (buttons, the text window's click).
    virtual void EnableInput() = 0;
    // A message text for a text or dialog window; passed: the line was read before.
    virtual void ShowText(const std::string& text, bool passed) = 0;

    // Draw handles and animations. animation -1 means none.
    // At least count handles afterwards: the first one added, -1 when none was added.
    virtual int AddDrawHandles(int count) = 0;
    virtual void SetCellPosition(int handle, int x, int y) = 0;
    virtual void SetAnime(int handle, int animation) = 0;
    virtual void QueueAnime(int handle, int animation) = 0;
    virtual void PlayAnime(int handle) = 0;
    virtual void StopAnime(int handle) = 0;
    virtual void SetCellTrail(int handle, int length, int fading, int delay, bool order) = 0;
    // The value the handle's animation publishes, -1 when none.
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

    // Counters and number displays.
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
