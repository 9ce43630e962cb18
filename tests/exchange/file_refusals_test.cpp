// Every refusal of a file the user reads in (a transfer file, a lines file) as the box shows it: its first
// line, and the first line of the reason below it, are Japanese, never the engine's English.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "exchange/cover_text_block.h"
#include "transfer_fixture.h"

namespace {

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

}  // namespace
