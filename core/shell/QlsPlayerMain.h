#pragma once
// The runtime's main object: the screen object, the window hook, the menu band and the frame
// loop.
#include <memory>

#include "blockgame/QBlockSDKGameObject.h"
#include "blockgame/wiring/LayerBaseBlockLayers.h"
#include "blockgame/wiring/PlayerBlockSound.h"
#include "core/shell/PlayerWindowHook.h"
#include "core/system/BlockGameHost.h"
#include "foundation/app/MainObject.h"
#include "graphics/surface/Rect.h" // before the screen header, which uses RECT and POINT
#include "graphics/screen/DirectDraw.h"

class CAppObject;
class IMenuBand;
class QGameSystem;

class CQlsPlayerMain : public CMainObject {
public:
    CQlsPlayerMain(QGameSystem& system, IMenuBand* menuBand);
    ~CQlsPlayerMain() override;

    // Init, the frames, Term. Running out of memory ends the game with an error box and exit
    // status 1.
    void MainLoop() override;
    // Switches between the window and full screen as FullScreenRequest asks, keeping the picture.
    void ChangeDisplayMode();
    void UpdateScreenModeChecks();
    void UpdateCDUseCheck();

    QGameSystem& GetSystem() { return m_System; }
    CAppObject* GetApp() { return m_App; }
    bool IsInitialized() const { return m_Initialized; }

private:
    // Init and the frame loop.
    void RunGame();

    QGameSystem& m_System;
    IMenuBand* m_MenuBand;
    CAppObject* m_App;
    CDirectDraw m_Screen;
    CPlayerWindowHook m_Hook;
    bool m_Initialized = false;
    bool m_OverlaySet = false;
    // The block game, made before the first frame and stepped while SystemMode is above 0.
    CBlockGameHost m_BlockHost;
    // On the system's layer manager and players, made after Init and gone before Term.
    std::unique_ptr<CLayerBaseBlockLayers> m_BlockLayers;
    std::unique_ptr<CPlayerBlockSound> m_BlockSound;
    std::unique_ptr<QBlockSDKGameObject> m_BlockGame;
};
