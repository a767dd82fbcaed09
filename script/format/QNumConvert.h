#pragma once
// Fixed-point numbers written as text by a QNumConvertFormat.
#include <cstdint>
#include <string>

#include "foundation/types/QValue.h"
#include "script/format/QNumConvertFormat.h"

// Rounds a non-negative magnitude to 0..8 decimals: mode 0 half up, 1 down, 2 up.
QFixed RoundFixedPoint(QFixed magnitude, std::int32_t mode, std::int32_t decimals);

namespace QNumConvert {

// The Reset state: "-" before negative numbers, as many decimals as needed.
extern const QNumConvertFormat DefaultFormat;

// format nullptr selects DefaultFormat. The text is CP932 bytes.
std::string DoubleToStr(QFixed number, const QNumConvertFormat* format = nullptr);

} // namespace QNumConvert
