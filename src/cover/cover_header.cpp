// A header row written into the cover: the cover of the last run from M_1, or a stored header called up.
#include "common/dates.h"
#include "common/number_text.h"
#include "db/dataset.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "lookups/reference_list.h"
#include "os/numbers.h"
#include "sheets/dm2.h"

void TForm1::showBranch(int code) {
    db::Query& q = Form_kouzou_sel ? *Form_kouzou_sel->IBQuery1 : *DM2->IBQ_touroku;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from LOOK_SITEN"));
    q.sql().add(QStringLiteral("Where CD=:CD"));
    q.paramByName(QStringLiteral("CD")).setInteger(code);
    q.open();
    const QString name = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NAME")).asString();
    q.close();
    E_KUBUN11->setText(QString::number(code));
    E_KU_NAME11->setText(name);
}

void TForm1::coverFromHeader(const db::Dataset& header, CoverSource source) {
    auto text = [&](const QString& column) {
        return header.isEmpty() ? QString() : header.fieldByName(column).asString();
    };
    auto number = [](double v, const char* pattern) {
        return text::formatFloat(QString::fromLatin1(pattern), v);
    };
    auto amount = [&](const char* column) {
        return number(TextToNumber(text(QString::fromLatin1(column))), "#,###");
    };
    auto shown = [&](const ui::Edit* e) { return TextToNumber(e->text()); };

    // In the order of writing: several of these edits run change handlers (the copies on the sheet pages,
    // the cover calculation, the date checks) that the later writes rely on.
    E_MITU_NO->setText(source == CoverSource::StoredHeader
                           ? text(QStringLiteral("M_NO"))
                           : number(TextToNumber(text(QStringLiteral("M_NO"))), "#"));
    E_K_NO->setText(text(QStringLiteral("JU_BAN")));
    const std::pair<ui::Edit*, const char*> names[] = {{E_TOKUISAKI_NAME, "NAME01"}, {E_KOUJI_NAME, "NAME02"},
                                                       {E_KOUJI_BASYO, "NAME03"},    {E_YUKOUKIGEN, "NAME04"},
                                                       {E_BIKOU1, "NAME05"},         {E_BIKOU2, "NAME06"},
                                                       {E_EIGYOU, "NAME07"},         {E_SEKISAN, "NAME08"}};
    for (const auto& [edit, column] : names) edit->setText(text(QString::fromLatin1(column)));
    ui::Edit* const memos[] = {E_BIKOU3,  E_BIKOU4,  E_BIKOU5,  E_BIKOU6,  E_BIKOU7,  E_BIKOU8,
                               E_BIKOU9,  E_BIKOU10, E_BIKOU11, E_BIKOU12, E_BIKOU13, E_BIKOU14,
                               E_BIKOU15, E_BIKOU16, E_BIKOU17, E_BIKOU18, E_BIKOU19, E_BIKOU20,
                               E_BIKOU21, E_BIKOU22, E_BIKOU23, E_BIKOU24, E_BIKOU25, E_BIKOU26};
    for (int i = 0; i < 24; ++i)
        memos[i]->setText(text(QStringLiteral("MEMO%1").arg(i + 3, 2, 10, QLatin1Char('0'))));
    // The codes after the names: an empty staff name empties its code.
    E_TANTOUCD_1->setText(text(QStringLiteral("TANTOU_CD1")));
    E_TANTOUCD_2->setText(text(QStringLiteral("TANTOU_CD2")));
    E_TC->setText(text(QStringLiteral("T_CD")));
    E_KIN_01->setText(amount("KIN_01"));
    E_KIN_02->setText(amount("KIN_02"));
    E_KIN_03->setText(amount("KIN_03"));
    E_KIN_00->setText(number(shown(E_KIN_01) - shown(E_KIN_02), "#,###"));
    E_KIN_04->setText(amount("KIN_04"));
    E_KIN_05->setText(amount("KIN_05"));
    // Without a cover to restore (the first start) the new cover takes today's rate, as a new estimate does.
    E_ZEI_RITU->setText(source == CoverSource::WorkingCover && header.isEmpty()
                            ? text::floatToStr(gCurrentTaxRate)
                            : number(TextToNumber(text(QStringLiteral("ZEI_RITU"))), "#,##0.00"));
    E_ARARI->setText(number(shown(E_KIN_00) - shown(E_KIN_05), "#,###"));
    const double revised = shown(E_KIN_00);
    if (revised > 0) E_RIEKIRITU->setText(number(shown(E_ARARI) / revised * 100, "#,##0.00"));

    switch (text::toIntDef(text(QStringLiteral("KU_TAX_K")), 0)) {
        case 0:
        case 2:
            ComboBox3->setText(QStringLiteral(u"四捨五入"));
            break;
        case -1:
            ComboBox3->setText(QStringLiteral(u"切り捨て"));
            break;
        case 1:
            ComboBox3->setText(QStringLiteral(u"切り上げ"));
            break;
        case 999:
            ComboBox3->setText(QStringLiteral(u"単価内税"));
            break;
    }
    switch (text::toIntDef(text(QStringLiteral("MITU_KU")), 0)) {
        case 0:
            ComboBox1->setText(QStringLiteral(u"営業中"));
            break;
        case 1:
            ComboBox1->setText(QStringLiteral(u"受注"));
            break;
        case -1:
            ComboBox1->setText(QStringLiteral(u"無効"));
            break;
        case -2:
            ComboBox1->setText(QStringLiteral(u"請求書"));
            break;
    }
    if (!header.isEmpty() && !header.fieldByName(QStringLiteral("E_DATE03")).isNull())
        ShowDateInEdits(*NEN01, *TUKI01, *HI01,
                        header.fieldByName(QStringLiteral("E_DATE03")).asDateTime().value());
}
