#pragma once
// The sound-effect player a cell control owns for its buttons' sounds: effects numbered by the
// sound-effect keys of the content's own definition file.
class QScriptFile;

class IButtonSoundPlayer {
public:
    virtual ~IButtonSoundPlayer() = default;

    // Replaces the effects by those of the file's sound-effect keys.
    virtual void LoadSoundEffectDefinition(QScriptFile& file) = 0;
    virtual void Play(int n) = 0;
    // Once per frame.
    virtual void UpdateAll() = 0;
};

#include <memory>

using QButtonSoundMaker = std::unique_ptr<IButtonSoundPlayer> (*)();
// A new player from the installed maker; null while none is installed (buttons then play
// nothing).
std::unique_ptr<IButtonSoundPlayer> MakeButtonSoundPlayer();
// Installs the maker (null: none); returns the previous one.
QButtonSoundMaker SetButtonSoundMaker(QButtonSoundMaker maker);
