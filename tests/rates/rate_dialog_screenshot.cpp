// Starts the program on a new work area, opens the rate dialog "掛率計算" as the rate change fills it from a
// cover of 12,345,678 yen and 9,000,000 yen, points at row 5 (a margin of 25 % on the cost) and saves a
// picture of the dialog with that row highlighted and its preview. Run under a display (xvfb-run, see
// screenshot.sh):
//     rate_dialog_screenshot <picture.png> [work area folder]
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "editor/form1.h"
#include "rates/rate_dialog.h"
#include "support/program_screenshot.h"

int main(int argc, char** argv) {
    return runProgramScreenshot(argc, argv, "takumo-rate-dialog-screenshot", [] {
        TForm_kakeritu& d = *Form_kakeritu;
        const QString estimate = QStringLiteral("12,345,678");
        const QString cost = QStringLiteral("9,000,000");
        for (ui::Edit* e : {d.KIN_MITU_1, d.KIN_MITU_2, d.KIN_MITU_3, d.E_KIN_01}) e->setText(estimate);
        for (ui::Edit* e : {d.KIN_JITU_1, d.KIN_JITU_2, d.KIN_JITU_3, d.E_KIN_05}) e->setText(cost);
        d.Label1->setCaption(QStringLiteral(u"全工種を再計算します。"));
        d.E_RITU_1->setText(QStringLiteral("110"));
        d.show();
        QWidget* w = d.SB_5->widget();
        const QPointF at(10, 10);
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        return d.widget();
    });
}
