#pragma once
// One plane of the scene: the shown content, drawn and stepped every frame, and the prepared
// one, which a script loads while the old picture stays on screen and which the next layer
// update swaps into view. Each slot has its own cell control; the swap exchanges contents and
// cell controls together. Commands reach a content through GetActiveContent (the prepared one
// right after a load, the shown one otherwise); input goes to GetShownContent.
#include <memory>
#include <string>

#include "layers/cells/QCellControl.h"
#include "layers/contents/ContentKinds.h"
#include "layers/contents/QLayerContent.h"
#include "script/links/LayerLink.h"

class QLayer : public ILayerLink {
public:
    // The manager that holds the layer hands itself to each content made here (null: none).
    explicit QLayer(QLayerBase* manager = nullptr);
    ~QLayer() override;
    QLayer(const QLayer&) = delete;
    QLayer& operator=(const QLayer&) = delete;

    // Makes the prepared content for a file, by its kind; it becomes the active content.
    void LoadFile(const std::string& fileName) override;
    // Makes the shown content directly (dialog layers, the system layer); the content's result.
    int LoadDialogFile(const std::string& fileName);
    // The prepared slot empties; the next swap clears the layer.
    void DiscardPrepared() override;
    void DiscardShown();
    // The prepared content comes into view (unless nothing is prepared).
    void SwapContents();
    bool IsEmpty();
    bool IsBusy();
    // The shown content's step, then its cell control's animations and fades (the buttons
    // decide there), then the content takes the decision.
    void StepFront();
    void ShowCells();
    void HideCells();
    bool AreCellsShown() const;

    int GetShownKind() const { return m_ShownKind; }
    int GetPreparedKind() const { return m_PreparedKind; }
    const std::string& GetShownName() const { return m_ShownName; }
    const std::string& GetPreparedName() const { return m_PreparedName; }
    QLayerContent& GetShownContent() const override { return *m_Shown; }
    QLayerContent& GetActiveContent() const override { return *m_Active; }
    QCellControl& GetShownCellControl() const { return *m_ShownCells; }
    QCellControl& GetPreparedCellControl() const { return *m_PreparedCells; }

private:
    // Deletes the slot's content (the empty one excepted), clears the slot's cell control and
    // puts the empty content in the slot.
    void FreeBackContent();
    void FreeFrontContent();
    void FreeSlot(QLayerContent*& content, QCellControl& cells);

    QLayerBase* m_Manager;  // not owned
    QCellControl m_CellsA;
    QCellControl m_CellsB;
    QCellControl* m_ShownCells = &m_CellsA;
    QCellControl* m_PreparedCells = &m_CellsB;
    QEmptyContent m_Empty;
    // Each is &m_Empty or a content this layer owns; m_Active is one of the other two.
    QLayerContent* m_Shown = &m_Empty;
    QLayerContent* m_Prepared = &m_Empty;
    QLayerContent* m_Active = &m_Empty;
    int m_ShownKind = kContentNone;
    int m_PreparedKind = kContentNone;
    std::string m_ShownName;
    std::string m_PreparedName;
};
