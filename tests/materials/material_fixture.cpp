#include "material_fixture.h"

#include "materials/material_globals.h"
#include "sheets/sheet_globals.h"
#include "support/set_up_times.h"

void MaterialFixture::SetUp() {
    LookupFixture::SetUp();
    Form_bu_sel = harness().createForm<TForm_bu_sel>(QStringLiteral("Form_bu_sel"));
    gMaterialPickLevel = 0;
    gMaterialPickKind = 0;
    gPickedLargeCode = gPickedMiddleCode = 0;
    for (QString* g : {&gPickedLargeName, &gPickedMiddleName, &gPickedName, &gPickedSpec, &gPickedUnit,
                       &gPickedRemarks, &gPickedSupplierCode, &gPickedSupplierName, &gPickedPrice, &gPickedCost})
        g->clear();
    setShared({"delete from MAS_KOUSYU_01", "delete from MAS_KOUSYU_02", "delete from MAS_BUZAI",
               "delete from MAS_SIIRE",
               QStringLiteral(u"insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (1, '仮設', 1)"),
               QStringLiteral(u"insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (2, '設備', 2)"),
               QStringLiteral(u"insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01, CNT) values (1, 1, '足場', 1)"),
               QStringLiteral(u"insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01, CNT) values (1, 2, '養生', 2)"),
               QStringLiteral(u"insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01, CNT) values (2, 1, '給排水', 3)"),
               QStringLiteral(u"insert into MAS_SIIRE (T_CD, T_NAME01, T_NAME03) values (12, '株式会社ABC', '㈱ABC')")});
    addMaterials({{1, "1", "1", QStringLiteral(u"枠組足場"), "W900", "650", "450", "12", "0"},
                  {2, "1", "1", QStringLiteral(u"単管"), QStringLiteral(u"φ48"), "480", "300", "", ""},
                  {3, "1", "2", QStringLiteral(u"養生シート"), "", "1200", "", "", ""},
                  {4, "2", "1", QStringLiteral(u"塩ビ管"), "VP50", "2100", "1500", "12", ""},
                  {5, "", "", QStringLiteral(u"諸経費"), "", "", "", "", ""}});
    testsupport::setUpDone("MaterialFixture");
}

void MaterialFixture::addMaterials(const std::vector<Material>& materials) {
    QStringList rows;
    auto value = [](const char* v) { return *v ? QString::fromLatin1(v) : QStringLiteral("null"); };
    auto quoted = [](const QString& v) { return v.isEmpty() ? QStringLiteral("null") : "'" + v + "'"; };
    for (const Material& m : materials)
        rows << QStringLiteral("insert into MAS_BUZAI (BS_KUBUN, BL_KUBUN, BM_KUBUN, NAME01, NAME02, KIN_02, "
                               "KIN_01, S_CD, KETA, TANI) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, 'm')")
                    .arg(m.number)
                    .arg(value(m.large), value(m.middle), quoted(m.name), quoted(m.spec), value(m.price),
                         value(m.cost), value(m.supplier), value(m.digits));
    setShared(rows);
}

int MaterialFixture::pick(int large, int middle, const std::function<void(TForm_bu_sel&)>& drive) {
    gContextLargeCode = large;
    gContextMiddleCode = middle;
    harness().script().expectForm("Form_bu_sel", [&](ui::Form&) { drive(picker()); });
    return picker().showModal();
}

QStringList MaterialFixture::listedNames() {
    QStringList names;
    db::Query& q = *picker().Q_bu;
    if (!q.active()) return names;
    const int at = q.recNo();
    for (q.first(); !q.eof(); q.next()) names << q.fieldByName("NAME01").asString();
    q.setRecNo(at);
    return names;
}

QStringList MaterialFixture::handOver(const QString& columns) {
    return localColumn("select " + columns + " from BUSAI_SEL order by CNT");
}
