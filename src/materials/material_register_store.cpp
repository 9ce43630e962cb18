// "登録(&w)" of the simple material registration: the checks, the update or insert of the material keyed by
// name, specification and unit, and the labour-rate lines that follow it in the housing mode.
#include <cstdint>
#include <limits>

#include "common/message_form.h"
#include "common/number_text.h"
#include "cover/cover_record.h"
#include "db/database.h"
#include "db/error.h"
#include "editor/globals.h"
#include "lookups/pick_list.h"
#include "materials/material_globals.h"
#include "materials/material_register.h"
#include "os/numbers.h"
#include "sheets/sheet_sql.h"
#include "ui/measure.h"

namespace {

const QStringList kMaterialKey = {QStringLiteral("NAME01"), QStringLiteral("NAME02"), QStringLiteral("TANI")};
const QStringList kLabourRateKey = {QStringLiteral("NAME_01"), QStringLiteral("NAME_02"), QStringLiteral("TAN")};

using Bound = cover::RecordValue;

db::Value textOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }

void bindKey(db::Query& q, const std::vector<QString>& key) {
    for (std::size_t i = 0; i < key.size(); ++i)
        if (!key[i].isEmpty()) q.paramByName(QStringLiteral("K%1").arg(i + 1)).setValue(db::Value(key[i]));
}

// Runs the statement with the key and the values bound; a refused value is named by its edit's label.
void run(db::Query& q, const QString& text, const std::vector<QString>& key, const std::vector<Bound>& values) {
    q.close();
    q.sql().setText(text);
    bindKey(q, key);
    cover::execRecord(q, values);
}

QStringList assignments(const std::vector<Bound>& values) {
    QStringList out;
    for (const Bound& v : values) out << v.column + QStringLiteral("=:") + v.column;
    return out;
}

}  // namespace

namespace materials {

QString keyCondition(const QStringList& columns, const std::vector<QString>& key) {
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i)
        parts << (key[i].isEmpty() ? columns[i] + QStringLiteral(" is null")
                                   : columns[i] + QStringLiteral("=:K") + QString::number(i + 1));
    return parts.join(QStringLiteral(" and "));
}

}  // namespace materials

QString TForm_bu_tou::cut(const ui::Memo& r, const QString& text) const {
    return text.isEmpty() ? text : ui::measure::firstLine(text, r.font(), r.width());
}

bool TForm_bu_tou::refused() {
    auto refuse = [](const QString& notice, ui::Edit* focus) {
        showMessageBox(0, notice);
        if (focus) focus->setFocus();
        return true;
    };
    if (lookups::wholeNumber(E_name12->text()) == 0) return refuse(QStringLiteral(u"大項目を入力して下さい。"), E_name12);
    if (lookups::wholeNumber(E_name13->text()) == 0) return refuse(QStringLiteral(u"中項目を入力して下さい。"), E_name13);
    if (E_name03->text().isEmpty() && E_name04->text().isEmpty())
        return refuse(QStringLiteral(u"名称を入力して下さい。"), nullptr);
    if (E_name01->text().isEmpty() || E_name02->text().isEmpty())
        return refuse(QStringLiteral(u"登録先の大区分・中区分を決めてから登録ボタンを押して下さい。"), nullptr);
    return false;
}

std::optional<int> TForm_bu_tou::storedNumber(const std::vector<QString>& key) {
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().setText(QStringLiteral("select BS_KUBUN FROM MAS_BUZAI WHERE ") +
                    materials::keyCondition(kMaterialKey, key));
    bindKey(q, key);
    q.open();
    std::optional<int> number;
    if (!q.isEmpty()) number = q.fieldByName(QStringLiteral("BS_KUBUN")).wholeNumber();
    q.close();
    return number;
}

void TForm_bu_tou::Button1Click(ui::Component*) {
    if (db::Database* shared = IBQuery1->database())
        lookups::restartTransaction(*shared, *IBTransaction1, false);
    if (refused()) return;
    // The register key (Alt+W) leaves the focus where it is: a number edit's text that does not read is
    // refused here as leaving the edit refuses it, before anything is written.
    for (const ui::Edit* e : numberEdits()) e->refuseUnreadNumber();
    // 桁 goes to a whole-number column: anything else is refused here, before a row is written.
    if (!E_name14->text().isEmpty() && !text::toIntStrict(E_name14->text().trimmed()))
        throw std::runtime_error(QStringLiteral(u"「桁」には整数を入力して下さい。入力は「%1」です。")
                                     .arg(E_name14->text())
                                     .toStdString());
    const std::vector<QString> key = {cut(*Memo11, E_name03->text()), cut(*Memo11, E_name04->text()),
                                      cut(*Memo13, E_name05->text())};
    if (storedNumber(key)) {
        updateMaterials(key);
    } else if (!insertMaterial(key)) {
        return;
    }
    const int number = storedNumber(key).value_or(0);

    // The housing mode, once seen, holds for the process.
    db::Query& settings = *IBQuery2;
    sheets::openSql(settings, {QStringLiteral("select NAME from LOOK_KIHON where CD=10001")});
    if (!settings.isEmpty() && settings.fieldByName(QStringLiteral("NAME")).asString() == QStringLiteral("JUTAKU"))
        gSiageSyncOn = 1;
    settings.close();
    if (gSiageSyncOn == 1) followInLabourRates(key, number);

    showMessageBox(0, QStringLiteral(u"登録しました。"));
    close();
}

void TForm_bu_tou::updateMaterials(const std::vector<QString>& key) {
    std::vector<Bound> set = {{QStringLiteral("BL_kubun"), int64_t(lookups::wholeNumber(E_name12->text())), E_name12},
                              {QStringLiteral("BM_kubun"), int64_t(lookups::wholeNumber(E_name13->text())), E_name13}};
    auto when = [&set](const ui::Edit* e, const QString& column, const db::Value& v) {
        if (!e->text().isEmpty()) set.push_back({column, v, e});
    };
    when(E_name14, QStringLiteral("KETA"), int64_t(text::toIntDef(E_name14->text().trimmed(), 0)));
    when(E_name06, QStringLiteral("KU_KAMOKU"), int64_t(lookups::wholeNumber(E_name06->text())));
    when(E_name03, QStringLiteral("NAME01"), key[0]);
    when(E_name04, QStringLiteral("NAME02"), key[1]);
    when(E_name10, QStringLiteral("NAME03"), cut(*Memo1, E_name10->text()));
    when(E_name05, QStringLiteral("TANI"), key[2]);
    when(E_name08, QStringLiteral("KIN_01"), TextToNumber(E_name08->text()));
    when(E_name07, QStringLiteral("KIN_02"), TextToNumber(E_name07->text()));
    when(E_name09, QStringLiteral("KIN_06"), TextToNumber(E_name09->text()));
    when(E_name15, QStringLiteral("B_CD"), E_name15->text());
    when(E_GYOUSYA_CD, QStringLiteral("S_CD"), int64_t(lookups::wholeNumber(E_GYOUSYA_CD->text())));
    set.push_back({QStringLiteral("e_date02"), text::DateTime::today()});
    set.push_back({QStringLiteral("PC_NAME"), cut(*Memo11, gPcName)});
    run(*IBQuery1,
        QStringLiteral("UPDATE MAS_BUZAI Set ") + assignments(set).join(u',') + QStringLiteral(" where ") +
            materials::keyCondition(kMaterialKey, key),
        key, set);
    sheets::commitOn(*IBQuery1);
}

bool TForm_bu_tou::insertMaterial(const std::vector<QString>& key) {
    db::Query& q = *IBQuery1;
    // A number typed into 番号 asks for number + 1000; it must be free among every material, deleted ones too.
    const int64_t wanted = lookups::wholeNumber(E_BUZAI_NO->text());
    const int64_t target = wanted > 0 ? wanted + 1000 : 0;
    if (target > std::numeric_limits<int32_t>::max()) {
        showMessageBox(0, QStringLiteral(u"番号が大きすぎるため登録できません。番号を小さくするか、空にして下さい。"));
        E_BUZAI_NO->setFocus();
        return false;
    }
    if (target > 0 &&
        sheets::hasRows(q, {QStringLiteral("select BS_KUBUN from MAS_BUZAI where BS_KUBUN=") + sheets::sqlInt(target)})) {
        q.close();
        showMessageBox(0, QStringLiteral(u"部材番号 %1 は既に使われているため登録できません。番号を変えるか、空にして下さい。")
                              .arg(target));
        E_BUZAI_NO->setFocus();
        return false;
    }
    // Without a number wanted, the row goes in under a free negative placeholder and takes its number from
    // BUZAI_ID only once the master has accepted every value: a refused row draws no number.
    int64_t number = target;
    if (target == 0) {
        const int64_t lowest = int64_t(sheets::readNumber(
            q, {QStringLiteral("select min(BS_KUBUN) as LOWEST from MAS_BUZAI")}, QStringLiteral("LOWEST")));
        number = std::min<int64_t>(lowest, 0) - 1;
        if (number < std::numeric_limits<int32_t>::min())
            throw std::runtime_error(QStringLiteral(u"部材マスターの番号が範囲を超えているため登録できません。").toStdString());
    }
    const QString account = E_name11->text().isEmpty() || E_name06->text().isEmpty()
                                ? QString()
                                : QString::number(lookups::wholeNumber(E_name06->text()));
    auto code = [](const ui::Edit* e) {
        return e->text().isEmpty() ? db::Value() : db::Value(int64_t(lookups::wholeNumber(e->text())));
    };
    const std::vector<Bound> values = {
        {QStringLiteral("BL_kubun"), int64_t(lookups::wholeNumber(E_name12->text())), E_name12},
        {QStringLiteral("BM_kubun"), int64_t(lookups::wholeNumber(E_name13->text())), E_name13},
        {QStringLiteral("BS_KUBUN"), number, E_BUZAI_NO},
        {QStringLiteral("NAME01"), textOrNull(key[0]), E_name03},
        {QStringLiteral("NAME02"), textOrNull(key[1]), E_name04},
        {QStringLiteral("KETA"), code(E_name14), E_name14},
        {QStringLiteral("TANI"), textOrNull(key[2]), E_name05},
        {QStringLiteral("KU_KAMOKU"), account.isEmpty() ? db::Value() : db::Value(account.toLongLong()), E_name06},
        {QStringLiteral("KIN_01"), TextToNumber(E_name08->text()), E_name08},
        {QStringLiteral("KIN_02"), TextToNumber(E_name07->text()), E_name07},
        {QStringLiteral("KIN_06"), TextToNumber(E_name09->text()), E_name09},
        {QStringLiteral("NAME03"), textOrNull(cut(*Memo1, E_name10->text())), E_name10},
        {QStringLiteral("e_date02"), text::DateTime::now()},
        {QStringLiteral("PC_NAME"), textOrNull(cut(*Memo11, gPcName))},
        {QStringLiteral("B_CD"), textOrNull(cut(*Memo1, E_name15->text())), E_name15},
        {QStringLiteral("S_CD"), code(E_GYOUSYA_CD), E_GYOUSYA_CD},
    };
    QStringList columns;
    for (const Bound& v : values) columns << v.column;
    {
        db::AtomicScope scope(*IBTransaction1);
        run(q,
            QStringLiteral("INSERT INTO MAS_BUZAI (") + columns.join(u',') + QStringLiteral(") values (:") +
                columns.join(QStringLiteral(",:")) + u')',
            {}, values);
        if (target == 0)
            sheets::runSql(q, {QStringLiteral("update MAS_BUZAI set BS_KUBUN=GEN_ID(BUZAI_ID,1)"),
                               QStringLiteral("where BS_KUBUN=") + sheets::sqlInt(number)});
        scope.commit();
    }
    q.close();
    // The generator follows a number wanted, never going back: later materials are numbered on from it.
    if (target > 0) {
        const int64_t current = int64_t(sheets::readNumber(
            q, {QStringLiteral("select gen_id(BUZAI_ID,0) as G from rdb$database")}, QStringLiteral("G")));
        if (current < target)
            sheets::readNumber(q,
                               {QStringLiteral("select gen_id(BUZAI_ID,") + sheets::sqlInt(target - current) +
                                QStringLiteral(") as G from rdb$database")},
                               QStringLiteral("G"));
        q.close();
    }
    return true;
}

void TForm_bu_tou::followInLabourRates(const std::vector<QString>& key, int number) {
    std::vector<Bound> set = {{QStringLiteral("BS_kubun"), int64_t(number)},
                              {QStringLiteral("BL_kubun"), int64_t(lookups::wholeNumber(E_name12->text())), E_name12},
                              {QStringLiteral("BM_kubun"), int64_t(lookups::wholeNumber(E_name13->text())), E_name13}};
    auto when = [&set](const ui::Edit* e, const QString& column, const db::Value& v) {
        if (!e->text().isEmpty()) set.push_back({column, v, e});
    };
    when(E_name14, QStringLiteral("KETA"), int64_t(text::toIntDef(E_name14->text().trimmed(), 0)));
    when(E_name08, QStringLiteral("KIN_01"), TextToNumber(E_name08->text()));
    when(E_name07, QStringLiteral("KIN_02"), TextToNumber(E_name07->text()));
    when(E_GYOUSYA_CD, QStringLiteral("T_CD_2"), int64_t(lookups::wholeNumber(E_GYOUSYA_CD->text())));
    run(*IBQuery1,
        QStringLiteral("UPDATE MAS_SIAGE02 SET ") + assignments(set).join(u',') + QStringLiteral(" WHERE ") +
            materials::keyCondition(kLabourRateKey, key),
        key, set);
    sheets::commitOn(*IBQuery1);
}
