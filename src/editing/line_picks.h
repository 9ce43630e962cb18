#pragma once

class TDM2;

namespace db {
class Dataset;
}

namespace ui {
class Form;
}

namespace editing {

// The picker with its lower right corner at the mouse pointer, the editor brought to the front and its
// pending messages handled first.
void placeAtPointer(ui::Form& f);

// The last pick of the material picker (gMaterialPickKind) written into the line of the sheet of the level:
// a large work type renames the summary line of the line's L_KUBUN and gives its code to every line under
// it in M_2W; a middle work type renames the breakdown line of the line's (L, M) and gives the codes to the
// lines under them; a material gives the line its name, specification, remark, unit, supplier and prices.
// The sheet tables are closed for it and opened again on their rows; one atomic step, a failure leaves the
// sheets and M_2W as they were and propagates. The line's pending edits must be posted before.
void writeSinglePick(TDM2& dm, int level, const db::Dataset& line);

}  // namespace editing
