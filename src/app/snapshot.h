#pragma once

namespace db {
class Query;
}
namespace text {
class DateTime;
}

namespace shell {

// Puts the estimate number on every line of M_2W and stores the lines as the live snapshot of that number in
// the local DAT_MITUMORI_M, marking the live snapshot it replaces deleted on `date`. One transaction: a
// failure leaves both tables as they were and throws.
void writeLineSnapshot(db::Query& q, int estimateNumber, const text::DateTime& date);

}  // namespace shell
