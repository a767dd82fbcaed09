#pragma once
// The layer manager: up to 1000 layers stacked by number (0 at the bottom) and the system layer
// above them (the save/load page), stepped, drawn and presented once per frame by a small state
// machine: idle (only the dirty tiles are drawn and presented), transition, CG motion, listed
// layers hidden, dialog open, system layer open, movie. The game core runs script lines only
// while it is idle, which is how transitions, dialogs, motions and movies make the script wait.
// While layer effects are active the layers are drawn through them.
#include <array>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "foundation/serialize/SaveParticipant.h"
#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffectTable.h"
#include "layers/cgmotion/QCgMotion.h"
#include "layers/effects/QLayerEffectList.h"
#include "layers/layer/QLayer.h"
#include "layers/movie/QMovie.h"
#include "layers/transitions/QRuleTable.h"
#include "script/links/LayerManagerLink.h"

class CDirectDraw;
class QSerialize;

class QLayerBase : public ILayerManagerLink, public ISaveParticipant {
public:
    enum State {
        kIdle = 0,
        kTransition = 1,
        kCgMotion = 2,
        kLayersHidden = 3,
        kDialogOpen = 4,
        kSystemLayerOpen = 5,
        kMovie = 6,
    };

    QLayerBase();
    ~QLayerBase() override;
    QLayerBase(const QLayerBase&) = delete;
    QLayerBase& operator=(const QLayerBase&) = delete;

    // Work surfaces A and B at the screen size.
    void ResizeSurfaces();
    // Keeps the screen and hands it to the movie player.
    void AttachScreen(CDirectDraw* screen);

    // Layer n (0-999), made on first use; null after a report outside that range.
    QLayer* GetLayer(int index) override;
    // A new layer above the highest existing one; null after a report when none is left.
    QLayer* TopMostLayer();
    // The highest layer whose shown content is of that kind, -1 when none.
    int FindLayerByKind(int kind) override;
    int GetUsedLayerCount() const override { return m_UsedCount; }
    // Whether any layer's shown content is busy (the system layer aside).
    bool IsBusy() override;
    bool IsIdle() override { return m_State == kIdle; }
    int GetState() const { return m_State; }

    void DiscardAllPrepared() override;
    // "@LUD": every layer shows its prepared content, under the screen transition.
    void UpdateLayers() override;
    // True for 0, the methods with a routine (1-72), the wipes 100-115 and the rule methods
    // 200-299 with a registered rule; otherwise the report and false.
    bool IsTransitionDefined(int method);
    // Registers the rule picture and soft-edge width of method 200-299 ("#GUD").
    void SetUnivTransRule(int method, const std::string& file, int softness);
    // "@LUT" and "@LDT": an undefined method becomes 0; the speed is kept as given.
    void SetScreenTransition(int method, int speed) override;
    void SetDialogTransition(int method, int speed) override;
    // "@LDG": a .qdg dialog window as a new top layer at (x, y) showing the message.
    void OpenDialog(const std::string& file, int x, int y, const std::string& message) override;
    // "@LDB": a .qbt button file as a new top layer; pairs of draw number and animation.
    void OpenButtonDialog(const std::string& file, int x, int y, const std::vector<int>& pairs) override;
    void CloseTopDialog();
    // The save/load page into the system layer; false when the page refused its file.
    bool LoadSystemLayer(const std::string& file);
    // Opens the system layer in page mode 0-3, or closes it (mode below 0).
    void ShowSystemLayer(int mode);
    // Hides the layers of m_SystemHideLayer until the next decide or cancel input.
    void CheckInputLayers();
    // "@LSH": the layers the hide request hides.
    void SetSystemHideLayers(std::vector<int> layers) override { m_SystemHideLayer = std::move(layers); }

    // "@LFA": an effect for layer 0-999 into the pending set (times in milliseconds).
    void AddLayerEffect(int layer, int kind, int applyTime, int releaseTime, int cycleTime,
                        const std::vector<int>& options) override;
    // "@LFS": the pending effects replace the active ones.
    void ApplyLayerEffects() override { m_Effects.Apply(); }
    // "@LFE": the active effects fade out.
    void EndLayerEffects() override { m_Effects.EndAll(); }
    // "@LPG", "@LPA": the CG motion that the next "@LUD" plays instead of a transition.
    void LoadCgMotion(const std::string& file) override { m_CgMotion.LoadPicture(file); }
    void AddCgMotion(int mode, int time, const RECT& start, const RECT& end, int speed) override
    {
        m_CgMotion.AddSegment(mode, time, start, end, speed);
    }
    // "@MVP": plays the movie full screen until its end (or the cancel input when skippable).
    void PlayMovie(const std::string& file, int fitMode, bool skippable) override;
    const QLayerEffectList& GetLayerEffects() const { return m_Effects; }
    const QCgMotion& GetCgMotion() const { return m_CgMotion; }
    QMovie& GetMovie() { return m_Movie; }

    // The frame's step, called by the game core's draw step.
    void Update();
    // The whole back surface to the window.
    void Present();
    // False while the full-screen menu band covers the screen.
    bool CanDraw();

    // Group "LYR", then the layer effects' and the CG motion's groups. Restoring them clears
    // every layer: the screen fades to black and the restored script builds the scene again.
    void Exchange(QSerialize& archive) override;
    void CheckSaved(QSerialize& archive) const override;

    // Saved: the layers that the hide request hides (written by "@LSH").
    std::vector<int> m_SystemHideLayer;
    int m_ScreenTransMode = 0;
    int m_ScreenTransStep = 255;
    int m_DialogTransMode = 0;
    int m_DialogTransStep = 255;

private:
    enum Pending { kPendingNone = 0, kPendingReturn = 1, kPendingOpenSystem = 3, kPendingReset = 4 };

    void StepAll();
    void DrawLayers();
    void Snapshot(CDIBSurface32& into);
    void Restore();
    void PresentDirty();
    void MarkScreenDirty();
    void FinishTransition();
    void StepTransition();
    // Loads the rule picture of a method 200-299 when its transition starts; false when the
    // method has none.
    bool PrepareRuleTransition(int method);
    // One frame of the wipes 100-115 (kind 0-15) at the phase; true on the last frame.
    bool StepTiledWipe(int kind);
    void DrawRuleFrame();
    // The layers from..to (both included) into the drawing target.
    void DrawLayerRange(int from, int to);
    void DrawThroughEffects();
    // Whether the game core says the play is being asked to end: a long draw stops there.
    bool StopDrawing();
    void StepCgMotion();
    void StepMovie();
    // The method and speed of a transition about to start: a method of 0 when the speed would
    // never end it or its rule picture cannot be loaded. Rule transitions start at minus the
    // rule's softness.
    void BeginTransition(int method, int speed);
    bool OpenDialogLayer(const std::string& file, int x, int y, int kind);
    // The dialog's layer drawn as the picture after the transition that opens it.
    void StartDialogTransition(int kind);
    void ExchangeSaved(QSerialize& archive);
    QLayer* DialogLayer();
    void TrimLayers();
    void UpdateMenuItems();

    std::vector<std::unique_ptr<QLayer>> m_Layers;  // kLayerCount entries, null until used
    std::unique_ptr<QLayer> m_SystemLayer;
    bool m_SystemLayerShown = false;
    int m_UsedCount = 0;
    int m_State = kIdle;
    bool m_LoadItems = true;
    bool m_SaveItems = true;
    CDirectDraw* m_Screen = nullptr;
    int m_IdleFrames = 0;
    std::vector<int> m_WaitingLayers;
    int m_Phase = 0;
    int m_Method = 0;
    int m_Speed = 255;
    int m_Pending = kPendingNone;
    int m_NextState = kIdle;
    int m_DialogKind = -1;
    int m_DialogLayer = -1;
    CDIBSurface32 m_SurfaceA;  // the picture before a transition
    CDIBSurface32 m_SurfaceB;  // the picture after it
    CDIBSurface32 m_SurfaceD;  // the layer effects' second surface
    bool m_EffectsDrawn = false;
    // A draw of this frame stopped early (the play is being asked to end): the back surface is
    // half drawn, so nothing is presented until the next frame.
    bool m_DrawStopped = false;
    bool m_MovieSkippable = false;
    QRuleTable m_Rules;
    QLayerEffectList m_Effects;
    QCgMotion m_CgMotion;
    QMovie m_Movie;
    TransitionEffectTable m_Routines;
};
