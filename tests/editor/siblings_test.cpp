#include "editor/siblings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "app/maintenance.h"
#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "os/path.h"
#include "os/process.h"
#include "sheets/sheet_globals.h"
#include "shell_fixture.h"
#include "ui/key.h"
#include "ui/qt_print.h"

namespace {

struct AddressRow {
    const char* name;
    const char* address;
    bool web;
};
void PrintTo(const AddressRow& r, std::ostream* os) { *os << r.name; }

class VideoAddress : public ::testing::TestWithParam<AddressRow> {};

TEST_P(VideoAddress, OpensOnlyWebPages) { EXPECT_EQ(isWebAddress(GetParam().address), GetParam().web); }

INSTANTIATE_TEST_SUITE_P(
    Addresses, VideoAddress,
    ::testing::Values(AddressRow{"Https", "https://manual.example.jp/movie.php", true},
                      AddressRow{"HttpInCapitals", "HTTP://manual.example.jp/movie.php", true},
                      AddressRow{"LocalFile", "file:///etc/passwd", false},
                      AddressRow{"Script", "javascript:alert(1)", false},
                      AddressRow{"OtherScheme", "ftp://manual.example.jp/movie.php", false},
                      AddressRow{"BarePath", "movie.php", false},
                      AddressRow{"NoHost", "https:///movie.php", false}, AddressRow{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The started editor on the cover, with sibling stand-ins placed as the test needs them.
class Siblings : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        start();
    }
};

TEST_F(Siblings, AMasterEditorIsStartedFromTheProgramFolderAfterTheSharedTransactionEnded) {
    installSibling("RQ_03_CLIENT.exe");
    form().SpeedButton20->click();
    EXPECT_FALSE(form().IBTransaction1->active());
    EXPECT_EQ(gLaunchTarget, "RQ_03_CLIENT.exe");
    EXPECT_EQ(siblingRuns("RQ_03_CLIENT.exe"), QStringList{"ran"});
    EXPECT_EQ(form().activeControl(), form().NEN01);
}

TEST_F(Siblings, MenuItemsClickTheirCoverKeys) {
    for (const char* file : {"RQ_02_CARE.exe", "RQ_04_VENDOR.exe", "RQ_05_STAFF.exe"}) installSibling(file);
    form().N10->click();
    form().N9->click();
    form().N3->click();
    EXPECT_EQ(siblingRuns("RQ_04_VENDOR.exe"), QStringList{"ran"});
    EXPECT_EQ(siblingRuns("RQ_05_STAFF.exe"), QStringList{"ran"});
    EXPECT_EQ(siblingRuns("RQ_02_CARE.exe"), QStringList{"ran"});
    EXPECT_EQ(gLaunchTarget, "RQ_05_STAFF.exe");
}

TEST_F(Siblings, AConfiguredCommandRunsWithItsArgumentsVerbatim) {
    installSibling("probe");
    gSettings.siblingCommands.insert("RQ_REMOTE.exe", "\"" + exePath("probe") + "\" --host \"a;b $HOME\"");
    form().N12->click();
    EXPECT_EQ(siblingRuns("probe"), QStringList{"ran\t--host\ta;b $HOME"});
}

TEST_F(Siblings, AMissingProgramIsNotReported) {
    EXPECT_EQ(startSibling("RQ_HELPDESK.exe"), os::StartResult::Missing);
    form().HPQA1->click();
    EXPECT_EQ(gLaunchTarget, "RQ_HELPDESK.exe");
    EXPECT_EQ(harness().driver().errorsShown(), QStringList());
}

TEST_F(Siblings, TheManualIsNamedAfterTheProgramKeyAndAManualThatCannotShowIsReported) {
    const QString manual = os::programKey() + ".PDF";
    QList<QUrl> opened;
    bool opens = true;
    struct Opener {
        os::DesktopOpener previous;
        ~Opener() { os::setDesktopOpener(previous); }
    } opener{os::setDesktopOpener([&](const QUrl& url) {
        opened << url;
        return opens;
    })};

    common::testing::expectMessage(
        harness().script(),
        QStringLiteral(u"マニュアル「%1」が見つかりません。\r\n探した場所: %2").arg(manual, exePath(manual)),
        1);
    harness().pressKey(ui::Key::f(1));
    EXPECT_EQ(gLaunchTarget, manual);
    EXPECT_EQ(gProgramKey, os::programKey());
    EXPECT_TRUE(opened.isEmpty());

    QFile pdf(exePath(manual));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    form().SB01->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(exePath(manual))});

    opens = false;
    common::testing::expectMessage(harness().script(),
                                   QStringLiteral(u"マニュアル「%1」を開けませんでした。").arg(manual), 1);
    form().SB01->click();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(form().activeControl(), form().NEN01);
}

TEST_F(Siblings, TheFinishingTableHandOverAsksFirst) {
    installSibling("RQ_06_STOCK.exe");
    QFile local(areaPath("LOCAL/RQ06.FDB"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();

    common::testing::expectMessage(harness().script(), QStringLiteral(u"仕上表システムを起動しますか？"), 2);
    form().SpeedButton19->click();
    EXPECT_EQ(gSessionHandedOver, 0);
    EXPECT_TRUE(QFile::exists(areaPath("LOCAL/RQ06.FDB")));

    common::testing::expectMessage(harness().script(), QStringLiteral(u"仕上表システムを起動しますか？"), 1);
    form().CAD1->click();
    EXPECT_EQ(gSessionHandedOver, 1);
    EXPECT_FALSE(QFile::exists(areaPath("LOCAL/RQ06.FDB")));
    EXPECT_EQ(siblingRuns("RQ_06_STOCK.exe"), QStringList{"ran"});
}

struct UpRow {
    const char* name;
    int from;  // page index
    int to;
    const char* grid;  // the grid whose cursor goes to NAME01, if any
};
void PrintTo(const UpRow& r, std::ostream* os) { *os << r.name; }

class F5 : public Siblings, public ::testing::WithParamInterface<UpRow> {};

TEST_P(F5, GoesUpOneLevelWithTheCursorOnTheName) {
    const UpRow& r = GetParam();
    installSibling("RQ_01_VIEW.exe");
    // The sheet pages' own show handlers are not what is tested here.
    for (int i = 1; i <= 3; ++i) form().PageControl1->page(i)->onShow = nullptr;
    for (int i = 1; i <= r.from; ++i) form().PageControl1->setActivePageIndex(i);
    gNoRecalc = 1;
    harness().pressKey(ui::Key::f(5));
    EXPECT_EQ(form().PageControl1->activePageIndex(), r.to);
    EXPECT_EQ(gNoRecalc, 0);
    if (auto* grid = ui::componentAs<ui::DbGrid>(form().findComponent(r.grid))) {
        EXPECT_EQ(grid->selectedIndex(), 1);
    }
    EXPECT_EQ(siblingRuns("RQ_01_VIEW.exe", r.from == 0 ? 1 : 0).size(), r.from == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, F5,
                         ::testing::Values(UpRow{"CoverStartsTheList", 0, 0, ""},
                                           UpRow{"SummaryToCover", 1, 0, ""},
                                           UpRow{"BreakdownToSummary", 2, 1, "DBGrid1"},
                                           UpRow{"DetailToBreakdown", 3, 2, "DBGrid2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Siblings, MaintenanceDisconnectsTheSharedDatabaseAroundTheDialog) {
    harness().script().expectForm<TForm_mente>("Form_mente", [this](TForm_mente& d) {
        EXPECT_FALSE(form().IBDatabase1->connected());
        d.BitBtn9->userClick();
    });
    form().N16->click();
    EXPECT_TRUE(form().IBDatabase1->connected());
    EXPECT_TRUE(form().IBTransaction1->active());
    EXPECT_EQ(form().activeControl(), form().NEN01);
}

TEST_F(Siblings, AfterAnUpdateTheEditorClosesAndLeavesTheSharedDatabaseFree) {
    installSibling("RQ_09_UPLD.exe");
    installSibling("RQ_SAFEKEEP.exe");
    harness().script().expectForm<TForm_mente>("Form_mente", [](TForm_mente& d) {
        d.BitBtn4->userClick();
        d.BitBtn9->userClick();
    });
    form().SpeedButton24->click();
    EXPECT_FALSE(form().IBDatabase1->connected());
    EXPECT_FALSE(form().IBDatabase2->connected());
    EXPECT_TRUE(form().shutDown_);
    EXPECT_EQ(siblingRuns("RQ_09_UPLD.exe"), QStringList{"ran"});
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe"), QStringList{"ran"});
}

TEST_F(Siblings, TheTaxRateTableIsShownCentredOnItsOwner) {
    auto* rates = harness().createForm<ui::Form>("FROM_TAX_RATE");
    harness().script().expectForm("FROM_TAX_RATE", [](ui::Form& f) { f.close(); });
    form().TAX_HENKOU->click();
    EXPECT_EQ(rates->position(), ui::Position::OwnerFormCenter);
    EXPECT_EQ(form().activeControl(), form().NEN01);
}

}  // namespace
