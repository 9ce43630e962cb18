#include "transfer_fixture.h"

#include <QDir>
#include <QFile>

#include "common/globals.h"
#include "common/testing/message_script.h"
#include "db/field.h"
#include "editor/globals.h"
#include "os/line_list.h"
#include "support/set_up_times.h"

void TransferFixture::SetUp() {
    CoverFixture::SetUp();
    ASSERT_TRUE(userDir_.isValid());
    gCurrentDir = QDir::currentPath();
    gExportHeader = 1;
    gExportComma = 1;
    gExportQuote = 1;
    testsupport::setUpDone("TransferFixture");
}

QString TransferFixture::userPath(const QString& name) const { return userDir_.filePath(name); }

void TransferFixture::writeTransfer(const QString& path, const QString& notice) {
    harness().script().expectFileDialog(ui::FileDialogKind::Save, path);
    common::testing::expectMessage(harness().script(), notice, 1);
    form().N32->click();
}

void TransferFixture::readTransfer(const QString& path, const QString& notice) {
    harness().script().expectFileDialog(ui::FileDialogKind::Open, path);
    common::testing::expectMessage(harness().script(), notice, 1);
    form().N31->click();
}

QStringList TransferFixture::workingLines() {
    db::Query& q = local();
    q.close();
    q.sql().setText(QStringLiteral("select * from M_2W order by CNT"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            if (!q.field(i).isNull()) values << q.field(i).fieldName() + "=" + q.field(i).asString();
        out << values.join(' ');
    }
    q.close();
    return out;
}

void TransferFixture::addWorkingLine(const QStringList& assignments) {
    QStringList columns, values;
    for (const QString& a : assignments) {
        columns << a.section('=', 0, 0);
        values << a.section('=', 1);
    }
    runLocal({QStringLiteral("INSERT INTO M_2W (%1) VALUES (%2)").arg(columns.join(','), values.join(','))});
}

QByteArray TransferFixture::bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TransferFixture::writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void TransferFixture::writeLines(const QString& path, const QStringList& lines) {
    text::LineList(lines).save(path);
}
