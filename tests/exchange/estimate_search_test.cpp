// The estimate search: its filters on the live stored headers, the re-sort, the result, and the focus moves
// and colours of its fields.
#include "exchange/estimate_search.h"

#include <gtest/gtest.h>

#include "stored_estimates_fixture.h"

namespace {

class EstimateSearch : public StoredEstimatesFixture {
  protected:
    TForm_mitu_kensaku& search() { return *Form_mitu_kensaku; }
    // The numbers listed, in list order.
    QStringList listed() {
        QStringList out;
        db::Query& q = *search().IBQuery1;
        if (!q.active()) return {QStringLiteral("<closed>")};
        const int at = q.recNo();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName("M_NO").asString();
        if (at > 0) q.setRecNo(at);
        return out;
    }
    // The six filters and the status as the user leaves them, then the search.
    QStringList searchWith(const QString& customer, const QString& construction, const QString& sales,
                           const QString& estimator, const QString& from, const QString& to,
                           const QString& status) {
        search().E_UKE_NAME->setText(customer);
        search().E_KOUJI_NAME->setText(construction);
        search().E_TANTOU_1->setText(sales);
        search().E_TANTOU_2->setText(estimator);
        search().DBE_K_NO1->setText(from);
        search().DBE_K_NO2->setText(to);
        search().ComboBox1->setText(status);
        search().SpeedButton1->click();
        return listed();
    }
    void addEstimates() {
        addHeader(10, QStringLiteral(u"K'S工務店"), QStringLiteral(u"倉庫新築"), 0, QStringLiteral(u"佐藤"),
                  QStringLiteral(u"田中"));
        addHeader(11, QStringLiteral(u"山田建設"), QStringLiteral(u"事務所改修"), 1, QStringLiteral(u"鈴木"));
        addHeader(12, QStringLiteral(u"山田建設"), QStringLiteral(u"倉庫解体"), -1);
        addHeader(13, QStringLiteral(u"KS商事"), QStringLiteral(u"店舗"), -2);
        addHeader(14, QStringLiteral(u"50%値引き店"), QStringLiteral(u"看板"), -9);  // no status
        addHeader(15, QStringLiteral(u"山田建設"), QStringLiteral(u"倉庫"), 0);
        runShared({"update DAT_MITUMORI_H set E_DATE04='2024-06-01' where M_NO=15"});
    }
};

struct FilterCase {
    const char* name;
    const char16_t *customer, *construction, *sales, *estimator, *from, *to, *status;
    const char* expected;  // numbers, highest first
};

const FilterCase kFilterCases[] = {
    {"valid_leaves_out_void_and_invoiced", u"", u"", u"", u"", u"", u"", u"有効", "14 11 10"},
    {"quote_in_customer", u"K'S", u"", u"", u"", u"", u"", u"", "10"},
    {"ordered_only", u"", u"", u"", u"", u"", u"", u"受注", "11"},
    {"open_and_empty_status", u"", u"", u"", u"", u"", u"", u"営業中", "14 10"},
    {"void", u"", u"", u"", u"", u"", u"", u"無効", "12"},
    {"invoiced", u"", u"", u"", u"", u"", u"", u"請求書", "13"},
    {"empty_status_lists_all", u"", u"", u"", u"", u"", u"", u"", "14 13 12 11 10"},
    {"unknown_status_lists_all", u"", u"", u"", u"", u"", u"", u"全部", "14 13 12 11 10"},
    {"construction_anywhere", u"", u"倉庫", u"", u"", u"", u"", u"", "12 10"},
    {"customer_and_construction", u"山田", u"改修", u"", u"", u"", u"", u"", "11"},
    {"sales_staff", u"", u"", u"鈴木", u"", u"", u"", u"", "11"},
    {"estimator", u"", u"", u"", u"田中", u"", u"", u"", "10"},
    {"percent_is_a_wildcard", u"K%S", u"", u"", u"", u"", u"", u"", "13 10"},
    {"colon_is_plain_text", u":N1", u"", u"", u"", u"", u"", u"", ""},
    {"range_inclusive", u"", u"", u"", u"", u"11", u"13", u"", "13 12 11"},
    {"lower_bound_only", u"", u"", u"", u"", u"13", u"", u"", "14 13"},
    {"lower_above_upper", u"", u"", u"", u"", u"13", u"11", u"", ""},
    {"bound_beyond_32_bits_counts_0", u"", u"", u"", u"", u"99999999999", u"", u"", "14 13 12 11 10"},
    {"bound_that_is_no_number_counts_0", u"", u"", u"", u"", u"1x", u"10", u"", "10"},
};

TEST_F(EstimateSearch, ListsTheLiveHeadersThatMeetEveryFilter) {
    addEstimates();
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.name);
        const QStringList got = searchWith(QString::fromUtf16(c.customer), QString::fromUtf16(c.construction),
                                           QString::fromUtf16(c.sales), QString::fromUtf16(c.estimator),
                                           QString::fromUtf16(c.from), QString::fromUtf16(c.to),
                                           QString::fromUtf16(c.status));
        EXPECT_EQ(got.join(' '), QString::fromLatin1(c.expected));
    }
}

TEST_F(EstimateSearch, AFilterLongerThanTheColumnFindsNothingWithoutError) {
    addEstimates();
    EXPECT_EQ(searchWith(QString(300, u'山'), {}, {}, {}, {}, {}, {}), QStringList());
}

TEST_F(EstimateSearch, OpensListedWithTheCallersCustomerAndTheFiltersLeftFromTheLastUse) {
    addEstimates();
    search().E_KOUJI_NAME->setText(QStringLiteral(u"事務所"));
    search().E_UKE_NAME->setText(QStringLiteral(u"山田"));
    harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form&) {
        EXPECT_EQ(listed(), QStringList({"11"}));
        EXPECT_EQ(focusedName(), "E_UKE_NAME");
        EXPECT_EQ(search().E_UKE_NAME->color(), ui::colors::FocusPink);
        harness().click(*search().DBGrid1);
        harness().click(*search().BitBtn1);
    });
    EXPECT_EQ(search().showModal(), 1);
    EXPECT_EQ(gSearchedEstimateNo, 11);
}

TEST_F(EstimateSearch, OkOnAnEmptyListGivesZeroAndTheCloseBoxKeepsTheLastNumber) {
    addEstimates();
    search().E_UKE_NAME->setText(QStringLiteral(u"該当なし"));
    harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form&) {
        EXPECT_EQ(listed(), QStringList());
        harness().click(*search().BitBtn1);
    });
    gSearchedEstimateNo = 5;
    EXPECT_EQ(search().showModal(), 1);
    EXPECT_EQ(gSearchedEstimateNo, 0);

    search().E_UKE_NAME->setText(QString());
    harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form&) {
        EXPECT_EQ(listed().join(' '), "14 11 10");
        harness().doubleClickCell(*search().DBGrid1, 1, 0);
    });
    EXPECT_EQ(search().showModal(), 1);
    EXPECT_EQ(gSearchedEstimateNo, 11);

    harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form& f) { harness().closeBox(f); });
    EXPECT_EQ(search().showModal(), 2);
    EXPECT_EQ(gSearchedEstimateNo, 11);
}

TEST_F(EstimateSearch, TitleClicksSortByTheColumnAlternatelyDescendingAndAscending) {
    addEstimates();
    searchWith({}, {}, {}, {}, {}, {}, {});
    ui::GridColumn& customer = search().DBGrid1->columns()[1];
    search().DBGrid1TitleClick(search().DBGrid1, customer);
    // Descending by customer, ties by number ascending.
    EXPECT_EQ(listed().join(' '), "11 12 13 10 14");
    search().DBGrid1TitleClick(search().DBGrid1, customer);
    EXPECT_EQ(listed().join(' '), "14 10 13 11 12");
    EXPECT_EQ(gSearchSortDescending, 0);
    // While the list is closed a click only flips the direction.
    search().IBQuery1->close();
    search().DBGrid1TitleClick(search().DBGrid1, customer);
    EXPECT_EQ(gSearchSortDescending, 1);
    EXPECT_EQ(listed(), QStringList({"<closed>"}));
}

TEST_F(EstimateSearch, ResetEmptiesTheFiltersAndListsTheValidEstimates) {
    addEstimates();
    searchWith(QStringLiteral(u"山田"), QStringLiteral(u"倉庫"), {}, {}, "1", "99", QStringLiteral(u"無効"));
    search().SpeedButton7->click();
    EXPECT_EQ(listed().join(' '), "14 11 10");
    EXPECT_EQ(search().ComboBox1->text(), QStringLiteral(u"有効"));
    EXPECT_TRUE(search().DBE_K_NO1->text().isEmpty());
}

TEST_F(EstimateSearch, EnterAndTheArrowsMoveAlongTheFieldsAndLeavingAFilterSearches) {
    addEstimates();
    harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form& f) {
        EXPECT_EQ(listed().join(' '), "14 11 10");
        press(ui::Key::Up);  // from the first field back to the list
        EXPECT_EQ(focusedName(), "DBGrid1");
        EXPECT_EQ(gSearchEnterJump, 0);
        press(ui::Key::Return);  // nothing in the list
        EXPECT_EQ(focusedName(), "DBGrid1");
        search().DBE_K_NO2->setFocus();
        EXPECT_EQ(gSearchEnterJump, 1);
        EXPECT_EQ(search().DBE_K_NO2->color(), ui::colors::FocusPink);
        harness().typeText("10");
        press(ui::Key::Return);  // leaves the field: the search runs
        EXPECT_EQ(focusedName(), "DBGrid1");
        EXPECT_EQ(search().DBE_K_NO2->color(), ui::colors::Window);
        EXPECT_EQ(listed().join(' '), "10");
        press(ui::Key::Down);  // the arrows move the list's row there
        EXPECT_EQ(focusedName(), "DBGrid1");
        search().E_KOUJI_NAME->setFocus();
        press(ui::Key::Down);
        EXPECT_EQ(focusedName(), "E_TANTOU_2");
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
        f.setModalResult(2);
    });
    search().showModal();
}

}  // namespace
