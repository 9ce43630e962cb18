#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "db/data_source.h"
#include "db/field.h"
#include "db/table.h"
#include "main_form_harness.h"
#include "support/temp_database.h"
#include "ui/db_grid.h"

// A sheet-like table on a temporary embedded database, shown in a grid on the main form; the database's
// folder is the current folder while the test runs.
class GridFixture : public MainFormHarness {
  protected:
    GridFixture() {
        previous_ = QDir::currentPath();
        QDir::setCurrent(t.folder());
        t.exec(
            "CREATE TABLE SHEET (CNT INTEGER NOT NULL PRIMARY KEY, NAME01 VARCHAR(40), M_KAZU DOUBLE "
            "PRECISION, "
            "NAME03 VARCHAR(20))");
        table.setTableName("SHEET");
        grid = new ui::DbGrid(main_, "DBGrid1");
        grid->setBounds(0, 0, 600, 300);
        grid->setDataSource(&source);
    }
    ~GridFixture() { QDir::setCurrent(previous_); }

    void rows(const QStringList& inserts) {
        t.exec(inserts);
        table.open();
        table.fieldByName("M_KAZU").setDisplayFormat("#,##0.00");
    }
    ui::GridColumn& column(const QString& field, const QString& title) {
        ui::GridColumn& c = grid->columns().add();
        c.setFieldName(field);
        c.setTitleCaption(title);
        return c;
    }
    QByteArray read(const QString& name) const {
        QFile f(QDir(t.folder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(QDir(t.folder()).filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }

    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
    db::DataSource source{&table};
    ui::DbGrid* grid = nullptr;
    QString previous_;
};
