/*
 * Adapts a sound-effect player to the button sound interface by forwarding each call. The maker
 * builds a fresh player each time, and the caller owns it.
 */
#include "layers/buttons/ButtonSoundEffects.h"

#include "sound/players/SoundEffectPlayer.h"

namespace {

class QButtonSoundEffects final : public IButtonSoundPlayer {
public:
    void LoadSoundEffectDefinition(QScriptFile& file) override { m_Player.LoadSoundEffectDefinition(file); }
    void Play(int n) override { m_Player.Play(n); }
    void UpdateAll() override { m_Player.UpdateAll(); }

private:
    QSoundEffectPlayer m_Player;
};

} // namespace

std::unique_ptr<IButtonSoundPlayer> MakeSoundEffectButtonPlayer() { return std::make_unique<QButtonSoundEffects>(); }
