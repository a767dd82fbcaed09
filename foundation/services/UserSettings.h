#pragma once
// The player's settings and the one-frame requests that the game subsystems read and clear
// (the text window, the fonts, the music and voice players): kept by the game core, which
// installs its record for its lifetime. Used on the primary thread only.
#include <cstdint>
#include <string>

#include "foundation/types/SaturatedInt.h"

struct QUserSettings {
    std::string TextFont;       // the message font's face name
    int TextFontIsDefault = 1;
    int TextSpeed = 0;          // see GetLetterInterval
    int TextAutoWait = 0;       // see GetAutoWaitPerLetter
    bool SkipRead = false;      // skip lines read before
    bool AutoMode = false;      // pages advance by themselves
    bool SkipActive = false;
    bool FastForward = false;
    bool RewindRequest = false;
    bool ForwardRequest = false;
    bool FullScreen = false;        // the display mode now in effect
    bool FullScreenRequest = false; // the display mode asked for; the shell switches to it
    std::string CDDrive;
    bool CDUse = true;
    std::string IgnoreSound;
    int MusicMaxVolume = 0;     // hundredths of a decibel
    int VoiceMaxVolume = 0;     // hundredths of a decibel
    int SaveLatest = 0;         // the save/load page's most recent slot: 1-99, 0 none yet, -1 none found

    // Milliseconds per letter; of the automatic page advance per letter. Taken wide: a settings
    // file can hold any number.
    int GetLetterInterval() const { return SaturateToInt(std::int64_t{TextSpeed} * TextSpeed / 4); }
    int GetAutoWaitPerLetter() const { return SaturateToInt(std::int64_t{TextAutoWait} * 8); }
};

// The installed record; null when none is installed.
QUserSettings* GetUserSettings();
// Installs the record (not owned); returns the previous one. Null uninstalls.
QUserSettings* SetUserSettings(QUserSettings* settings);
