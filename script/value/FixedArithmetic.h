#pragma once
// Arithmetic on fixed-point numbers (value x 10^8). Addition, subtraction,
// negation, remainder and whole-number quotient wrap in two's complement;
// multiplication and division saturate at +-kFixedMax. No operation here has
// undefined behaviour for any pair of operands.
#include "foundation/types/QValue.h"

QFixed FixedAdd(QFixed l, QFixed r);
QFixed FixedSubtract(QFixed l, QFixed r);
QFixed FixedNegate(QFixed r);
// Truncated toward zero; +-kFixedMax when the integer parts' product reaches 10^9.
QFixed FixedMultiply(QFixed l, QFixed r);
// Truncated toward zero; 0 for a zero operand; +-kFixedMax for a divisor below
// 1.0 whose quotient would pass 10^17.
QFixed FixedDivide(QFixed l, QFixed r);
// l - trunc(l / r) * r, sign of l; 0 for a zero divisor.
QFixed FixedRemainder(QFixed l, QFixed r);
// trunc(l / r) x 10^8, wrapping; 0 for a zero divisor.
QFixed FixedWholeQuotient(QFixed l, QFixed r);
// In double precision; INT64_MIN when the result is not finite or leaves int64.
QFixed FixedPower(QFixed l, QFixed r);
