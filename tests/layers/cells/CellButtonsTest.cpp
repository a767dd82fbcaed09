// Buttons on a cell control: records on handles, hover by mouse and keys, presses that decide
// or toggle, radio groups, cancel and outside clicks, sounds, and hit maps from pictures.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/log/ErrorLog.h"
#include "foundation/services/FrameTime.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/ButtonTestInput.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "script/file/QScriptFile.h"
#include "support/TempFolder.h"

namespace {

// Each test starts with seven 10 x 10 pictures, one for each button state, and with sound
// recording in place; buttons are then added one handle each.
class CellButtons : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        // 20 ms frames let a 100 ms pressed animation last five frames in
        // APressInProgressTakesNoOtherInput.
        SetFrameTime(20);
        // Animation s (a still picture s) shows state s.
        m_Control.AddCgs(7, 0);
        // Each picture's colour carries its index, so the pictures differ from one another.
        for (int p = 0; p < 7; ++p)
            m_Control.CreateCg(p, 10, 10, 0xFF000000u | static_cast<std::uint32_t>(p), false);
        // Sounds the control plays show up as "play N" entries in CFakeButtonInput::Played(),
        // which the tests compare.
        m_Control.SetSoundEffectPlayer(MakeButtonSoundPlayer());
    }

    // A 10 x 10 button of that number at (x, y) on handle h; state s shows picture s.
    QButtonDef Button(int number, int x, int y, int type = kButtonPush)
    {
        QButtonDef b;
        b.m_Number = number;
        b.m_Type = type;
        b.m_X = x;
        b.m_Y = y;
        b.m_HitWidth = b.m_HitHeight = 10;
        // State s uses animation s, so Shown can be compared directly with the kButton state
        // constants.
        for (int s = 0; s < kButtonStateCount; ++s)
            b.m_Animes[static_cast<size_t>(s)] = s;
        // The four sound slots are 10, 20, 30 and 40 plus the button number. A press and decide of
        // button 4 plays the first two, "play 14" and "play 24".
        b.m_Sounds = {10 + number, 20 + number, 30 + number, 40 + number};
        return b;
    }
    void Add(const QButtonDef& b)
    {
        // The new handle's index is the count before adding, so buttons take handles 0, 1, 2 in
        // the order they are added.
        const int handle = m_Control.GetHandleCount();
        m_Control.AddHandles(1, 0);
        m_Control.SetButton(handle, &b);
    }
    void Frame()
    {
        // EndFrame runs after the step has read the input, and tests set keys again before each
        // frame, so one press reaches one step only.
        m_Control.StepAnimations();
        m_Input.EndFrame();
    }
    // Buttons 1 to 3 in a row, each one's right neighbour the next; the third's is lastRight.
    void AddRowOfThree(int lastRight)
    {
        for (int n = 1; n <= 3; ++n) {
            QButtonDef b = Button(n, n * 20, 0);
            // Slot 6 is used as the right neighbour here. AddRowOfThree(4) points past the last
            // button, and AddRowOfThree(2) makes a ring between 2 and 3.
            b.m_Neighbours[6] = n == 3 ? lastRight : n + 1;
            Add(b);
        }
    }
    // The hover after the mouse rests on button 1 (which takes the hover) and a key steps right.
    int HoverAfterAStepRightFromTheFirst()
    {
        // (25, 5) lies inside button 1, which covers x 20 to 29.
        m_Input.MoveTo(25, 5);
        Frame();
        EXPECT_EQ(Hover(), 1);
        m_Input.m_Direction = 6;
        Frame();
        return Hover();
    }
    // The state a button shows: its handle's animation, -1 for none.
    int Shown(int number) { return m_Control.GetAnimeNumber(m_Control.FindButton(number)); }
    int Decided() const { return m_Control.GetButtonInputState().m_Decided; }
    int Hover() const { return m_Control.GetButtonInputState().m_Hover; }

    CFakeButtonInput m_Input;
    CTempFolder m_Folder;
    QScriptFile m_File;
    QCellControl m_Control;
};

TEST_F(CellButtons, SetButtonRefusesBadHandlesNumbersAndDuplicates)
{
    m_Control.AddHandles(2, 0);
    QButtonDef b = Button(5, 0, 0);
    // Handle 7 is outside the two handles. The duplicate on handle 1 is refused and leaves button
    // 5 on handle 0.
    m_Control.SetButton(7, &b);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QCellControl::SetButton() 不正な描画ハンドル番号");
    m_Control.SetButton(0, &b);
    m_Control.SetButton(1, &b);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QCellControl::SetButton() 重複したボタン番号を指定している");
    QButtonDef negative = Button(-1, 0, 0);
    m_Control.SetButton(1, &negative);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QCellControl::SetButton() 不正なボタン番号");
    EXPECT_EQ(m_Control.FindButton(5), 0);
    EXPECT_EQ(m_Control.CountButtons(), 1);
    EXPECT_EQ(m_Control.FindButton(-1), -1);
    // A null definition takes the button off. With no buttons, EnableButtons returns 0 and input
    // stays off.
    m_Control.SetButton(0, nullptr);
    EXPECT_EQ(m_Control.CountButtons(), 0);
    EXPECT_EQ(m_Control.EnableButtons(true), 0);
    EXPECT_FALSE(m_Control.IsButtonInputOn());
}

TEST_F(CellButtons, AButtonIsFoundAtItsHandleWhileHandlesComeAndGoAroundIt)
{
    // Handles 0 to 3 in groups 1, 2, 1, 3: button 5 on handle 2, button 6 on handle 3.
    for (const int group : {1, 2, 1, 3})
        m_Control.AddHandles(1, group);
    const QButtonDef five = Button(5, 0, 0), six = Button(6, 0, 0), seven = Button(7, 0, 0);
    m_Control.SetButton(2, &five);
    m_Control.SetButton(3, &six);
    struct Step {
        const char* what;
        std::function<void(QCellControl&)> change;
        int handleOfFive;
        int handleOfSix;
    };
    const Step steps[] = {
        {"two handles inserted before them", [](QCellControl& c) { c.DrawInsert(1, 2, 4); }, 4, 5},
        {"the group of a handle before them removed", [](QCellControl& c) { c.RemoveHandleGroup(2); }, 3, 4},
        {"button 5's handle given button 7", [&](QCellControl& c) { c.SetButton(3, &seven); }, -1, 4},
        {"button 5 on another handle", [&](QCellControl& c) { c.SetButton(0, &five); }, 0, 4},
        {"button 6's handle removed", [](QCellControl& c) { c.RemoveHandleGroup(3); }, 0, -1},
        {"new handles taking the removed ones' ids", [](QCellControl& c) { c.AddHandles(2, 5); }, 0, -1},
        {"button 5 taken off", [](QCellControl& c) { c.SetButton(0, nullptr); }, -1, -1},
        {"button 6 on a new handle", [&](QCellControl& c) { c.SetButton(5, &six); }, -1, 5},
        {"every button cleared", [](QCellControl& c) { c.ClearButtons(); }, -1, -1},
    };
    // Each step changes the state left by the one before, so the rows must stay in this order. A
    // button follows its handle as indices shift, and it goes away when its handle is removed or
    // given another button.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(m_Control);
        EXPECT_EQ(m_Control.FindButton(5), step.handleOfFive);
        EXPECT_EQ(m_Control.FindButton(6), step.handleOfSix);
    }
    EXPECT_EQ(m_Control.FindButton(7), -1);
}

TEST_F(CellButtons, MouseHoversPressesAndDecidesAPushButton)
{
    Add(Button(4, 100, 100));
    EXPECT_EQ(Shown(4), kButtonNormal);
    // Before EnableButtons the frame gives no hover and no press.
    Frame();  // input off: nothing reacts
    EXPECT_EQ(m_Control.EnableButtons(true), 1);
    m_Input.MoveTo(105, 105);
    Frame();
    EXPECT_EQ(Hover(), 4);
    EXPECT_EQ(Shown(4), kButtonHover);
    m_Input.m_Decide = true;
    Frame();
    // The press shows the pressed state first; the decision waits until the pressed animation
    // ends.
    EXPECT_EQ(Decided(), -1);
    EXPECT_EQ(Shown(4), kButtonPressed);
    // A still picture's animation has stopped after its first step: the press completes.
    Frame();
    EXPECT_EQ(Decided(), 4);
    EXPECT_EQ(Shown(4), kButtonHover);
    EXPECT_EQ(CFakeButtonInput::Played(), (std::vector<std::string>{"play 14", "play 24"}));
    Frame();
    EXPECT_EQ(Decided(), -1);  // decided lasts one frame
}

TEST_F(CellButtons, APushButtonWithoutPressedAnimationDecidesTheFrameAfterTheClick)
{
    QButtonDef b = Button(2, 0, 0);
    // With no pressed animation, the click leaves the handle without an animation, and the
    // decision comes on the next frame.
    b.m_Animes[kButtonPressed] = -1;
    Add(b);
    m_Control.EnableButtons(true);
    m_Input.Click(5, 5);
    Frame();
    EXPECT_EQ(Shown(2), -1);
    EXPECT_EQ(m_Control.GetAnimeHandle(0), nullptr);
    Frame();
    EXPECT_EQ(Decided(), 2);
}

TEST_F(CellButtons, APushButtonThatDoesNotDecideOnlyShowsItsPress)
{
    Add(Button(4, 0, 0));
    // A push button set not to decide shows its press and returns to hover without deciding.
    m_Control.SetButtonDecides(4, false);
    m_Control.EnableButtons(true);
    m_Input.Click(5, 5);
    Frame();
    EXPECT_EQ(Shown(4), kButtonPressed);
    Frame();
    EXPECT_EQ(Shown(4), kButtonHover);
    EXPECT_EQ(Decided(), -1);
}

TEST_F(CellButtons, CancelDecidesOnlyWhenTheSetTakesIt)
{
    Add(Button(1, 0, 0));
    m_Control.EnableButtons(true);
    // The default set does not take cancel, so no decision is made and no sound plays.
    m_Input.m_Cancel = true;
    Frame();
    EXPECT_EQ(Decided(), -1);
    EXPECT_TRUE(CFakeButtonInput::Played().empty());
}

TEST_F(CellButtons, AStillMouseOverAButtonHoversItWhenTheHoverIsRefreshed)
{
    Add(Button(1, 0, 0));
    // Setting the coordinates directly gives no move, so the first frame after enabling must find
    // the hover by itself.
    m_Input.m_X = m_Input.m_Y = 5;  // there already; it does not move
    m_Control.EnableButtons(true);
    Frame();
    EXPECT_EQ(Hover(), 1);
    // The button moves away and back under the still mouse: a refresh finds it again.
    m_Control.SetButtonPosition(1, 100, 0);
    // After the button moves, the hover is found again only when it is refreshed.
    m_Control.RefreshButtonHover();
    Frame();
    EXPECT_EQ(Hover(), -1);
    m_Control.SetButtonPosition(1, 0, 0);
    m_Control.RefreshButtonHover();
    Frame();
    EXPECT_EQ(Hover(), 1);
}

TEST_F(CellButtons, CancelPushedWithTheClickWinsThatFrame)
{
    Add(Button(1, 0, 0));
    QButtonSetDef set;
    set.m_Cancel = true;
    set.m_CancelSound = 9;
    m_Control.SetButtonSetDef(set);
    m_Control.EnableButtons(true);
    m_Input.Click(5, 5);
    // Cancel and the click come in the same frame. Cancel decides, and the set's cancel sound 9 is
    // the last one played, while the button still shows its press.
    m_Input.m_Cancel = true;
    Frame();
    EXPECT_EQ(Decided(), kButtonCancel);
    EXPECT_EQ(Shown(1), kButtonPressed);
    EXPECT_EQ(CFakeButtonInput::Played().back(), "play 9");
}

TEST_F(CellButtons, AClickOutsideDecidesOnlyWithTheOutsideFlag)
{
    Add(Button(1, 0, 0));
    m_Control.EnableButtons(true);
    // (300, 300) lies outside every button.
    m_Input.Click(300, 300);
    Frame();
    EXPECT_EQ(Decided(), -1);
    QButtonSetDef set;
    set.m_Outside = true;
    m_Control.SetButtonSetDef(set);
    m_Input.Click(300, 300);
    Frame();
    EXPECT_EQ(Decided(), kButtonOutside);
}

TEST_F(CellButtons, ASwitchTogglesOnEachPressAndNeverDecides)
{
    Add(Button(3, 0, 0, kButtonSwitch));
    m_Control.EnableButtons(true);
    // The first press checks the switch and the second unchecks it. Each press shows the pressed
    // state of the state it leaves, and m_Changed names the switch for one frame only.
    for (bool checked : {true, false}) {
        m_Input.Click(5, 5);
        Frame();
        EXPECT_EQ(Shown(3), checked ? kButtonPressed : kButtonPressed + kButtonCheckedOffset);
        Frame();
        EXPECT_EQ(m_Control.IsButtonChecked(3), checked);
        EXPECT_EQ(m_Control.GetButtonInputState().m_Changed, 3);
        EXPECT_EQ(Decided(), -1);
        EXPECT_EQ(Shown(3), checked ? kButtonHover + kButtonCheckedOffset : kButtonHover);
        Frame();
        EXPECT_EQ(m_Control.GetButtonInputState().m_Changed, -1);
    }
    // A disabled checked switch shows the disabled state.
    m_Control.SetButtonChecked(3, true);
    m_Control.SetButtonEnabled(3, false);
    EXPECT_EQ(Shown(3), kButtonDisabled);
}

TEST_F(CellButtons, RadioButtonsOfAGroupCheckOneAtATime)
{
    Add(Button(1, 0, 0, kButtonRadio));
    Add(Button(2, 20, 0, kButtonRadio));
    m_Control.GetButtonDef(1)->m_Group = 3;
    m_Control.GetButtonDef(2)->m_Group = 3;
    m_Control.SetButtonChecked(1, true);
    m_Control.EnableButtons(true);
    // (25, 5) is on button 2. Checking it unchecks button 1 in group 3, and both are then shown in
    // their new states.
    m_Input.Click(25, 5);
    Frame();
    Frame();
    EXPECT_FALSE(m_Control.IsButtonChecked(1));
    EXPECT_TRUE(m_Control.IsButtonChecked(2));
    EXPECT_EQ(Shown(1), kButtonNormal);
    EXPECT_EQ(m_Control.GetCheckedInGroup(3), 2);
    EXPECT_EQ(m_Control.GetChangedInGroup(3), 2);
    EXPECT_EQ(m_Control.GetChangedInGroup(4), -1);
    EXPECT_EQ(m_Control.GetCheckedInGroup(0), 0);
    // Unchecking a radio button changes nothing; checking the checked one is no change.
    m_Control.SetButtonChecked(2, false);
    EXPECT_TRUE(m_Control.IsButtonChecked(2));
    Frame();
    m_Control.SetButtonChecked(2, true);
    EXPECT_EQ(m_Control.GetButtonInputState().m_Changed, -1);
    EXPECT_EQ(m_Control.GetChangedInGroup(3), -1);
}

TEST_F(CellButtons, HitMapsDecideWhereTheyFitTheRectangle)
{
    QButtonDef holed = Button(1, 0, 0);
    // A 10 x 10 map matching the 10 x 10 rectangle, open everywhere except pixel (5, 5).
    holed.m_HitMap.assign(100, 1);
    holed.m_HitMap[5 * 10 + 5] = 0;
    Add(holed);
    Add(Button(2, 0, 0));
    QButtonDef stale = Button(3, 50, 0);
    stale.m_HitMap.assign(4, 0);  // of another size: the rectangle alone decides
    Add(stale);
    m_Control.EnableButtons(true);
    m_Input.MoveTo(5, 5);
    Frame();
    // At (5, 5) button 1's hole lets button 2 take the hover; at (4, 5) both hit and button 1,
    // added first, takes it.
    EXPECT_EQ(Hover(), 2);
    m_Input.MoveTo(4, 5);
    Frame();
    EXPECT_EQ(Hover(), 1);
    m_Input.MoveTo(55, 5);
    Frame();
    EXPECT_EQ(Hover(), 3);
    // The rectangle covers 50 to 59, so x = 60 is outside.
    m_Input.MoveTo(60, 5);  // the right edge is outside
    Frame();
    EXPECT_EQ(Hover(), -1);
}

// A 4 x 4 picture whose colour key turns pixel (1, 1) into a miss. The map covers only the part of
// the source rectangle that lies on the picture. For example, the rectangle from (-3, -2) puts
// picture pixel (0, 0) at button point (3, 2), so (4, 3) is the keyed pixel.
TEST_F(CellButtons, RegionsReachingPastThePictureMapOnlyItsPixels)
{
    struct Case {
        RECT source;                      // on a 4 x 4 picture whose pixel (1, 1) alone misses
        int mapLeft, mapTop, mapWidth, mapHeight;
        std::vector<std::pair<int, int>> hits, misses;  // points relative to the button
    };
    const Case cases[] = {
        // Far past the right and bottom: the map is the picture, never the rectangle.
        {{0, 0, 2000000000, 2000000000}, 0, 0, 4, 4, {{0, 0}, {3, 3}}, {{1, 1}, {4, 0}, {0, 4}, {1999999999, 5}}},
        // Starting left of and above the picture: the map starts inside the rectangle.
        {{-3, -2, 3, 3}, 3, 2, 3, 3, {{3, 2}, {5, 4}}, {{4, 3}, {0, 0}, {2, 2}}},
        // Wholly beside the picture: nothing hits.
        {{5, 0, 9, 4}, 0, 0, 1, 1, {}, {{0, 0}, {3, 3}}},
    };
    m_Control.AddCgs(1, 0);
    m_Control.CreateCg(7, 4, 4, 0x00FF00u, false);
    m_Control.SetCgColorKey(7, 0x000000u);
    m_Control.SetCgColorKeyFlag(7, true);
    m_Control.SetCgPixel(7, 1, 1, 0x000000u);
    m_Control.AddHandles(1, 0);
    for (const auto& c : cases) {
        m_Control.SetCgSourceRect(7, &c.source);
        QButtonDef region = Button(1, 0, 0);
        region.m_HitKind = 2;
        region.m_HitPicture = 7;
        m_Control.SetButton(0, &region);
        const QButtonDef& made = *m_Control.GetButtonDef(1);
        // The hit width is the width of the source rectangle, not the size of the map.
        EXPECT_EQ(made.m_HitWidth, c.source.right - c.source.left);
        EXPECT_EQ((std::vector<int>{made.m_HitMapLeft, made.m_HitMapTop, made.m_HitMapWidth, made.m_HitMapHeight}),
                  (std::vector<int>{c.mapLeft, c.mapTop, c.mapWidth, c.mapHeight}))
            << c.source.left;
        EXPECT_EQ(made.m_HitMap.size(), static_cast<size_t>(c.mapWidth * c.mapHeight));
        for (const auto& [x, y] : c.hits)
            EXPECT_TRUE(made.HitsAt(x, y)) << c.source.left << ": " << x << "," << y;
        for (const auto& [x, y] : c.misses)
            EXPECT_FALSE(made.HitsAt(x, y)) << c.source.left << ": " << x << "," << y;
        // The button is taken off between cases, so each case builds its map again on handle 0.
        m_Control.SetButton(0, nullptr);
    }
}

// With the origin at 50 the button starts at screen x 150, and 150 plus the int-sized width would
// pass the largest int. The right end stays at 2147483647 both for hovering and for the clip.
TEST_F(CellButtons, AHitRectangleAsWideAsAnIntIsHoveredAcrossIt)
{
    QButtonDef wide = Button(1, 100, 0);
    wide.m_HitWidth = 2147483647;
    wide.m_ClipMode = 1;  // clipped to the hit rectangle, which reaches the end of the ints
    Add(wide);
    m_Control.SetOrigin(50, 0);
    m_Control.EnableButtons(true);
    for (const int x : {150, 1000000, 2147483600}) {
        m_Input.MoveTo(x, 5);
        Frame();
        EXPECT_EQ(Hover(), 1) << x;
    }
    m_Input.MoveTo(149, 5);
    Frame();
    EXPECT_EQ(Hover(), -1);
    const QDrawState& state = *m_Control.GetDrawState(0);
    EXPECT_EQ(state.m_Clip.left, 150);
    EXPECT_EQ(state.m_Clip.right, 2147483647);
}

TEST_F(CellButtons, KeysFollowNeighboursPastHiddenButtons)
{
    // Button 3's right neighbour, 4, does not exist.
    AddRowOfThree(4);
    // The hidden button 2 is skipped, and the step right lands on 3.
    m_Control.SetButtonVisible(2, false);
    m_Control.EnableButtons(true);
    EXPECT_EQ(HoverAfterAStepRightFromTheFirst(), 3);
}

TEST_F(CellButtons, KeysFollowNeighboursPastDisabledButtonsAndMoveTheCursor)
{
    for (int n = 1; n <= 3; ++n) {
        QButtonDef b = Button(n, n * 20, 0);
        // Slot 2 is the neighbour below, and each button's cursor point is (3, 4) inside it.
        b.m_Neighbours[2] = n + 1;
        b.m_CursorX = 3;
        b.m_CursorY = 4;
        Add(b);
    }
    QButtonSetDef set;
    // With no hover yet, a press of direction 2 hovers the set's first button for that direction,
    // button 1.
    set.m_FirstButtons[2] = 1;
    m_Control.SetButtonSetDef(set);
    m_Control.SetOrigin(100, 200);
    m_Control.SetButtonEnabled(2, false);
    m_Control.EnableButtons(true);
    m_Input.m_Direction = 2;
    Frame();
    EXPECT_EQ(Hover(), 1);
    m_Input.m_Direction = 2;
    Frame();
    EXPECT_EQ(Hover(), 3);
    // The cursor goes to origin + button x + cursor offset: (100 + 60 + 3, 200 + 0 + 4).
    EXPECT_EQ(m_Input.m_CursorMoves.back(), (std::pair<int, int>{100 + 60 + 3, 200 + 4}));
    m_Input.m_Direction = 2;  // 3 has no neighbour below: the hover stays
    Frame();
    EXPECT_EQ(Hover(), 3);
}

TEST_F(CellButtons, ARingOfDisabledNeighboursEndsWithTheHoverUnchanged)
{
    // 3's right neighbour is 2, so disabled 2 and 3 form a ring. The search must end there and
    // leave the hover on 1.
    AddRowOfThree(2);
    m_Control.SetButtonEnabled(2, false);
    m_Control.SetButtonEnabled(3, false);
    m_Control.EnableButtons(true);
    EXPECT_EQ(HoverAfterAStepRightFromTheFirst(), 1);
}

TEST_F(CellButtons, APressInProgressTakesNoOtherInput)
{
    // Animation 3, the pressed state, waits 100 ms, so the press lasts several frames. The loop
    // stops after 20 frames if no decision comes.
    const char* text = ":3\r\n@ADR 3,0,0,100\r\n@CED\r\n";
    m_Folder.Write("a.qan", text);
    ASSERT_TRUE(m_File.Load(m_Folder.Engine("a.qan"), -1));
    m_Control.SetAnimeFile(&m_File);
    Add(Button(1, 0, 0));
    Add(Button(2, 20, 0));
    m_Control.EnableButtons(true);
    m_Input.Click(5, 5);
    Frame();
    int frames = 1;
    for (; Decided() != 1 && frames < 20; ++frames) {
        // A click on button 2 during the press changes neither the hover nor the decision.
        m_Input.Click(25, 5);  // ignored while 1's press shows
        Frame();
        EXPECT_EQ(Hover(), 1);
    }
    EXPECT_EQ(Decided(), 1);
    EXPECT_GE(frames, 5);  // 100 ms at 20 ms a frame
}

TEST_F(CellButtons, RegionMapsComeFromAlphaOrColourKeyInsideTheImage)
{
    // Alpha: 0x7EFFFFFF misses, 0x7F000000 hits.
    m_Control.AddCgs(2, 0);
    m_Control.CreateCg(7, 2, 1, 0, true);
    m_Control.SetCgPixel(7, 0, 0, 0x7EFFFFFFu);
    m_Control.SetCgPixel(7, 1, 0, 0x7F000000u);
    QButtonDef alpha = Button(1, 0, 0);
    alpha.m_HitKind = 2;
    alpha.m_HitPicture = 7;
    Add(alpha);
    const QButtonDef* made = m_Control.GetButtonDef(1);
    EXPECT_EQ(made->m_HitWidth, 2);
    // Alpha 0x7E gives a miss and 0x7F a hit.
    EXPECT_EQ(made->m_HitMap, (std::vector<std::uint8_t>{0, 1}));

    // Colour key over a source rectangle reaching past the image: outside never hits.
    m_Control.CreateCg(8, 2, 2, 0x00FF00u, false);
    m_Control.SetCgPixel(8, 1, 1, 0x123456u);
    m_Control.SetCgColorKey(8, 0x00FF00u);
    m_Control.SetCgColorKeyFlag(8, true);
    // The rectangle (1, 1) to (4, 3) is 3 x 2, but only its top-left pixel, image pixel (1, 1),
    // lies on the 2 x 2 image. That pixel is not the key colour, so it hits.
    const RECT past{1, 1, 4, 3};
    m_Control.SetCgSourceRect(8, &past);
    QButtonDef keyed = Button(2, 0, 0);
    keyed.m_HitKind = 2;
    keyed.m_HitPicture = 8;
    Add(keyed);
    made = m_Control.GetButtonDef(2);
    ASSERT_EQ(made->m_HitWidth, 3);
    ASSERT_EQ(made->m_HitHeight, 2);
    // The map covers only the rectangle's part on the image: its top-left pixel.
    EXPECT_EQ(made->m_HitMap, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(made->m_HitMapWidth, 1);
    EXPECT_EQ(made->m_HitMapHeight, 1);
    EXPECT_TRUE(made->HitsAt(0, 0));
    EXPECT_FALSE(made->HitsAt(1, 0));
    EXPECT_FALSE(made->HitsAt(2, 1));

    // Hit kind 1 takes the picture's size; a picture outside the list is logged.
    QButtonDef sized = Button(3, 0, 0);
    sized.m_HitKind = 1;
    sized.m_HitPicture = 8;
    Add(sized);
    // Kind 1 takes the 3-wide size of picture 8's source rectangle and builds no map from pixels.
    EXPECT_EQ(m_Control.GetButtonDef(3)->m_HitWidth, 3);
    // Index 99 is outside the nine pictures, so the call only logs.
    m_Control.ButtonMapRegion(m_Control.FindButton(3), 99);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QCellControl::ButtonMapRegion() 不正なCG番号");
}

} // namespace
