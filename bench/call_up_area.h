#pragma once

// The call-up list of stored estimates on a shared database of many, for the benchmarks of the call-up and
// of the take that fills the working line table.
#include <benchmark/benchmark.h>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QDir>
#include <QStringList>

#include "bare_engine.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "lookups/reference_list.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "store/call_up_list.h"
#include "work_area.h"

namespace benchdata {

inline constexpr int kSuppliers = 10000;

// The editor shown (its start-up run on the work area entered) with the call-up list and the forms its take
// uses.
struct CallUpEditor : HeadlessEditor {
    CallUpEditor() {
        Form_kouzou_sel = harness.createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
        Form_MITU_IN = harness.createForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->show();
    }
    ~CallUpEditor() { Form_MITU_IN->IBTransaction1->setActive(false); }
};

// A work area whose shared database holds the suppliers, `headers` live headers and, under the number n of
// each of `estimates`, an estimate of n lines. Made once per size and kept for the repetitions.
struct CallUpArea : WorkArea {
    CallUpArea(int headers, const std::vector<int>& estimates) : WorkArea(0) {
        db::Database d;
        d.setDatabaseName(shared);
        d.setParams({"user_name=SYSDBA", "password=masterkey"});
        d.connect();
        {
            db::Transaction tx(&d);
            db::Query q(&d, &tx);
            q.sql().setText("insert into MAS_SIIRE (T_CD, T_NAME03) values (:C, :N)");
            for (int i = 1; i <= kSuppliers; ++i) {
                q.paramByName("C").setInteger(100 + i);
                q.paramByName("N").setString(QStringLiteral(u"仕入先%1").arg(i));
                q.execSQL();
            }
            q.sql().setText(
                "insert into DAT_MITUMORI_H "
                "(M_NO,T_CD,NAME01,NAME02,NAME03,NAME07,NAME08,MEMO03,KIN_01,KIN_02,"
                "KIN_03,KIN_04,KIN_05,ZEI_RITU,MITU_KU,E_DATE03) values (:M,:T,:A,:B,:C,:D,:E,:F,:K1,:K2,:K3,"
                ":K4,:K5,10,:S,CURRENT_DATE)");
            for (int i = 1; i <= headers; ++i) {
                q.paramByName("M").setInteger(i);
                q.paramByName("T").setInteger(i % 500);
                q.paramByName("A").setString(QStringLiteral(u"得意先%1株式会社").arg(i % 500));
                q.paramByName("B").setString(QStringLiteral(u"第%1号 事務所改修工事").arg(i));
                q.paramByName("C").setString(QStringLiteral(u"東京都千代田区%1丁目").arg(i % 9 + 1));
                q.paramByName("D").setString(QStringLiteral(u"営業%1").arg(i % 20));
                q.paramByName("E").setString(QStringLiteral(u"積算%1").arg(i % 15));
                q.paramByName("F").setString(QStringLiteral(u"着工後%1ヶ月").arg(i % 6 + 1));
                q.paramByName("K1").setFloat(1000000.0 + i);
                q.paramByName("K2").setFloat(10000);
                q.paramByName("K3").setFloat(99000);
                q.paramByName("K4").setFloat(1089000.0 + i);
                q.paramByName("K5").setFloat(700000);
                q.paramByName("S").setInteger(i % 3 == 0 ? 1 : 0);
                q.execSQL();
            }
            for (int n : estimates) {
                q.sql().setText(
                    QStringLiteral("insert into DAT_MITUMORI_H (M_NO, NAME02) values (%1, 'x')").arg(n));
                q.execSQL();
                addLines(q, n);
            }
            q.sql().setText("COMMIT");
            q.execSQL();
        }
        d.disconnect();
    }
    void enter() const { QDir::setCurrent(QDir(dir.path()).filePath("exe")); }

    // The generated estimate of n lines stored under the number n, each line with one of the suppliers.
    static void addLines(db::Query& q, int n) {
        QStringList columns;
        for (const schema::Column& c : m2wColumns())
            if (c.name != "S_KETA" && c.name != "S_NAME") columns << c.name;
        q.sql().setText("insert into DAT_MITUMORI_M (" + columns.join(',') +
                        ") values (:" + columns.join(",:") + ")");
        int k = 0;
        for (const auto& line : estimateLines(n)) {
            int column = 0;
            for (const schema::Column& c : m2wColumns()) {
                const db::Value& v = line[column++];
                if (c.name == "S_KETA" || c.name == "S_NAME") continue;
                if (c.name == "M_NO")
                    q.paramByName(c.name).setInteger(n);
                else if (c.name == "S_CD")
                    q.paramByName(c.name).setInteger(100 + (++k * 7919) % kSuppliers);
                else
                    q.paramByName(c.name).setValue(v);
            }
            q.execSQL();
        }
    }
};

inline CallUpArea& callUpArea(int headers, const std::vector<int>& estimates = {}) {
    static std::map<std::pair<int, std::vector<int>>, std::unique_ptr<CallUpArea>> areas;
    std::unique_ptr<CallUpArea>& a = areas[{headers, estimates}];
    if (!a) a = std::make_unique<CallUpArea>(headers, estimates);
    a->enter();
    return *a;
}

// The call-up list showing the one header of that number.
inline void openHeader(int number) {
    db::Query& q = *Form_MITU_IN->IBQuery1;
    q.close();
    q.sql().setText(
        QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null and M_NO=%1").arg(number));
    q.open();
}

// The bare engine's copy of the lines: read from the shared database, inserted into a copy of M_2W.
inline double bareCopyMs(const CallUpArea& area, int number) {
    emptyTable(area.local, QStringLiteral("M_2W_BARE"));
    const QString select =
        QStringLiteral("select * from DAT_MITUMORI_M where E_DATE04 is null and M_NO=%1 order by CNT")
            .arg(number);
    return bareEngineSelectMs(area.shared, select) +
           bareEngineInsertMs(area.local, estimateLines(number), "M_2W_BARE");
}

// The bare engine doing the database work of the take of the estimate of that number: the live header, the
// firm's name and the live suppliers read, the lines read from the shared database; the working tables
// emptied (each delete committed), the lines inserted into a copy of M_2W through one prepared statement and
// committed, and the two updates of the subtotal rows, each committed.
inline double bareTakeMs(const CallUpArea& area, int number) {
    emptyTable(area.local, QStringLiteral("M_2W_BARE"));
    BareSession shared(area.shared), local(area.local);
    const BareSession::Rows lines = estimateLines(number);
    const BareSession::Values byNumber{int64_t(number)};
    return elapsedMs([&] {
        shared.begin(BareSession::Access::Read);
        shared.fetch(QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null and M_NO=?"),
                     byNumber);
        shared.fetch(QStringLiteral("SELECT NAME FROM LOOK_KIHON where CD=0"));
        shared.fetch(QStringLiteral("select T_CD, T_NAME03 from MAS_SIIRE where E_DATE04 is null"));
        shared.fetch(
            QStringLiteral("select * from DAT_MITUMORI_M where E_DATE04 is null and M_NO=? order by CNT"),
            byNumber);
        shared.commit();
        for (const char* table : {"M_2W_BARE", "M_2W1", "M_2W2", "M_2W3", "M_2X"}) {
            local.begin();
            local.execute(QStringLiteral("delete from ") + QString::fromLatin1(table));
            local.commit();
        }
        local.begin();
        local.executeRows(QString(m2wInsertText()).replace("INTO M_2W ", "INTO M_2W_BARE "), lines);
        local.commit();
        for (const QString& update :
             {QStringLiteral(u"UPDATE M_2W_BARE set KU_S_KETA=-999 where NAME02='***　小　　計　***' and "
                             u"TAN is null and (KIN_02 is null or KIN_02=0)"),
              QStringLiteral(u"UPDATE M_2W_BARE set NAME01='----------------------------------------',"
                             u"NAME02='------------　小　　計　----------------' where KU_S_KETA=-999")}) {
            local.begin();
            local.execute(update);
            local.commit();
        }
    });
}

// The table the bare engine copies the lines into, beside M_2W in the working database (made by the first
// case that asks).
inline void makeBareLineTable() {
    db::Query& q = *DM2->IBQ_touroku2;
    q.sql().setText(m2wCreateLines().join("\n").replace("TABLE M_2W", "TABLE M_2W_BARE"));
    try {
        q.execSQL();
    } catch (const std::exception&) {
        // Made by an earlier case.
    }
}

// The take's fixture: the area with the estimates of those sizes entered, the editor shown (the benchmark
// fails when its start-up does not finish) and the bare engine's copy of M_2W made.
struct CallUpTake {
    CallUpArea& area;
    CallUpEditor editor;
    CallUpTake(benchmark::State& state, const std::vector<int>& estimates) : area(callUpArea(10, estimates)) {
        if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
        makeBareLineTable();
    }
};

}  // namespace benchdata
