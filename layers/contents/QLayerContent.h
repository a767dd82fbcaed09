#pragma once
// What a layer shows: one object of a class derived from QLayerContent, chosen by the extension
// of the file loaded into the layer. The base has one virtual operation per layer command, each
// doing nothing and giving a neutral result, so a command sent to a layer of another kind is
// ignored. A content draws only through the cell control of its layer slot, which it does not
// own.
//
// The operations that script commands reach are those of ILayerContentLink; here they do nothing.
// Pictures, handles, animations and buttons named in the arguments are the cell control's.
// Fixed-point values are script numbers (the value x 10^8); the "Int" twins take whole values.
#include <cstdint>
#include <string>

#include "foundation/types/Rect.h"
#include "foundation/types/QValue.h"
#include "script/links/LayerContentLink.h"

class CDIBSurface32;
class QCellControl;
class QLayerBase;

class QLayerContent : public ILayerContentLink {
public:
    ~QLayerContent() override = default;

    virtual bool IsEmpty() { return false; }
    // The content's own result (0 ok); the layer keeps the content whatever it gives.
    virtual int Load(const std::string& /*fileName*/) { return 0; }
    virtual void AttachCellControl(QCellControl* /*control*/) {}
    // The layer manager that holds the content's layer (not owned; null for a layer of its own).
    virtual void AttachLayerManager(QLayerBase* /*manager*/) {}
    void SetPosition(int /*x*/, int /*y*/) override {}
    // A pure query: true while the content holds the script's (or the dialog's) wait.
    virtual bool IsBusy() { return false; }
    // Stores a decision the player made since the last call (buttons, dialogs) as the game's
    // LastSelect and ends the input, so that IsBusy turns false. The layer runs it right after
    // the step that decides; the manager also runs it before it asks an open dialog.
    virtual void TakeDecision() {}
    virtual void Step() {}
    void EnableInput() override {}
    virtual void DisableInput() {}
    virtual void GetPictureSize(int* /*width*/, int* /*height*/) {}

    // Draw handles and animations.
    int AddDrawHandles(int /*count*/) override { return -1; }
    void SetAnime(int /*handle*/, int /*number*/) override {}
    virtual void ChangeAnime(int /*handle*/, int /*number*/) {}
    void QueueAnime(int /*handle*/, int /*number*/) override {}
    virtual void StartAnime(int /*handle*/, int /*number*/) {}
    virtual void PlaceCell(int /*handle*/, int /*x*/, int /*y*/, int /*z*/) {}
    void SetCellPosition(int /*handle*/, int /*x*/, int /*y*/) override {}
    virtual void ClearCellSize(int /*handle*/) {}
    virtual void SetCellSize(int /*handle*/, int /*width*/, int /*height*/) {}
    void PlayAnime(int /*handle*/) override {}
    void StopAnime(int /*handle*/) override {}
    virtual void PauseAnime(int /*handle*/) {}
    virtual bool IsAnimeRunning(int /*handle*/) { return false; }
    virtual void SetCellClip(int /*handle*/, const RECT* /*clip*/) {}
    virtual void SetCellAlpha(int /*handle*/, int /*opacity*/) {}
    virtual void SetCellSecondAlpha(int /*handle*/, int /*value*/) {}
    virtual void SetCellZ(int /*handle*/, int /*z*/) {}
    virtual int GetAnimeNumber(int /*handle*/) { return -1; }
    QFixed GetAnimeValue(int /*handle*/) override { return kFixedNone; }
    virtual void SetCellVisible(int /*handle*/, bool /*shown*/) {}

    // Pictures.
    virtual void SetPixel(int /*picture*/, int /*x*/, int /*y*/, std::uint32_t /*color*/) {}
    virtual std::uint32_t GetPixel(int /*picture*/, int /*x*/, int /*y*/) { return 0; }
    virtual void FillPictureRect(int /*picture*/, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/,
                                 std::uint32_t /*color*/) {}
    virtual void CopyPictureRect(int /*source*/, const RECT* /*sourceRect*/, int /*target*/, int /*x*/, int /*y*/) {}
    virtual void ComposePicture(int /*source*/, const RECT* /*sourceRect*/, int /*target*/,
                                const RECT* /*targetRect*/) {}
    virtual std::uint32_t* GetPicturePixels(int /*picture*/, int* /*width*/, int* /*height*/, RECT* /*rect*/)
    {
        return nullptr;
    }
    virtual CDIBSurface32* GetPictureSurface(int /*picture*/, int* /*width*/, int* /*height*/, RECT* /*rect*/)
    {
        return nullptr;
    }
    virtual void GetCgSize(int /*picture*/, int* /*width*/, int* /*height*/) {}
    virtual void AddPictures(int /*count*/) {}
    virtual void LoadPicture(int /*picture*/, int /*offsetX*/, int /*offsetY*/, const std::string& /*pictureText*/) {}
    virtual void CreatePicture(int /*picture*/, int /*offsetX*/, int /*offsetY*/, int /*width*/, int /*height*/,
                               std::uint32_t /*color*/, bool /*alpha*/) {}
    virtual void SetPictureModes(int /*picture*/, int /*drawMode*/, bool /*keyFlag*/, std::uint32_t /*key*/) {}
    virtual void MarkCellDirty(int /*handle*/) {}
    virtual void MarkPictureDirty(int /*picture*/, const RECT* /*rect*/) {}
    void SetCellTrail(int /*handle*/, int /*length*/, int /*fading*/, int /*delay*/, bool /*order*/) override {}

    // Buttons.
    void SetButtonEnabled(int /*button*/, bool /*enabled*/) override {}
    void SetButtonVisible(int /*button*/, bool /*shown*/) override {}
    void SetButtonDecides(int /*button*/, bool /*decides*/) override {}
    virtual int GetHoverButton() { return -1; }
    virtual void SetButtonPosition(int /*button*/, int /*x*/, int /*y*/) {}
    void SetButtonChecked(int /*button*/, bool /*checked*/) override {}
    void SetDrawAnime(int /*drawNumber*/, int /*animation*/) override {}
    virtual int GetDecidedButton() { return -1; }
    virtual bool IsButtonChecked(int /*button*/) { return false; }
    virtual int GetChangedButton() { return -1; }
    virtual int GetCheckedInGroup(int /*group*/) { return -1; }
    virtual int GetChangedInGroup(int /*group*/) { return -1; }

    // Text, bars, strings, counters and the save/load page.
    void ShowText(const std::string& /*text*/, bool /*passed*/) override {}
    void SetBarPosition(int /*bar*/, int /*x*/, int /*y*/) override {}
    void HideBar(int /*bar*/) override {}
    void SetBarValue(int /*bar*/, QFixed /*value*/) override {}
    virtual void SetBarValueInt(int /*bar*/, int /*value*/) {}
    void RefreshStrings() override {}
    void SetStringText(int /*index*/, const std::string& /*text*/) override {}
    void SetStringPosition(int /*index*/, int /*x*/, int /*y*/) override {}
    void SetStringVisible(int /*index*/, bool /*shown*/) override {}
    virtual void GetStringExtent(int /*index*/, int* /*width*/, int* /*height*/) {}
    void ShowFixedCounter(int /*counter*/) override {}
    void HideFixedCounter(int /*counter*/) override {}
    void SetFixedCounterValue(int /*counter*/, QFixed /*value*/) override {}
    virtual void SetFixedCounterValueInt(int /*counter*/, int /*value*/) {}
    void SetCounterFormat(int /*counter*/, int /*format*/) override {}
    void ShowCounter(int /*counter*/) override {}
    void HideCounter(int /*counter*/) override {}
    void SetCounterValue(int /*counter*/, QFixed /*value*/) override {}
    virtual void SetCounterValueInt(int /*counter*/, int /*value*/) {}
    void SetCounterPosition(int /*counter*/, int /*x*/, int /*y*/) override {}
    void AddNumberDisplay(int /*format*/, int /*x*/, int /*y*/, QFixed /*value*/) override {}
    virtual void AddNumberDisplayInt(int /*format*/, int /*x*/, int /*y*/, int /*value*/) {}
    void AddMarkDisplay(int /*animation*/, int /*x*/, int /*y*/) override {}
    void ClearDisplays() override {}
    virtual void OpenPage(int /*mode*/) {}
};

// Stands in either slot of a layer when no content is there.
class QEmptyContent final : public QLayerContent {
public:
    bool IsEmpty() override { return true; }
};
