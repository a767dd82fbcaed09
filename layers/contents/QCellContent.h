#pragma once
// The base of every content that draws: the cell control of its layer slot (not owned, null
// until attached) and the content's own parsed definition file, whose labels the cell control
// runs as animation programs.
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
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
    // Reads the content's own file and the pictures of its CG keys (extraPictures more after
    // them); false without a cell control or when the file cannot be read.
    bool LoadFileAndPictures(const std::string& fileName, int extraPictures = 0)
    {
        if (!m_CellControl || !m_ScriptFile.Load(fileName, -1))
            return false;
        LoadCgDefinition(m_ScriptFile, *m_CellControl, extraPictures);
        return true;
    }

    QCellControl* m_CellControl = nullptr;
    QScriptFile m_ScriptFile;
    QScriptFile* m_File = &m_ScriptFile;
};
