// Notices from a dataset to the data links of its sources.
#include "db/data_source.h"

#include <gtest/gtest.h>

#include "db/table.h"
#include "support/temp_database.h"

namespace {

// A link that records its notices and, like an edit control, stores pending text when asked.
struct RecordingLink : db::DataLink {
    QStringList seen;
    QString pendingText;
    RecordingLink() {
        onActiveChanged = [this](db::DataLink&) { seen << "active"; };
        onDataSetChanged = [this](db::DataLink&) { seen << "changed"; };
        onScrolled = [this](db::DataLink&) { seen << "scrolled"; };
        onRecordChanged = [this](db::DataLink&, db::Field* f) {
            seen << "record:" + (f ? f->fieldName() : "-");
        };
        onEditingChanged = [this](db::DataLink&) { seen << "editing"; };
        onUpdateData = [this](db::DataLink& l) {
            seen << "update";
            if (!pendingText.isNull()) {
                l.dataset()->fieldByName("NAME").setText(pendingText);
                pendingText = QString();
            }
        };
    }
    QString take() {
        QString s = seen.join(' ');
        seen.clear();
        return s;
    }
};

class DataSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
        t.exec({"INSERT INTO R VALUES (1, 'a')", "INSERT INTO R VALUES (2, 'b')"});
        table.setTableName("R");
        link.setDataSource(&source);
        link.take();
    }
    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
    db::DataSource source{&table};
    RecordingLink link;
};

TEST_F(DataSourceTest, OpenScrollEditAndPostNotifyInOrder) {
    table.open();
    EXPECT_EQ(link.take(), "active changed");
    table.next();
    EXPECT_EQ(link.take(), "update scrolled");
    ASSERT_TRUE(source.edit());
    EXPECT_EQ(link.take(), "editing");
    table.fieldByName("NAME").setString("z");
    EXPECT_EQ(link.take(), "record:NAME");
    table.post();
    EXPECT_EQ(link.take(), "update editing changed");
    table.close();
    EXPECT_EQ(link.take(), "active");
}

TEST_F(DataSourceTest, PendingEditorTextIsStoredAndPostedBeforeAMove) {
    table.open();
    source.edit();
    link.pendingText = "typed";
    table.next();
    EXPECT_EQ(t.scalar("SELECT NAME FROM R WHERE ID = 1"), "typed");
}

TEST_F(DataSourceTest, DisabledControlsGetNothingUntilTheLastEnable) {
    table.open();
    link.take();
    table.disableControls();
    table.disableControls();
    table.next();
    table.first();
    table.enableControls();
    EXPECT_TRUE(table.controlsDisabled());
    EXPECT_EQ(link.take(), "");
    table.enableControls();
    table.enableControls();  // extra enables do nothing
    EXPECT_FALSE(table.controlsDisabled());
    EXPECT_EQ(link.take(), "changed");
}

TEST_F(DataSourceTest, SourcesSharingADatasetShareItsCursor) {
    db::DataSource other(&table);
    RecordingLink second;
    second.setDataSource(&other);
    table.open();
    second.take();
    table.next();
    EXPECT_EQ(second.take(), "update scrolled");
    EXPECT_EQ(table.recNo(), 2);
    source.setEnabled(false);
    link.take();
    table.first();
    EXPECT_EQ(link.take(), "");
    EXPECT_EQ(second.take(), "update scrolled");
}

TEST_F(DataSourceTest, AutoEditOffRefusesTheControlsWrite) {
    table.open();
    source.setAutoEdit(false);
    EXPECT_FALSE(source.edit());
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
}

}  // namespace
