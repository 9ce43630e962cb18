// The line load of the call-up list: the working tables emptied and the live lines of the chosen number
// copied into M_2W, from the shared database or, when it holds none, from the second estimate database;
// the old subtotal rows converted and, for a template, quantities, amounts and dates cleared. It replaces
// the working lines all at once or not at all.
#include <vector>

#include "common/number_text.h"
#include "db/database.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/work_state.h"
#include "store/call_up_list.h"
#include "store/line_progress.h"
#include "store/store_globals.h"

namespace {

// How a column of M_2W gets its value from the line read.
enum class Take {
    Whole,         // the text as a whole number, 0 when empty or no number
    WholeOrNull,   // null when the text is empty, else its whole number
    Text,          // the text, "" for null
    TextOrNull,    // null when the text is empty
    NumberOrNull,  // null when the text is empty, else TextToNumber
    DateOrNull,    // null when empty, else the date
    Counter,       // the line's place in the read order, from 1
    Null,          // no value
};

struct ColumnRule {
    const char* column;
    Take shared;  // from the shared DAT_MITUMORI_M
    Take second;  // from the second estimate database
};

// Every column of M_2W but S_KETA, which stays null.
const ColumnRule kRules[] = {
    {"CNT", Take::Counter, Take::Counter},
    {"M_NO", Take::Whole, Take::Null},
    {"L_KUBUN", Take::Whole, Take::WholeOrNull},
    {"M_KUBUN", Take::Whole, Take::WholeOrNull},
    {"S_KUBUN", Take::Whole, Take::WholeOrNull},
    {"BL_KUBUN", Take::Whole, Take::Whole},
    {"BM_KUBUN", Take::Whole, Take::Whole},
    {"BS_KUBUN", Take::Whole, Take::Whole},
    {"NAME01", Take::TextOrNull, Take::TextOrNull},
    {"NAME02", Take::TextOrNull, Take::TextOrNull},
    {"NAME03", Take::TextOrNull, Take::TextOrNull},
    {"B_CD", Take::TextOrNull, Take::Text},
    {"TAN", Take::TextOrNull, Take::Text},
    {"J_KAZU", Take::NumberOrNull, Take::NumberOrNull},
    {"M_KAZU", Take::NumberOrNull, Take::NumberOrNull},
    {"KIN_01", Take::NumberOrNull, Take::NumberOrNull},
    {"KIN_02", Take::NumberOrNull, Take::NumberOrNull},
    {"KIN_03", Take::NumberOrNull, Take::NumberOrNull},
    {"KIN_04", Take::NumberOrNull, Take::NumberOrNull},
    {"KIN_05", Take::NumberOrNull, Take::Null},
    {"KIN_06", Take::NumberOrNull, Take::Null},
    {"G_MODE", Take::Whole, Take::Whole},
    {"KAMOKU", Take::Whole, Take::Whole},
    {"S_CD", Take::Whole, Take::Whole},
    {"KEISAN_1", Take::TextOrNull, Take::Null},
    {"KEISAN_2", Take::TextOrNull, Take::TextOrNull},
    {"KU_S_KETA", Take::Whole, Take::Whole},
    {"KU_TAX", Take::Whole, Take::Whole},
    {"KU_TAX_K", Take::Whole, Take::Null},
    {"S_NAME", Take::TextOrNull, Take::Null},
    {"E_DATE01", Take::Null, Take::DateOrNull},
    {"E_DATE02", Take::DateOrNull, Take::DateOrNull},
    {"E_DATE03", Take::DateOrNull, Take::DateOrNull},
    {"E_DATE04", Take::Null, Take::Null},
    {"PC_NAME", Take::Null, Take::Null},
};

// The width of S_NAME in M_2W: a longer supplier short name is cut.
constexpr int kSupplierNameWidth = 20;

const QString kSecondDefault = QStringLiteral("..\\TAKUMO2.FDB");
const QString kRemoteFirm = QStringLiteral(u"みどり建装");

QString fitted(QString t, int width) {
    if (t.size() <= width) return t;
    t.truncate(width);
    if (t.back().isHighSurrogate()) t.chop(1);
    return t;
}

db::Value valueOf(Take take, const db::Field* f, int counter) {
    if (take == Take::Counter) return int64_t(counter);
    if (take == Take::Null || !f) return {};
    if (take == Take::DateOrNull) return f->isNull() ? db::Value{} : db::Value{f->asDateTime()};
    const QString t = f->asString();
    switch (take) {
        case Take::Whole:
            return int64_t(text::toIntDef(t, 0));
        case Take::WholeOrNull:
            return t.isEmpty() ? db::Value{} : db::Value{int64_t(text::toIntDef(t, 0))};
        case Take::Text:
            return t;
        case Take::TextOrNull:
            return t.isEmpty() ? db::Value{} : db::Value{t};
        case Take::NumberOrNull:
            return t.isEmpty() ? db::Value{} : db::Value{TextToNumber(t)};
        default:
            return {};
    }
}

void run(db::Query& q, const QString& text) {
    q.close();
    q.sql().setText(text);
    q.execSQL();
}

void runAndCommit(db::Query& q, const QString& text) {
    run(q, text);
    run(q, QStringLiteral("COMMIT"));
}

void openLines(db::Query& q, int number) {
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from DAT_MITUMORI_M where E_DATE04 is null"));
    q.sql().add(QStringLiteral("and M_NO=") + QString::number(number));
    q.sql().add(QStringLiteral("order by CNT,RDB$DB_KEY"));
    q.open();
}

// Copies every row of the line query into M_2W through one prepared insert.
void copyLines(db::Query& lines, db::Query& work, bool fromShared, ui::ProgressBar& bar) {
    lines.last();
    const int count = lines.recordCount();
    QStringList columns;
    for (const ColumnRule& r : kRules) columns << QString::fromLatin1(r.column);
    work.close();
    work.sql().setText(QStringLiteral("insert into M_2W (") + columns.join(u',') +
                       QStringLiteral(") values (:") + columns.join(QStringLiteral(",:")) + u')');
    struct Binding {
        Take take;
        const db::Field* source;
        db::Param* param;
    };
    std::vector<Binding> bindings;
    for (const ColumnRule& r : kRules) {
        const Take take = fromShared ? r.shared : r.second;
        const QString column = QString::fromLatin1(r.column);
        const bool read = take != Take::Null && take != Take::Counter;
        bindings.push_back({take, read ? &lines.fieldByName(column) : nullptr, &work.paramByName(column)});
    }
    const db::Field* supplier = fromShared ? &lines.fieldByName(QStringLiteral("S_NAME")) : nullptr;

    store::Progress progress(bar, count);
    lines.first();
    for (int k = 1; k <= count; ++k) {
        for (const Binding& b : bindings) {
            db::Value v = valueOf(b.take, b.source, k);
            if (b.source == supplier && std::holds_alternative<QString>(v))
                v = fitted(std::get<QString>(v), kSupplierNameWidth);
            b.param->setValue(v);
        }
        work.execSQL();
        lines.next();
        progress.at(k);
    }
    run(work, QStringLiteral("COMMIT"));
    lines.close();
}

}  // namespace

bool TForm_MITU_IN::openSecondDatabase(int number) {
    IBQuery2->close();
    IBQuery3->close();
    IBTransaction_X->setActive(false);
    IBDatabase_X->disconnect();

    QString name = kSecondDefault;
    if (os::fileExists(QStringLiteral("NET.TXT"))) {
        try {
            const text::LineList net = text::LineList::fromFile(QStringLiteral("NET.TXT"));
            if (net.count() >= 6 && !net[5].trimmed().isEmpty()) name = net[5];
        } catch (const std::exception&) {
            // An unreadable NET.TXT names no second database: the default one is read.
        }
    }
    if (gUserFirm.contains(kRemoteFirm) && !gSettings.secondRemoteDatabase.isEmpty())
        name = gSettings.secondRemoteDatabase;
    // Without a second database there are no lines to read there.
    if (!os::Path::isServerName(name) && !os::fileExists(os::Path::resolve(name))) return false;

    IBDatabase_X->setDatabaseName(name);
    IBDatabase_X->setParams({QStringLiteral("user_name=") + gSettings.databaseUser,
                             QStringLiteral("password=") + gSettings.databasePassword,
                             QStringLiteral("lc_ctype=CP943C")});
    IBDatabase_X->connect();
    IBTransaction_X->setActive(true);
    openLines(*IBQuery3, number);
    return true;
}

void TForm_MITU_IN::Button1Click(ui::Component*) {
    db::Query& work = *DM2->IBQ_touroku2;

    // Everything is read before anything is replaced.
    db::Query& settings = *DM2->IBQ_touroku;
    settings.close();
    settings.sql().setText(QStringLiteral("SELECT NAME FROM LOOK_KIHON where CD=0"));
    settings.open();
    const QString firm =
        settings.isEmpty() ? QString() : settings.fieldByName(QStringLiteral("NAME")).asString();
    const QString previousFirm = gUserFirm;
    gUserFirm = firm;

    try {
        const store::Frozen frozenShared(*IBQuery2);
        const store::Frozen frozenSecond(*IBQuery3);
        // The live suppliers give the lines' short names.
        IBQ_trd->close();
        IBQ_trd->sql().clear();
        IBQ_trd->sql().add(QStringLiteral("select T_CD, T_NAME03 from MAS_SIIRE"));
        IBQ_trd->sql().add(QStringLiteral("where E_DATE04 is null"));
        IBQ_trd->open();
        // The lines of the header taken: the list may have been read again since.
        openLines(*IBQuery2, IBQ_take->fieldByName(QStringLiteral("M_NO")).wholeNumber());
        const bool fromShared = !IBQuery2->isEmpty();
        const bool second = !fromShared && openSecondDatabase(text::toIntDef(Form1->E_MITU_NO->text(), 0));

        db::AtomicScope scope(*work.transaction());
        for (const char* table : {"M_2W", "M_2W1", "M_2W2", "M_2W3", "M_2X"})
            runAndCommit(work, QStringLiteral("delete from ") + QString::fromLatin1(table));
        sheets::noteNewEstimateCopy(work);
        if (fromShared)
            copyLines(*IBQuery2, work, true, *ProgressBar1);
        else if (second)
            copyLines(*IBQuery3, work, false, *ProgressBar1);
        IBQuery2->close();
        IBQ_trd->close();

        // Subtotal rows of the old form, then the current labels on every subtotal row.
        runAndCommit(work,
                     QStringLiteral(u"UPDATE M_2W set KU_S_KETA=-999 where NAME02='***　小　　計　***' and "
                                    u"TAN is null and (KIN_02 is null or KIN_02=0)"));
        runAndCommit(
            work, QStringLiteral(u"UPDATE M_2W set NAME01='----------------------------------------',"
                                 u"NAME02='------------　小　　計　----------------' where KU_S_KETA=-999"));
        if (gLoadAsTemplate == 1) {
            run(work, QStringLiteral("UPDATE M_2W set KIN_03=null,KIN_04=null where KAMOKU<9998"));
            run(work, QStringLiteral("UPDATE M_2W set J_KAZU=null,M_KAZU=null where KAMOKU<9998"));
            run(work, QStringLiteral("UPDATE M_2W set E_DATE02=null,E_DATE03=null"));
            run(work,
                QStringLiteral(
                    "UPDATE M_2W set KIN_01=null,KIN_02=null,KIN_03=null,KIN_04=null where KAMOKU>9997"));
            run(work, QStringLiteral("COMMIT"));
        }
        scope.commit();
    } catch (...) {
        gUserFirm = previousFirm;
        throw;
    }
    gEstimateSaved = 1;
}
