#pragma once
// The base of every content that draws: the cell control of its layer slot (not owned, null
// until attached) and the content's own parsed definition file, whose labels the cell control
// runs as animation programs.
#include "layers/cells/QCellControl.h"
#include "layers/contents/QLayerContent.h"
#include "script/file/QScriptFile.h"

class QCellContent : public QLayerContent {
public:
    void AttachCellControl(QCellControl* control) override
    {
        m_CellControl = control;
        if (control)
            control->SetAnimeFile(m_File);
    }
    void SetPosition(int x, int y) override
    {
        if (m_CellControl)
            m_CellControl->SetOrigin(x, y);
    }

protected:
    QCellControl* m_CellControl = nullptr;
    QScriptFile m_ScriptFile;
    QScriptFile* m_File = &m_ScriptFile;
};
