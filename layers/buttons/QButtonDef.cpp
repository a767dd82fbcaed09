#include "layers/buttons/QButtonDef.h"

void QButtonDef::Reset()
{
    m_Number = -1;
    m_Type = kButtonPush;
    m_Group = 0;
    m_X = m_Y = 0;
    m_Animes.fill(-1);
    m_Sounds.fill(-1);
    m_CursorX = m_CursorY = 0;
    m_Neighbours.fill(-1);
    m_Enabled = true;
    m_Checked = false;
    m_Visible = true;
    m_Decides = true;
    m_Hover = false;
    m_Pressed = false;
    m_HitKind = 0;
    m_HitWidth = m_HitHeight = 0;
    m_HitPicture = -1;
    m_HitMap.clear();
    m_ClipMode = 0;
}

void QButtonSetDef::Reset()
{
    m_FirstButtons.fill(-1);
    m_Cancel = false;
    m_CancelSound = -1;
    m_Outside = false;
    m_OutsideSound = -1;
}
