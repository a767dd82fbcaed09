// The cell control's buttons: their records on the draw handles, the state each shows, and
// the per-frame step that follows the mouse and the keys and decides.
#include <algorithm>
#include <cstdint>

#include "foundation/log/ErrorLog.h"
#include "foundation/types/SaturatedInt.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/buttons/ButtonInput.h"
#include "layers/buttons/ButtonSoundPlayer.h"
#include "layers/cells/QCellControl.h"
#include "layers/keys/KeyLines.h"

// Buttons live as optional copies of a QButtonDef on draw handles, and a map from button number to
// handle id lets a number find its handle even after index shifts; each lookup checks the handle's
// own number again. Each button's look is one of its animations, chosen from its enabled, visible,
// pressed, hover and checked flags, and its hit area is a size or a per-pixel map built from a
// picture. UpdateButtons runs each frame, but only after EnableButtons has turned input on. It
// first lets a pending press finish once its animation stops; otherwise it moves hover by
// direction keys along neighbour links or by the mouse, then reads decide and cancel into
// m_ButtonState. Sounds go through an optional player.
QButtonDef* QCellControl::ButtonOf(int handle) const
{
    const Handle* h = Find(handle);
    return h ? h->button.get() : nullptr;
}

int QCellControl::FindButton(int number) const
{
    if (number < 0)
        return -1;
    // The map holds handle ids, not indexes, so inserting or removing handles before a button does
    // not leave the entry pointing at the wrong index.
    const auto found = m_ButtonHandleIds.find(number);
    if (found == m_ButtonHandleIds.end())
        return -1;
    // Checked all the same: an entry gone wrong must not name another button.
    const int handle = m_Handles.IndexOf(found->second);
    const QButtonDef* button = ButtonOf(handle);
    return button && button->m_Number == number ? handle : -1;
}

QButtonDef* QCellControl::GetButtonDef(int number) const { return ButtonOf(FindButton(number)); }

int QCellControl::CountButtons() const
{
    // Counts handles that carry a button, whatever their flags.
    return static_cast<int>(std::count_if(m_Handles.begin(), m_Handles.end(), [](const Handle& h) { return h.button != nullptr; }));
}

// Returns the lowest handle index whose button has the given flag set, so one scan serves both
// m_Pressed and m_Hover.
int QCellControl::FindFlaggedButton(bool QButtonDef::*flag) const
{
    for (size_t i = 0; i < m_Handles.size(); ++i)
        if (m_Handles[i].button && (*m_Handles[i].button).*flag)
            return static_cast<int>(i);
    return -1;
}

void QCellControl::SetButton(int handle, const QButtonDef* button)
{
    Handle* h = Find(handle);
    if (!h) {
        g_ErrorLog.Printf("QCellControl::SetButton() 不正な描画ハンドル番号");
        return;
    }
    // A null button removes it: ForgetButton must run before the reset because it reads the
    // button's number.
    if (!button) {
        ForgetButton(*h);
        h->button.reset();
        return;
    }
    if (button->m_Number < 0) {
        g_ErrorLog.Printf("QCellControl::SetButton() 不正なボタン番号");
        return;
    }
    // A number already on another handle is refused; setting the same number again on the same
    // handle is allowed.
    const int other = FindButton(button->m_Number);
    if (other >= 0 && other != handle) {
        g_ErrorLog.Printf("QCellControl::SetButton() 重複したボタン番号を指定している");
        return;
    }
    // Drops the map entry of the number this handle had before, so a changed number leaves no
    // entry behind.
    ForgetButton(*h);
    h->button = std::make_unique<QButtonDef>(*button);
    m_ButtonHandleIds[button->m_Number] = h->state.m_HandleId;
    // Kind 1 takes the hit size from the picture, kind 2 builds a per-pixel map; any other kind
    // keeps the hit size the definition brought.
    if (button->m_HitKind == 1)
        ButtonMapSize(handle, button->m_HitPicture);
    else if (button->m_HitKind == 2)
        ButtonMapRegion(handle, button->m_HitPicture);
    ShowButtonState(handle);
}

void QCellControl::ForgetButton(const Handle& handle)
{
    if (!handle.button)
        return;
    const auto found = m_ButtonHandleIds.find(handle.button->m_Number);
    // Erased only while the entry still names this handle, so a registration of the same number on
    // another handle survives.
    if (found != m_ButtonHandleIds.end() && found->second == handle.state.m_HandleId)
        m_ButtonHandleIds.erase(found);
}

void QCellControl::ClearButtons()
{
    for (auto& handle : m_Handles)
        handle.button.reset();
    m_ButtonHandleIds.clear();
}

void QCellControl::SetSoundEffectPlayer(std::unique_ptr<IButtonSoundPlayer> player) { m_SoundEffects = std::move(player); }

void QCellControl::SetSoundEffects(QScriptFile& file)
{
    // The player is made on first use; if none can be made, the definition is not loaded.
    if (!m_SoundEffects)
        m_SoundEffects = MakeButtonSoundPlayer();
    if (m_SoundEffects)
        m_SoundEffects->LoadSoundEffectDefinition(file);
}

void QCellControl::PlayButtonSound(int sound)
{
    // A negative sound number means no sound.
    if (sound >= 0 && m_SoundEffects)
        m_SoundEffects->Play(sound);
}

void QCellControl::ButtonMapSize(int handle, int picture)
{
    QButtonDef* button = ButtonOf(handle);
    const QCell* cell = Cell(picture);
    if (!cell) {
        g_ErrorLog.Printf("QCellControl::ButtonMapSize() 不正なＣＧ番号");
        return;
    }
    if (!button)
        return;
    // A picture without image has no size of its own: 0 x 0.
    const bool sized = cell->m_HasRect || cell->m_Image;
    button->m_HitWidth = sized ? cell->m_Width : 0;
    button->m_HitHeight = sized ? cell->m_Height : 0;
}

void QCellControl::ButtonMapRegion(int handle, int picture)
{
    QButtonDef* button = ButtonOf(handle);
    const QCell* cell = Cell(picture);
    if (!cell || !cell->m_Image) {
        g_ErrorLog.Printf("QCellControl::ButtonMapRegion() 不正なCG番号");
        return;
    }
    if (!button)
        return;
    const CDIBSurfaceImpl& image = *cell->m_Image->GetImpl();
    const int width = cell->m_Width;
    const int height = cell->m_Height;
    button->m_HitWidth = width;
    button->m_HitHeight = height;
    button->m_HitMap.clear();
    button->m_HitMapLeft = button->m_HitMapTop = 0;
    // The map is reset first, so every early return below leaves no map from a previous picture.
    button->m_HitMapWidth = button->m_HitMapHeight = -1;
    const bool alpha = image.HasAlphaChannel();
    // Without an alpha channel or a colour key there is nothing transparent to test, so only the
    // hit size is set.
    if ((!alpha && !cell->m_ColorKeyFlag) || width <= 0 || height <= 0)
        return;
    // The source rectangle may reach past the image ("#DIV" and "#RNG" cells, of any size):
    // pixels outside it never hit, so the map covers only the part on the image.
    const std::int64_t left = cell->m_HasRect ? cell->m_Rect.left : 0;
    const std::int64_t top = cell->m_HasRect ? cell->m_Rect.top : 0;
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    // Example: rect left -10, width 50, image width 30 gives x0 0 and x1 min(40, 30) = 30, so the
    // map is 30 wide and starts 10 pixels into the button (m_HitMapLeft = 0 - (-10)).
    const std::int64_t x1 = std::min<std::int64_t>(left + width, image.GetWidth());
    const std::int64_t y1 = std::min<std::int64_t>(top + height, image.GetHeight());
    if (x1 <= x0 || y1 <= y0) {
        // Nothing of the rectangle lies on the image: one missing pixel, so that nothing hits.
        button->m_HitMapWidth = button->m_HitMapHeight = 1;
        button->m_HitMap.assign(1, 0);
        return;
    }
    const int mapWidth = static_cast<int>(x1 - x0);
    const int mapHeight = static_cast<int>(y1 - y0);
    // An area too large for a surface is not allocated; the button falls back to the one-pixel map
    // that never hits.
    if (!CDIBSurfaceImpl::IsCreatableSize(mapWidth, mapHeight)) {
        g_ErrorLog.Printf("QCellControl::ButtonMapRegion() 当たり判定の領域が大きすぎます");
        button->m_HitMapWidth = button->m_HitMapHeight = 1;
        button->m_HitMap.assign(1, 0);
        return;
    }
    button->m_HitMapLeft = static_cast<int>(x0 - left);
    button->m_HitMapTop = static_cast<int>(y0 - top);
    button->m_HitMapWidth = mapWidth;
    button->m_HitMapHeight = mapHeight;
    button->m_HitMap.assign(static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight), 0);
    const std::uint32_t key = image.GetColorKey();
    for (int y = 0; y < mapHeight; ++y) {
        const std::uint32_t* line = image.GetLine(static_cast<int>(y0) + y) + x0;
        for (int x = 0; x < mapWidth; ++x) {
            // With alpha, a pixel hits when its whole 32-bit value is above the threshold; with a
            // colour key, when it differs from the key.
            const bool hit = alpha ? line[x] > 0x7EFFFFFFu : line[x] != key;
            // Row-major, with the index taken in size_t so a large map does not overflow int.
            button->m_HitMap[static_cast<size_t>(y) * static_cast<size_t>(mapWidth) + static_cast<size_t>(x)] = hit;
        }
    }
}

int QCellControl::EnableButtons(bool on)
{
    // Without buttons, nothing changes and 0 is returned, even when turning input off.
    if (CountButtons() == 0)
        return 0;
    if (!on) {
        m_ButtonInputOn = false;
        return 0;
    }
    // Forcing a hover refresh makes the next SearchHover test the mouse even if it has not moved,
    // so hover matches the cursor at once.
    m_ButtonState.Reset();
    m_ButtonInputOn = true;
    m_HoverRefresh = true;
    return 1;
}

void QCellControl::ShowButtonState(int handle)
{
    const QButtonDef* button = ButtonOf(handle);
    if (!button)
        return;
    int anime = -1;
    if (button->m_Visible) {
        int state = kButtonDisabled;
        if (button->m_Enabled) {
            // Pressed wins over hover, hover over normal; a disabled button shows one state
            // whether checked or not.
            state = button->m_Pressed ? kButtonPressed : button->m_Hover ? kButtonHover : kButtonNormal;
            if (button->IsChecking())
                state += kButtonCheckedOffset;
        }
        // The state indexes m_Animes; a negative entry means the button shows nothing in that
        // state.
        anime = button->m_Animes[static_cast<size_t>(state)];
    }
    if (anime < 0) {
        SetAnime(handle, -1);
        return;
    }
    // Copies: the animation operations below may move the handle records.
    const int x = button->m_X, y = button->m_Y;
    const int clipMode = button->m_ClipMode;
    // Right and bottom are summed in 64 bits and clamped, so a huge hit size does not wrap.
    const RECT clip{x, y, ClampToInt(static_cast<std::int64_t>(x) + button->m_HitWidth),
                    ClampToInt(static_cast<std::int64_t>(y) + button->m_HitHeight)};
    const int width = button->m_HitWidth, height = button->m_HitHeight;
    SetAnime(handle, anime);
    PlayAnime(handle);
    SetAnimePosition(handle, x, y);
    // Mode 0 draws unclipped at the picture's size, 1 clips to the hit rectangle, 2 draws at the
    // hit size; any other mode leaves clip and draw size as they were.
    switch (clipMode) {
    case 0:
        SetClipRect(handle, nullptr);
        ClearDrawSize(handle);
        break;
    case 1:
        SetClipRect(handle, &clip);
        ClearDrawSize(handle);
        break;
    case 2:
        SetDrawSize(handle, width, height);
        SetClipRect(handle, nullptr);
        break;
    default:
        break;
    }
}

void QCellControl::SetHandleButton(int number)
{
    if (number < 0)
        return;
    const int handle = FindButton(number);
    QButtonDef* button = ButtonOf(handle);
    if (!button) {
        g_ErrorLog.Printf("QCellControl::SetHandleButton() 不正なボタン番号");
        return;
    }
    // A pressed button keeps showing its press until UpdateButtons releases it.
    if (button->m_Pressed)
        return;
    ShowButtonState(handle);
    // Only a button that now has hover plays the hover sound; UpdateButtons clears the old
    // button's hover first, so leaving one is silent.
    if (button->m_Hover)
        PlayButtonSound(button->m_Sounds[button->IsChecking() ? kSoundHoverChecked : kSoundHover]);
}

void QCellControl::MoveMouseToButton(int handle)
{
    // The cursor goes to the button's position plus its cursor offset plus the layer origin,
    // saturated to int.
    if (const QButtonDef* button = ButtonOf(handle))
        GetButtonInput().SetMousePos(
            SaturateToInt(std::int64_t{button->m_X} + button->m_CursorX + m_OriginX),
            SaturateToInt(std::int64_t{button->m_Y} + button->m_CursorY + m_OriginY));
}

void QCellControl::SetButtonShownFlag(int number, bool QButtonDef::*flag, bool on)
{
    const int handle = FindButton(number);
    if (QButtonDef* button = ButtonOf(handle)) {
        button->*flag = on;
        // Hover is cleared so a button just hidden or disabled does not keep it; the next frame
        // finds hover afresh.
        button->m_Hover = false;
        ShowButtonState(handle);
    }
}

void QCellControl::SetButtonEnabled(int number, bool on) { SetButtonShownFlag(number, &QButtonDef::m_Enabled, on); }
void QCellControl::SetButtonVisible(int number, bool on) { SetButtonShownFlag(number, &QButtonDef::m_Visible, on); }

void QCellControl::SetButtonDecides(int number, bool on)
{
    if (QButtonDef* button = GetButtonDef(number))
        button->m_Decides = on;
}

void QCellControl::SetButtonPosition(int number, int x, int y)
{
    const int handle = FindButton(number);
    if (QButtonDef* button = ButtonOf(handle)) {
        button->m_X = x;
        button->m_Y = y;
        SetAnimePosition(handle, x, y);
    }
}

void QCellControl::SetButtonNeighbours(int number, int up, int down, int left, int right)
{
    if (QButtonDef* button = GetButtonDef(number)) {
        // Links are stored by the direction value FollowNeighbours receives, so up is the link
        // direction 8 follows.
        button->m_Neighbours[8] = up;
        button->m_Neighbours[2] = down;
        button->m_Neighbours[4] = left;
        button->m_Neighbours[6] = right;
    }
}

void QCellControl::SetButtonChecked(int number, bool checked)
{
    const int handle = FindButton(number);
    QButtonDef* button = ButtonOf(handle);
    if (!button)
        return;
    // A switch takes either value; m_Changed records the number only when the value really
    // changes.
    if (button->m_Type == kButtonSwitch) {
        if (button->m_Checked != checked)
            m_ButtonState.m_Changed = number;
        button->m_Checked = checked;
    } else if (button->m_Type == kButtonRadio && checked) {
        if (!button->m_Checked)
            m_ButtonState.m_Changed = number;
        for (size_t i = 0; i < m_Handles.size(); ++i) {
            QButtonDef* other = m_Handles[i].button.get();
            if (other && other != button && other->m_Type == kButtonRadio && other->m_Group == button->m_Group &&
                other->m_Checked) {
                other->m_Checked = false;
                ShowButtonState(static_cast<int>(i));
            }
        }
        button->m_Checked = true;
    }
    ShowButtonState(handle);
}

bool QCellControl::IsButtonChecked(int number) const
{
    const QButtonDef* button = GetButtonDef(number);
    return button && button->m_Checked;
}

int QCellControl::GetCheckedInGroup(int group) const
{
    // A group of 0 or below gives 0, unlike the -1 for no checked button.
    if (group <= 0)
        return 0;
    if (m_Handles.empty())
        return -1;
    for (const auto& handle : m_Handles) {
        const QButtonDef* b = handle.button.get();
        if (b && b->m_Type == kButtonRadio && b->m_Group == group && b->m_Checked)
            return b->m_Number;
    }
    return -1;
}

int QCellControl::GetChangedInGroup(int group) const
{
    // m_Changed is reset to -1 at the start of each input frame, so this reports a change only in
    // the frame it happened.
    const QButtonDef* b = GetButtonDef(m_ButtonState.m_Changed);
    return b && b->m_Type == kButtonRadio && b->m_Group == group ? b->m_Number : -1;
}

int QCellControl::FollowNeighbours(int current, int direction) const
{
    // A ring of disabled or hidden buttons would never end: at most one step per handle.
    int candidate = current;
    // With no button at current, the first button for that direction starts the walk; a disabled
    // or hidden button is passed over by following its own link in the same direction.
    for (size_t steps = 0; steps <= m_Handles.size(); ++steps) {
        const QButtonDef* from = ButtonOf(candidate);
        const int next = from ? from->m_Neighbours[static_cast<size_t>(direction)]
                              : m_ButtonSet.m_FirstButtons[static_cast<size_t>(direction)];
        candidate = FindButton(next);
        // An unknown or negative number ends the walk; SearchHover then keeps the current hover.
        if (candidate < 0)
            return -1;
        const QButtonDef* b = ButtonOf(candidate);
        if (b->m_Enabled && b->m_Visible)
            return candidate;
    }
    return -1;
}

int QCellControl::ButtonAtMouse() const
{
    int mx = 0, my = 0;
    GetButtonInput().GetMousePos(mx, my);
    // The first hit in handle index order wins, not the one drawn on top.
    for (size_t i = 0; i < m_Handles.size(); ++i) {
        const QButtonDef* b = m_Handles[i].button.get();
        if (!b || !b->m_Enabled || !b->m_Visible)
            continue;
        // 64 bits: a wide hit size far right must not wrap to the left.
        const std::int64_t left = static_cast<std::int64_t>(b->m_X) + m_OriginX;
        const std::int64_t top = static_cast<std::int64_t>(b->m_Y) + m_OriginY;
        // Example: m_X 100, origin 20, hit width 40 covers mouse x from 120 to 159.
        if (mx < left || my < top || mx >= left + b->m_HitWidth || my >= top + b->m_HitHeight)
            continue;
        // Inside the rectangle, the per-pixel test decides.
        if (!b->HitsAt(static_cast<int>(mx - left), static_cast<int>(my - top)))
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

int QCellControl::SearchHover(int current, bool& byKeyboard)
{
    IButtonInput& input = GetButtonInput();
    const int direction = input.GetPushedDirection();
    bool moved = input.IsMouseMoved();
    if (m_HoverRefresh) {
        m_HoverRefresh = false;
        moved = true;
    }
    // A direction key wins over the mouse in the same frame; 5 is no direction.
    byKeyboard = direction >= 1 && direction <= 9 && direction != 5;
    if (byKeyboard) {
        const int found = FollowNeighbours(current, direction);
        return found >= 0 ? found : current;
    }
    // A still mouse keeps the hover, even if a button moved under it.
    return moved ? ButtonAtMouse() : current;
}

void QCellControl::UpdateButtons()
{
    // Sounds keep updating while button input is off.
    if (m_SoundEffects)
        m_SoundEffects->UpdateAll();
    if (!m_ButtonInputOn)
        return;
    m_ButtonState.m_Changed = -1;

    // While a press is pending, all other input waits until its animation has run, so the press
    // shows in full.
    const int pressed = FindFlaggedButton(&QButtonDef::m_Pressed);
    if (pressed >= 0) {
        if (IsAnimeRunning(pressed))
            return;  // the press is still showing
        // The press completes on the handle found.
        const QButtonDef& button = *ButtonOf(pressed);
        // A switch or radio toggles through SetButtonChecked; a push button reports itself as
        // decided only if it decides.
        if (button.m_Type != kButtonPush)
            SetButtonChecked(button.m_Number, !button.m_Checked);
        else if (button.m_Decides)
            m_ButtonState.m_Decided = button.m_Number;
        // Every pressed flag is cleared, not only the one acted on.
        for (size_t i = 0; i < m_Handles.size(); ++i) {
            if (m_Handles[i].button && m_Handles[i].button->m_Pressed) {
                m_Handles[i].button->m_Pressed = false;
                ShowButtonState(static_cast<int>(i));
            }
        }
        return;
    }

    // A decision is visible only in the frame after the press completes; the next frame clears it
    // here.
    m_ButtonState.m_Decided = kButtonNone;
    const int current = FindFlaggedButton(&QButtonDef::m_Hover);
    bool byKeyboard = false;
    const int hover = SearchHover(current, byKeyboard);
    // Old hover is cleared before SetHandleButton runs, so only the new button plays its hover
    // sound.
    if (QButtonDef* old = ButtonOf(current))
        old->m_Hover = false;
    QButtonDef* now = ButtonOf(hover);
    if (now)
        now->m_Hover = true;
    m_ButtonState.m_Hover = now ? now->m_Number : kButtonNone;
    if (hover != current) {
        if (const QButtonDef* old = ButtonOf(current))
            SetHandleButton(old->m_Number);
        if (now)
            SetHandleButton(now->m_Number);
        // After a key move the cursor follows, so the next mouse test agrees with the keyboard
        // choice.
        if (byKeyboard)
            MoveMouseToButton(hover);
    }

    IButtonInput& input = GetButtonInput();
    if (input.IsDecidePushed()) {
        if (!now) {
            // Deciding off every button counts only when the set allows an outside decision.
            if (m_ButtonSet.m_Outside) {
                m_ButtonState.m_Decided = kButtonOutside;
                PlayButtonSound(m_ButtonSet.m_OutsideSound);
            }
        } else if (!now->m_Pressed) {
            now->m_Pressed = true;
            ShowButtonState(hover);
            // ShowButtonState may move handle records, so the button is looked up again before
            // use.
            now = ButtonOf(hover);
            PlayButtonSound(now->m_Sounds[now->IsChecking() ? kSoundPressChecked : kSoundPress]);
            m_PressedButton = now->m_Number;
        }
    }
    // Checked after decide, so a cancel in the same frame overrides the decision.
    if (m_ButtonSet.m_Cancel && input.IsCancelPushed()) {
        m_ButtonState.m_Decided = kButtonCancel;
        PlayButtonSound(m_ButtonSet.m_CancelSound);
    }
}
