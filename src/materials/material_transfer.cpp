#include "materials/material_transfer.h"

#include <stdexcept>
#include <vector>

#include "common/message_form.h"
#include "db/database.h"
#include "db/field.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "lookups/work_type_pickers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/error_text.h"

namespace {

const ui::Font kFont(QStringLiteral(u"ＭＳ 明朝"), 16);

// What the transfer uses of one handed-over line.
struct Line {
    QString name, spec, remark, unit, code;
    db::Value number, account, cost, price;
};

db::Value textOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }
db::Value whole(int v) { return db::Value(int64_t(v)); }
db::Value orZero(const db::Value& v) { return std::holds_alternative<std::monostate>(v) ? db::Value(0.0) : v; }

db::Value valueOf(const db::Dataset& ds, const char* field) {
    const db::Field* f = ds.findField(QString::fromLatin1(field));
    return f ? f->value() : db::Value();
}

std::vector<Line> readLines(db::Query& q) {
    q.close();
    q.sql().setText(QStringLiteral("select * FROM BUSAI_SEL order by CNT"));
    q.open();
    std::vector<Line> lines;
    for (; !q.eof(); q.next()) {
        const auto text = [&](const char* f) { return lookups::textOf(q, QString::fromLatin1(f)); };
        lines.push_back({text("NAME01"), text("NAME02"), text("NAME03"), text("TAN"), text("B_CD"),
                         valueOf(q, "BS_KUBUN"), valueOf(q, "KAMOKU"), valueOf(q, "KIN_01"), valueOf(q, "KIN_02")});
    }
    q.close();
    return lines;
}

// A text condition: "is null" for an empty value, else equal to the bound value.
QString matches(const QString& column, const QString& param, const QString& value) {
    return value.isEmpty() ? column + " is null" : column + "=:" + param;
}

void bindText(sheets::Bindings& b, const QString& param, const QString& value) {
    if (!value.isEmpty()) b.emplace_back(param, value);
}

// The first number from `from` on that no material of the work type holds, deleted ones included.
int freeNumber(db::Query& w, int large, int middle, int from) {
    w.close();
    w.sql().clear();
    w.sql().add(
        QStringLiteral("select case when not exists (select 1 from MAS_BUZAI where BL_KUBUN=:BL and "
                       "BM_KUBUN=:BM and BS_KUBUN=:N) then CAST(:N AS INTEGER) else"));
    w.sql().add(
        QStringLiteral("(select min(a.BS_KUBUN)+1 from MAS_BUZAI a where a.BL_KUBUN=:BL and "
                       "a.BM_KUBUN=:BM and a.BS_KUBUN>=:N and not exists (select 1 from MAS_BUZAI b "
                       "where b.BL_KUBUN=:BL and b.BM_KUBUN=:BM and b.BS_KUBUN=a.BS_KUBUN+1)) end as N"));
    w.sql().add(QStringLiteral("from rdb$database"));
    w.paramByName(QStringLiteral("BL")).setInteger(large);
    w.paramByName(QStringLiteral("BM")).setInteger(middle);
    w.paramByName(QStringLiteral("N")).setInteger(from);
    w.open();
    const int number = w.fieldByName(QStringLiteral("N")).wholeNumber();
    w.close();
    return number;
}

// One line stored as a material of the work type: the material of the work type with its name,
// specification and unit replaced, the matching 歩掛 lines repriced. A number that is only the line's
// position gives way to the first free one from it on, once the replaced material is gone. No commit.
void storeLine(db::Query& w, int large, int middle, int number, bool positionOnly, const Line& l) {
    sheets::Bindings keys{{"BL", whole(large)}, {"BM", whole(middle)}};
    bindText(keys, "N1", l.name);
    bindText(keys, "N2", l.spec);
    bindText(keys, "TA", l.unit);
    sheets::runSql(w,
                   {"delete from MAS_BUZAI", "where BL_kubun=:BL and BM_kubun=:BM and " +
                                                 matches("NAME01", "N1", l.name) + " and " +
                                                 matches("NAME02", "N2", l.spec) + " and " +
                                                 matches("TANI", "TA", l.unit)},
                   keys);
    if (positionOnly) number = freeNumber(w, large, middle, number);
    sheets::runSql(w,
                   {"INSERT INTO MAS_BUZAI",
                    "(BL_kubun,BM_kubun,BS_KUBUN,NAME01,NAME02,TANI,KU_KAMOKU,KIN_01,KIN_02,KIN_05,NAME03,e_date02,"
                    "e_date04,PC_NAME,B_CD)",
                    "values",
                    "(:BL,:BM,:BS,:NAME01,:NAME02,:TANI,:KU_KAMOKU,:KIN_01,:KIN_02,NULL,:NAME03,CURRENT_DATE,NULL,"
                    ":PC_NAME,:B_CD)"},
                   {{"BL", whole(large)},
                    {"BM", whole(middle)},
                    {"BS", whole(number)},
                    {"NAME01", textOrNull(l.name)},
                    {"NAME02", textOrNull(l.spec)},
                    {"TANI", textOrNull(l.unit)},
                    {"KU_KAMOKU", l.account},
                    {"KIN_01", l.cost},
                    {"KIN_02", l.price},
                    {"NAME03", textOrNull(l.remark)},
                    {"PC_NAME", textOrNull(gPcName)},
                    {"B_CD", textOrNull(l.code)}});
    sheets::Bindings prices{{"K1", orZero(l.cost)},
                            {"K2", orZero(l.price)},
                            {"KA", std::holds_alternative<std::monostate>(l.account) ? whole(0) : l.account},
                            {"KO", whole(large * 100 + middle)}};
    bindText(prices, "N1", l.name);
    bindText(prices, "N2", l.spec);
    bindText(prices, "TA", l.unit);
    sheets::runSql(w,
                   {"UPDATE MAS_SIAGE02 set KIN_01=:K1,KIN_02=:K2,KAMOKU=:KA,KOUSYU=:KO",
                    "where BS_KUBUN is not null and " + matches("NAME_01", "N1", l.name) + " and " +
                        matches("NAME_02", "N2", l.spec) + " and " + matches("TAN", "TA", l.unit)},
                   prices);
}

// A material number a line carries: the sheets keep 0 for a line that is no material.
bool isMaterialNumber(const db::Value& v) { return std::holds_alternative<int64_t>(v) && std::get<int64_t>(v) > 0; }

}  // namespace

Tbu_tensou::Tbu_tensou() {
    setCaption(QStringLiteral(u"部材転送"));
    setClientWidth(520);
    setClientHeight(228);
    setPosition(ui::Position::MainFormCenter);
    setBorderIcons(true, false, false);
    setFont(kFont);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    db::Database* local = lookups::editorDatabase(QStringLiteral("IBDatabase2"));
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared,
                               lookups::editorTransaction(QStringLiteral("IBTransaction1")));
    IBQ_touroku2 = hold<db::Query>(QStringLiteral("IBQ_touroku2"), local,
                                   lookups::editorTransaction(QStringLiteral("IBTransaction3")));

    Label1 = new ui::Label(this, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"表示中の部材を全て部材マスターに登録します。"));
    Label1->setFontColor(ui::colors::Blue);
    Label1->setBounds(16, 12, 0, 0);
    Label1->setAutoSize(true);
    Label3 = new ui::Label(this, QStringLiteral("Label3"));
    Label3->setCaption(QStringLiteral(u"工種"));
    Label3->setBounds(16, 48, 0, 0);
    Label3->setAutoSize(true);
    E_KOUSYU = new ui::Edit(this, QStringLiteral("E_KOUSYU"));
    E_KOUSYU->setBounds(64, 44, 70, 24);
    E_KOUSYU->setAlignment(ui::Alignment::Right);
    E_KOUSYU_NAME = new ui::Edit(this, QStringLiteral("E_KOUSYU_NAME"));
    E_KOUSYU_NAME->setBounds(138, 44, 360, 24);
    for (ui::Edit* e : {E_KOUSYU, E_KOUSYU_NAME}) {
        e->setReadOnly(true);
        e->setTabStop(false);
        e->setImeMode(ui::ImeMode::Closed);
        e->onDblClick = [this](ui::Component* s) { E_KOUSYU_NAMEDblClick(s); };
    }
    E_name1 = new ui::Edit(this, QStringLiteral("E_name1"));
    E_name2 = new ui::Edit(this, QStringLiteral("E_name2"));
    for (ui::Edit* e : {E_name1, E_name2}) {
        e->setBounds(0, 0, 40, 24);
        e->setVisible(false);
    }
    RadioGroup1 = new ui::RadioGroup(this, QStringLiteral("RadioGroup1"));
    RadioGroup1->setCaption(QStringLiteral(u"登録方法"));
    RadioGroup1->setItems({QStringLiteral(u"指定工種の登録済み部材を削除して入替します。"),
                           QStringLiteral(u"指定工種の登録済み部材に追加登録します。")});
    RadioGroup1->setBounds(16, 80, 482, 90);
    BitBtn1 = new ui::BitButton(this, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setBounds(296, 184, 96, 32);
    BitBtn2 = new ui::BitButton(this, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(402, 184, 96, 32);
    BitBtn1->setTabOrder(0);
    RadioGroup1->setTabOrder(1);
    BitBtn2->setTabOrder(2);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction&) { FormClose(s); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
}

Tbu_tensou::~Tbu_tensou() {
    if (bu_tensou == this) bu_tensou = nullptr;
}

void Tbu_tensou::FormShow(ui::Component*) {
    db::Database* shared = IBQuery1->database();
    db::Transaction* tx = IBQuery1->transaction();
    try {
        // Reconnected once when the restart fails; what still fails ends the showing with its message.
        if (shared && tx) lookups::restartTransaction(*shared, *tx, true);
    } catch (const std::exception& e) {
        setModalResult(ui::ModalResult::Cancel);
        throw std::runtime_error(
            (QStringLiteral(u"共有データベースに接続できません。部材は登録されません。\n") + ui::errorMessage(e))
                .toStdString());
    }
    if (Form_kou) Form_kou->setPosition(ui::Position::MainFormCenter);
    E_KOUSYU->setText(QString());
    E_KOUSYU_NAME->setText(QString());
    IBQuery1->close();
    IBQuery1->sql().clear();
    IBQuery1->sql().add(QStringLiteral(
        "select BL_KUBUN,BM_KUBUN,CAST(BL_KUBUN*100+BM_KUBUN as integer) as CD, NAME01 from MAS_KOUSYU_02"));
    IBQuery1->sql().add(QStringLiteral("where BL_KUBUN=:BL"));
    IBQuery1->sql().add(QStringLiteral("and BM_KUBUN=:BM"));
    IBQuery1->paramByName(QStringLiteral("BL")).setInteger(lookups::wholeNumber(E_name1->text()));
    IBQuery1->paramByName(QStringLiteral("BM")).setInteger(lookups::wholeNumber(E_name2->text()));
    IBQuery1->open();
    if (!IBQuery1->isEmpty()) {
        E_KOUSYU->setText(lookups::textOf(*IBQuery1, QStringLiteral("CD")));
        E_KOUSYU_NAME->setText(lookups::textOf(*IBQuery1, QStringLiteral("NAME01")));
    }
    IBQuery1->close();
    RadioGroup1->setItemIndex(1);
}

void Tbu_tensou::FormClose(ui::Component*) {
    if (DM2) DM2->IBQ_touroku->close();
    IBQ_touroku2->close();
}

bool Tbu_tensou::pickWorkType() {
    if (!Form_kou || Form_kou->showModal() != ui::ModalResult::Ok) return false;
    E_KOUSYU->setText(QString::number(gWorkTypeCode));
    E_KOUSYU_NAME->setText(gWorkTypeName);
    E_name1->setText(QString::number(gWorkTypeLarge));
    E_name2->setText(QString::number(gWorkTypeMiddle));
    return true;
}

void Tbu_tensou::E_KOUSYU_NAMEDblClick(ui::Component*) { pickWorkType(); }

void Tbu_tensou::emptyHandOver() {
    db::Query& local = *IBQ_touroku2;
    local.close();
    sheets::runSql(local, QStringLiteral("delete from BUSAI_SEL"));
    sheets::commitOn(local);
}

void Tbu_tensou::BitBtn1Click(ui::Component*) {
    if (showMessageBox(1, QStringLiteral(u"表示中の部材を全て追加登録しますか？")) != ui::ModalResult::Ok) {
        emptyHandOver();
        return;
    }
    const bool replace = RadioGroup1->itemIndex() == 0;
    if (replace && showMessageBox(1, QStringLiteral(u"指定工種の登録済み部材を全て削除して、表示中の部材と"
                                                    u"入れ替えます。よろしいですか？")) != ui::ModalResult::Ok)
        return;
    for (ui::Edit* e : {E_KOUSYU, E_KOUSYU_NAME, E_name1, E_name2})
        if (e->text().isEmpty()) {
            if (!pickWorkType()) return;
            break;
        }
    const int large = lookups::wholeNumber(E_name1->text());
    const int middle = lookups::wholeNumber(E_name2->text());
    const std::vector<Line> lines = readLines(*IBQ_touroku2);

    db::Query& w = *DM2->IBQ_touroku;
    w.close();
    gNoRecalc = 1;
    try {
        // One commit for the transfer: in replace mode the work type's deletion goes only with the stored
        // lines; a line that fails is taken back alone by its own savepoint.
        db::AtomicScope all(*w.transaction());
        if (replace)
            sheets::runSql(w, {"DELETE FROM MAS_BUZAI where BL_KUBUN=:BL and BM_KUBUN=:BM"},
                           {{"BL", whole(large)}, {"BM", whole(middle)}});
        int n = 1;
        for (const Line& l : lines) {
            // In add mode a line keeps its material number; one without takes its position when that is
            // free in the work type, else the next free number.
            const bool own = !replace && isMaterialNumber(l.number);
            const int number = own ? int(std::get<int64_t>(l.number)) : n;
            try {
                db::AtomicScope one(*w.transaction());
                storeLine(w, large, middle, number, !replace && !own, l);
                one.commit();
            } catch (const std::exception& e) {
                // The line's savepoint took its delete back: its former material stays.
                showMessageBox(0, QStringLiteral("%1 %2  %3\n%4").arg(n).arg(l.name, l.spec, ui::errorMessage(e)));
            }
            ++n;
        }
        all.commit();
    } catch (...) {
        gNoRecalc = 0;
        throw;
    }
    gNoRecalc = 0;
    emptyHandOver();
}
