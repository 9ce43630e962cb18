#include <random>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using common::testing::expectMessage;
using ui::Key;

// Random editing through the keys and clicks of the sheets, with the pages walked as the user walks them
// (cover, summary, breakdown, detail, one step at a time). After every page change the estimate must hold
// together; a line whose parent was cut is held by the clipboard until it is pasted.
class RandomEditing : public EditingFixture, public ::testing::WithParamInterface<unsigned> {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        for (int l = 1; l <= 4; ++l) addSubtree(l, l, QStringLiteral("L%1").arg(l), 2, 2, 100 * l);
        walkTo(1);
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
    db::Table& table() { return *DM2->sheetTable(page); }

    // The cursor to the line by the arrow keys.
    void moveTo(int recNo) {
        db::Table& t = table();
        while (t.recNo() < recNo && t.recNo() < t.recordCount()) harness().pressKey(Key::Down);
        while (t.recNo() > recNo && t.recNo() > 1) harness().pressKey(Key::Up);
    }
    void moveSomewhere() {
        if (table().recordCount() > 0) moveTo(pick(1, table().recordCount()));
    }

    void walkTo(int level) {
        while (page != level) {
            const int next = page + (level > page ? 1 : -1);
            if (next > page && page >= 1) {
                moveSomewhere();
                if (table().isEmpty()) return;
                // A breakdown sheet without a name or an amount is written back empty, and the detail page
                // refuses to open with a notice.
                if (page == 2 &&
                    scalar("select count(*) from M_2W2 where NAME01 is not null or NAME02 is not "
                           "null or KIN_03<>0 or KIN_04<>0") == "0")
                    return;
            }
            showSheet(next);
            page = next;
            checkEstimate();
        }
    }

    void checkEstimate() {
        ++pageChanges;
        SCOPED_TRACE(QStringLiteral("page %1 after %2").arg(page).arg(history.join(' ')).toStdString());
        const QString unpriced = scalar(
            "select count(*) from M_2W p where p.S_KUBUN=0 and (p.KU_S_KETA is null or p.KU_S_KETA>=0) and "
            "exists (select 1 from M_2W c where c.L_KUBUN=p.L_KUBUN and (c.KU_S_KETA is null or "
            "c.KU_S_KETA>=0) "
            "and ((p.M_KUBUN=0 and c.M_KUBUN>0 and c.S_KUBUN=0) or (p.M_KUBUN>0 and c.M_KUBUN=p.M_KUBUN and "
            "c.S_KUBUN>0))) and abs(coalesce(p.KIN_02,0) - (select coalesce(sum(c.KIN_04),0) from M_2W c "
            "where "
            "c.L_KUBUN=p.L_KUBUN and (c.KU_S_KETA is null or c.KU_S_KETA>=0) and ((p.M_KUBUN=0 and "
            "c.M_KUBUN>0 "
            "and c.S_KUBUN=0) or (p.M_KUBUN>0 and c.M_KUBUN=p.M_KUBUN and c.S_KUBUN>0)))) > 0.5");
        EXPECT_EQ(unpriced, "0") << "parent lines not priced at the sum of their children"
                                 << dump().toStdString();
        const QString orphans = scalar(
            "select count(*) from M_2W c where c.M_KUBUN>0 and not exists (select 1 from M_2W p where "
            "p.L_KUBUN=c.L_KUBUN and ((c.S_KUBUN=0 and p.M_KUBUN=0 and p.S_KUBUN=0) or (c.S_KUBUN>0 and "
            "p.M_KUBUN=c.M_KUBUN and p.S_KUBUN=0))) and not exists (select 1 from M_2X2 h where "
            "h.L_KUBUN=c.L_KUBUN and ((c.S_KUBUN=0 and h.M_KUBUN=0) or (c.S_KUBUN>0 and h.M_KUBUN=c.M_KUBUN "
            "and h.S_KUBUN=0)))");
        EXPECT_EQ(orphans, "0") << "lines without their parent" << dump().toStdString();
        if (page <= 1) {
            const double total = scalar(
                                     "select coalesce(sum(KIN_04),0) from M_2W where L_KUBUN>0 and "
                                     "M_KUBUN=0 and S_KUBUN=0 and (KU_S_KETA>=0 or KU_S_KETA is null)")
                                     .toDouble();
            EXPECT_EQ(form->E_KIN_01->text(), text::formatFloat("#,###", total)) << "cover amount";
        }
    }

    QString dump() {
        QStringList out;
        for (const char* t : {"M_2W", "M_2X2", "M_2W1", "M_2W2", "M_2W3"}) {
            out << QString::fromLatin1(t);
            for (const Row& r :
                 rows(QStringLiteral("select "
                                     "CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,NAME03,TAN,M_KAZU,J_KAZU,KIN_"
                                     "01,KIN_02,KIN_04,KAMOKU from %1 order by L_KUBUN,M_KUBUN,S_KUBUN")
                          .arg(t))) {
                QStringList cells;
                for (const auto& [k, v] : r) cells << k + "=" + v;
                out << cells.join(' ');
            }
        }
        return "\n" + out.join("\n");
    }
    bool clipboardFull() { return scalar("select count(*) from M_2X2") != "0"; }

    void insertLine() {
        if (table().recordCount() > 12) return;
        moveSomewhere();
        harness().pressKey(Key::Insert);
        checkHeldLines();
    }
    // The lines the sheet holds after a command are the sheet table's, as a read of the table gives them.
    void checkHeldLines() {
        SCOPED_TRACE(QStringLiteral("page %1 after %2").arg(page).arg(history.join(' ')).toStdString());
        const std::vector<Row> stored = rows(QStringLiteral("select * from M_2W%1 order by CNT").arg(page));
        db::Table& t = table();
        ASSERT_EQ(t.recordCount(), static_cast<int>(stored.size()));
        for (int n = 1; n <= t.recordCount(); ++n) {
            const db::Dataset::ReadRow line(t, n);
            for (const auto& [column, value] : stored[n - 1]) {
                const db::Field* f = t.findField(column);
                if (!f) continue;  // a column the sheet does not hold
                EXPECT_EQ(f->asString(), value) << "line " << n << " " << column.toStdString();
            }
        }
    }
    void deleteLine() {
        moveSomewhere();
        expectMessage(harness().script(), QStringLiteral(u"行を削除しますか？"), 1);
        harness().pressKey(Key::Delete, ui::Shift::Ctrl);
    }
    void cutOrCopy() {
        const int n = table().recordCount();
        if (n == 0) return;
        const bool cut = pick(0, 1) == 1;
        const int first = pick(1, n);
        const int last = std::min(n, first + pick(0, 2));
        moveTo(first);
        if (last > first) {
            harness().clickCell(grid(page), first - 1, 0);
            for (int r = first + 1; r <= last; ++r)
                harness().clickCell(grid(page), r - 1, 0, ui::Shift::Ctrl);
        }
        if (cut) expectMessage(harness().script(), QStringLiteral(u"行を切り取りますか？"), 1);
        expectMessage(harness().script(), QStringLiteral(u"同じ階層"), 1);
        harness().pressKey(Key::letter(cut ? 'X' : 'C'), ui::Shift::Ctrl);
        // A click in a name cell ends the selection the cut or copy left.
        if (table().recordCount() > 0) harness().clickCell(grid(page), table().recNo() - 1, 1);
    }
    void paste() {
        walkTo(gClipboardLevel);
        if (page == 0 || page != gClipboardLevel || table().recordCount() > 12) return;
        moveSomewhere();
        harness().pressKey(Key::letter('V'), ui::Shift::Ctrl);
    }
    // A name into the line, and often a quantity or a unit price, each cell clicked, typed and left by Tab.
    void typeIntoALine() {
        if (table().recordCount() == 0) return;
        moveSomewhere();
        auto typeInto = [this](const char* field, const QString& text) {
            ui::DbGrid& g = grid(page);
            for (int i = 0; i < g.columns().count(); ++i)
                if (g.columns()[i].fieldName() == QLatin1String(field))
                    harness().clickCell(g, table().recNo() - 1, i);
            harness().typeText(text);
            harness().pressKey(Key::Tab);
        };
        typeInto("NAME01", QStringLiteral("T%1").arg(pick(1, 99)));
        // Unit prices only on detail lines: a parent line that its breakdown does not mark as priced from it
        // takes a typed price until the next roll-up.
        const int what = pick(0, 2);
        if (what > 0) typeInto(what == 2 && page == 3 ? "KIN_02" : "M_KAZU", QString::number(pick(1, 9)));
    }

    std::mt19937 random{GetParam()};
    int page = 0;
    int pageChanges = 0;
    QStringList history;
};

TEST_P(RandomEditing, TheEstimateHoldsTogetherAfterEveryPageChange) {
    enum Op { Insert, Delete, Clip, Type, Walk };
    const Op weighted[] = {Insert, Insert, Delete, Clip, Clip, Type, Type, Type, Walk, Walk};
    for (int step = 0; step < 200 && !HasFailure(); ++step) {
        if (page == 0) {
            history << "walk";
            walkTo(pick(1, 3));
            continue;
        }
        if (clipboardFull()) {
            history << "paste";
            paste();
            continue;
        }
        switch (weighted[pick(0, 9)]) {
            case Insert:
                history << "insert";
                insertLine();
                break;
            case Delete:
                history << "delete";
                deleteLine();
                break;
            case Clip:
                history << "clip";
                cutOrCopy();
                break;
            case Type:
                history << "type";
                typeIntoALine();
                break;
            case Walk:
                history << "walk";
                walkTo(pick(0, 3));
                break;
        }
    }
    walkTo(0);
    EXPECT_GE(pageChanges, 3);
    for (const char* op : {"insert", "delete", "clip", "paste", "type"})
        EXPECT_TRUE(history.contains(op)) << op;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, ::testing::Values(1u, 2u, 3u, 32u));

}  // namespace
}  // namespace editingtest
