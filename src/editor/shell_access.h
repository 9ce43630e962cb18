#pragma once

#include <exception>

#include <QString>

namespace db {
class Query;
class Table;
}  // namespace db

namespace ui {
class Control;
class Form;
}  // namespace ui

// What the shell reaches by name: the data module's queries and sheet tables, the other subsystems' commands
// and controls on the editor.
namespace shell {

// A query of the data module DM2; throws when there is none.
db::Query& dm2Query(const QString& name);
// A sheet table of DM2, or null.
db::Table* dm2Table(const QString& name);
// Runs a step whose failure is swallowed.
template <class F>
void guarded(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // Only for steps that hold no user work (disconnects after a failure already reported, the cover
        // totals re-read from the stored lines, schema and settings rows made if missing).
    }
}

// Clicks the editor's button of that name (a speed button or push button); false when there is none.
bool clickCommand(const ui::Form& form, const QString& name);

}  // namespace shell
