// The option dialogs' models, without a display: the volume trackbars against the mixer lines,
// the text speed, the CD-drive list and the font list with its preview.
#include "core/options/QCdDriveDialog.h"
#include "core/options/QFontDialog.h"
#include "core/options/QTextSpeedDialog.h"
#include "core/options/QVolumeDialog.h"
#include "platform/audio/MixerLines.h"
#include "platform/cdaudio/CdDrive.h"
#include "text/fonts/QQftFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class VolumeDialogTest : public ::testing::Test {
protected:
    // SetUp and TearDown both reset the mixer lines because the free functions GetMixerLineVolume,
    // GetMixerLineMute and SetMixerLineMute read and write state that outlives each CAudioMixer;
    // resetting at both ends keeps one test's volumes and mutes out of the next.
    void SetUp() override { ResetMixerLines(); }
    void TearDown() override { ResetMixerLines(); }

    // Returns only the volume and drops the balance that GetVolume also fills in.
    static int Volume(CAudioMixer& mixer, int line)
    {
        int volume = 0, balance = 0;
        mixer.GetVolume(line, volume, balance);
        return volume;
    }
};

TEST_F(VolumeDialogTest, TrackbarPositionsRunDownFromFullVolume)
{
    struct Case {
        int volume;
        int position;
    };
    // Each case traces position = 255 - volume / 256: 0xFFFF gives 255 - 255 = 0, 0x8000 gives 255
    // - 128 = 127, 0x00FF gives 255 - 0 = 255 and 0x0100 gives 255 - 1 = 254.
    for (const Case c : {Case{0xFFFF, 0}, Case{0, 255}, Case{0x8000, 127}, Case{0x00FF, 255}, Case{0x0100, 254}}) {
        CAudioMixer mixer;
        mixer.SetVolume(kMixerLineWave, static_cast<std::uint32_t>(c.volume), 0);
        QVolumeDialog dialog(mixer);
        EXPECT_EQ(dialog.GetPosition(kMixerLineWave), c.position) << c.volume;
    }
    // The inverse is (255 - position) * 256, so full volume comes back as 65280 rather than
    // 0xFFFF.
    EXPECT_EQ(QVolumeDialog::VolumeOfPosition(0), 255 * 256);
    EXPECT_EQ(QVolumeDialog::VolumeOfPosition(255), 0);
}

TEST_F(VolumeDialogTest, OneTrackbarMovedSetsAllFourLinesFromTheirOwnTrackbars)
{
    CAudioMixer mixer;
    QVolumeDialog dialog(mixer);
    // These lines are changed after the dialog was built, so its trackbars still hold the old
    // values until Refresh reads them again. MoveTrackbar writes every line from its own trackbar.
    mixer.SetVolume(kMixerLineMaster, 0xFFFF, 0);
    mixer.SetVolume(kMixerLineSynth, 0x8000, -0x4000); // first channel lower
    mixer.SetVolume(kMixerLineCd, 0, 0);
    dialog.Refresh(); // the dialog's timer
    dialog.MoveTrackbar(kMixerLineWave, 64);

    // Master was read as 0xFFFF, position 0, and is written back as 255 * 256. Synth was read as
    // 0x8000, position 127, giving (255 - 127) * 256.
    EXPECT_EQ(Volume(mixer, kMixerLineMaster), 255 * 256);
    EXPECT_EQ(Volume(mixer, kMixerLineWave), (255 - 64) * 256);
    EXPECT_EQ(Volume(mixer, kMixerLineSynth), 128 * 256);
    EXPECT_EQ(Volume(mixer, kMixerLineCd), 0);
    // Each line keeps its balance.
    std::uint16_t left = 0, right = 0;
    // The balance of -0x4000 made the first channel the quieter one. The louder channel carries
    // the full 128 * 256.
    GetMixerLineVolume(kMixerLineSynth, left, right);
    EXPECT_LT(left, right);
    EXPECT_EQ(right, 128 * 256);
    // The new volumes are the kept ones: a restore (the end of a fade) comes back to them.
    mixer.SetVolume(kMixerLineWave, 0x1234, 0);
    mixer.RestoreVolume(kMixerLineWave);
    EXPECT_EQ(Volume(mixer, kMixerLineWave), (255 - 64) * 256);
    // Positions out of range stand at the ends; lines that do not exist change nothing.
    dialog.MoveTrackbar(kMixerLineCd, 300);
    EXPECT_EQ(dialog.GetPosition(kMixerLineCd), 255);
    dialog.MoveTrackbar(7, 0);
    EXPECT_EQ(Volume(mixer, kMixerLineCd), 0);
}

TEST_F(VolumeDialogTest, AMuteBoxSetsAndKeepsAllFourMutes)
{
    CAudioMixer mixer;
    mixer.SetMute(kMixerLineCd, true);
    QVolumeDialog dialog(mixer);
    // The dialog takes its mute boxes from the mixer when it is built, so a mute set beforehand
    // shows at once.
    EXPECT_TRUE(dialog.GetMute(kMixerLineCd));
    dialog.ClickMute(kMixerLineSynth, true);
    EXPECT_TRUE(GetMixerLineMute(kMixerLineSynth));
    // Clicking only the synth box also rewrites CD (true) and master (false) from their own boxes.
    EXPECT_TRUE(GetMixerLineMute(kMixerLineCd));
    EXPECT_FALSE(GetMixerLineMute(kMixerLineMaster));
    mixer.SetMute(kMixerLineSynth, false);
    // The click stored true as the kept mute, so RestoreMute brings back true over the direct
    // SetMute(false).
    mixer.RestoreMute(kMixerLineSynth);
    EXPECT_TRUE(GetMixerLineMute(kMixerLineSynth));
    // Changes made outside show at the next refresh.
    SetMixerLineMute(kMixerLineMaster, true);
    dialog.Refresh();
    EXPECT_TRUE(dialog.GetMute(kMixerLineMaster));
}

TEST(TextSpeedDialogTest, OnlyOkStoresTheTrackbar)
{
    QUserSettings settings;
    settings.TextSpeed = 8;
    {
        // The dialog only works on settings in Ok, so leaving this scope without Ok leaves
        // TextSpeed at 8.
        QTextSpeedDialog cancelled(settings);
        EXPECT_EQ(cancelled.GetPosition(), 8);
        cancelled.MoveTrackbar(3); // then "ｷｬﾝｾﾙ" or the close box: no Ok
    }
    EXPECT_EQ(settings.TextSpeed, 8);
    QTextSpeedDialog dialog(settings);
    dialog.MoveTrackbar(3);
    dialog.Ok();
    EXPECT_EQ(settings.TextSpeed, 3);
    // Ok holds the position to the range 0 to 14: 20 is stored as 14 and -1 as 0.
    dialog.MoveTrackbar(20);
    dialog.Ok();
    EXPECT_EQ(settings.TextSpeed, 14);
    dialog.MoveTrackbar(-1);
    dialog.Ok();
    EXPECT_EQ(settings.TextSpeed, 0);
}

TEST(CdDriveDialogTest, ListsTheDrivesAndSelectsTheSavedOne)
{
    QUserSettings settings;
    settings.CDDrive = "e";
    // SetCdDriveLister hands back the previous lister, which is put back straight after the dialog
    // is built. The drive list is read only while the dialog is being built.
    const CdDriveLister old = SetCdDriveLister([] { return std::vector<char>{'d', 'e'}; });
    QCdDriveDialog dialog(settings, ListCdDrives());
    SetCdDriveLister(old);
    // Entry 0 is the default, with the empty value. The saved "e" matches values[2], so the
    // selection is 2.
    EXPECT_EQ(dialog.GetEntries(), (std::vector<std::string>{"デフォルト", "D ドライブ", "E ドライブ"}));
    EXPECT_EQ(dialog.GetValues(), (std::vector<std::string>{"", "d", "e"}));
    EXPECT_EQ(dialog.GetSelection(), 2);

    dialog.Select(1);
    EXPECT_EQ(settings.CDDrive, "e"); // nothing before OK
    dialog.Ok();
    EXPECT_EQ(settings.CDDrive, "d");
    // An index past the three entries is ignored, and the selection stays at 1 until Select(0).
    dialog.Select(5); // no such entry: the selection stays
    dialog.Select(0);
    dialog.Ok();
    EXPECT_EQ(settings.CDDrive, "");
}

TEST(CdDriveDialogTest, WithoutADriveOnlyTheDefaultIsListed)
{
    QUserSettings settings;
    settings.CDDrive = "q"; // a drive that is gone
    // With no drive listed, the saved "q" has no entry, and the selection falls back to the
    // default at index 0.
    QCdDriveDialog dialog(settings, ListCdDrives());
    EXPECT_EQ(dialog.GetEntries(), std::vector<std::string>{"デフォルト"});
    EXPECT_EQ(dialog.GetSelection(), 0);
}

class FontDialogTest : public ::testing::Test {
protected:
    QUserSettings m_Settings;
    const std::string m_Default = "ＭＳ ゴシック";
    // "System", "Terminal", "Small Fonts" and "FixedSys" are left out as system faces, and the '@'
    // face is left out as vertical. The rest keep their given order after the default.
    const std::vector<std::string> m_Families = {"IPAGothic", "System", "@IPAGothic", "Terminal",
                                                 "IPAMincho", "Small Fonts", "FixedSys"};
};

TEST_F(FontDialogTest, ListsTheFamiliesAfterTheDefaultLeavingOutSystemAndVerticalFaces)
{
    QFontDialog dialog(m_Settings, m_Default, m_Families);
    EXPECT_EQ(dialog.GetEntries(), (std::vector<std::string>{"デフォルト", "IPAGothic", "IPAMincho"}));
}

TEST_F(FontDialogTest, DefaultStoresTextFontIsDefault)
{
    m_Settings.TextFontIsDefault = 0;
    m_Settings.TextFont = "IPAMincho";
    QFontDialog dialog(m_Settings, m_Default, m_Families);
    // Index 2 because entry 0 is the default, so IPAMincho comes third.
    EXPECT_EQ(dialog.GetSelection(), 2);
    EXPECT_EQ(dialog.GetPreviewName(), "IPAMincho");
    dialog.Select(0);
    EXPECT_EQ(dialog.GetPreviewName(), m_Default);
    dialog.Ok();
    EXPECT_EQ(m_Settings.TextFontIsDefault, 1);
    // Choosing the default stores both the flag and the default face's name in TextFont.
    EXPECT_EQ(m_Settings.TextFont, m_Default);
}

TEST_F(FontDialogTest, AFamilyChosenStoresItsName)
{
    QFontDialog dialog(m_Settings, m_Default, m_Families); // TextFontIsDefault 1
    EXPECT_EQ(dialog.GetSelection(), 0);
    EXPECT_EQ(dialog.GetPreviewName(), m_Default);
    dialog.Select(1);
    dialog.Ok();
    EXPECT_EQ(m_Settings.TextFontIsDefault, 0);
    EXPECT_EQ(m_Settings.TextFont, "IPAGothic");
}

TEST_F(FontDialogTest, OkGivesTheLettersTheNewFaceAtOnce)
{
    QQftFile fonts;
    fonts.SetPlayerFace(m_Default);
    QFontDialog dialog(m_Settings, m_Default, m_Families);
    dialog.Select(2);
    // The dialog is not given fonts, yet its Ok changes the face that fonts reports, so the player
    // face is shared state set by Ok.
    EXPECT_EQ(fonts.GetFaceName(-1), m_Default); // nothing before OK
    dialog.Ok();
    EXPECT_EQ(fonts.GetFaceName(-1), "IPAMincho");
    QFontDialog again(m_Settings, m_Default, m_Families);
    again.Select(0);
    again.Ok();
    EXPECT_EQ(fonts.GetFaceName(-1), m_Default);
}

TEST_F(FontDialogTest, AnUninstalledTextFontShowsNoSelectionAndOkKeepsIt)
{
    m_Settings.TextFontIsDefault = 0;
    m_Settings.TextFont = "Gone Font";
    QFontDialog dialog(m_Settings, m_Default, m_Families);
    // -1 means that no entry is selected. The preview still uses the saved name.
    EXPECT_EQ(dialog.GetSelection(), -1);
    EXPECT_EQ(dialog.GetPreviewName(), "Gone Font");
    dialog.Select(9); // no such entry
    EXPECT_EQ(dialog.GetSelection(), -1);
    dialog.Ok();
    EXPECT_EQ(m_Settings.TextFontIsDefault, 0);
    EXPECT_EQ(m_Settings.TextFont, "Gone Font");
}

TEST_F(FontDialogTest, TheSavedNameSelectsTheFirstEntryItBegins)
{
    m_Settings.TextFontIsDefault = 0;
    // The saved name is matched as a prefix without regard to case, in list order. IPAGothic at
    // index 1 wins over IPAMincho.
    m_Settings.TextFont = "ipa";
    QFontDialog dialog(m_Settings, m_Default, m_Families);
    EXPECT_EQ(dialog.GetSelection(), 1);
}

TEST_F(FontDialogTest, LetterCaseIsSetAsideOnlyForSingleByteLetters)
{
    // "ヂ" (83 61) and "ア" (83 41) differ only in a trail byte that looks like a letter's case.
    m_Settings.TextFontIsDefault = 0;
    m_Settings.TextFont = "ア";
    QFontDialog dialog(m_Settings, m_Default, {"ヂ明朝", "ア明朝"});
    // A case-blind compare over every byte would match "ヂ明朝" at index 1. Only single-byte letters
    // are folded, so index 2 is chosen.
    EXPECT_EQ(dialog.GetSelection(), 2);
}

TEST_F(FontDialogTest, ThePreviewIsDrawnCentredInTheChosenFace)
{
    QFontDialog dialog(m_Settings, m_Default, m_Families);
    const CPreviewPicture& first = dialog.GetPreview();
    ASSERT_EQ(first.width, QFontDialog::kPreviewWidth);
    ASSERT_EQ(first.height, QFontDialog::kPreviewHeight);
    ASSERT_EQ(first.pixels.size(), static_cast<std::size_t>(first.width * first.height));
    // Counts the pixels in columns x0 to x1 whose lowest byte is below 128.
    auto dark = [](const CPreviewPicture& p, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = x0; x < x1; ++x)
                count += (p.pixels[static_cast<std::size_t>(y * p.width + x)] & 0xFF) < 128;
        return count;
    };
    EXPECT_GT(dark(first, 0, first.width), 100);
    // White margins on both sides: the text is centred.
    EXPECT_EQ(dark(first, 0, 4), 0);
    EXPECT_EQ(dark(first, first.width - 4, first.width), 0);
    // The top-left pixel has every bit set, like the empty margins.
    EXPECT_EQ(first.pixels.front(), 0xFFFFFFFFu);

    // The serial is copied rather than read through first later, because first refers to the
    // dialog's own picture.
    const int serial = first.serial;
    EXPECT_EQ(dialog.GetPreview().serial, serial); // unchanged face: not drawn again
    // The pixels are copied before Select for the same reason: the redraw for the new face may
    // replace what first refers to.
    const std::vector<std::uint32_t> gothic = first.pixels;
    dialog.Select(2);
    const CPreviewPicture& mincho = dialog.GetPreview();
    // A new face gives a new serial, which shows that the preview was drawn again.
    EXPECT_NE(mincho.serial, serial);
    EXPECT_NE(mincho.pixels, gothic);
}

} // namespace
