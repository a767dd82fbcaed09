/*
 * Loads one picture into CG 0 and shows it on handle 0; the size query reads that CG.
 */
#include "layers/contents/QPictureContent.h"

#include "foundation/debug/DebugReport.h"
#include "layers/cg/ImageSpec.h"

// Only a missing cell control gives 1; the result of LoadCgFromSpec is not checked.
int QPictureContent::Load(const std::string& fileName)
{
    ReportLoading(fileName);
    if (!m_CellControl)
        return 1;
    m_CellControl->AddCgs(1, 0);
    m_CellControl->AddHandles(1, 0);
    LoadCgFromSpec(0, 1, fileName, *m_CellControl);
    m_CellControl->SetHandleCg(0, 0);
    return 0;
}

void QPictureContent::GetPictureSize(int* width, int* height)
{
    if (m_CellControl)
        m_CellControl->GetCgSize(0, width, height);
}
