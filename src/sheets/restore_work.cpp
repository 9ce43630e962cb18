// The start after a run that did not end with the close: the sheet that run was editing written back into
// M_2W as the page changes up to the cover would have, or kept in a file when it cannot be.
#include <set>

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
#include "sheets/hand_over.h"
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

// Where the sheet's lines are in M_2W: its level numbers under the parents the take-in recorded, bound;
// nothing when the state lacks the parents.
struct LinesInEstimate {
    QString where;
    Bindings parents;
};
std::optional<LinesInEstimate> linesInEstimate(const WorkState& state, int level) {
    if (level == kSummary)
        return LinesInEstimate{QStringLiteral("L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0"), {}};
    if (level == kBreakdown) {
        if (!state.breakdownLarge) return std::nullopt;
        return LinesInEstimate{QStringLiteral("L_KUBUN=:L and M_KUBUN>0 and S_KUBUN=0"),
                               {{"L", int64_t(*state.breakdownLarge)}}};
    }
    if (!state.detailLarge || !state.detailMiddle) return std::nullopt;
    return LinesInEstimate{QStringLiteral("L_KUBUN=:L and M_KUBUN=:M and S_KUBUN>0"),
                           {{"L", int64_t(*state.detailLarge)}, {"M", int64_t(*state.detailMiddle)}}};
}

// The lines of M_2W under the parent of the sheet written back: what the notice counts as restored.
int linesWrittenBack(TDM2& dm, const WorkState& state, int level) {
    const std::optional<LinesInEstimate> lines = linesInEstimate(state, level);
    if (!lines) return 0;
    db::Query q(dm.localDatabase(), dm.localTransaction());
    return int(readNumber(q, {"select count(*) as N from M_2W where " + lines->where}, "N", lines->parents));
}

// The columns of the kept file: first those the file import takes, under the titles its title rules map to
// them, then every other column of the sheet, under titles that no rule maps.
struct KeptColumn {
    const char* column;
    const char16_t* title;
};
const KeptColumn kKeptColumns[] = {
    {"NAME01", u"名称"},         {"NAME02", u"摘要"},       {"TAN", u"単位"},
    {"M_KAZU", u"見積数量"},     {"J_KAZU", u"実行数量"},   {"KIN_02", u"単価"},
    {"KIN_01", u"原価"},         {"NAME03", u"備考"},       {"KAMOKU", u"科目"},
    {"S_CD", u"発注先ＣＤ"},     {"S_NAME", u"発注先名"},   {"B_CD", u"部材CD"},
    {"KU_TAX", u"税区分"},       {"E_DATE02", u"確認"},     {"E_DATE03", u"変更"},
    {"KEISAN_1", u"計算式1"},    {"KEISAN_2", u"計算式2"},  {"BL_KUBUN", u"工種大分類"},
    {"BM_KUBUN", u"工種中分類"}, {"BS_KUBUN", u"部材番号"}, {"KU_S_KETA", u"小計区分"},
    {"KU_TAX_K", u"KU_TAX_K"},   {"KIN_04", u"見積金額"},   {"KIN_03", u"実行予算"},
    {"KIN_05", u"KIN_05"},       {"KIN_06", u"KIN_06"},     {"G_MODE", u"小計グループ"},
    {"CNT", u"行番号"},          {"M_NO", u"見積番号"},     {"L_KUBUN", u"大項目番号"},
    {"M_KUBUN", u"中項目番号"},  {"S_KUBUN", u"明細番号"},  {"S_KETA", u"S_KETA"},
    {"E_DATE01", u"E_DATE01"},   {"E_DATE04", u"E_DATE04"}, {"PC_NAME", u"PC_NAME"},
};

// The values the write-back keeps and the file import does not take back, by what the user calls them: told
// in the notice when a kept line holds one. A detail line takes its work-type codes from its parent.
struct NotTakenBack {
    const char16_t* name;
    std::vector<const char*> columns;
    bool detail;
};
const NotTakenBack kNotTakenBack[] = {
    {u"税区分", {"KU_TAX"}, true},
    {u"確認", {"E_DATE02"}, true},
    {u"変更", {"E_DATE03"}, true},
    {u"計算式", {"KEISAN_1", "KEISAN_2"}, true},
    {u"工種分類", {"BL_KUBUN", "BM_KUBUN"}, false},
    {u"部材番号", {"BS_KUBUN"}, true},
    {u"数量の小数4桁", {"KU_S_KETA"}, true},
};

// The texts the file import keeps only in part when they are wider than its box: told as "名称の続き".
const KeptColumn kTextsCut[] = {{"NAME01", u"名称"}, {"NAME02", u"摘要"},     {"TAN", u"単位"},
                                {"NAME03", u"備考"}, {"S_NAME", u"発注先名"}, {"B_CD", u"部材CD"}};

bool holdsValue(const db::Field& f) {
    const db::Value v = f.value();
    if (const auto* t = std::get_if<QString>(&v)) return !t->isEmpty();
    if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
    if (const auto* d = std::get_if<double>(&v)) return *d != 0;
    return !db::isNullValue(v);
}

// A value as the file holds it: a text as it is, a number with every digit of the double, a date as the
// sheet shows it.
QString keptValue(const db::Field& f) {
    const db::Value v = f.value();
    if (const auto* d = std::get_if<double>(&v)) return text::exactFloatToStr(*d);
    if (const auto* i = std::get_if<int64_t>(&v)) return QString::number(*i);
    return db::isNullValue(v) ? QString() : f.asString();
}

// What the write-back stores of a line but its amounts, estimate number and subtotal group, with the line's
// own level number on the summary and breakdown sheets (a detail line is numbered anew by a hand-over): a
// line of the sheet and the line of M_2W it was taken in from give the same while neither changed.
QString storedContent(const db::Dataset& line, int level) {
    static const QStringList ignored{"M_NO", "KIN_03", "KIN_04", "G_MODE"};
    const Bindings values = level == kSummary ? summaryLineValues(line) : storedLineValues(line, level);
    QStringList parts;
    if (level != kDetail)
        parts << QString::number(line.fieldByName(level == kSummary ? "L_KUBUN" : "M_KUBUN").wholeNumber());
    for (const auto& [name, value] : values) {
        if (ignored.contains(name, Qt::CaseInsensitive)) continue;
        if (const auto* d = std::get_if<double>(&value))
            parts << QString::number(*d, 'g', 17);
        else if (const auto* i = std::get_if<int64_t>(&value))
            parts << QString::number(*i);
        else if (const auto* t = std::get_if<QString>(&value))
            parts << *t;
        else if (const auto* date = std::get_if<text::DateTime>(&value))
            parts << QString::number(date->value(), 'g', 17);
        else
            parts << QString();
    }
    return parts.join(QChar(0x1f));
}

// The lines of the sheet that M_2W lacks (with content, no subtotal rows), a title line first, as CSV
// fields; what the import would not take back from them goes into `notTaken`.
QList<QStringList> keptLines(db::Query& q, const WorkState& state, int level, QStringList& notTaken) {
    std::multiset<QString> inEstimate;
    if (const std::optional<LinesInEstimate> lines = linesInEstimate(state, level)) {
        for (openSql(q, {"select * from M_2W where " + lines->where}, lines->parents); !q.eof(); q.next())
            inEstimate.insert(storedContent(q, level));
        q.close();
    }
    QList<QStringList> kept;
    QStringList titles;
    for (const KeptColumn& c : kKeptColumns) titles << QString::fromUtf16(c.title);
    kept << titles;
    std::set<const NotTakenBack*> told;
    std::set<const KeptColumn*> cut;
    openSql(q, {"select * from " + sheetTableName(level),
                "where " + lineHasContentSql() + " and coalesce(KU_S_KETA,0)>=0 order by CNT"});
    for (; !q.eof(); q.next()) {
        const auto found = inEstimate.find(storedContent(q, level));
        if (found != inEstimate.end()) {
            inEstimate.erase(found);
            continue;
        }
        QStringList fields;
        for (const KeptColumn& c : kKeptColumns)
            fields << keptValue(q.fieldByName(QString::fromLatin1(c.column)));
        kept << fields;
        for (const NotTakenBack& n : kNotTakenBack)
            if (n.detail || level != kDetail)
                for (const char* c : n.columns)
                    if (holdsValue(q.fieldByName(QString::fromLatin1(c)))) told.insert(&n);
        for (const KeptColumn& c : kTextsCut) {
            const QString column = QString::fromLatin1(c.column);
            const QString t = q.fieldByName(column).asString();
            if (importedText(column, t) != t) cut.insert(&c);
        }
    }
    q.close();
    for (const NotTakenBack& n : kNotTakenBack)
        if (told.count(&n)) notTaken << QString::fromUtf16(n.name);
    for (const KeptColumn& c : kTextsCut)
        if (cut.count(&c)) notTaken << QString::fromUtf16(c.title) + QStringLiteral(u"の続き");
    return kept;
}

// The name of the line with the keys, from the sheet table as the killed run left it, else from M_2W; empty
// when neither has it.
std::optional<QString> lineName(db::Query& q, int level, const Bindings& keys) {
    const QString where =
        level == kSummary ? QStringLiteral("L_KUBUN=:L") : QStringLiteral("L_KUBUN=:L and M_KUBUN=:M");
    const QString inEstimate =
        level == kSummary ? QStringLiteral("M_KUBUN=0 and S_KUBUN=0") : QStringLiteral("S_KUBUN=0");
    for (const QString& from :
         {sheetTableName(level) + " where " + where, "M_2W where " + where + " and " + inEstimate}) {
        openSql(q, {"select first 1 NAME01 from " + from}, keys);
        if (!q.eof()) {
            const QString name = q.fieldByName("NAME01").asString();
            q.close();
            return name;
        }
        q.close();
    }
    return std::nullopt;
}

// Where the kept lines belong, as the notice names it: the summary line of a breakdown sheet, the summary and
// breakdown lines of a detail sheet; empty when a parent cannot be named.
QString parentLine(db::Query& q, const WorkState& state, int level) {
    const auto named = [&q](int parentLevel, const Bindings& keys) -> std::optional<QString> {
        const std::optional<QString> name = lineName(q, parentLevel, keys);
        if (!name) return std::nullopt;
        return sheetName(parentLevel) +
               QStringLiteral(u"「%1」").arg(name->isEmpty() ? QStringLiteral(u"（名称なし）") : *name);
    };
    if (level == kBreakdown && state.breakdownLarge)
        return named(kSummary, {{"L", int64_t(*state.breakdownLarge)}}).value_or(QString());
    if (level == kDetail && state.detailLarge && state.detailMiddle) {
        const std::optional<QString> summary = named(kSummary, {{"L", int64_t(*state.detailLarge)}});
        const std::optional<QString> breakdown =
            named(kBreakdown, {{"L", int64_t(*state.detailLarge)}, {"M", int64_t(*state.detailMiddle)}});
        if (summary && breakdown) return *summary + QStringLiteral(u"の") + *breakdown;
    }
    return {};
}

// The lines not written back that M_2W lacks, in a file of the local folder named for the sheet and the
// time; its path, or the lines as text in `keptText` when no file could hold them. No file when M_2W holds
// every line.
void keepLines(TDM2& dm, const WorkState& state, int level, RestoredWork& work) {
    QList<QStringList> lines;
    try {
        db::Query q(dm.localDatabase(), dm.localTransaction());
        lines = keptLines(q, state, level, work.notTakenBack);
        work.parentLine = parentLine(q, state, level);
    } catch (const std::exception& e) {
        work.lines = -1;
        work.keptText = ui::errorMessage(e);
        return;
    }
    work.lines = int(lines.size()) - 1;
    if (work.lines == 0) return;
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
                work.lines = linesWrittenBack(dm, state, level);
                markRestored(dm);
                scope.commit();
                work.outcome = Outcome::Written;
                work.stored = true;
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
    keepLines(dm, state, level, work);
    try {
        // Kept (or shown): the next start does not try again.
        markRestored(dm);
    } catch (const std::exception& e) {
        // The state stays "running": the next start tries again, and tells again.
        work.failure += QStringLiteral("\n\n") + ui::errorMessage(e, db::Screen::Empty);
    }
    return work;
}

namespace {

const QString kRestoreHead = QStringLiteral(u"前回は正常に終了しませんでした。\r\n");

// Why the sheet's lines were not written back, for the outcomes that did not write them.
QString whyNotWrittenBack(const RestoredWork& work) {
    switch (work.outcome) {
        case Outcome::Failed:
            return QStringLiteral(u"見積に書き戻せませんでした");
        case Outcome::Foreign:
            return QStringLiteral(u"いまの見積から取り込んだ行ではないため、書き戻していません");
        default:
            return QStringLiteral(u"取り込んだときの%1の行が見つからないため、書き戻していません")
                .arg(sheetName(work.sheet - 1));
    }
}

}  // namespace

QString unstoredWorkNotice(const RestoredWork& work) {
    const QString sheet = sheetName(work.sheet);
    const QString kept =
        QStringLiteral(u"行は作業用のデータベースに残っていて、原因を取り除いてから起動すると、");
    // Lines refused for what the state says (another copy, a parent gone) are refused again then.
    if (work.outcome == Outcome::Foreign || work.outcome == Outcome::NoParent)
        return kRestoreHead + QStringLiteral(u"%1の行は%2。").arg(sheet, whyNotWrittenBack(work)) + kept +
               QStringLiteral(u"見積にない行をファイルに残します。");
    return kRestoreHead + QStringLiteral(u"%1の行は、今回は見積に書き戻していません。").arg(sheet) + kept +
           QStringLiteral(u"書き戻しをやり直します。");
}

QString restoredWorkNotice(const RestoredWork& work) {
    const QString& head = kRestoreHead;
    const QString sheet = work.sheet ? sheetName(work.sheet) : QString();
    if (work.outcome == Outcome::Nothing || work.outcome == Outcome::Written) {
        QString what = QStringLiteral(u"表紙");
        QString none;
        if (work.outcome == Outcome::Written && work.lines > 0)
            what += QStringLiteral(u"、%1 %2 行").arg(sheet).arg(work.lines);
        else if (work.outcome == Outcome::Written)
            none = QStringLiteral(u"%1には書き戻す行がありませんでした。").arg(sheet);
        return head + QStringLiteral(u"作業中の見積を復元しました（%1）。%2内容を確認してください。")
                          .arg(what, none);
    }
    QString text =
        head + QStringLiteral(u"表紙は復元しました。%1の行は%2。見積の他の内容はそのままです。\r\n")
                   .arg(sheet, whyNotWrittenBack(work));
    if (work.lines == 0 && work.keptText.isEmpty())
        return text + QStringLiteral(u"見積にない行はありませんでした。");
    const QString lines =
        work.lines > 0 ? QStringLiteral(u"見積にない %1 行").arg(work.lines) : QStringLiteral(u"その行");
    if (work.keptFile.isEmpty())
        return text + lines + QStringLiteral(u"はファイルに残せなかったため、詳細に表示します。");
    // Where the lines are read back: the sheet's page under the parent they belong to.
    QString where;
    if (work.sheet == kSummary)
        where = QStringLiteral(u"集計表のページの");
    else if (!work.parentLine.isEmpty())
        where = QStringLiteral(u"%1の行を選んで%2のページを開き、").arg(work.parentLine, sheet);
    else
        where = QStringLiteral(u"その行が属する%1の行を選んで%2のページを開き、")
                    .arg(sheetName(work.sheet - 1), sheet);
    text += lines +
            QStringLiteral(u"は「%1」に残しました。%2「ﾌｧｲﾙ読込」で取り込めます。").arg(work.keptFile, where);
    if (!work.notTakenBack.isEmpty())
        text += QStringLiteral(u"\r\n「ﾌｧｲﾙ読込」は%1を取り込まないため、取り込んだ後に入れ直してください。")
                    .arg(work.notTakenBack.join(QStringLiteral(u"・")));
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
