#include "ui/dialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>

#include "ui/application.h"

namespace ui {

FileDialog::FileDialog(Component* owner, const QString& name, FileDialogKind kind)
    : Component(owner, name), kind_(kind) {}

bool FileDialog::execute() {
    Application* app = Application::instance();
    if (!app) return false;
    FileDialogRequest r;
    r.kind = kind_;
    r.title = title;
    r.filter = filter;
    r.filterIndex = filterIndex;
    r.initialDir = initialDir;
    r.fileName = fileName;
    r.defaultExt = defaultExt;
    r.fileMustExist = fileMustExist;
    r.overwritePrompt = overwritePrompt;
    std::optional<QString> chosen = app->modalDriver().fileDialog(r);
    if (!chosen) return false;
    QString path = *chosen;
    if (!defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        QString ext = defaultExt;
        if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
        path += QLatin1Char('.') + ext;
    }
    fileName = QFileInfo(path).absoluteFilePath();
    return true;
}

QStringList qtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList written, patterns;
        bool named = true;  // the text shows every pattern already ("MIT File (*.CSV)")
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            written << t;
            named = named && parts[i].contains(t, Qt::CaseInsensitive);
            for (const QString& v : {t, t.toLower(), t.toUpper()})
                if (!patterns.contains(v)) patterns << v;
        }
        const QString shown =
            named ? parts[i]
                  : parts[i] + QStringLiteral(" (") + written.join(QLatin1Char(';')) + QLatin1Char(')');
        out << shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

void setFileDialogFilters(QFileDialog& dialog, const QString& filter, int filterIndex) {
    // Qt shows each filter's text without its last parentheses, the patterns it matches.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = qtNameFilters(filter);
    if (filters.isEmpty()) return;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(std::max(0, filterIndex - 1)));
}

int systemMessageBox(const QString& text, const QString& caption, BoxButtons buttons, int defaultButton,
                     BoxIcon icon) {
    Application* app = Application::instance();
    if (!app) return 0;
    return app->modalDriver().systemBox(SystemBoxRequest{text, caption, buttons, defaultButton, icon});
}

void showMessage(const QString& text) {
    Application* app = Application::instance();
    systemMessageBox(text, app ? app->title() : QString(), BoxButtons::Ok, 0, BoxIcon::None);
}

}  // namespace ui
