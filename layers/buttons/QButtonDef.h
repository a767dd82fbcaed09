#pragma once
// The records of buttons: one button (QButtonDef) as the definition readers build it and as a
// draw handle of a cell control carries it, the settings shared by all buttons of one cell
// control (QButtonSetDef), and the three values a cell control publishes each frame
// (QButtonInputState).
#include <array>
#include <cstdint>
#include <vector>

// Decided values besides a button number.
enum QButtonDecision : int {
    kButtonNone = -1,
    kButtonCancel = -2,
    kButtonOutside = -3,
};

enum QButtonType : int {
    kButtonPush = 0,
    kButtonSwitch = 1,
    kButtonRadio = 2,
};

// State animations, indexed by state.
enum QButtonState : int {
    kButtonDisabled = 0,
    kButtonNormal = 1,
    kButtonHover = 2,
    kButtonPressed = 3,
    kButtonCheckedOffset = 3,  // added to normal, hover and pressed for a checked switch or radio button
    kButtonStateCount = 7,
};

// Sounds of the cell control's own player.
enum QButtonSound : int {
    kSoundHover = 0,
    kSoundPress = 1,
    kSoundHoverChecked = 2,
    kSoundPressChecked = 3,
    kButtonSoundCount = 4,
};

// Direction codes are numeric-keypad codes (8 up, 2 down, 4 left, 6 right, 7 9 1 3 the
// diagonals); entries 0 and 5 are never read.
constexpr int kDirectionCount = 10;

struct QButtonDef {
    QButtonDef() { Reset(); }
    void Reset();

    int m_Number;
    int m_Type;
    int m_Group;
    int m_X;  // relative to the cell control's origin
    int m_Y;
    std::array<int, kButtonStateCount> m_Animes;
    std::array<int, kButtonSoundCount> m_Sounds;
    int m_CursorX;  // where the keyboard puts the cursor, relative to the button
    int m_CursorY;
    std::array<int, kDirectionCount> m_Neighbours;
    bool m_Enabled;
    bool m_Checked;
    bool m_Visible;
    bool m_Decides;
    bool m_Hover;
    bool m_Pressed;
    int m_HitKind;  // 0 the hit size, 1 the hit picture's size, 2 the hit picture's pixels
    int m_HitWidth;
    int m_HitHeight;
    int m_HitPicture;
    std::vector<std::uint8_t> m_HitMap;  // over the map area, row by row; empty: all hits
    // The map area within the hit rectangle (relative to the button). A width below 0 is the
    // whole hit rectangle; a smaller area (a picture's pixels cover only part of its source
    // rectangle) hits nowhere outside it.
    int m_HitMapLeft;
    int m_HitMapTop;
    int m_HitMapWidth;
    int m_HitMapHeight;
    int m_ClipMode;  // 0 none, 1 clipped to the hit rectangle, 2 stretched to the hit size

    bool IsChecking() const { return m_Type != kButtonPush && m_Checked; }
    // Whether a point of the hit rectangle (relative to the button) hits. A map of another size
    // than its area (left from an earlier hit area) does not apply.
    bool HitsAt(int x, int y) const;
};

struct QButtonSetDef {
    QButtonSetDef() { Reset(); }
    void Reset();

    std::array<int, kDirectionCount> m_FirstButtons;  // where the keyboard goes with no hover
    bool m_Cancel;
    int m_CancelSound;
    bool m_Outside;
    int m_OutsideSound;
};

struct QButtonInputState {
    void Reset() { m_Hover = m_Decided = m_Changed = kButtonNone; }

    int m_Hover = kButtonNone;    // the hovered button's number
    int m_Decided = kButtonNone;  // a button number or a QButtonDecision
    int m_Changed = kButtonNone;  // the last button whose checked state changed
};
