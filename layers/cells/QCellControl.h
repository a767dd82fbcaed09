#pragma once
// The container every layer content draws through: a list of pictures (QCell) and a list of
// draw handles, each showing at most one picture with its own draw state and, when it has one,
// an animation (layers/anime/). It keeps the draw order, an origin that moves the whole
// content, and the definition file whose labels hold the animation programs. Every change that
// moves or alters a drawn handle marks its old and new screen area in the dirty-tile map;
// DrawAll draws the visible handles into the dirty runs only.
//
// Handles: an operation given a negative handle reports it and does nothing; a handle at or
// beyond the count makes the lists grow to include it (to at most kMaxHandles). Pictures: an
// index outside the list does nothing. Handles inserted one after another at about one place
// (the letters of a text before its own handle) cost a constant each, not the count of handles.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/types/Rect.h"
#include "layers/anime/QAnimeHandle.h"
#include "layers/buttons/QButtonDef.h"
#include "layers/cells/GapVector.h"
#include "layers/cells/QCell.h"
#include "layers/cells/QDrawState.h"
#include "layers/cells/UsedGroupKeys.h"
#include "foundation/types/QValue.h"

class IDrawSurface;
class QScriptFile;
class IButtonSoundPlayer;

class QCellControl {
public:
    static constexpr int kMaxHandles = 65536;
    static constexpr int kMaxPictures = 65536;

    QCellControl();
    ~QCellControl();
    QCellControl(const QCellControl&) = delete;
    QCellControl& operator=(const QCellControl&) = delete;

    // Life cycle.
    void Reset();        // origin 0, drawn, unsorted, button input and sounds reset
    void ClearHandles(); // every handle marked dirty and removed
    void ClearCgs();     // every picture freed

    // Pictures.
    int AddCgs(int count, int groupKey);  // first new picture; -1 for count <= 0 or too many
    // A file that cannot be loaded gives an image without pixels and a gated warning naming
    // the file (missing, or no picture).
    void LoadCg(int picture, const std::string& fileName);
    void CreateCg(int picture, int width, int height, std::uint32_t color, bool alpha);
    // The picture shows the created image of source (its size, no copy): the cells cut from
    // one generated picture share its pixels. The first write to one of them (pixels, copies
    // into it, its colour key, or a handed-out surface) gives that one a copy of its own, so
    // that a write never shows in another cell.
    void ShareCg(int picture, int source);
    void ReleaseCg(int picture);
    void SetScreenCg(int picture);
    void SetCgOffset(int picture, int x, int y);
    void SetCgSourceRect(int picture, const RECT* rect);
    void AlignCg(int picture, int horizontal, int vertical, int x, int y);
    void SetCgDrawMode(int picture, int mode);
    void SetCgEffect(int picture, int mosaicSize, std::uint32_t color);
    void SetCgColorKeyFlag(int picture, bool on);
    void SetCgColorKey(int picture, std::uint32_t rgb);
    void SetCgColorKeyAt(int picture, int x, int y);
    void SetCgFade(int picture, int level, int step);
    void GetCgSize(int picture, int* width, int* height) const;
    // Frees the pictures of the group (of the groups) and closes the gaps; a handle showing one
    // shows nothing. The groups of many strings go in one pass over the pictures and handles.
    void RemoveCgGroup(int groupKey);
    void RemoveCgGroups(const std::vector<int>& groupKeys);
    int FreeCgGroupKey() const;
    int GetCgCount() const { return static_cast<int>(m_Cells.size()); }
    QCell* GetCg(int picture) const;

    // Text pictures: the picture keeps what it was drawn from (QCell::m_Text, set only here), and
    // the control keeps the pictures by the text's digest, so that the last picture drawn from
    // an equal text is found at once (a page of many letters searches once per letter).
    void SetCgText(int picture, std::shared_ptr<const QCellText> text);
    // The last picture (the highest index) whose text has the digest and matches; -1 for none.
    int FindLastTextCg(std::size_t digest, const std::function<bool(const QCell&)>& matches);

    // Picture editing (CellControlPixels.cpp). Picture coordinates start at the picture's
    // top-left (its source rectangle's, or its image's); a picture without pixels is left alone.
    // None of the pixel operations marks anything dirty: the caller marks the picture.
    void SetCgPixel(int picture, int x, int y, std::uint32_t color);
    std::uint32_t GetCgPixel(int picture, int x, int y) const;   // 0 outside the image
    // [left, right) x [top, bottom) in picture coordinates, cut to the image.
    void FillCgRect(int picture, int left, int top, int right, int bottom, std::uint32_t color);
    // The whole image's pixels and size; rect = the source rectangle, or the whole image.
    std::uint32_t* GetCgPixels(int picture, int* width, int* height, RECT* rect) const;
    CDIBSurface32* GetCgSurface(int picture, int* width, int* height, RECT* rect) const;
    // Opaque copy of the source rectangle (null: the whole source image) to (x, y) of the
    // target; the target's handles are marked over the copied area.
    void CopyCgRect(int source, const RECT* sourceRect, int target, int x, int y);
    // Scaled copy (bilinear when enlarging, box average when shrinking to half or less);
    // null rectangles are the pictures' own. Returns the target rectangle copied (image
    // coordinates), empty when nothing was.
    RECT ComposeCg(int source, const RECT* sourceRect, int target, const RECT* targetRect);
    // A new width x height image from raw 32-bit pixels (cleared first, so a short read
    // leaves the rest black; reported). Returns the bytes taken.
    int ReadCgPixels(int picture, int width, int height, bool alpha, std::span<const std::uint8_t> data);
    // A masked picture of source's size whose pixels UpdateMaskedCg makes.
    void MakeMaskedCg(int picture, int source, int mask);
    // The source drawn at one position and the mask's alpha applied at the other (mode not 0:
    // the mask moves to (x, y); mode 0: the source does); outside the mask transparent.
    void UpdateMaskedCg(int picture, int mode, int x, int y);
    // A width x height picture of the whole drawing target, scaled; blocks of blockSize >= 2
    // averaged into a mosaic.
    void CaptureScreenCg(int picture, int width, int height, int blockSize);
    // An image of its own with a copy of the source image's top-left part of the source
    // picture's size.
    void CopyCg(int picture, int source);
    // The picture (its source rectangle) copied opaquely onto target at (x, y), stretched to
    // size (width, height) when given; the blit's result.
    int DrawCgTo(int picture, IDrawSurface& target, int x, int y, const int* size) const;

    // Draw handles.
    int AddHandles(int count, int groupKey);  // first new handle; -1 for count <= 0 or too many
    int DrawInsert(int start, int count, int groupKey);
    void RemoveHandleGroup(int groupKey);
    void RemoveHandleGroups(const std::vector<int>& groupKeys);
    int FreeHandleGroupKey() const;
    int GetHandleId(int handle) const;
    int FindHandleById(int id) const;
    int GetHandleCount() const { return static_cast<int>(m_Handles.size()); }
    void SetHandleCg(int handle, int picture);
    void SetHandleCgAt(int handle, int picture, int x, int y);
    void SetDrawPosition(int handle, int x, int y);
    void MoveHandle(int handle, int dx, int dy);
    void MoveGroup(int groupKey, int dx, int dy);
    void SetAlpha(int handle, int level);
    void SetSecondAlpha(int handle, int level);
    void SetDrawSize(int handle, int width, int height);
    void ClearDrawSize(int handle);
    void SetVisible(int handle, bool shown);
    void SetClipRect(int handle, const RECT* rect);
    void SetZOrder(int handle, int z);
    void SortDrawOrder();
    void SetOrigin(int x, int y);
    // The picture a handle shows, null for none or a handle outside the list.
    QCell* GetHandleCg(int handle) const;
    // The draw state of a handle in the list, null outside.
    const QDrawState* GetDrawState(int handle) const;

    // Dirty marking and drawing.
    void MarkHandleDirty(int handle);
    void MarkHandleRectDirty(int handle, const RECT& rect);
    void MarkCgDirty(int picture, const RECT* rect);
    void MarkAllDirty();
    void DrawAll();

    // Per frame: animations, then fades, of every handle in index order.
    void StepAnimations();
    void StepFade(int handle);

    // Animations (layers/anime/).
    void SetAnime(int handle, int number);
    void ChangeAnime(int handle, int number);
    void QueueAnime(int handle, int number);
    void SetAnimePosition(int handle, int x, int y);
    void PlayAnime(int handle);
    void StopAnime(int handle);
    void PauseAnime(int handle);
    bool IsAnimeRunning(int handle);
    int GetAnimeNumber(int handle);
    QFixed GetAnimeValue(int handle);
    void StepAnime(int handle);
    QAnimeHandle* GetAnimeHandle(int handle) const;

    // The definition file whose labels are the animation programs (the content's own).
    void SetAnimeFile(QScriptFile* file) { m_AnimeFile = file; }
    QScriptFile* GetAnimeFile() const { return m_AnimeFile; }

    // Whether the content is drawn at all (QLayer::ShowCells / HideCells).
    bool IsDrawn() const { return m_Drawn; }
    void SetDrawn(bool drawn) { m_Drawn = drawn; }
    // Unsorted, the handles draw in index order; sorted, in the draw order: by z, a later
    // handle before an earlier one of equal z, a handle added since the last sort last (until
    // its z is set). Turning sorting on sorts the order at once.
    bool IsSorted() const { return m_Sorted; }
    void SetSorted(bool sorted);
    int GetOriginX() const { return m_OriginX; }
    int GetOriginY() const { return m_OriginY; }
    // The draw order while sorted, as (z, handle); empty unsorted.
    const std::vector<std::pair<int, int>>& GetDrawOrder();

    // Buttons (layers/buttons/CellControlButtons.cpp). A button is named by its number, a
    // handle by its index.
    void SetButton(int handle, const QButtonDef* button);
    void ClearButtons();
    void SetButtonSetDef(const QButtonSetDef& set) { m_ButtonSet = set; }
    const QButtonSetDef& GetButtonSetDef() const { return m_ButtonSet; }
    // The buttons' sounds: the file's sound-effect keys, played by the cell control's own player.
    void SetSoundEffects(QScriptFile& file);
    void ButtonMapSize(int handle, int picture);
    void ButtonMapRegion(int handle, int picture);
    int FindButton(int number) const;  // the handle, -1 for none or a negative number (no walk)
    int CountButtons() const;
    // 0 and nothing changes when no handle has a button; else 1 for on, 0 for off.
    int EnableButtons(bool on);
    bool IsButtonInputOn() const { return m_ButtonInputOn; }
    // Per frame, first of StepAnimations: hover, press, decision and cancel.
    void UpdateButtons();
    void SetButtonEnabled(int number, bool on);
    void SetButtonVisible(int number, bool on);
    void SetButtonDecides(int number, bool on);
    void SetButtonPosition(int number, int x, int y);
    void SetButtonNeighbours(int number, int up, int down, int left, int right);
    void SetButtonChecked(int number, bool checked);
    bool IsButtonChecked(int number) const;
    int GetCheckedInGroup(int group) const;
    int GetChangedInGroup(int group) const;
    QButtonDef* GetButtonDef(int number) const;
    void ShowButtonState(int handle);
    void SetHandleButton(int number);
    void MoveMouseToButton(int handle);
    // The next hover search tests the mouse even when it has not moved.
    void RefreshButtonHover() { m_HoverRefresh = true; }
    const QButtonInputState& GetButtonInputState() const { return m_ButtonState; }

    // The player of the button sounds, made when a content gives its sound effects; null
    // before. Tests may set their own.
    IButtonSoundPlayer* GetSoundEffectPlayer() const { return m_SoundEffects.get(); }
    void SetSoundEffectPlayer(std::unique_ptr<IButtonSoundPlayer> player);

private:
    struct Handle {
        QCell* picture = nullptr;  // one of m_Cells, or none
        QDrawState state;
        std::unique_ptr<QAnimeHandle> anime;
        std::unique_ptr<QButtonDef> button;
    };

    // The handle for a handle operation: reports a negative one, grows the lists for one
    // beyond them; null when it cannot be had.
    Handle* Grow(int handle);
    // The handle when it is in the list, else null (the operations that do not grow).
    Handle* Find(int handle);
    const Handle* Find(int handle) const;
    QCell* Cell(int picture) const;
    // The text pictures' index anew from the pictures (after pictures moved).
    void IndexTextCgs();
    // Lets the picture's image go (shared images stay with the others) and empties it.
    void ReleaseCgImage(QCell& cell);
    // The image a write may change: a created image that other pictures share (ShareCg) is
    // copied for this picture first. Null without image, or when the copy cannot be made (the
    // write is then dropped rather than shown in the other cells).
    static CDIBSurface32* WritableImage(QCell& cell);
    void LoadCgImage(QCell& cell, const std::string& fileName);
    // Handles that show one of the pictures show nothing (marked first).
    template <class IsForgotten>
    void ForgetCgs(IsForgotten isForgotten);
    template <class InGroup>
    void RemoveCgsOf(InGroup inGroup);
    template <class InGroup>
    void RemoveHandlesOf(InGroup inGroup);
    Handle MakeHandle(int groupKey, int id);
    // The lowest id from candidate on that no handle uses; the caller gives it to a handle.
    int FreeHandleId(int candidate) const;
    // The free id floor after handles were removed.
    void LowerFreeIdFloor();
    // Handles came or went: a sorted draw order is sorted again before its next use.
    void DrawOrderChanged();
    // The draw order sorted when it waits for it.
    void SortStaleDrawOrder();
    void MarkDirty(const Handle& handle);
    // Marks the handle's area, changes its draw state, marks the area again.
    template <class Change>
    void ChangeMarked(int handle, Change change);
    void MarkDirtyRect(const Handle& handle, const RECT& rect);
    void DrawHandle(const Handle& handle, const RECT& clip);
    void RemoveAnime(int handle);
    void RunAnimeLines(int handle);
    // The first handle whose button has the flag, -1 for none.
    int FindFlaggedButton(bool QButtonDef::*flag) const;
    QButtonDef* ButtonOf(int handle) const;
    // The handle's button is no longer found by its number (it is about to go or change).
    void ForgetButton(const Handle& handle);
    void PlayButtonSound(int sound);
    // The hover search of a frame without a press; the new hovered handle.
    int SearchHover(int current, bool& byKeyboard);
    int FollowNeighbours(int current, int direction) const;
    int ButtonAtMouse() const;
    // Sets a flag that changes what the button shows, and shows it (without hover).
    void SetButtonShownFlag(int number, bool QButtonDef::*flag, bool on);

    struct HandleIdOf {
        int operator()(const Handle& handle) const { return handle.state.m_HandleId; }
    };

    std::vector<std::unique_ptr<QCell>> m_Cells;
    CUsedGroupKeys m_CgGroupKeys;
    // Text digest: the pictures given a text of that digest, ascending. A picture emptied or
    // drawn again since stays until a search passes it.
    std::unordered_map<std::size_t, std::vector<int>> m_TextCgs;
    // Handle ids are unique (1 to kMaxHandles): the list finds a handle by id at once (contents
    // with thousands of handles look them up every frame).
    CGapVector<Handle, HandleIdOf> m_Handles;
    CUsedGroupKeys m_HandleGroupKeys;
    int m_FreeIdFloor = 1;  // every id below it is in use
    int m_OriginX = 0;
    int m_OriginY = 0;
    bool m_Drawn = true;
    bool m_Sorted = false;
    std::vector<std::pair<int, int>> m_DrawOrder;  // (z, handle), while sorted
    bool m_DrawOrderStale = false;                 // to be sorted again before its next use
    QScriptFile* m_AnimeFile = nullptr;
    std::unique_ptr<IButtonSoundPlayer> m_SoundEffects;
    // Button number -> the id of the handle whose button has it (no two handles share one): a
    // content of tens of thousands of buttons finds each without a walk over the handles.
    std::unordered_map<int, int> m_ButtonHandleIds;
    QButtonSetDef m_ButtonSet;
    QButtonInputState m_ButtonState;
    bool m_ButtonInputOn = false;
    bool m_HoverRefresh = false;
    int m_PressedButton = -1;
};
