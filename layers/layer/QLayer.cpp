#include "layers/layer/QLayer.h"

#include <utility>

QLayer::QLayer(QLayerBase* manager) : m_Manager(manager) {}

QLayer::~QLayer()
{
    FreeFrontContent();
    FreeBackContent();
}

void QLayer::FreeSlot(QLayerContent*& content, QCellControl& cells)
{
    if (content == &m_Empty)
        return;
    if (m_Active == content)
        m_Active = &m_Empty;
    delete content;
    content = &m_Empty;
    cells.ClearHandles();
    cells.ClearCgs();
    cells.Reset();
}

void QLayer::FreeBackContent() { FreeSlot(m_Prepared, *m_PreparedCells); }
void QLayer::FreeFrontContent() { FreeSlot(m_Shown, *m_ShownCells); }

void QLayer::LoadFile(const std::string& fileName)
{
    m_PreparedKind = LayerContentKind(fileName);
    m_PreparedName = fileName;
    if ((m_PreparedKind == kContentPicture || m_PreparedKind == kContentTextWindow) && m_ShownName == fileName) {
        // Already shown: kept as it is (a text window keeps its state).
        m_PreparedKind = kContentKeep;
        return;
    }
    // An earlier load's content goes first, also for the kinds that make no content here.
    FreeBackContent();
    const bool makes = m_PreparedKind != kContentDialog && m_PreparedKind != kContentSavePage &&
                       m_PreparedKind != kContentNone;
    if (makes) {
        if (std::unique_ptr<QLayerContent> content = MakeLayerContent(m_PreparedKind))
            m_Prepared = content.release();
    }
    m_Prepared->AttachCellControl(m_PreparedCells);
    m_Prepared->AttachLayerManager(m_Manager);
    m_Prepared->Load(fileName);
    m_Active = m_Prepared;
}

int QLayer::LoadDialogFile(const std::string& fileName)
{
    m_ShownKind = LayerContentKind(fileName);
    m_ShownName = fileName;
    if (m_ShownKind == kContentButtons || m_ShownKind == kContentDialog || m_ShownKind == kContentSavePage) {
        FreeFrontContent();
        if (std::unique_ptr<QLayerContent> content = MakeLayerContent(m_ShownKind))
            m_Shown = content.release();
    }
    m_Shown->AttachCellControl(m_ShownCells);
    m_Shown->AttachLayerManager(m_Manager);
    const int result = m_Shown->Load(fileName);
    m_Active = m_Shown;
    return result;
}

void QLayer::DiscardPrepared()
{
    FreeBackContent();
    m_PreparedKind = kContentNone;
    m_PreparedName.clear();
    m_Active = m_Shown;
}

void QLayer::DiscardShown()
{
    FreeFrontContent();
    m_ShownKind = kContentNone;
    m_ShownName.clear();
    m_Active = m_Prepared;
}

void QLayer::SwapContents()
{
    if (m_PreparedKind < kContentNone) {
        m_Active = m_Shown;
        return;
    }
    std::swap(m_Shown, m_Prepared);
    std::swap(m_ShownCells, m_PreparedCells);
    m_ShownKind = m_PreparedKind;
    m_ShownName = m_PreparedName;
    FreeBackContent();
    m_PreparedKind = kContentKeep;
    m_PreparedName.clear();
    // Commands address what is shown now; the area of the new cells is redrawn (the old ones
    // marked theirs as they were cleared).
    m_Active = m_Shown;
    m_ShownCells->MarkAllDirty();
}

bool QLayer::IsEmpty() { return m_Shown->IsEmpty() && m_Prepared->IsEmpty(); }
bool QLayer::IsBusy() { return m_Shown->IsBusy(); }

void QLayer::StepFront()
{
    m_Shown->Step();
    m_ShownCells->StepAnimations();
    m_Shown->TakeDecision();
}


void QLayer::ShowCells()
{
    // Buttons under a still cursor that the cells now show are found at the next step.
    m_ShownCells->RefreshButtonHover();
    m_ShownCells->SetDrawn(true);
    m_ShownCells->MarkAllDirty();
}

void QLayer::HideCells()
{
    m_ShownCells->MarkAllDirty();
    m_ShownCells->SetDrawn(false);
}

bool QLayer::AreCellsShown() const { return m_ShownCells->IsDrawn(); }
