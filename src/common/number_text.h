#pragma once

#include <QStringView>

// Reads a number text: commas, double quotes and half-width blanks are dropped, "▲" is a minus sign, the rest
// must be an optional sign, digits with at most one "." and an optional exponent (`text::readNumber`).
// Anything else gives 0. Locale-free and allocation-free: it runs in every per-line loop.
double TextToNumber(QStringView text);

// Rounds by mode to a unit. Modes: -1 toward zero, 1 away from zero, 2 half away from zero, 0 unchanged (any
// other mode also returns the value unchanged). Units: n > 0 multiples of n, 0 whole numbers, -n multiples
// of 1/n.
double RoundFraction(double value, int mode, int unit);
