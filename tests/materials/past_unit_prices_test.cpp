// The past unit prices: which order and purchase lines the keys find and in what order, the answer of OK,
// the source boxes, the bottom panel and a failing search.
#include <gtest/gtest.h>

#include <functional>

#include "material_fixture.h"
#include "materials/material_globals.h"
#include "materials/past_unit_prices.h"

namespace {

using namespace Qt::StringLiterals;

class PastUnitPrices : public MaterialFixture {
  protected:
    void SetUp() override {
        MaterialFixture::SetUp();
        Form_kako_tanka = harness().createForm<TForm_kako_tanka>(u"Form_kako_tanka"_s);
        gPastName = gPastSpec = gPastUnit = QString();
        gPastCost = gPastPrice = 0;
        setShared({"delete from DAT_JIKKOU_MEISAI", "delete from DAT_MEISAI03", "delete from DAT_KOUJI",
                   u"insert into DAT_KOUJI (K_NO, T_NAME01) values ('J-7', '山田邸新築工事')"_s});
    }
    void TearDown() override {
        Form_kako_tanka = nullptr;
        MaterialFixture::TearDown();
    }
    TForm_kako_tanka& dialog() { return *Form_kako_tanka; }

    // An order line: name and description (nullptr for null), its day in December 2025, and the other
    // columns fixed unless one is given as "COLUMN|value".
    struct Order {
        const char16_t* name;
        const char16_t* spec;
        int day;
        const char* other = "";
    };
    void addOrders(const std::vector<Order>& orders) {
        QStringList rows;
        for (const Order& o : orders) {
            QStringList columns = QString("T_NAME01,T_NAME02,TAN,T_CD_2,K_NO,H_DATE,J_KAZU,M_KAZU,KIN_01,KIN_02,"
                                          "S_KUBUN,E_DATE04").split(',');
            QStringList values = {quoted(o.name), quoted(o.spec), "'m'", "12", "'J-7'",
                                  QString("'2025-12-%1'").arg(o.day), "2", "3", "450", "650", "1", "null"};
            const QString other = QString::fromLatin1(o.other);
            if (!other.isEmpty()) values[columns.indexOf(other.section('|', 0, 0))] = other.section('|', 1, 1);
            rows << "insert into DAT_JIKKOU_MEISAI (" + columns.join(',') + ") values (" + values.join(',') + ")";
        }
        setShared(rows);
    }
    static QString quoted(const char16_t* t) { return t ? "'" + QString::fromUtf16(t) + "'" : u"null"_s; }

    int show(const QString& name, const QString& spec, const std::function<void(TForm_kako_tanka&)>& drive) {
        dialog().E_name1->setText(name);
        dialog().E_name2->setText(spec);
        harness().script().expectForm("Form_kako_tanka", [&](ui::Form&) { drive(dialog()); });
        return dialog().showModal();
    }
    // "name|spec" of the listed lines in list order.
    QStringList listed() {
        QStringList out;
        db::Query& q = *dialog().IBQuery1;
        if (!q.active()) return out;
        const int at = q.recNo();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("T_NAME01").asString() + "|" + q.fieldByName("T_NAME02").asString();
        q.setRecNo(at);
        return out;
    }
};

TEST_F(PastUnitPrices, ANameKeyListsTheNewestHundredOrderLinesWithoutDescription) {
    std::vector<Order> orders;
    for (int i = 1; i <= 105; ++i) orders.push_back({u"枠組足場", nullptr, 1 + i % 28});
    orders.push_back({u"単管足場", u"φ48", 30});                            // a description
    orders.push_back({u"足場板", nullptr, 31, "E_DATE04|'2025-12-31'"});    // deleted
    orders.push_back({u"足場板", nullptr, 31, "S_KUBUN|null"});             // not listed
    orders.push_back({u"養生", nullptr, 31});                               // another name
    orders.push_back({u"足場番線", nullptr, 29});
    addOrders(orders);
    show(u"足場"_s, "", [&](TForm_kako_tanka& d) {
        const QStringList lines = listed();
        EXPECT_EQ(lines.size(), 100);
        EXPECT_EQ(lines.front(), u"足場番線|"_s);
        EXPECT_EQ(lines.count(u"枠組足場|"_s), 99);
        // Newest first.
        db::Query& q = *d.IBQuery1;
        double previous = 1e9;
        for (q.first(); !q.eof(); q.next()) {
            const double day = q.fieldByName("H_DATE").asDateTime().value();
            EXPECT_LE(day, previous);
            previous = day;
        }
        EXPECT_EQ(focusedName(), "E_name1");
        harness().click(*d.BitBtn2);
    });
}

TEST_F(PastUnitPrices, KeysFindTheirHalfAndFullWidthFormsAndADescriptionKeyNarrows) {
    addOrders({{u"ABC鋼板", nullptr, 1}, {u"ＡＢＣ鋼板", nullptr, 2}, {u"abc鋼板", nullptr, 3},
               {u"ｱﾝｶｰ", u"M12", 4}, {u"アンカー", u"Ｍ１２", 5}, {u"アンカー", u"M16", 6}});
    struct Case {
        QString name, spec;
        QStringList found;
    };
    const Case cases[] = {
        {"ABC", "", {u"ＡＢＣ鋼板|"_s, u"ABC鋼板|"_s}},
        {u"ＡＢＣ"_s, "", {u"ＡＢＣ鋼板|"_s, u"ABC鋼板|"_s}},
        {u"アンカー"_s, "M12", {u"アンカー|Ｍ１２"_s, u"ｱﾝｶｰ|M12"_s}},
        {"", u"Ｍ１６"_s, {u"アンカー|M16"_s}},
    };
    for (const Case& c : cases)
        show(c.name, c.spec, [&](TForm_kako_tanka& d) {
            EXPECT_EQ(listed(), c.found) << c.name.toStdString() << " & " << c.spec.toStdString();
            harness().click(*d.BitBtn2);
        });
}

TEST_F(PastUnitPrices, ClearingOrdersSearchesThePurchaseLinesWhereNoDescriptionKeyMeansAny) {
    addOrders({{u"足場", nullptr, 1}});
    setShared({u"insert into DAT_MEISAI03 (NAME01, NAME02, TANI, E_DATE, KIN_01, KIN_02) "
               "values ('足場', 'W600', '㎡', '2025-11-01', 300, 500)"_s,
               u"insert into DAT_MEISAI03 (NAME01, NAME02, TANI, E_DATE, KIN_01, KIN_02) "
               "values ('足場', null, '㎡', '2025-11-02', 310, 510)"_s,
               u"insert into DAT_MEISAI03 (NAME01, TANI, KIN_01) values ('足場', '㎡', 1)"_s});
    show(u"足場"_s, "", [&](TForm_kako_tanka& d) {
        EXPECT_EQ(listed(), QStringList({u"足場|"_s}));
        harness().click(*d.CheckBox1);
        EXPECT_TRUE(d.CheckBox2->checked());
        EXPECT_EQ(listed(), QStringList({u"足場|"_s, u"足場|W600"_s}));
        harness().click(*d.CheckBox1);
        EXPECT_FALSE(d.CheckBox2->checked());
        EXPECT_EQ(listed(), QStringList({u"足場|"_s}));
        harness().click(*d.BitBtn2);
    });
}

TEST_F(PastUnitPrices, OkGivesTheLinesTextsAndPricesAndTheBottomPanelNamesItsJobAndSupplier) {
    addOrders({{u"枠組足場", nullptr, 3}, {u"枠組足場", nullptr, 2, "KIN_02|777.5"}});
    EXPECT_EQ(show(u"足場"_s, "",
                   [&](TForm_kako_tanka& d) {
                       EXPECT_EQ(d.E_KOUJI_NAME->text(), u"山田邸新築工事"_s);
                       EXPECT_EQ(d.E_GYOUSYA_NAME->text(), u"株式会社ABC"_s);
                       EXPECT_EQ(d.E_H_DATE->text(), "2025/12/03");
                       press(ui::Key::Return);  // the description key, then the list
                       press(ui::Key::Return);
                       EXPECT_EQ(focusedName(), "DBGrid2");
                       press(ui::Key::Down);
                       EXPECT_EQ(d.E_H_DATE->text(), "2025/12/02");
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gPastName, u"枠組足場"_s);
    EXPECT_EQ(gPastSpec, "");
    EXPECT_EQ(gPastUnit, "m");
    EXPECT_EQ(gPastCost, 450);
    EXPECT_EQ(gPastPrice, 777.5);

    // Cancel leaves the answer of the last OK.
    EXPECT_EQ(show(u"足場"_s, "", [&](TForm_kako_tanka& d) { harness().click(*d.BitBtn2); }), 2);
    EXPECT_EQ(gPastPrice, 777.5);
}

TEST_F(PastUnitPrices, UpOnTheFirstLineReturnsToTheDescriptionKey) {
    addOrders({{u"足場", nullptr, 3}, {u"足場", nullptr, 2}});
    show(u"足場"_s, "", [&](TForm_kako_tanka& d) {
        d.DBGrid2->setFocus();
        press(ui::Key::Down);
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "DBGrid2");
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "E_name2");
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "E_name1");
        harness().click(*d.BitBtn2);
    });
}

TEST_F(PastUnitPrices, ALongOrderKeyIsCutToOneLineAndAPurchaseKeyIsSearchedWhole) {
    const QString prefix(20, QChar(u'鋼'));
    const QString key = prefix + u"材料"_s;
    setShared({"insert into DAT_JIKKOU_MEISAI (T_NAME01, H_DATE, S_KUBUN) values ('" + prefix + u"線', '2025-12-01', 1)"_s,
               "insert into DAT_MEISAI03 (NAME01, E_DATE) values ('" + prefix + u"線', '2025-12-01')"_s});
    show(key, "", [&](TForm_kako_tanka& d) {
        EXPECT_EQ(listed(), QStringList({prefix + u"線|"_s}));
        harness().click(*d.CheckBox2);
        EXPECT_EQ(listed(), QStringList());
        harness().click(*d.BitBtn2);
    });
}

TEST_F(PastUnitPrices, AStoredNameLongerThanTheListsWidthIsShownCutAndAFailingSearchListsNothing) {
    const QString longName = QString(45, QChar(u'長'));
    setShared({"insert into DAT_JIKKOU_MEISAI (T_NAME01, H_DATE, S_KUBUN) values ('" + longName + "', '2025-12-01', 1)"});
    show(u"長"_s, "", [&](TForm_kako_tanka& d) {
        EXPECT_EQ(listed(), QStringList({QString(40, QChar(u'長')) + "|"}));
        // A key the database cannot hold fails the search: the list is empty, nothing is shown.
        d.E_name1->setText(u"長😀"_s);
        harness().click(*d.Button1);
        EXPECT_EQ(listed(), QStringList());
        EXPECT_FALSE(d.IBQuery1->active());
        // Both keys empty: the search changes nothing.
        d.E_name1->setText(u"長"_s);
        harness().click(*d.Button1);
        d.E_name1->setText("");
        harness().click(*d.Button1);
        EXPECT_EQ(listed().size(), 1);
        // OK on an empty list answers empty texts and zero prices.
        d.E_name1->setText(u"無い"_s);
        harness().click(*d.Button1);
        harness().click(*d.BitBtn1);
    });
    EXPECT_EQ(gPastName, "");
    EXPECT_EQ(gPastPrice, 0);
}

}  // namespace
