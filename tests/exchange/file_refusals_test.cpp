// Every refusal of a file the user reads in (a transfer file, a lines file) as the box shows it: its first
// line, and the first line of the reason below it, are Japanese, never the engine's English.
#include <array>
#include <gtest/gtest.h>
#include <iterator>

#include <QRegularExpression>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "editor/views.h"
#include "exchange/cover_text_block.h"
#include "transfer_fixture.h"

namespace {

using namespace Qt::StringLiterals;

enum class Command { TransferRead, LinesImport };

struct Refusal {
    const char* name;
    Command command;
    int field;  // the record field that holds the value; -1: a record of two fields in UTF-8 without a mark
    const char16_t* value;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

using common::testing::readsJapanese;

class FileRefusals : public TransferFixture, public ::testing::WithParamInterface<Refusal> {
  protected:
    // Runs the command on a file of one record and returns the lines of the box it shows.
    QStringList boxOf(const Refusal& r) {
        QString shown;
        const auto expectBox = [this, &shown] {
            harness().script().expectForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"),
                                                          [&shown](TMASSAGE_FORM& box) {
                                                              shown = box.LABEL->caption();
                                                              box.BitBtn1->userClick();
                                                          });
        };
        form().E_MITU_NO->setText("123");
        const bool transfer = r.command == Command::TransferRead;
        QStringList fields(transfer ? 34 : 24, "1");
        if (r.field >= 0) fields[r.field] = QString::fromUtf16(r.value);
        QStringList lines = transfer ? exchange::CoverTextBlock(form()) : QStringList();
        const QString path = transfer ? userPath("t.MIT") : areaPath("LOCAL/123.CSV");
        if (r.field < 0)
            writeBytes(path, ((lines + QStringList{QString::fromUtf16(r.value)}).join("\r\n") + "\r\n").toUtf8());
        else
            writeLines(path, lines + QStringList{fields.join('\t')});
        if (transfer) {
            harness().script().expectFileDialog(ui::FileDialogKind::Open, path);
            expectBox();
            form().N31->click();
        } else {
            expectBox();
            form().XT1Click(nullptr);
        }
        return shown.split(QRegularExpression("\r?\n"));
    }
};

TEST_P(FileRefusals, TheBoxAndItsReasonBeginInJapanese) {
    const QStringList lines = boxOf(GetParam());
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(readsJapanese(lines[0])) << lines.join(" / ").toStdString();
    EXPECT_TRUE(readsJapanese(lines[1])) << lines.join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileRefusals,
    ::testing::Values(
        Refusal{"transfer_utf8_without_a_mark", Command::TransferRead, -1, u"1\t名称"},
        Refusal{"transfer_price_that_does_not_read", Command::TransferRead, 16, u"abc"},
        Refusal{"transfer_quantity_beyond_a_double", Command::TransferRead, 14, u"1e309"},
        Refusal{"transfer_unit_too_long", Command::TransferRead, 12, u"単位の長すぎる名前ですよね"},
        Refusal{"transfer_level_beyond_its_column", Command::TransferRead, 2, u"70000"},
        Refusal{"lines_utf8_without_a_mark", Command::LinesImport, -1, u"1\t名称"},
        Refusal{"lines_price_that_does_not_read", Command::LinesImport, 15, u"NaN"},
        Refusal{"lines_name_too_long", Command::LinesImport, 7,
                u"とても長い名称とても長い名称とても長い名称とても長い名称とても長い名称とても長い名称とても長い名称"
                u"とても長い名称とても長い名称とても長い名称とても長い名称とても長い名称"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused value is named by the title the sheets give its column in the view showing, or, for a column that
// view leaves out, by the title of a view that shows it.
struct ViewNames {
    const char* name;
    const char16_t* caption;  // the view key's caption of the view
    // The names of J_KAZU, M_KAZU, KIN_01, KIN_03, KIN_04 and S_NAME.
    std::array<const char16_t*, 6> labels;
};
void PrintTo(const ViewNames& v, std::ostream* os) { *os << v.name; }

class RefusalsInAView : public TransferFixture, public ::testing::WithParamInterface<ViewNames> {};

TEST_P(RefusalsInAView, NameTheColumnByItsTitle) {
    views::writeDefaultGridLayouts(form().caption());
    form().SB09->setCaption(QString::fromUtf16(GetParam().caption));
    form().restoreView();
    const int fields[] = {13, 14, 15, 17, 18, 29};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const QString label = QString::fromUtf16(GetParam().labels[i]);
        SCOPED_TRACE(label.toStdString());
        QStringList record(34, "1");
        const bool text = fields[i] == 29;
        record[fields[i]] = text ? QString(21, u'名') : u"abc"_s;
        writeLines(userPath("t.MIT"), exchange::CoverTextBlock(form()) + QStringList{record.join('\t')});
        readTransfer(
            userPath("t.MIT"),
            u"転送ファイルを取り込めませんでした。\r\n29行目の「%1」"_s.arg(label) +
                (text ? u"を取り込めませんでした。\r\n「%1」の文字が長すぎて保存できません。"_s.arg(label)
                      : u"（abc）は数値として読めないか大きすぎるため、取り込めません。"_s));
        harness().script().verifyDone();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, RefusalsInAView,
    ::testing::Values(
        ViewNames{"estimate", u"→実行", {u"実行数量", u"数量", u"原価", u"実行予算", u"金額", u"発注先名"}},
        ViewNames{
            "execution", u"→見実", {u"数量", u"見積数量", u"原価", u"実行予算", u"見積金額", u"発注先名"}},
        ViewNames{
            "combined", u"→見積", {u"実行数量", u"数量", u"原価", u"実行予算", u"見積金額", u"発注先名"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
