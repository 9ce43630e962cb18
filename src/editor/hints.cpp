// The explanatory hints of the cover edits and the start-up defaults set with them.
#include <exception>

#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/key_rules.h"
#include "editor/shell_access.h"
#include "editor/views.h"
#include "ui/application.h"

namespace {

QString memoHint(const char16_t* what) {
    return QString::fromUtf16(what) +
           QStringLiteral(u"を入力します。空白でEnter又はダブルクリックでメモ参照画面から選択できます。");
}
QString staffHint(const char16_t* what) {
    return QString::fromUtf16(what) +
           QStringLiteral(
               u"を入力します。空白でEnter又はダブルクリックで担当者選択ウィンドウから選択できます。");
}

struct HintedEdit {
    ui::Edit* TForm1::*edit;
    QString hint;
    bool shown;  // the hint shows while hints are on
};

std::vector<HintedEdit> hintedEdits() {
    using F = TForm1;
    const QString remarks = memoHint(u"備考"), outline = memoHint(u"工事概要"),
                  others = memoHint(u"その他見積条件");
    std::vector<HintedEdit> edits = {
        {&F::E_TOKUISAKI_NAME,
         QStringLiteral(u"請負先名を入力します。空白でEnter又はダブルクリックでマスターから選択できます。"),
         true},
        {&F::E_KOUJI_NAME, memoHint(u"工事名"), true},
        {&F::E_KOUJI_BASYO, memoHint(u"工事場所"), true},
        {&F::E_YUKOUKIGEN, memoHint(u"有効期限"), true},
        {&F::E_BIKOU1, remarks, true},
        {&F::E_BIKOU2, remarks, false},
        {&F::E_EIGYOU, staffHint(u"営業担当"), true},
        {&F::E_SEKISAN, staffHint(u"見積担当"), true},
        {&F::E_BIKOU3, memoHint(u"工期"), false},
        {&F::E_BIKOU4, memoHint(u"支払条件"), false},
    };
    for (ui::Edit* F::*e : {&F::E_BIKOU5, &F::E_BIKOU6, &F::E_BIKOU7, &F::E_BIKOU8, &F::E_BIKOU17,
                            &F::E_BIKOU18, &F::E_BIKOU19, &F::E_BIKOU20, &F::E_BIKOU21, &F::E_BIKOU22})
        edits.push_back({e, outline, e == &F::E_BIKOU5});
    for (ui::Edit* F::*e :
         {&F::E_BIKOU9, &F::E_BIKOU10, &F::E_BIKOU11, &F::E_BIKOU12, &F::E_BIKOU13, &F::E_BIKOU14,
          &F::E_BIKOU15, &F::E_BIKOU16, &F::E_BIKOU23, &F::E_BIKOU24, &F::E_BIKOU25, &F::E_BIKOU26})
        edits.push_back({e, others, e == &F::E_BIKOU9});
    return edits;
}

}  // namespace

void TForm1::applyHintSwitch(bool hintsOff) {
    ui::Form* picker = nullptr;
    if (ui::Application* app = ui::Application::instance())
        picker = app->find<ui::Form>(QStringLiteral("Form_bu_sel"), QString());
    ui::Control* pickerList =
        picker ? ui::componentAs<ui::Control>(picker->findComponent(QStringLiteral("DBGrid3"))) : nullptr;
    if (picker) picker->setShowHint(!hintsOff);
    if (pickerList) pickerList->setShowHint(!hintsOff);

    for (const HintedEdit& h : hintedEdits()) {
        ui::Edit* edit = this->*h.edit;
        if (!edit) continue;
        if (hintsOff) {
            edit->setShowHint(false);
            edit->setHint(QString());
        } else {
            if (h.shown) edit->setShowHint(true);
            edit->setHint(h.hint);
        }
    }
}

void TForm1::emptyPlainEdits() {
    const std::vector<ui::Component*> all = components();
    for (ui::Component* c : all)
        if (c->className() == QLatin1String("TEdit")) static_cast<ui::Edit*>(c)->setText(QString());
}

void TForm1::startupDefaults() {
    gCustomerPositiveOnly = 1;
    Panel6->setHeight(25);
    SB12->setWidth(lastKeyButtonWidth(width()));
    SBS_12->setWidth(lastKeyButtonWidth(width()));
    applyHintSwitch(CheckBox1->checked());
    shell::dm2Query(QStringLiteral("IBQ_touroku2")).close();
    // Layout files that cannot be written leave the grids as they are; the failure is passed on once the
    // edits are emptied.
    std::exception_ptr layoutFailure;
    try {
        views::writeDefaultGridLayouts(caption());
    } catch (const std::exception&) {
        layoutFailure = std::current_exception();
    }
    // Emptying only: an edit whose change handler fails keeps its text, and nothing typed is at stake.
    shell::guarded([this] { emptyPlainEdits(); });
    if (layoutFailure) std::rethrow_exception(layoutFailure);
}
