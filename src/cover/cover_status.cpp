// The status and lock boxes beside the estimate number, and the hint switch.
#include "common/message_form.h"
#include "db/query.h"
#include "editor/form1.h"
#include "os/numbers.h"
#include "sheets/dm2.h"

int TForm1::coverNumber() const { return text::toIntDef(E_MITU_NO->text(), 0); }

void TForm1::ComboBox2Change(ui::Component*) {
    ComboBox2->setFontColor(ComboBox2->itemIndex() == 0 ? ui::colors::Blue : ui::colors::Red);
}

void TForm1::ComboBox2CloseUp(ui::Component*) {
    // Choosing the lock stores nothing: the next registration locks the estimate anyway.
    if (ComboBox2->itemIndex() == 1) return;
    const int number = coverNumber();
    if (number <= 0) return;
    if (showMessageBox(1, QStringLiteral(u"ロックを解除してよろしいですか？")) != 1) return;
    db::Query& q = *DM2->IBQ_touroku;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("UPDATE DAT_MITUMORI_H set KU_ROCK=null where M_NO=") +
                QString::number(number));
    q.execSQL();
    q.sql().clear();
    q.sql().add(QStringLiteral("COMMIT"));
    q.execSQL();
}

void TForm1::ComboBox1Change(ui::Component*) {
    if (coverNumber() <= 0) return;
    // The shared connection made anew, silently: the status itself is stored by the register.
    auto reconnect = [this] {
        IBTransaction1->setActive(false);
        IBDatabase1->disconnect();
        IBDatabase1->connect();
        IBTransaction1->setActive(true);
    };
    try {
        reconnect();
    } catch (const std::exception&) {
        try {
            reconnect();
        } catch (const std::exception&) {
            // Still unreachable: the register, which stores the status, reports it; the combo keeps it.
        }
    }
}

void TForm1::ComboBox1CloseUp(ui::Component* sender) { ComboBox1Change(sender); }

void TForm1::CheckBox1Click(ui::Component*) { applyHintSwitch(CheckBox1->checked()); }
