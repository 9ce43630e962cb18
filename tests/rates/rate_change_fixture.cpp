#include "rate_change_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "sheets/sheet_globals.h"
#include "support/set_up_times.h"
#include "ui/key.h"

void RateChangeFixture::SetUp() {
    StoredEstimatesFixture::SetUp();
    gRateRounding = 2;
    gNoRecalc = 0;
    testsupport::setUpDone("RateChangeFixture");
}

void RateChangeFixture::hover(ui::Control& c) {
    QWidget* w = c.widget();
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void RateChangeFixture::leave(ui::Control& c) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(c.widget(), &e);
}

void RateChangeFixture::pressShiftF9() {
    harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
    harness().pressKey(ui::Key::f(9), ui::Shift::ShiftKey);
    harness().keyUp(ui::Key::ShiftKey, {});
}

void RateChangeFixture::inDialog(std::function<void(TForm_kakeritu&)> fn) {
    harness().script().expectForm<TForm_kakeritu>("Form_kakeritu", fn);
}

void RateChangeFixture::cancelDialog() {
    inDialog([this](TForm_kakeritu& d) { harness().click(*d.BitBtn1); });
}

void RateChangeFixture::line(int cnt, int l, int m, int s, const QString& name, const QString& qty,
                             const QString& k2, const QString& k4, const QString& k1, const QString& k3,
                             const QString& kamoku, const QString& keta, const QString& tan) {
    addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,M_KAZU,J_KAZU,KIN_02,KIN_04,KIN_01,KIN_03,KAMOKU,KU_S_KETA,TAN",
                   QStringLiteral("%1,%2,%3,%4,%5,%6,%6,%7,%8,%9,%10,%11,%12,%13")
                       .arg(cnt)
                       .arg(l)
                       .arg(m)
                       .arg(s)
                       .arg(name, qty, k2, k4, k1, k3, kamoku, keta, tan));
}

QString RateChangeFixture::figures(int l, int m, int s) {
    const Row r = localRows(QStringLiteral("select KIN_02,KIN_04,KIN_01,KIN_03 from M_2W "
                                           "where L_KUBUN=%1 and M_KUBUN=%2 and S_KUBUN=%3")
                                .arg(l)
                                .arg(m)
                                .arg(s))
                      .at(0);
    return r.at("KIN_02") + "/" + r.at("KIN_04") + " " + r.at("KIN_01") + "/" + r.at("KIN_03");
}

QStringList RateChangeFixture::whole() {
    QStringList out;
    for (const Row& r : localRows("select * from M_2W order by CNT")) {
        QStringList cells;
        for (const auto& [k, v] : r) cells << k + "=" + v;
        out << cells.join(',');
    }
    return out;
}

int RateChangeFixture::clicks(const QString& name) {
    return int(harness().trace().entries().count("Form1." + name + ".onClick"));
}
