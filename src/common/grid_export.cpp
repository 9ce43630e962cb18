#include "common/grid_export.h"

#include <stdexcept>

#include "common/export_line.h"
#include "common/globals.h"
#include "db/dataset.h"
#include "db/field.h"
#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/path.h"
#include "ui/db_grid.h"

namespace {

// The columns a line holds: the visible ones bound to a field, in column order.
std::vector<ui::GridColumn*> exportedColumns(ui::DbGrid& grid) {
    std::vector<ui::GridColumn*> out;
    for (int i = 0; i < grid.columns().count(); ++i) {
        ui::GridColumn& c = grid.columns()[i];
        if (c.visible() && c.field()) out.push_back(&c);
    }
    return out;
}

// Lets the dataset's controls follow again however the walk ends.
class ControlsDisabled {
  public:
    explicit ControlsDisabled(db::Dataset& d) : dataset_(d) { dataset_.disableControls(); }
    ~ControlsDisabled() { dataset_.enableControls(); }

  private:
    db::Dataset& dataset_;
};

// What a spreadsheet opening the file would run as a formula.
bool runsAsFormula(const QString& text) {
    return !text.isEmpty() && (text[0] == u'=' || text[0] == u'+' || text[0] == u'-' || text[0] == u'@');
}

}  // namespace

namespace {
constexpr qsizetype kBlock = 1 << 16;
}  // namespace

TextLinesFile::TextLinesFile(const QString& fileName, std::optional<mode_t> mode)
    : TextLinesFile(fileName, gExportComma == 1, gExportQuote == 1, mode) {}

TextLinesFile::TextLinesFile(const QString& fileName, bool comma, bool quote, std::optional<mode_t> mode)
    : out_(os::Path::resolve(fileName), mode), comma_(comma), quote_(quote) {
    pending_.reserve(kBlock + 1024);
}

QByteArray ExportLineBytes(const QStringList& texts, bool comma, bool quote) {
    QByteArray line = text::Cp932::encode(exportLine(texts, comma, quote));
    line += "\r\n";
    return line;
}

void TextLinesFile::add(const QStringList& texts) {
    pending_ += ExportLineBytes(texts, comma_, quote_);
    if (pending_.size() >= kBlock) {
        out_.write(pending_);
        pending_.resize(0);
    }
}

void TextLinesFile::commit() {
    out_.write(pending_);
    pending_.resize(0);
    out_.commit();
}

void ForEachGridRecord(ui::DbGrid& grid, const std::function<void(const QStringList&)>& record) {
    db::Dataset* dataset = grid.dataset();
    if (!dataset) return;
    const std::vector<ui::GridColumn*> columns = exportedColumns(grid);
    ControlsDisabled frozen(*dataset);
    // Looked up at the first record; the fields stay those of the open dataset while it is walked.
    std::vector<const db::Field*> fields;
    QStringList texts;
    texts.reserve(qsizetype(columns.size()));
    for (dataset->first(); !dataset->eof(); dataset->next()) {
        if (fields.empty())
            for (ui::GridColumn* c : columns) fields.push_back(&dataset->fieldByName(c->fieldName()));
        texts.clear();
        for (const db::Field* f : fields) texts << f->displayText();
        record(texts);
    }
}

void ExportGridToText(const QString& fileName, ui::DbGrid& grid, FormulaTexts formulas,
                      std::optional<mode_t> mode) {
    db::Dataset* dataset = grid.dataset();
    if (!dataset) return;
    TextLinesFile out(fileName, mode);
    const std::vector<ui::GridColumn*> columns = exportedColumns(grid);
    std::vector<bool> textColumns;  // looked up at the first record, as the walk looks up its fields
    QStringList guarded;
    ForEachGridRecord(grid, [&](const QStringList& texts) {
        // The title line stands before the first record, so an empty dataset leaves the request pending.
        if (gExportHeader == 1) {
            gExportHeader = 0;
            QStringList titles;
            for (ui::GridColumn* c : columns) titles << c->titleCaption();
            out.add(titles);
        }
        if (formulas == FormulaTexts::AsTheyStand) {
            out.add(texts);
            return;
        }
        if (textColumns.empty())
            for (ui::GridColumn* c : columns)
                textColumns.push_back(dataset->fieldByName(c->fieldName()).dataType() ==
                                      db::FieldType::String);
        guarded = texts;
        for (qsizetype i = 0; i < guarded.size(); ++i)
            if (textColumns[size_t(i)] && runsAsFormula(guarded[i])) guarded[i].prepend(u'\'');
        out.add(guarded);
    });
    out.commit();
}

void MoveToNextEditableColumn(ui::DbGrid& grid, int skipReadOnly) {
    db::Dataset* dataset = grid.dataset();
    if (!dataset) return;
    // A record the database refuses stays in edit with what was typed, on the same column.
    dataset->edit();
    dataset->post();
    dataset->edit();
    const int last = grid.fieldCount() - 1;
    if (grid.selectedIndex() < last) {
        grid.setSelectedIndex(grid.selectedIndex() + 1);
        while (skipReadOnly != 0 && grid.columns()[grid.selectedIndex()].readOnly() &&
               grid.selectedIndex() < last)
            grid.setSelectedIndex(grid.selectedIndex() + 1);
    } else {
        grid.setSelectedIndex(0);
    }
}
