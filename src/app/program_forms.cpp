#include "app/program_forms.h"

#include "app/maintenance.h"
#include "common/calculator_form.h"
#include "common/message_form.h"
#include "editor/form1.h"
#include "exchange/estimate_line_picker.h"
#include "exchange/estimate_search.h"
#include "lookups/account_unit_pickers.h"
#include "lookups/branch_register.h"
#include "lookups/calendar.h"
#include "lookups/customer_search.h"
#include "lookups/reference_list.h"
#include "lookups/sheet_item_pickers.h"
#include "lookups/staff_search.h"
#include "lookups/stock_phrases.h"
#include "lookups/supplier_search.h"
#include "lookups/tax_rates.h"
#include "lookups/work_type_pickers.h"
#include "materials/file_import.h"
#include "materials/material_picker.h"
#include "materials/material_register.h"
#include "materials/material_transfer.h"
#include "materials/past_unit_prices.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "store/call_up_list.h"
#include "store/register_choice.h"
#include "ui/application.h"

void createProgramForms(ui::Application& app) {
    app.createForm<TForm1>(QStringLiteral("Form1"));
    DM2 = app.createForm<TDM2>(QStringLiteral("DM2"));
    keisan_in = app.createForm<Tkeisan_in>(QStringLiteral("keisan_in"));
    KYAKU_SEL = app.createForm<TKYAKU_SEL>(QStringLiteral("KYAKU_SEL"));
    Form_memo = app.createForm<TForm_memo>(QStringLiteral("Form_memo"));
    Form_tantou_sel = app.createForm<TForm_tantou_sel>(QStringLiteral("Form_tantou_sel"));
    Form_bu_sel = app.createForm<TForm_bu_sel>(QStringLiteral("Form_bu_sel"));
    Form_MITU_IN = app.createForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"));
    Form_L = app.createForm<TForm_L>(QStringLiteral("Form_L"));
    Form_M = app.createForm<TForm_M>(QStringLiteral("Form_M"));
    kamoku_sen = app.createForm<Tkamoku_sen>(QStringLiteral("kamoku_sen"));
    trad_sen2 = app.createForm<Ttrad_sen2>(QStringLiteral("trad_sen2"));
    Form_tani_sel = app.createForm<TForm_tani_sel>(QStringLiteral("Form_tani_sel"));
    Form_kakunin = app.createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
    Form_bu_tou = app.createForm<TForm_bu_tou>(QStringLiteral("Form_bu_tou"));
    Form_mitu_kensaku = app.createForm<TForm_mitu_kensaku>(QStringLiteral("Form_mitu_kensaku"));
    Form_koumoku = app.createForm<TForm_koumoku>(QStringLiteral("Form_koumoku"));
    Form_M_name = app.createForm<TForm_M_name>(QStringLiteral("Form_M_name"));
    bu_tensou = app.createForm<Tbu_tensou>(QStringLiteral("bu_tensou"));
    Form_mitu_sel = app.createForm<TForm_mitu_sel>(QStringLiteral("Form_mitu_sel"));
    Form_kako_tanka = app.createForm<TForm_kako_tanka>(QStringLiteral("Form_kako_tanka"));
    FROM_TAX_RATE = app.createForm<TFROM_TAX_RATE>(QStringLiteral("FROM_TAX_RATE"));
    Form_kou = app.createForm<TForm_kou>(QStringLiteral("Form_kou"));
    Form_kakeritu = app.createForm<TForm_kakeritu>(QStringLiteral("Form_kakeritu"));
    BZAI_CMV = app.createForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"));
    Form_mente = app.createForm<TForm_mente>(QStringLiteral("Form_mente"));
    Form_calen = app.createForm<TForm_calen>(QStringLiteral("Form_calen"));
    Form_SITEN_TOUROKU = app.createForm<TForm_SITEN_TOUROKU>(QStringLiteral("Form_SITEN_TOUROKU"));
    Form_kouzou_sel = app.createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
    MASSAGE_FORM = app.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
}
