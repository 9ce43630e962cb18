// The material picker's search and its OK: the pick globals, the context of the next showing and the rows
// handed over in BUSAI_SEL.
#include "common/number_text.h"
#include "common/width.h"
#include "lookups/pick_list.h"
#include "materials/material_globals.h"
#include "materials/material_picker.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"

namespace {

QString fieldText(const db::Dataset& ds, const char* field) { return lookups::textOf(ds, QString::fromLatin1(field)); }
int number(const db::Dataset& ds, const char* field) { return lookups::numberOf(ds, QString::fromLatin1(field)); }

// A text column's value: null when empty.
db::Value textOrNull(const db::Dataset& ds, const char* field) {
    const QString t = fieldText(ds, field);
    return t.isEmpty() ? db::Value() : db::Value(t);
}

// An amount as the number its text reads, null when empty.
db::Value amountOrNull(const db::Dataset& ds, const char* field) {
    const QString t = fieldText(ds, field);
    return t.isEmpty() ? db::Value() : db::Value(TextToNumber(t));
}

QString priceText(const db::Dataset& ds, const char* field) {
    return text::formatFloat(QStringLiteral("###0.00"), TextToNumber(fieldText(ds, field)));
}

db::Value whole(int v) { return db::Value(int64_t(v)); }

// One keyword's condition: the name or the specification contains its half- or full-width form.
void addKeyword(db::Query& q, const QString& keyword, const QString& tag) {
    if (keyword.isEmpty()) return;
    const QString h = ":" + tag + "H", f = ":" + tag + "F";
    q.sql().add("and (NAME01 like " + h + " or NAME01 like " + f + " or NAME02 like " + h + " or NAME02 like " +
                f + ")");
}

void bindKeyword(db::Query& q, const QString& keyword, const QString& tag) {
    if (keyword.isEmpty()) return;
    q.paramByName(tag + "H").setValue(db::Value("%" + ToHalfWidth(keyword) + "%"));
    q.paramByName(tag + "F").setValue(db::Value("%" + ToFullWidth(keyword) + "%"));
}

}  // namespace

void TForm_bu_sel::Button2Click(ui::Component*) {
    IBTransaction2->setActive(false);
    IBTransaction2->setActive(true);
    Q_bu->close();
    Q_bu->sql().clear();
    Q_bu->sql().add(QStringLiteral("select * from MAS_BUZAI where e_date04 is null"));
    if (!CheckBox4->checked() && !DBEdit3->text().isEmpty()) {
        const QString large = QString::number(number(*Q_dai, "BL_KUBUN"));
        if (DBEdit4->text().isEmpty())
            Q_bu->sql().add("and (BL_kubun is null or BL_kubun=" + large + ")");
        else
            Q_bu->sql().add("and (BL_kubun is null or BL_kubun=" + large + ") AND (BM_kubun is null or BM_kubun=" +
                            QString::number(number(*Q_cyuu, "BM_KUBUN")) + ")");
    }
    Q_bu->sql().add(QStringLiteral("and (NAME01 is  not null or NAME02 is not null)"));
    // Each keyword is bound, never pasted: a quote is searched as it stands, "%" and "_" stay wildcards.
    const QString second = Edit1->text(), first = Edit8->text();
    addKeyword(*Q_bu, second, QStringLiteral("K2"));
    addKeyword(*Q_bu, first, QStringLiteral("K1"));
    Q_bu->sql().add(RadioGroup1->itemIndex() == 0 ? QStringLiteral("order by BL_KUBUN,BM_KUBUN,BS_KUBUN")
                                                  : QStringLiteral("order by NAME01,NAME02"));
    bindKeyword(*Q_bu, second, QStringLiteral("K2"));
    bindKeyword(*Q_bu, first, QStringLiteral("K1"));
    if (!IBQ_trad->active()) IBQ_trad->open();
    Q_bu->open();
}

void TForm_bu_sel::Q_buCalcFields(db::Dataset& ds) {
    ds.fieldByName("KOUSYU").setValue(whole(number(ds, "BL_KUBUN") * 100 + number(ds, "BM_KUBUN")));
    ds.fieldByName("TAN").setValue(db::Value(fieldText(ds, "TANI")));
    ds.fieldByName("KAMOKU").setValue(whole(number(ds, "KU_KAMOKU")));
    ds.fieldByName("T_CD_2").setValue(whole(number(ds, "S_CD")));
}

QString TForm_bu_sel::supplierName(int code) {
    if (code <= 0) return QString();
    if (auto known = supplierNames_.constFind(code); known != supplierNames_.constEnd()) return *known;
    IBQ_trad->close();
    IBQ_trad->sql().clear();
    IBQ_trad->sql().add(QStringLiteral("select T_CD, T_KEY, T_NAME01, T_NAME03 from MAS_SIIRE"));
    IBQ_trad->sql().add(QStringLiteral("where T_CD=:T_CD"));
    IBQ_trad->paramByName(QStringLiteral("T_CD")).setValue(whole(code));
    IBQ_trad->open();
    const QString name = fieldText(*IBQ_trad, "T_NAME03");
    IBQ_trad->close();
    supplierNames_.insert(code, name);
    return name;
}

void TForm_bu_sel::writeRow(int level, int cnt, bool withDigits) {
    db::Query& out = *DM2->IBQ_touroku2;
    if (level == 1 || level == 2) {
        const db::Query& list = level == 1 ? *Q_dai : *Q_cyuu;
        const QString name = fieldText(list, "NAME01");
        if (name.isEmpty()) return;  // a nameless category keeps its number but gives no row
        sheets::addHandOverRow(out, {{"CNT", whole(cnt)},
                                        {"BL_kubun", whole(number(list, "BL_KUBUN"))},
                                        {"BM_kubun", whole(level == 1 ? 0 : number(list, "BM_KUBUN"))},
                                        {"BS_kubun", whole(0)},
                                        {"NAME01", name}});
        return;
    }
    const db::Query& m = *Q_bu;
    const int supplier = number(m, "S_CD");
    sheets::Bindings row{{"CNT", whole(cnt)},
                         {"BL_kubun", whole(number(m, "BL_KUBUN"))},
                         {"BM_kubun", whole(number(m, "BM_KUBUN"))},
                         {"BS_kubun", whole(number(m, "BS_KUBUN"))},
                         {"NAME01", textOrNull(m, "NAME01")},
                         {"NAME02", textOrNull(m, "NAME02")},
                         {"NAME03", textOrNull(m, "NAME03")},
                         {"B_CD", textOrNull(m, "B_CD")},
                         {"TAN", textOrNull(m, "TAN")},
                         {"KIN_01", amountOrNull(m, "KIN_01")},
                         {"KIN_02", amountOrNull(m, "KIN_02")},
                         {"KAMOKU", whole(number(m, "KAMOKU"))},
                         {"S_CD", fieldText(m, "S_CD").isEmpty() ? db::Value() : whole(supplier)},
                         {"S_NAME", supplier > 0 ? db::Value(supplierName(supplier)) : db::Value()}};
    if (withDigits) row.emplace_back("KETA", whole(number(m, "KETA")));
    sheets::addHandOverRow(out, row);
}

void TForm_bu_sel::writeMarkedRows(ui::DbGrid& grid, int level, bool withDigits) {
    ui::BookmarkList& marks = grid.selectedRows();
    db::Dataset& list = *grid.dataset();
    const int n = marks.count();
    list.disableControls();  // on again at the next showing
    // From the lowest marked row up, so the rows are numbered top to bottom; the cursor ends on the
    // first marked row.
    for (int k = 0; marks.count() > 0; ++k) {
        const int last = marks.count() - 1;
        list.gotoBookmark(marks.at(last));
        marks.remove(last);
        writeRow(level, n - k, withDigits);
    }
}

void TForm_bu_sel::BitBtn2Click(ui::Component*) {
    const int level = gMaterialPickLevel;
    ui::DbGrid* grid = level == 1 ? DBGrid1 : level == 2 ? DBGrid2 : level == 3 ? DBGrid3 : nullptr;
    // No current row to pick (no level yet, a closed or empty list): the showing ends as cancelled.
    if (!grid || lookups::cancelEmptyPick(*this, *grid->dataset())) {
        if (!grid) setModalResult(ui::ModalResult::Cancel);
        return;
    }
    db::Query& out = *DM2->IBQ_touroku2;
    out.close();
    sheets::resetHandOverTable(out);
    supplierNames_.clear();
    const bool several = grid->selectedRows().count() >= 2;

    if (level == 1) {
        gMaterialPickKind = 1;
        gPickedLargeCode = number(*Q_dai, "BL_KUBUN");
        gPickedMiddleCode = 0;
        gPickedLargeName = fieldText(*Q_dai, "NAME01");
        gContextLargeCode = 0;
        gContextMiddleCode = 0;
    } else if (level == 2) {
        gContextLargeCode = number(*Q_cyuu, "BL_KUBUN");
        gContextMiddleCode = 0;
        gMaterialPickKind = 3;
        gPickedMiddleName = fieldText(*Q_cyuu, "NAME01");
        gPickedLargeCode = number(*Q_cyuu, "BL_KUBUN");
        gPickedMiddleCode = number(*Q_cyuu, "BM_KUBUN");
    } else {
        const db::Query& m = *Q_bu;
        gPickedLargeCode = number(m, "BL_KUBUN");
        gPickedMiddleCode = number(m, "BM_KUBUN");
        gPickedName = fieldText(m, "NAME01");
        gPickedSpec = fieldText(m, "NAME02");
        gPickedUnit = fieldText(m, "TAN");
        gPickedSupplierCode = fieldText(m, "S_CD");
        gPickedSupplierName = supplierName(lookups::wholeNumber(gPickedSupplierCode));
        gPickedPrice = priceText(m, "KIN_02");
        gPickedCost = priceText(m, "KIN_01");
        gPickedRemarks = fieldText(m, "NAME03");
        gContextLargeCode = number(*Q_dai, "BL_KUBUN");
        gContextMiddleCode = number(*Q_cyuu, "BM_KUBUN");
        gMaterialPickKind = 2;
    }
    if (several)
        writeMarkedRows(*grid, level, false);
    else
        writeRow(level, 1, level == 3);

    sheets::commitOn(out);
    DBComboBox1->setFocus();
    out.close();
}
