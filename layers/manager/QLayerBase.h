#pragma once
// The layer manager: up to 1000 layers stacked by number (0 at the bottom) and the system layer
// above them (the save/load page), stepped, drawn and presented once per frame by a small state
// machine: idle (only the dirty tiles are drawn and presented), transition, listed layers
// hidden, dialog open, system layer open. The game core runs script lines only while it is
// idle, which is how transitions and dialogs make the script wait.
#include <array>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffectTable.h"
#include "layers/layer/QLayer.h"
#include "script/links/LayerManagerLink.h"

class CDirectDraw;
class QSerialize;

class QLayerBase : public ILayerManagerLink {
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
    void AttachScreen(CDirectDraw* screen) { m_Screen = screen; }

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
    // True for the methods that have a routine: 0 and 1-72; otherwise the report and false.
    bool IsTransitionDefined(int method);
    // "@LUT" and "@LDT": an undefined method becomes 0; the speed is kept as given.
    void SetScreenTransition(int method, int speed) override;
    void SetDialogTransition(int method, int speed) override;
    // "@LDG": a .qdg dialog window as a new top layer at (x, y) showing the message.
    void OpenDialog(const std::string& file, int x, int y, const std::string& message) override;
    // "@LDB": a .qbt button file as a new top layer; pairs of draw number and animation.
    void OpenButtonDialog(const std::string& file, int x, int y, const std::vector<int>& pairs) override;
    void CloseTopDialog();
    void LoadSystemLayer(const std::string& file);
    // Opens the system layer in page mode 0-3, or closes it (mode below 0).
    void ShowSystemLayer(int mode);
    // Hides the layers of m_SystemHideLayer until the next decide or cancel input.
    void CheckInputLayers();
    // "@LSH": the layers the hide request hides.
    void SetSystemHideLayers(std::vector<int> layers) override { m_SystemHideLayer = std::move(layers); }

    // Layer effects, CG motion and movies come with their own subsystem; until then the
    // commands change nothing and the manager never leaves the states above for them.
    void AddLayerEffect(int, int, int, int, int, const std::vector<int>&) override {}
    void ApplyLayerEffects() override {}
    void EndLayerEffects() override {}
    void LoadCgMotion(const std::string&) override {}
    void AddCgMotion(int, int, const RECT&, const RECT&, int) override {}
    void PlayMovie(const std::string&, int, bool) override {}

    // The frame's step, called by the game core's draw step.
    void Update();
    // The whole back surface to the window.
    void Present();
    // False while the full-screen menu band covers the screen.
    bool CanDraw();

    void Save(QSerialize& archive);
    void Load(QSerialize& archive);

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
    // The method and speed of a transition about to start: a method of 0 when the speed would
    // never end it.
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
    TransitionEffectTable m_Routines;
};

// The one layer manager, made by the game core between Init and Term; null outside.
QLayerBase* GetLayerBase();
QLayerBase* SetLayerBase(QLayerBase* layers);
