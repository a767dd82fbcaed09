#pragma once
// Where an animation handle shows a picture: the picture, the base position the script gives,
// the offset the program gives, the origin code (1-9 like a keypad read from the top: 1
// top-left, 5 centre, 9 bottom-right) and the drawn position that follows from them.
struct QCellPlacement {
    void Init() { *this = QCellPlacement{}; }
    // Drawn position of a picture of that size placed by the origin code.
    void Place(int width, int height);

    int m_Picture = -1;  // -1: none
    int m_DrawX = 0;
    int m_DrawY = 0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    int m_BaseX = 0;
    int m_BaseY = 0;
    int m_Origin = 1;
};
