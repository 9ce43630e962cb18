// The call-up list file: the listed headers as comma- or TAB-separated lines of the hidden grid's columns.
#include "common/globals.h"
#include "common/grid_export.h"
#include "common/message_form.h"
#include "editor/shell_access.h"
#include "os/atomic_file.h"
#include "os/path.h"
#include "sheets/sheet_globals.h"
#include "store/call_up_list.h"
#include "ui/error_text.h"

void TForm_MITU_IN::SpeedButton3Click(ui::Component*) {
    if (ui::systemMessageBox(QStringLiteral(u"ファイル出力しましますか。"), QStringLiteral(u"確認"),
                             ui::BoxButtons::YesNo, ui::ModalResult::Yes,
                             ui::BoxIcon::Question) != ui::ModalResult::Yes)
        return;
    SaveDialog1->filter = QStringLiteral("CSV|*.CSV|TXT|*.TXT");
    SaveDialog1->defaultExt = QStringLiteral("csv");
    SaveDialog1->fileName = QStringLiteral(u"見積一覧表");
    SaveDialog1->overwritePrompt = false;

    IBQuery1->disableControls();
    struct Release {
        TForm_MITU_IN& f;
        ~Release() {
            if (f.IBQuery1->active()) f.IBQuery1->first();
            f.IBQuery1->enableControls();
        }
    } release{*this};
    if (!SaveDialog1->execute()) return;

    gNoRecalc = 1;
    const QString path = SaveDialog1->fileName;
    gExportComma = path.contains(QStringLiteral("csv")) || path.contains(QStringLiteral("CSV")) ? 1 : 0;
    // This file always has its title line and quoted values.
    gExportHeader = 1;
    gExportQuote = 1;
    try {
        if (IBQuery1->active()) {
            ExportGridToText(path, *DBGrid3, FormulaTexts::AsText);
        } else {
            // A list closed by a failed sort lists nothing: an empty file.
            os::AtomicFile empty(os::Path::resolve(path));
            empty.commit();
        }
    } catch (const std::exception& e) {
        showMessageBox(0, QStringLiteral(u"ファイルを作成できませんでした。\r\n") + path +
                              QStringLiteral("\r\n") + ui::errorMessage(e));
    }
}
