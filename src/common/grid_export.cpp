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

}  // namespace

namespace {
constexpr qsizetype kBlock = 1 << 16;
}  // namespace

TextLinesFile::TextLinesFile(const QString& fileName)
    : TextLinesFile(fileName, gExportComma == 1, gExportQuote == 1) {}

TextLinesFile::TextLinesFile(const QString& fileName, bool comma, bool quote)
    : out_(os::Path::resolve(fileName)), comma_(comma), quote_(quote) {
    pending_.reserve(kBlock + 1024);
}

void TextLinesFile::add(const QStringList& texts) {
    pending_ += text::Cp932::encode(exportLine(texts, comma_, quote_));
    pending_ += "\r\n";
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

void ExportGridToText(const QString& fileName, ui::DbGrid& grid) {
    db::Dataset* dataset = grid.dataset();
    if (!dataset) return;
    TextLinesFile out(fileName);
    const std::vector<ui::GridColumn*> columns = exportedColumns(grid);
    {
        ControlsDisabled frozen(*dataset);
        // Looked up at the first record; the fields stay those of the open dataset while it is walked.
        std::vector<const db::Field*> fields;
        QStringList texts;
        texts.reserve(qsizetype(columns.size()));
        dataset->first();
        while (!dataset->eof()) {
            texts.clear();
            if (gExportHeader == 1) {
                gExportHeader = 0;
                for (ui::GridColumn* c : columns) texts << c->titleCaption();
                out.add(texts);
                continue;
            }
            if (fields.empty())
                for (ui::GridColumn* c : columns) fields.push_back(&dataset->fieldByName(c->fieldName()));
            for (const db::Field* f : fields) texts << f->displayText();
            out.add(texts);
            dataset->next();
        }
    }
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
