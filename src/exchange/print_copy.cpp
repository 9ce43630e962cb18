#include "exchange/print_copy.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <QByteArray>
#include <QStringList>

#include "db/field.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/status_bar.h"

namespace exchange {

namespace {

enum class Form { AsStored, Whole, Day };

struct Column {
    const char* name;
    Form form = Form::AsStored;
};

QStringList numbered(const char* stem, int first, int last) {
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i, 2, 10, QChar('0'));
    return names;
}

// The header columns taken from the stored header; the others of the local header stay null.
QStringList headerColumns() {
    QStringList c{QStringLiteral("M_NO")};
    c << numbered("NAME", 1, 8) << numbered("MEMO", 3, 26);
    c << QStringList{"T_CD", "TANTOU_CD1", "TANTOU_CD2", "JU_BAN"} << numbered("KIN_", 1, 5);
    c << QStringList{"ZEI_RITU", "MITU_KU", "KU_TAX_K", "E_DATE03"};
    return c;
}

// The line columns written; M_NO comes from the number given, the others stay null.
const Column kLineColumns[] = {
    {"CNT"},
    {"L_KUBUN"},
    {"M_KUBUN"},
    {"S_KUBUN"},
    {"BL_KUBUN"},
    {"BM_KUBUN"},
    {"BS_KUBUN"},
    {"NAME01"},
    {"NAME02"},
    {"NAME03"},
    {"B_CD"},
    {"TAN"},
    {"J_KAZU"},
    {"M_KAZU"},
    {"KIN_01"},
    {"KIN_02"},
    {"KIN_03"},
    {"KIN_04"},
    {"G_MODE", Form::Whole},
    {"KAMOKU"},
    {"S_CD"},
    {"KU_S_KETA"},
    {"KU_TAX"},
    {"E_DATE01", Form::Day},
    {"E_DATE02", Form::Day},
    {"E_DATE03", Form::Day},
    {"KEISAN_2"},
};

QString insertText(const QString& table, const QStringList& columns) {
    QStringList places;
    for (const QString& c : columns) places << u':' + c;
    return QStringLiteral("INSERT INTO %1 (%2) values (%3)")
        .arg(table, columns.join(u','), places.join(u','));
}

db::Value valueOf(const db::Field& f, Form form) {
    if (f.isNull()) return {};
    switch (form) {
        case Form::Whole:
            return int64_t(f.wholeNumber());
        case Form::Day:
            return text::DateTime(std::floor(f.asDateTime().value()));
        case Form::AsStored:
            break;
    }
    return f.value();
}

void run(db::Query& q, const QString& text) {
    q.close();
    q.sql().setText(text);
    q.execSQL();
}

// Shows the bar while the lines are copied.
class Progress {
  public:
    Progress(ui::ProgressBar* bar, int count) : bar_(bar), count_(count) {
        if (!bar_) return;
        bar_->setMax(count);
        bar_->setPosition(0);
        bar_->setVisible(true);
    }
    ~Progress() {
        if (bar_) bar_->setVisible(false);
    }
    void copied(int n) {
        // About a hundred steps: a repaint per line would cost more than the line.
        if (bar_ && (n == count_ || n % step_ == 0)) bar_->setPosition(n);
    }

  private:
    ui::ProgressBar* bar_;
    int count_;
    int step_ = std::max(1, count_ / 100);
};

// The record numbers of the fetched lines in CNT order (null first), equal CNT by row key.
std::vector<int> storedOrder(db::Query& lines) {
    struct Key {
        bool counted;
        int64_t cnt;
        QByteArray row;
        int recNo;
    };
    std::vector<Key> keys;
    const db::Field& cnt = lines.fieldByName(QStringLiteral("CNT"));
    const db::Field& row = lines.fieldByName(QStringLiteral("ROW_KEY"));
    for (lines.first(); !lines.eof(); lines.next())
        keys.push_back({!cnt.isNull(), cnt.asInteger(), row.asString().toLatin1(), lines.recNo()});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(a.counted, a.cnt, a.row) < std::tie(b.counted, b.cnt, b.row);
    });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.recNo);
    return order;
}

}  // namespace

bool copyStoredEstimate(db::Query& shared, db::Query& local, int number, ui::ProgressBar* progress) {
    const QString n = QString::number(number);
    shared.close();
    shared.sql().setText(QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null and M_NO=") + n);
    shared.open();
    if (shared.isEmpty()) {
        shared.close();
        return false;
    }

    db::AtomicScope scope(*local.transaction());
    run(local, QStringLiteral("delete from DAT_MITUMORI_H where M_NO=") + n);
    const QStringList header = headerColumns();
    local.close();
    local.sql().setText(insertText(QStringLiteral("DAT_MITUMORI_H"), header));
    for (const QString& c : header) local.paramByName(c).setValue(shared.fieldByName(c).value());
    local.execSQL();
    shared.close();
    run(local, QStringLiteral("delete from DAT_MITUMORI_M where M_NO=") + n);

    // Sorting whole stored lines in the engine costs more than reading them: they are read in the order the
    // engine finds them and put in CNT order here, lines of equal CNT in the order of their row keys.
    shared.sql().setText(
        QStringLiteral(
            "select a.*, a.RDB$DB_KEY as ROW_KEY from DAT_MITUMORI_M a where a.E_DATE04 is null and "
            "a.M_NO=%1")
            .arg(n));
    shared.open();
    shared.last();
    const std::vector<int> order = storedOrder(shared);
    const int count = static_cast<int>(order.size());

    QStringList names{QStringLiteral("M_NO")};
    for (const Column& c : kLineColumns) names << QLatin1String(c.name);
    local.close();
    local.sql().setText(insertText(QStringLiteral("DAT_MITUMORI_M"), names));
    local.paramByName(QStringLiteral("M_NO")).setInteger(number);
    std::vector<std::pair<db::Param*, Form>> params;
    std::vector<const db::Field*> fields;
    for (const Column& c : kLineColumns) {
        params.emplace_back(&local.paramByName(QLatin1String(c.name)), c.form);
        fields.push_back(&shared.fieldByName(QLatin1String(c.name)));
    }
    local.prepare();
    Progress bar(progress, count);
    for (int copied = 0; copied < count;) {
        shared.setRecNo(order[copied]);
        for (size_t i = 0; i < params.size(); ++i)
            params[i].first->setValue(valueOf(*fields[i], params[i].second));
        local.execSQL();
        bar.copied(++copied);
    }
    scope.commit();
    local.close();
    shared.close();
    return true;
}

}  // namespace exchange
