#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}
namespace text {
class DateTime;
}

namespace shell {

// The snapshot's statements for an estimate number, in the order they run: the number put on the lines of
// M_2W, the stamp of the live snapshot (its lines; the date bound as ":E_DATE04"), and the copy of the lines
// into DAT_MITUMORI_M in the order of their places (an engine block: its ":K" is no parameter).
struct SnapshotStatements {
    QString number;
    QStringList stamp;
    QString copy;
};
SnapshotStatements snapshotStatements(int estimateNumber);

// Puts the estimate number on every line of M_2W and stores the lines as the live snapshot of that number in
// the local DAT_MITUMORI_M, marking the live snapshot it replaces deleted on `date`. One transaction: a
// failure leaves both tables as they were and throws.
void writeLineSnapshot(db::Query& q, int estimateNumber, const text::DateTime& date);

// Visits the live snapshot of the number in an attachment of its own to the local database, which no other
// transaction holds back: the engine collects what the replaced snapshot's stamp left behind (each line's
// former version and its index entry) then, instead of in the next close's stamp, which would otherwise pay
// for it before the window goes. Throws when the database cannot be read.
void collectReplacedSnapshot(const QString& localDatabase, const QStringList& params, int estimateNumber);

}  // namespace shell
