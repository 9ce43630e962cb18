#pragma once

#include <QString>
#include <QStringList>

// The statements of the cover's past-price import (F8 "過去単価").
namespace editing {

// The largest estimate price per name, specification and unit of the live lines of the stored estimate :M_NO
// whose account item is below 990 or empty.
QString storedPriceSelect();

// The local work table KAKO_TANKA of those prices (an empty text kept as null), with its index on the texts.
QStringList pastPriceTable();
// One price into it: :NAME01, :NAME02, :TAN, :KIN_02.
QString pastPriceInsert();

// The two updates of the scratch copy M_2X: the estimate price of every line whose texts are not distinct
// from a price's and whose account item is below 990 or empty, then its estimate amount by the amount rule
// of its level.
QStringList pastPriceUpdates();

}  // namespace editing
