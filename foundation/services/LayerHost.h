#pragma once
// What the layer manager asks of the game core, besides the system object (SystemMode,
// SavingEnabled, whether the play is ending) and the player's settings (the one-frame requests).
class QLayerHost {
public:
    virtual ~QLayerHost() = default;
    // Whether the game has a save/load page (its "Game.qsv" path is set).
    virtual bool HasSaveLoadPage() = 0;
    // Enables or greys a menu item: 11 load page, 12 save page, 13 quick load, 14 quick save.
    virtual void EnableMenuItem(int id, bool enabled) = 0;
    // Stops the music, the voice and every sound effect (a movie starts with the game silent).
    virtual void StopAllSounds() = 0;
};

// Null when none is installed (tests): the menu is then left alone.
QLayerHost* GetLayerHost();
// Installs the host (not owned); returns the previous one.
QLayerHost* SetLayerHost(QLayerHost* host);
