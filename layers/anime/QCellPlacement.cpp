#include "layers/anime/QCellPlacement.h"

#include "foundation/types/SaturatedInt.h"

void QCellPlacement::Place(int width, int height)
{
    // Base and offset are anything a script gives: the sums stand at the ends of an int.
    m_DrawX = AddSaturated(m_BaseX, m_OffsetX);
    m_DrawY = AddSaturated(m_BaseY, m_OffsetY);
    if (m_Origin <= 1)
        return;
    const int r = m_Origin - 1;
    const int column = r % 3;
    const int row = r / 3;
    m_DrawX = SubtractSaturated(m_DrawX, column == 0 ? 0 : column == 1 ? width / 2 : width);
    m_DrawY = SubtractSaturated(m_DrawY, row == 0 ? 0 : row == 1 ? height / 2 : height);
}
