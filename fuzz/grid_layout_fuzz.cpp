// Grid layout lines and files ("DBGRIDA.FRM"...): any line reads field by field, and any file rebuilds the
// columns of a grid shown on a form.
#include <cstdlib>

#include "common/grid_layout_file.h"
#include "common/grid_layout_line.h"
#include "fuzz_support.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/testing/harness.h"

namespace {

ui::DbGrid* grid = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static ui::testing::Harness harness;
    ui::Form* form = harness.createForm<ui::Form>(QStringLiteral("Form1"));
    grid = new ui::DbGrid(form, QStringLiteral("DBGrid1"));
    grid->setBounds(0, 0, 600, 300);
    form->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzsupport::bytes(data, size);
    for (const QByteArray& line : input.split('\n')) {
        const GridLayoutReading r = readGridLayoutLine(line);
        fuzzsupport::require(r.fieldsRead >= 0 && r.fieldsRead <= GridLayoutLine::kFieldCount);
        (void)writeGridLayoutLine(r.line);
    }
    GridLayoutFile(fuzzsupport::asFile("DBGRIDA.FRM", input), *grid);
    return 0;
}
