#pragma once
// Kind 4 (".qpb"): bars drawn as masked pictures whose mask (or source) slides with the value,
// each with an optional marker animation that moves along. "#PBD" defines a bar from two
// pictures of the CG definition, "#PBA" its marker. Bar b is drawn on handle b, its marker on
// handle n + b (n bars); a bar shows nothing until it is given a position.
#include <vector>

#include "layers/contents/QCellContent.h"

struct QProgressBar {
    int m_X = 0;
    int m_Y = 0;
    int m_Source = 0;  // pictures of the CG definition
    int m_Mask = 0;
    QFixed m_Maximum = 0;
    QFixed m_Minimum = 0;
    int m_Steps = 10;  // at least 1
    int m_MaxX = 0;    // moving offset at the maximum and at the minimum
    int m_MaxY = 0;
    int m_MinX = 0;
    int m_MinY = 0;
    bool m_MaskMoves = true;  // else the source moves
    int m_Picture = -1;       // the bar's own masked picture
    QFixed m_Value = 0;
    int m_Marker = -1;
    int m_MarkerMaxX = 0;
    int m_MarkerMaxY = 0;
    int m_MarkerMinX = 0;
    int m_MarkerMinY = 0;
    int m_MarkerX = 0;  // relative to the bar, for the current value
    int m_MarkerY = 0;
};

class QProgressBarContent : public QCellContent {
public:
    int Load(const std::string& fileName) override;

    void SetBarPosition(int bar, int x, int y) override;
    void HideBar(int bar) override;
    void SetBarValue(int bar, QFixed value) override;
    void SetBarValueInt(int bar, int value) override;

    const std::vector<QProgressBar>& GetBars() const { return m_Bars; }
    // The step (0 .. steps) of a value within a bar's range.
    static int StepOf(const QProgressBar& bar, QFixed value);

private:
    void ReadBars();
    // The bar, or null after the report.
    QProgressBar* Bar(int bar);

    std::vector<QProgressBar> m_Bars;
};
