#pragma once

// The file import dialog "ファイル取込" headless on a work area with its working copy: shared by the
// benchmarks of its time and of its memory.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "materials/file_import.h"
#include "os/line_list.h"
#include "schema/schema.h"
#include "sheets/dm2.h"

namespace benchdata {

inline const QString kImportTitles =
    QStringLiteral(u"№,名称,摘要,単位,数量,単価,原価,備考,科目,部材CD,仕入,メモ");

// Record i of a material list under kImportTitles: quoted fields with commas, a price with a thousands comma.
inline QString importRecord(int i) {
    return QStringLiteral(
               u"%1,\"ボルト M%2,亜鉛\",六角 %3 mm,本,%4,\"1,%5\",%6,第%7工区,%8,B-%9,仕入先%10,メモ")
        .arg(i)
        .arg(i % 30 + 6)
        .arg(i % 90 + 10)
        .arg(i % 50 + 1)
        .arg(i % 1000, 3, 10, QChar('0'))
        .arg(i % 700 + 100)
        .arg(i % 9 + 1)
        .arg(i % 20 + 1)
        .arg(i)
        .arg(i % 40);
}

// The title line and `records` records as a CP932 file; longName > 0: the first record's name is that many
// "あ".
inline void writeImportFile(const QString& path, int records, int longName = 0) {
    QStringList lines{kImportTitles};
    lines.reserve(records + 1);
    for (int i = 1; i <= records; ++i) lines << importRecord(i);
    if (longName > 0 && records > 0)
        lines[1].replace(QStringLiteral(u"\"ボルト M7,亜鉛\""), QString(longName, u'あ'));
    text::LineList(lines).save(path);
}

// The editor's connections and the dialog on a work area whose working copy holds the title line and
// `records` records (or is a copy of a file); the dialog shown once without a modal loop (its show handler
// ran).
struct ImportArea {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    HeadlessEditor editor{dir.path()};
    TBZAI_CMV* dialog = nullptr;
    QString localPath;

    explicit ImportArea(int records, int longName = 0) {
        open([&] { writeImportFile("mitu_con.txt", records, longName); });
    }
    explicit ImportArea(const QString& workingCopy) {
        open([&] { QFile::copy(workingCopy, "mitu_con.txt"); });
    }
    ~ImportArea() {
        dialog->IBDatabase1->disconnect();
        dialog->IBDatabase2->disconnect();
        QDir::setCurrent(previous);
    }
    // The CMV_01 rows of the titles through the bare engine: one prepared insert, committed.
    double bareTitleRows() {
        BareSession s(localPath);
        s.begin();
        s.execute("delete from CMV_01");
        s.commit();
        std::vector<BareSession::Params> runs;
        int n = 0;
        for (const QString& t : kImportTitles.split(','))
            runs.push_back({{"CD", int64_t(++n)},
                            {"NAME01", t},
                            {"NAME02", importRecord(1).section(',', n - 1, n - 1)}});
        return elapsedMs([&] {
            s.begin();
            s.execute("insert into CMV_01 (CD,NAME01,NAME02) values (:CD,:NAME01,:NAME02)", runs);
            s.commit();
        });
    }

  private:
    template <class WriteCopy>
    void open(const WriteCopy& writeCopy) {
        localPath = makeWorkArea(dir.path(), 0);
        QDir::setCurrent(dir.filePath("exe"));
        gCurrentDir = QDir::currentPath();
        text::LineList{"..\\TKMO.FDB"}.save("NET.TXT");
        TForm1& f = *editor.form;
        f.onShow = nullptr;
        f.IBDatabase1->setDatabaseName(dir.filePath("TKMO.FDB"));
        f.IBDatabase1->setParams({"user_name=SYSDBA", "password=masterkey"});
        f.IBDatabase1->createDatabase();
        f.IBDatabase2->setDatabaseName(localPath);
        f.IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        f.IBDatabase2->connect();
        schema::createLineTable(*DM2->IBQ_touroku2, schema::LineTable::HandOver);
        writeCopy();
        dialog = editor.harness.createForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"));
        dialog->FormShow(dialog);
    }
};

}  // namespace benchdata
