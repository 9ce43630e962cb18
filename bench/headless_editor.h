#pragma once

#include <cstdio>
#include <exception>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "ui/testing/harness.h"

namespace benchdata {

// The editor and the data module created headless, as the program creates them first, in the work area
// entered (or, given one, in that area, entered first). At the end a run that started is marked as ended, as
// the close marks it (a later start on the same work area restores nothing and asks nothing), and both
// databases are disconnected.
struct HeadlessEditor {
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    HeadlessEditor() {
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
    }
    explicit HeadlessEditor(const QString& area) {
        enterWorkArea(area);
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
    }
    ~HeadlessEditor() {
        try {
            if (DM2) sheets::markCleanEnd(*DM2);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the bench editor's run could not be marked as ended: %s\n", e.what());
        }
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }
};

// The editor's databases opened as its start-up would: a new, empty shared database at sharedPath and the
// working database at localPath; showing the editor then runs no start-up.
inline void openDatabases(TForm1& form, const QString& sharedPath, const QString& localPath) {
    form.onShow = nullptr;
    form.IBDatabase1->setDatabaseName(sharedPath);
    form.IBDatabase1->setParams({"user_name=SYSDBA", "password=masterkey"});
    form.IBDatabase1->createDatabase();
    form.IBDatabase2->setDatabaseName(localPath);
    form.IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
    form.IBDatabase2->connect();
}

// The editor and its data module on a new shared database "TKMO.FDB" in the folder, made with the program's
// schema, and a working database of a work area there whose M_2W holds `lines` lines, its exe folder current
// (the files dialogs write go there); showing the editor runs no start-up. Returns the editor; sharedPath is
// set to the shared database.
inline TForm1* openOnNewSharedDatabase(ui::testing::Harness& harness, const QString& folder,
                                       QString& sharedPath, int lines = 10) {
    sharedPath = QDir(folder).filePath("TKMO.FDB");
    const QString local = makeWorkArea(folder, lines);
    QDir::setCurrent(QDir(folder).filePath("exe"));
    TForm1* form = harness.createForm<TForm1>(QStringLiteral("Form1"));
    DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
    openDatabases(*form, sharedPath, local);
    QFile script(QStringLiteral(TAKUMO_SQL_FOLDER "/schema.sql"));
    script.open(QIODevice::ReadOnly);
    schema::runScript(*DM2->IBQuery1, QString::fromUtf8(script.readAll()));
    return form;
}

// An editor opened by openOnNewSharedDatabase in a temporary folder of its own, for a benchmark's fixture to
// fill.
struct EditorOnNewSharedDatabase {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    QString sharedPath;
    TForm1* form = openOnNewSharedDatabase(harness, dir.path(), sharedPath);
};

// The editor shown and each sheet taken in with its cursor on the first line, down to the detail page.
inline void showFirstDetailSheet(TForm1& form) {
    form.show();
    form.PageControl1->setActivePage(form.TabSheet2);
    form.SpeedButton9->click();
    form.PageControl1->setActivePage(form.TabSheet3);
    form.SpeedButton16->click();
    form.PageControl1->setActivePage(form.TabSheet4);
    form.SpeedButton18->click();
    gActiveSheet = 3;
}

// The editor without its start-up on a work area of `lines` lines (every line live, the working tables made),
// the first breakdown line holding `sheetLines` detail lines and its detail page shown; `fill` adds what else
// the benchmark needs before the commit.
struct DetailSheetEditor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    DetailSheetEditor(int lines, int sheetLines, const std::function<void(db::Query&)>& fill = {}) {
        const QString local = makeWorkArea(dir.path(), lines);
        enterWorkArea(dir.path());
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        form->onShow = nullptr;
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        form->IBDatabase2->setDatabaseName(local);
        form->IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase2->connect();
        db::Query& q = *DM2->IBQ_touroku2;
        addWorkingTables(q);
        const int have = static_cast<int>(sheets::readNumber(
            *DM2->IBQ_CHK, {"select count(*) as N from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"},
            "N"));
        for (int s = have + 1; s <= sheetLines; ++s)
            sheets::runSql(
                q,
                {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,KIN_02,M_KAZU,KIN_01,J_KAZU)",
                 "VALUES (:C,1,1,:S,'追加材料','m',1250.5,2.5,1000,2.5)"},
                {{"C", int64_t(100000 + s)}, {"S", int64_t(100 + s)}});
        if (fill) fill(q);
        sheets::commitOn(q);
        showFirstDetailSheet(*form);
    }
    ~DetailSheetEditor() { form->IBDatabase2->disconnect(); }

    db::Table& sheet() { return *DM2->IBT_03; }
};

}  // namespace benchdata
