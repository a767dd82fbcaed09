#pragma once
// What the script runner calls of the layer manager (QLayerBase implements it): 1000 layers
// (0-999), the screen and dialog transitions, layer effects, CG motion, dialogs and movies.
// The game core runs the script only while the manager is idle, which is how transitions,
// dialogs and movies make the script wait.
#include <string>
#include <vector>

#include "foundation/types/Rect.h"
#include "script/links/LayerLink.h"

class ILayerManagerLink {
public:
    static constexpr int kLayerCount = 1000;
    // Kinds of shown content that FindLayerByKind looks for.
    static constexpr int kKindButtons = 2;
    static constexpr int kKindTextWindow = 3;
    static constexpr int kKindClickableMap = 10;

    virtual ~ILayerManagerLink() = default;

    // Layer n (0-999), created empty on first use; raises the used-layer count to n + 1.
    virtual ILayerLink* GetLayer(int n) = 0;
    // One above the highest layer number used so far (0 when none).
    virtual int GetUsedLayerCount() const = 0;
    // The top-most layer whose shown content has that kind, -1 when none.
    virtual int FindLayerByKind(int kind) = 0;
    // True while any layer's shown content is busy (a text showing, buttons waiting).
    virtual bool IsBusy() = 0;
    // No screen transition, dialog, system page or movie runs.
    virtual bool IsIdle() = 0;

    virtual void DiscardAllPrepared() = 0;
    // Every layer shows its prepared content, under the screen transition when one is set.
    virtual void UpdateLayers() = 0;
    // An undefined method gives a warning and method 0.
    virtual void SetScreenTransition(int method, int speed) = 0;
    virtual void SetDialogTransition(int method, int speed) = 0;

    virtual void AddLayerEffect(int layer, int kind, int applyTime, int releaseTime, int cycleTime,
                                const std::vector<int>& options) = 0;
    virtual void ApplyLayerEffects() = 0;
    virtual void EndLayerEffects() = 0;

    virtual void LoadCgMotion(const std::string& file) = 0;
    virtual void AddCgMotion(int mode, int time, const RECT& start, const RECT& end, int speed) = 0;

    // A dialog window file as a new top layer at x, y; its choice goes to LastSelect.
    virtual void OpenDialog(const std::string& file, int x, int y, const std::string& message) = 0;
    // A button file as a new top layer; pairs: draw number and animation, alternating.
    virtual void OpenButtonDialog(const std::string& file, int x, int y, const std::vector<int>& pairs) = 0;
    // Stops music, voice and sound effects and holds the manager out of idle until the end.
    virtual void PlayMovie(const std::string& file, int setting, bool flag) = 0;

    // Replaces the layers that the hide request hides (the manager's saved m_SystemHideLayer).
    virtual void SetSystemHideLayers(std::vector<int> layers) = 0;
};
