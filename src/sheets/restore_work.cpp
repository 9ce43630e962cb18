// The start after a run that did not end with the close: the sheet that run was editing written back into
// M_2W as the page changes up to the cover would have, or kept in a file when it cannot be.
#include <QDateTime>
#include <QFileInfo>

#include "common/export_line.h"
#include "common/grid_export.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/atomic_file.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/take_in.h"
#include "sheets/work_state.h"
#include "sheets/write_back.h"
#include "sheets/write_back_support.h"
#include "ui/error.h"
#include "ui/error_text.h"
#include "ui/message_text.h"

namespace sheets {

namespace {

using Outcome = RestoredWork::Outcome;

const char16_t* const kSheetNames[] = {u"表紙", u"集計表", u"内訳書", u"明細書"};
const char* const kKeptNames[] = {"", "SUMMARY", "BREAKDOWN", "DETAIL"};

QString sheetName(int level) { return QString::fromUtf16(kSheetNames[level]); }

// Nothing of the editor is on screen while the start restores: what a command would tell or report is kept
// for the start-up's notice instead.
class RestoreScreen : public SheetScreen {
  public:
    explicit RestoreScreen(TDM2& dm) : dm_(dm), shown_(dm.screen()) { dm_.setScreen(this); }
    ~RestoreScreen() override { dm_.setScreen(&shown_); }
    RestoreScreen(const RestoreScreen&) = delete;
    RestoreScreen& operator=(const RestoreScreen&) = delete;

    void notice(const QString& text) override { told_ << text; }
    void reportFailure(const QString& message) override { told_ << message; }
    bool keepsWork() const override { return false; }
    QString told() const { return told_.join(QStringLiteral("\n\n")); }

  private:
    TDM2& dm_;
    SheetScreen& shown_;
    QStringList told_;
};

// The program-wide values the page changes set, back as the start has them once the walk ends.
class KeptGlobals {
  public:
    KeptGlobals()
        : active_(gActiveSheet),
          hold_(gFocusHold),
          noRecalc_(gNoRecalc),
          force_(gForceSheetCalc),
          takeIns_(gTakeInCount),
          large_(gContextLargeCode),
          middle_(gContextMiddleCode) {}
    ~KeptGlobals() {
        gActiveSheet = active_;
        gFocusHold = hold_;
        gNoRecalc = noRecalc_;
        gForceSheetCalc = force_;
        gTakeInCount = takeIns_;
        gContextLargeCode = large_;
        gContextMiddleCode = middle_;
    }
    KeptGlobals(const KeptGlobals&) = delete;
    KeptGlobals& operator=(const KeptGlobals&) = delete;

  private:
    int active_, hold_, noRecalc_, force_, takeIns_, large_, middle_;
};

// The sheet tables as the killed run left them, each on the parent line the state recorded; false when a
// parent is not on its sheet.
bool placeOnParents(TDM2& dm, const WorkState& state, int level) {
    for (int l = kSummary; l <= kDetail; ++l) dm.sheetTable(l)->close();
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    summary.open();
    if (level == kBreakdown && !findLine(summary, {{"L_KUBUN", *state.breakdownLarge}})) return false;
    if (level == kDetail) {
        if (!findLine(summary, {{"L_KUBUN", *state.detailLarge}})) return false;
        breakdown.open();
        if (!findLine(breakdown, {{"M_KUBUN", *state.detailMiddle}})) return false;
    }
    dm.sheetTable(level)->open();
    return true;
}

bool writeBackLevel(TDM2& dm, int level) {
    gActiveSheet = level;
    if (level == kDetail) return writeBackDetail(dm);
    if (level == kBreakdown) return writeBackBreakdown(dm);
    return writeBackSummary(dm);
}

// What the page changes from the sheet up to the cover store, in their order: the sheet written back, the
// sheet above taken in again on the line it had and written back, up to the summary sheet. False when the
// sheet's own write-back wrote nothing (a parent it may not be written under).
bool walkUpToCover(TDM2& dm, int level) {
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    const SheetsClosedAfterWriteBack closedBelow;
    if (level == kDetail) {
        const int breakdownRow = breakdown.recNo();
        if (!writeBackLevel(dm, kDetail)) return false;
        takeInBreakdown(dm);
        breakdown.close();
        breakdown.open();
        if (!breakdown.isEmpty()) breakdown.setRecNo(breakdownRow);
        dm.IBT_03->close();
    }
    if (level >= kBreakdown) {
        if (!writeBackLevel(dm, kBreakdown) && level == kBreakdown) return false;
        gActiveSheet = kBreakdown;
        takeInSummary(dm);
        breakdown.close();
        dm.IBT_03->close();
    }
    writeBackLevel(dm, kSummary);
    summary.close();
    return true;
}

// Why the sheet table may not be written into the M_2W of this start, or nothing when it may: it and the
// sheets above it must have been taken in from the copy M_2W holds, for the parent lines recorded.
std::optional<Outcome> refusal(const WorkState& state, int level) {
    if (!state.copyNo) return Outcome::Foreign;
    for (int l = kSummary; l <= level; ++l)
        if (state.sheetCopy[l] != state.copyNo) return Outcome::Foreign;
    if (level == kBreakdown && !state.breakdownLarge) return Outcome::Foreign;
    if (level == kDetail &&
        (!state.detailLarge || !state.detailMiddle || state.breakdownLarge != state.detailLarge))
        return Outcome::Foreign;
    return std::nullopt;
}

// Lines of the sheet worth keeping, as the file import reads them: its titles name the columns it takes.
struct KeptColumn {
    const char* column;
    const char16_t* title;
    bool number;
};
const KeptColumn kKeptColumns[] = {
    {"NAME01", u"名称", false},    {"NAME02", u"摘要", false},     {"TAN", u"単位", false},
    {"M_KAZU", u"見積数量", true}, {"J_KAZU", u"実行数量", true},  {"KIN_02", u"単価", true},
    {"KIN_01", u"原価", true},     {"NAME03", u"備考", false},     {"KAMOKU", u"科目", true},
    {"S_CD", u"発注先ＣＤ", true}, {"S_NAME", u"発注先名", false}, {"B_CD", u"部材CD", false},
};

// The sheet's lines with content but its subtotal rows, a title line first, as CSV text lines.
QList<QStringList> keptLines(db::Query& q, int level) {
    QList<QStringList> lines;
    QStringList titles, columns;
    for (const KeptColumn& c : kKeptColumns) {
        titles << QString::fromUtf16(c.title);
        columns << QString::fromLatin1(c.column);
    }
    lines << titles;
    openSql(q, {"select " + columns.join(',') + " from " + sheetTableName(level),
                "where " + lineHasContentSql() + " and (KU_S_KETA is null or KU_S_KETA<>-999) order by CNT"});
    for (; !q.eof(); q.next()) {
        QStringList texts;
        for (const KeptColumn& c : kKeptColumns) {
            const db::Field& f = q.fieldByName(QString::fromLatin1(c.column));
            texts << (f.isNull() ? QString() : c.number ? text::floatToStr(f.asFloat()) : f.asString());
        }
        lines << texts;
    }
    q.close();
    return lines;
}

// The lines not written back, in a file of the local folder named for the sheet and the time; its path, or
// the lines as text in `failed` when no file could hold them.
void keepLines(TDM2& dm, int level, RestoredWork& work) {
    QList<QStringList> lines;
    try {
        db::Query q(dm.localDatabase(), dm.localTransaction());
        lines = keptLines(q, level);
    } catch (const std::exception& e) {
        work.keptText = ui::errorMessage(e);
        return;
    }
    work.lines = int(lines.size()) - 1;
    QByteArray bytes;
    QString text;
    for (const QStringList& l : lines) text += exportLine(l, true, true) + QStringLiteral("\r\n");
    const QString name = QStringLiteral("..\\local\\RESTORE_%1_%2.CSV")
                             .arg(QString::fromLatin1(kKeptNames[level]),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    try {
        for (const QStringList& l : lines) bytes += ExportLineBytes(l, true, true);
        const QString path = QFileInfo(os::Path::resolve(name)).absoluteFilePath();
        os::AtomicFile file(path, os::kEstimateDataMode);
        file.write(bytes);
        file.commit();
        work.keptFile = path;
    } catch (const std::exception& e) {
        // The lines go into the notice's details instead, so the user can copy them.
        work.keptText = ui::errorMessage(e) + QStringLiteral("\n\n") + text;
    }
}

int contentLines(TDM2& dm, int level) {
    db::Query q(dm.localDatabase(), dm.localTransaction());
    return int(readNumber(
        q, {"select count(*) as N from " + sheetTableName(level), "where " + lineHasContentSql()}, "N"));
}

void markRestored(TDM2& dm) {
    db::Query q(dm.localDatabase(), dm.localTransaction());
    runSql(q, QStringLiteral("update WORK_STATE set ACTIVE_SHEET=0"));
    commitOn(q);
}

}  // namespace

RestoredWork restoreSheetWork(TDM2& dm, const WorkState& state) {
    RestoredWork work;
    const int level = state.activeSheet;
    work.estimateNo = state.estimateNo.value_or(0);
    std::optional<Outcome> refused;
    if (level >= kSummary && level <= kDetail) {
        work.sheet = level;
        try {
            work.lines = contentLines(dm, level);
            refused = refusal(state, level);
        } catch (const std::exception& e) {
            work.lines = -1;
            refused = Outcome::Failed;
            work.failure = ui::errorMessage(e, db::Screen::Empty);
        }
    }
    if (work.lines == 0) {
        // Nothing was typed on a sheet: the cover is in M_1 already.
        work.sheet = 0;
        try {
            markRestored(dm);
        } catch (const std::exception&) {
            // Nothing is left to bring back: a next start that finds the state unchanged does nothing either.
        }
        return work;
    }
    if (refused) {
        work.outcome = *refused;
    } else {
        const KeptGlobals kept;
        RestoreScreen screen(dm);
        gFocusHold = 0;
        try {
            // All of it or nothing: a kill on the way leaves the state and the sheet tables for the next
            // start.
            db::AtomicScope scope(*dm.localTransaction());
            if (!placeOnParents(dm, state, level) || !walkUpToCover(dm, level)) {
                work.outcome = Outcome::NoParent;
            } else {
                markRestored(dm);
                scope.commit();
                work.outcome = Outcome::Written;
            }
        } catch (const ui::Abort&) {
            // A write-back reported its failure to the screen.
            work.outcome = Outcome::Failed;
            work.failure = screen.told();
        } catch (const std::exception& e) {
            work.outcome = Outcome::Failed;
            work.failure = ui::errorMessage(e, db::Screen::Empty);
        }
        for (int l = kSummary; l <= kDetail; ++l) {
            try {
                dm.sheetTable(l)->close();
            } catch (const std::exception&) {
                // Closing drops rows read; the tables are emptied by the start anyway.
            }
        }
    }
    if (work.outcome == Outcome::Written) return work;
    keepLines(dm, level, work);
    try {
        // Kept (or shown): the next start does not try again.
        markRestored(dm);
    } catch (const std::exception& e) {
        // The state stays "running": the next start tries again, and tells again.
        work.failure += QStringLiteral("\n\n") + ui::errorMessage(e, db::Screen::Empty);
    }
    return work;
}

QString restoredWorkNotice(const RestoredWork& work) {
    const QString head = QStringLiteral(u"前回は正常に終了しませんでした。\r\n");
    const QString sheet = work.sheet ? sheetName(work.sheet) : QString();
    if (work.outcome == Outcome::Nothing || work.outcome == Outcome::Written) {
        QString what = QStringLiteral(u"表紙");
        if (work.outcome == Outcome::Written)
            what += QStringLiteral(u"、%1 %2 行").arg(sheet).arg(work.lines);
        return head + QStringLiteral(u"作業中の見積を復元しました（%1）。内容を確認してください。").arg(what);
    }
    QString why;
    switch (work.outcome) {
        case Outcome::Failed:
            why = QStringLiteral(u"見積に書き戻せませんでした");
            break;
        case Outcome::Foreign:
            why = QStringLiteral(u"いまの見積から取り込んだ行ではないため、書き戻していません");
            break;
        default: {
            const QString parent = sheetName(work.sheet - 1);
            why = QStringLiteral(u"取り込んだときの%1の行が見つからないため、書き戻していません").arg(parent);
            break;
        }
    }
    const QString lines = work.lines > 0 ? QStringLiteral(u"%1 行").arg(work.lines) : QStringLiteral(u"行");
    QString text = head + QStringLiteral(u"表紙は復元しました。%1の %2は%3。見積の他の内容はそのままです。")
                              .arg(sheet, lines, why);
    if (!work.keptFile.isEmpty())
        text += QStringLiteral(u"\r\nその行は「%1」に残しました。%2のページの「ﾌｧｲﾙ読込」で取り込めます。")
                    .arg(work.keptFile, sheet);
    else
        text += QStringLiteral(u"\r\nその行はファイルに残せなかったため、詳細に表示します。");
    return text;
}

QString restoredWorkDetails(const RestoredWork& work) {
    QStringList parts;
    if (!work.failure.isEmpty()) {
        const ui::MessageParts failure = ui::splitDetails(work.failure);
        parts << failure.text +
                     (failure.details.isEmpty() ? QString() : QStringLiteral("\n") + failure.details);
    }
    if (!work.keptText.isEmpty()) parts << work.keptText;
    return parts.join(QStringLiteral("\n\n"));
}

}  // namespace sheets
