// Starts the program on a new work area with its demo masters, shows one lookup dialog over the editor as
// its caller would and saves a picture of it. Run under a display (xvfb-run, see screenshot.sh):
//     lookup_screenshot <dialog name> <picture.png> [work area folder]
#include <cstdio>

#include <QWidget>

#include "db/query.h"
#include "editor/form1.h"
#include "lookups/calendar.h"
#include "lookups/stock_phrases.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "support/program_screenshot.h"
#include "ui/application.h"
#include "ui/form.h"

namespace {

// What each caller writes into its dialog before showing it.
void prepare(const QString& name) {
    if (name == QLatin1String("Form_memo")) Form_memo->Edit2->setText(QStringLiteral("101"));
    if (name == QLatin1String("Form_calen"))
        Form_calen->DateTimePicker1->setDate(text::DateTime::fromYmd(2024, 2, 29));
    if (name == QLatin1String("Form_L") || name == QLatin1String("Form_M")) {
        // A small estimate, and the editor on its breakdown page, so both lists have lines.
        struct Line {
            int l, m;
            const char16_t* name;
        };
        const Line lines[] = {{1, 0, u"外構工事"}, {1, 1, u"土工事"}, {1, 2, u"舗装工事"}, {1, 3, u"植栽工事"},
                              {2, 0, u"仮設工事"}, {3, 0, u"内装工事"}, {4, 0, u"諸経費"}};
        db::Query& q = *DM2->IBQ_touroku2;
        int cnt = 0;
        for (const Line& line : lines)
            sheets::runSql(q,
                           {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KAMOKU)",
                            "VALUES (:CNT,:L,:M,0,:N,:K)"},
                           {{"CNT", int64_t(++cnt)},
                            {"L", int64_t(line.l)},
                            {"M", int64_t(line.m)},
                            {"N", QString::fromUtf16(line.name)},
                            {"K", int64_t(line.m == 0 ? 9999 : 9998)}});
        sheets::commitOn(q);
        for (int level = 0; level < 2; ++level) Form1->SB06->click();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lookup_screenshot <dialog name> <picture.png> [work area folder]\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    return runProgramScreenshot(argc - 1, argv + 1, "takumo-lookup-screenshot", [name]() -> QWidget* {
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1400, 900);
        ui::Application& app = *ui::Application::instance();
        auto* dialog = app.find<ui::Form>(name, QString());
        if (!dialog) return nullptr;
        prepare(name);
        dialog->show();
        // The lists fetch the rows they show as they are laid out.
        for (int i = 0; i < 5; ++i) app.processMessages();
        return dialog->widget();
    });
}
