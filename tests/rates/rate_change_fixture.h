#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "rates/rate_dialog.h"
#include "stored_estimates_fixture.h"

// The editor on its cover with the rate-change dialog created as the program creates it, and a small
// estimate in M_2W.
class RateChangeFixture : public StoredEstimatesFixture {
  protected:
    void SetUp() override;

    // The pointer moving over a control and leaving it, as the window system reports them.
    static void hover(ui::Control& c);
    static void leave(ui::Control& c);
    // Shift+F9 as the user presses it.
    void pressShiftF9();
    // Expects the dialog next and drives it.
    void inDialog(std::function<void(TForm_kakeritu&)> fn);
    // Expects the dialog next and closes it with "キャンセル".
    void cancelDialog();
    // A working line: levels, name, quantity (both), estimate and cost price and amount, KAMOKU, KU_S_KETA, TAN
    // as SQL texts.
    void line(int cnt, int l, int m, int s, const QString& name, const QString& qty, const QString& k2,
              const QString& k4, const QString& k1, const QString& k3, const QString& kamoku = "null",
              const QString& keta = "null", const QString& tan = "'式'");
    // "KIN_02/KIN_04 KIN_01/KIN_03" of the line with the levels (write-backs number the lines anew).
    QString figures(int l, int m, int s);
    // Every column of every line, in CNT order.
    QStringList whole();
    // How many times the control's click handler ran since the trace was last cleared.
    int clicks(const QString& name);
};
