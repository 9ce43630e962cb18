// The data-bound grid's own processing of keys and mouse, and its in-place editor.
#include <algorithm>

#include <QHeaderView>

#include "db/field.h"
#include "os/cp932.h"
#include "ui/db_grid.h"
#include "ui/error_text.h"
#include "ui/db_grid_view.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/trace.h"

namespace ui {

bool DbGrid::wantsKey(int vk) const { return vk == Key::Tab && option(GridOption::Tabs); }

QWidget* DbGrid::focusWidget() const { return editorOpen_ ? static_cast<QWidget*>(editor_) : widget_; }

void DbGrid::focusLeaving() { storeEditor(); }

bool DbGrid::wheelNotch(int distance) {
    if (linkActive()) dataset()->moveBy(distance > 0 ? -1 : 1);
    return true;
}

bool DbGrid::canEditColumn(int colIndex) const {
    db::Dataset* ds = dataset();
    if (!linkActive() || !option(GridOption::Editing) || readOnly_ || !ds->canModify()) return false;
    if (colIndex < 0 || colIndex >= columns_.count() || columns_[colIndex].readOnly()) return false;
    db::Field* f = columns_[colIndex].field();
    return f && !f->isCalculated();
}

bool DbGrid::unmodifiedAppend() const {
    db::Dataset* ds = dataset();
    return ds->state() == db::DatasetState::Insert && !ds->modified() && !editorModified_;
}

void DbGrid::moveRows(int delta, Shift shift) {
    db::Dataset* ds = dataset();
    const bool extend = option(GridOption::MultiSelect) && shift.has(Shift::ShiftKey);
    if (extend) bookmarks_.setCurrentRowSelected(true);
    ds->moveBy(delta);
    if (extend) bookmarks_.setCurrentRowSelected(true);
}

int DbGrid::firstVisible(bool fromStart) const {
    if (fromStart) {
        for (int i = 0; i < columns_.count(); ++i)
            if (columns_[i].visible()) return i;
    } else {
        for (int i = columns_.count() - 1; i >= 0; --i)
            if (columns_[i].visible()) return i;
    }
    return -1;
}

void DbGrid::nextColumn(bool forward, bool wrapRows) {
    const int step = forward ? 1 : -1;
    for (int i = selected_ + step; i >= 0 && i < columns_.count(); i += step) {
        if (!columns_[i].visible()) continue;
        changeColumn(i);
        return;
    }
    if (!wrapRows) return;
    db::Dataset* ds = dataset();
    if (forward) {
        // Past the last column: the first column of the next row, appending like Down.
        ds->next();
        if (ds->eof()) {
            if (!canEditColumn(selected_)) return;
            ds->append();
        }
        changeColumn(firstVisible(true));
    } else {
        if (ds->bof() && ds->recNo() <= 1) return;
        ds->prior();
        changeColumn(firstVisible(false));
    }
}

bool DbGrid::processKey(int vk, Shift shift, const QString& text, bool fromEditor) {
    if (!linkActive()) return false;
    db::Dataset* ds = dataset();
    const bool ctrl = shift.has(Shift::Ctrl);
    switch (vk) {
        case Key::Up:
            if (unmodifiedAppend())
                ds->cancel();
            else
                moveRows(-1, shift);
            return true;
        case Key::Down:
            if (unmodifiedAppend()) {
                if (!ds->eof()) ds->cancel();
                return true;
            }
            moveRows(1, shift);
            // Down on the last row appends only when the grid, the column and the dataset are editable.
            if (ds->eof() && canEditColumn(selected_)) ds->append();
            return true;
        case Key::Prior:
        case Key::Next: {
            const int rows = std::max(1, view()->viewport()->height() / std::max(1, rowHeight_) - 1);
            ds->moveBy(vk == Key::Prior ? -rows : rows);
            return true;
        }
        case Key::Left:
        case Key::Right:
            if (option(GridOption::RowSelect)) return true;
            nextColumn(vk == Key::Right, false);
            return true;
        case Key::Home:
        case Key::End:
            if (fromEditor) return false;
            if (ctrl) {
                vk == Key::Home ? ds->first() : ds->last();
            } else {
                changeColumn(firstVisible(vk == Key::Home));
            }
            return true;
        case Key::Tab:
            nextColumn(!shift.has(Shift::ShiftKey), true);
            return true;
        case Key::f(2):
            if (!editorOpen_) openEditor(nullptr, true);
            return true;
        case Key::Return:
            // Enter toggles the editor as a character: a key-press handler that consumed it leaves the
            // grid as it was.
            if (text != QStringLiteral("\r")) return true;
            if (editorOpen_) {
                storeEditor();
                if (!option(GridOption::AlwaysShowEditor)) closeEditor();
            } else {
                openEditor(nullptr, true);
            }
            return true;
        case Key::Escape:
            if (editorOpen_ && editorModified_) {
                restoreEditor();
            } else if (unmodifiedAppend()) {
                ds->cancel();
            }
            if (editorOpen_ && !option(GridOption::AlwaysShowEditor)) closeEditor();
            return true;
        default:
            break;
    }
    if (fromEditor || ctrl || shift.has(Shift::Alt) || text.size() != 1 || !text[0].isPrint()) return false;
    // A printable character opens the editor with that character as its text.
    if (!canEditColumn(selected_) || !dataSource()->edit()) return true;
    openEditor(&text, true);
    return true;
}

QWidget* DbGrid::openEditorForInput() {
    if (!linkActive() || editorOpen_ || !canEditColumn(selected_)) return nullptr;
    if (columns_[selected_].imeMode() == ImeMode::Closed || !dataSource()->edit()) return nullptr;
    const QString empty;
    openEditor(&empty, true);
    return editorOpen_ ? editor_ : nullptr;
}

void DbGrid::openEditor(const QString* typed, bool caretAtEnd) {
    if (!canEditColumn(selected_) || !focused()) return;
    db::Field* f = selectedField();
    editor_->setText(typed ? *typed : f->editText());
    editorShown_ = editor_->text();
    editorModified_ = typed != nullptr;
    editorOpen_ = true;
    const GridColumn& col = columns_[selected_];
    editor_->setAlignment(col.alignment() == 1   ? Qt::AlignRight
                          : col.alignment() == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft);
    editor_->setFont(col.font().toQFont());
    const bool imeOff = col.imeMode() == ImeMode::Closed;
    editor_->setAttribute(Qt::WA_InputMethodEnabled, !imeOff);
    editor_->setInputMethodHints(imeOff ? Qt::ImhLatinOnly : Qt::ImhNone);
    placeEditor();
    editor_->show();
    if (caretAtEnd) editor_->setCursorPosition(int(editor_->text().size()));
    if (Form* form = this->form()) form->mirrorFocus();
}

void DbGrid::closeEditor() {
    if (!editorOpen_) return;
    editorOpen_ = false;
    editorModified_ = false;
    editor_->hide();
    if (Form* f = form(); f && f->activeControl() == this) f->mirrorFocus();
    view()->viewport()->update();
}

void DbGrid::setEditorMode(bool on) {
    if (on)
        openEditor(nullptr, true);
    else
        closeEditor();
}

QString DbGrid::editorText() const { return editorOpen_ ? editor_->text() : QString(); }

void DbGrid::placeEditor() {
    db::Dataset* ds = dataset();
    const int vc = viewColumn(selected_);
    if (!ds || vc < 0) return;
    const QRect r = view()->visualRect(view()->model()->index(ds->recNo() - 1, vc));
    editor_->setGeometry(r);
}

void DbGrid::editorEdited() {
    const QString mapped = text::toWindowsForms(editor_->text());
    if (refuseUnstorable(mapped, labelOf(this))) {
        // A pasted text the database cannot store leaves the cell's editor as it was.
        const int pos = editor_->cursorPosition() - int(editor_->text().size() - editorShown_.size());
        editor_->setText(editorShown_);
        editor_->setCursorPosition(std::clamp(pos, 0, int(editorShown_.size())));
        return;
    }
    if (mapped != editor_->text()) {
        const int pos = editor_->cursorPosition();
        editor_->setText(mapped);
        editor_->setCursorPosition(pos);
    }
    editorShown_ = mapped;
    if (editorModified_) return;
    // Typing puts the dataset into edit; a dataset that cannot edit keeps the field's text, as does one whose
    // edit failed (the failure goes on to the error display).
    bool editing = false;
    try {
        editing = dataSource() && dataSource()->edit();
    } catch (...) {
        restoreEditor();
        throw;
    }
    if (!editing) {
        restoreEditor();
        return;
    }
    editorModified_ = true;
}

void DbGrid::storeEditor() {
    if (!editorOpen_ || !editorModified_) return;
    db::Field* f = selectedField();
    if (!f || !dataSource()->edit()) return;
    f->setText(editor_->text());
    editorModified_ = false;
}

void DbGrid::restoreEditor() {
    db::Field* f = selectedField();
    editor_->setText(f ? f->editText() : QString());
    editorShown_ = editor_->text();
    editor_->setCursorPosition(int(editor_->text().size()));
    editorModified_ = false;
}

void DbGrid::pressCell(int row, int viewCol, Shift shift) {
    pressedCell_ = false;
    if (!linkActive()) return;
    db::Dataset* ds = dataset();
    // The row first (its scroll events, a pending edit posted), then the column.
    if (row != ds->recNo() - 1) ds->moveBy(row - (ds->recNo() - 1));
    if (option(GridOption::MultiSelect)) {
        const db::Bookmark here = ds->bookmark();
        if (shift.has(Shift::Ctrl)) {
            bookmarks_.setCurrentRowSelected(!bookmarks_.currentRowSelected());
        } else if (shift.has(Shift::ShiftKey) && anchor_ && ds->bookmarkValid(anchor_)) {
            const int from = ds->bookmarkRecNo(anchor_), to = ds->recNo();
            for (int n = std::min(from, to); n <= std::max(from, to); ++n) {
                db::Dataset::ReadRow r(*ds, n);
                bookmarks_.add(ds->bookmark());
            }
        } else {
            bookmarks_.clear();
            bookmarks_.setCurrentRowSelected(true);
        }
        if (!shift.has(Shift::ShiftKey)) anchor_ = here;
    }
    changeColumn(visibleColumn(viewCol));
    pressedCell_ = true;
    if (option(GridOption::AlwaysShowEditor) && !editorOpen_) openEditor(nullptr, true);
}

void DbGrid::releaseCell() {
    if (!pressedCell_) return;
    pressedCell_ = false;
    if (selected_ < 0 || selected_ >= columns_.count()) return;
    raise(*this, "onCellClick", onCellClick, this, columns_[selected_]);
}

void DbGrid::titleClicked(int viewCol) {
    const int c = visibleColumn(viewCol);
    if (c >= 0) raise(*this, "onTitleClick", onTitleClick, this, columns_[c]);
}

}  // namespace ui
