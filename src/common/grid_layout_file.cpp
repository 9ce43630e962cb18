#include "common/grid_layout_file.h"

#include <stdexcept>

#include "common/grid_layout_line.h"
#include "os/cp932.h"
#include "os/line_list.h"
#include "ui/db_grid.h"

namespace {

// The line's bytes as the file held them: a byte that did not decode (U+FFFD) stays one byte.
QByteArray bytesOf(const QString& line) {
    try {
        return text::Cp932::encode(line);
    } catch (const std::exception&) {
        // Not CP932 throughout: the bytes are rebuilt a character at a time below.
    }
    QByteArray out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype n = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        try {
            out += text::Cp932::encode(line.mid(i, n));
        } catch (const std::exception&) {
            out += '?';
        }
        i += n - 1;
    }
    return out;
}

// The input-method modes by their ordinal in layout files.
ui::ImeMode imeModeOf(int ordinal) {
    switch (ordinal) {
        case 0:
        case 1:
            return ui::ImeMode::Closed;
        case 2:
            return ui::ImeMode::Open;
        case 6:
            return ui::ImeMode::Hiragana;
        case 7:
        case 8:
            return ui::ImeMode::Katakana;
        default:
            return ui::ImeMode::NoControl;
    }
}

// Applies the fields the line gave, in their order.
void apply(const GridLayoutReading& r, ui::GridColumn& c) {
    const GridLayoutLine& l = r.line;
    const int n = r.fieldsRead;
    if (n >= 1) c.setFieldName(l.fieldName);
    if (n >= 2) c.setWidth(l.width);
    if (n >= 3) c.setAlignment(l.alignment);
    if (n >= 4) c.setTitleCaption(l.title);
    if (n >= 5) c.setTitleAlignment(l.titleAlignment);
    if (n >= 6) c.setReadOnly(l.readOnly != 0);
    if (n >= 7) c.setColor(ui::Color(static_cast<uint32_t>(l.color)));
    if (n >= 8) c.setImeMode(imeModeOf(l.imeMode));
    if (n >= 9) {
        ui::Font f = c.font();
        f.setFamily(l.fontName);
        if (n >= 10) f.setPointSize(l.fontSize);
        c.setFont(f);
    }
    if (n >= 11) c.setDropDownRows(l.dropDownRows);
}

// Attaches the grid to its source again however the rebuild ends.
class Detached {
  public:
    explicit Detached(ui::DbGrid& g) : grid_(g), source_(g.dataSource()) { grid_.setDataSource(nullptr); }
    ~Detached() { grid_.setDataSource(source_); }

  private:
    ui::DbGrid& grid_;
    db::DataSource* source_;
};

}  // namespace

void GridLayoutFile(const QString& fileName, ui::DbGrid& grid) {
    Detached detached(grid);
    text::LineList file;
    try {
        file.load(fileName);
    } catch (const std::exception&) {
        return;  // no layout file: the grid keeps the columns it has
    }
    const ui::ColumnsUpdate update(grid);
    grid.columns().clear();
    for (const QString& line : file.lines()) apply(readGridLayoutLine(bytesOf(line)), grid.columns().add());
}
