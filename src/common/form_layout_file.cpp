#include "common/form_layout_file.h"

#include <optional>

#include <QDir>

#include "common/globals.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/path.h"
#include "ui/check_box.h"
#include "ui/edit.h"
#include "ui/form.h"

namespace {

// The value line of a component whose class is exactly one of the four kinds, or nothing.
std::optional<QString> valueOf(ui::Component* c) {
    const QString kind = c->className();
    if (kind == QStringLiteral("TCheckBox") || kind == QStringLiteral("TRadioButton"))
        return static_cast<ui::StateButton*>(c)->checked() ? QStringLiteral("1") : QStringLiteral("0");
    if (kind == QStringLiteral("TRadioGroup"))
        return QString::number(static_cast<ui::RadioGroup*>(c)->itemIndex());
    if (kind == QStringLiteral("TEdit")) return static_cast<ui::Edit*>(c)->text();
    return std::nullopt;
}

// The file's place: inside gProgramFolder when that names a folder, else as given (relative to the current
// folder). The program's own working folder is never changed for it.
QString targetPath(const QString& fileName) {
    if (gProgramFolder.isEmpty() || !os::directoryExists(gProgramFolder) || QDir::isAbsolutePath(fileName))
        return fileName;
    return os::Path::resolve(gProgramFolder) + u'/' + fileName;
}

}  // namespace

void FormLayoutFile(const QString& fileName, ui::Form& form, int mode) {
    if (mode != 1) return;
    text::LineList lines;
    lines.append(QStringLiteral("X0=%1").arg(form.left()));
    lines.append(QStringLiteral("Y0=%1").arg(form.top()));
    lines.append(QStringLiteral("Height=%1").arg(form.height()));
    lines.append(QStringLiteral("Width=%1").arg(form.width()));
    for (ui::Component* c : form.components()) {
        if (auto v = valueOf(c)) lines.append(c->name() + u'=' + *v);
    }
    lines.save(targetPath(fileName));
}
