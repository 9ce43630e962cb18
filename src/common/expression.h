#pragma once

#include <optional>

#include <QStringView>

// The calculator's arithmetic: numbers with ".", + - * / ^, parentheses and unary minus, blanks between
// tokens. "^" binds tightest and to the right; unary minus applies to a whole power (-2^2 is -4).
// An invalid expression, or one whose value is not finite (1/0), gives no answer.
std::optional<double> EvaluateExpression(QStringView expression);
