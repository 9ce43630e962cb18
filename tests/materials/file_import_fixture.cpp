#include "file_import_fixture.h"

#include <QDir>
#include <QFile>

#include "db/query.h"
#include "db/table.h"
#include "editor/globals.h"
#include "materials/material_globals.h"
#include "os/line_list.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "support/set_up_times.h"
#include "support/temp_database.h"

void FileImportFixture::SetUp() {
    SheetEditor::SetUp();
    ASSERT_TRUE(userDir_.isValid());
    // The editor's working database moved to where every connection of the program names it.
    form->IBDatabase2->disconnect();
    ASSERT_TRUE(QDir(areaPath("")).mkpath("LOCAL"));
    ASSERT_TRUE(QFile::rename(areaPath("TAKUMO_M.fdb"), areaPath("LOCAL/TAKUMO_M.fdb")));
    form->IBDatabase2->setDatabaseName(QStringLiteral("..\\LOCAL\\TAKUMO_M.fdb"));
    form->IBDatabase2->connect();
    form->IBTransaction2->setActive(true);
    // As the file-read command leaves it before it shows the dialog.
    schema::createLineTable(*dm->IBQ_touroku2, schema::LineTable::HandOver);
    text::LineList{"..\\TKMO.FDB"}.save("NET.TXT");
    gCurrentDir = QDir::currentPath();
    gImportRecord = 0;
    ASSERT_TRUE(BZAI_CMV);
    testsupport::setUpDone("FileImportFixture");
}

void FileImportFixture::TearDown() {
    if (BZAI_CMV) {
        BZAI_CMV->IBDatabase1->disconnect();
        BZAI_CMV->IBDatabase2->disconnect();
    }
    SheetEditor::TearDown();
}

void FileImportFixture::writeWorkingCopy(const QStringList& lines) {
    text::LineList(lines).save("mitu_con.txt");
}

void FileImportFixture::showDialog(const std::function<void(TBZAI_CMV&)>& drive) {
    harness().script().expectForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"), [drive](TBZAI_CMV& d) {
        drive(d);
        if (d.modalResult() == 0) d.close();
    });
    BZAI_CMV->showModal();
}

QStringList FileImportFixture::mapping() {
    QStringList out;
    db::Table& t = *dialog().IBTable1;
    if (!t.active()) return out;
    const int at = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        QStringList v;
        for (const char16_t* f : {u"CD", u"NAME01", u"NAME02", u"NAME03", u"CD2", u"対応列名"})
            v << t.fieldByName(QString::fromUtf16(f)).displayText();
        out << v.join('|');
    }
    t.setRecNo(at);
    return out;
}

namespace {

QStringList joined(const std::vector<testsupport::Row>& rows, const QString& select) {
    QStringList out;
    // The columns in the order the select names them.
    const QString list = select.section(QStringLiteral(" from "), 0, 0, QString::SectionCaseInsensitiveSeps)
                             .mid(QStringLiteral("select ").size());
    QStringList columns;
    for (const QString& c : list.split(','))
        columns << c.section(QStringLiteral(" as "), -1, -1, QString::SectionCaseInsensitiveSeps)
                       .trimmed()
                       .toUpper();
    for (const testsupport::Row& r : rows) {
        QStringList v;
        for (const QString& c : columns) v << (r.count(c) ? r.at(c) : QStringLiteral("?"));
        out << v.join('|');
    }
    return out;
}

}  // namespace

QStringList FileImportFixture::localRows(const QString& select) { return joined(rows(select), select); }

QStringList FileImportFixture::sharedRows(const QString& select) {
    db::Transaction tx(form->IBDatabase1);
    return joined(testsupport::readRows(*form->IBDatabase1, tx, select), select);
}

void FileImportFixture::runShared(const QString& statement) {
    db::Transaction tx(form->IBDatabase1);
    db::Query q(form->IBDatabase1, &tx);
    q.sql().setText(statement);
    q.execSQL();
    tx.commit();
}

QString FileImportFixture::userFile(const QString& name) const { return userDir_.filePath(name); }

void FileImportFixture::writeUserFile(const QString& name, const QByteArray& bytes) {
    QFile f(userFile(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void FileImportFixture::writeUserLines(const QString& name, const QStringList& lines) {
    text::LineList(lines).save(userFile(name));
}
