/*
 * Clamps TextSpeed to 0..14 on opening and on each move, so Ok never stores a position outside the
 * trackbar.
 */
#include "core/options/QTextSpeedDialog.h"

#include <algorithm>

QTextSpeedDialog::QTextSpeedDialog(QUserSettings& settings)
    : m_Settings(settings), m_Position(std::clamp(settings.TextSpeed, 0, kMaxPosition))
{
}

void QTextSpeedDialog::MoveTrackbar(int position)
{
    m_Position = std::clamp(position, 0, kMaxPosition);
}

void QTextSpeedDialog::Ok()
{
    m_Settings.TextSpeed = m_Position;
}
