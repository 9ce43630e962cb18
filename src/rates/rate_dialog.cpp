#include "rates/rate_dialog.h"

#include "db/database.h"
#include "db/transaction.h"
#include "rates/totals_roll_up.h"
#include "sheets/dm2.h"
#include "ui/application.h"

namespace {

template <class T>
T* editorPart(const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<T>(QStringLiteral("Form1"), QString::fromLatin1(name)) : nullptr;
}

// Ends the transaction's work so far, unless a caller's atomic scope holds it open.
void endTransaction(db::Transaction* tx) {
    if (tx && !tx->inAtomicScope()) tx->setActive(false);
}

}  // namespace

TForm_kakeritu::TForm_kakeritu() {
    setCaption(QStringLiteral(u"掛率計算"));
    IBQ_FB2 = hold<db::Query>(QStringLiteral("IBQ_FB2"), editorPart<db::Database>("IBDatabase2"),
                              editorPart<db::Transaction>("IBTransaction2"));

    Button1 = new ui::Button(this, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral("Button1"));
    Button1->setVisible(false);
    Button2 = new ui::Button(this, QStringLiteral("Button2"));
    Button2->setCaption(QStringLiteral("Button2"));
    Button2->setVisible(false);

    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    Button2->onClick = [this](ui::Component* s) { Button2Click(s); };
}

TForm_kakeritu::~TForm_kakeritu() {
    if (Form_kakeritu == this) Form_kakeritu = nullptr;
}

void TForm_kakeritu::Button1Click(ui::Component*) {
    endTransaction(editorPart<db::Transaction>("IBTransaction1"));
    endTransaction(editorPart<db::Transaction>("IBTransaction2"));
    endTransaction(editorPart<db::Transaction>("IBTransaction3"));
    rates::rollUpTotals(*IBQ_FB2, *DM2->IBQ_touroku2);
}

void TForm_kakeritu::Button2Click(ui::Component*) { rates::copyToScratch(*DM2->IBQ_touroku2); }
