#include "editor/shell_access.h"

#include <stdexcept>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/form.h"

namespace shell {

db::Query& dm2Query(const QString& name) {
    ui::Application* app = ui::Application::instance();
    db::Query* q = app ? app->find<db::Query>(QStringLiteral("DM2"), name) : nullptr;
    if (!q) throw std::runtime_error(QStringLiteral("DM2.%1 not found").arg(name).toStdString());
    return *q;
}

db::Table* dm2Table(const QString& name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<db::Table>(QStringLiteral("DM2"), name) : nullptr;
}

bool clickCommand(const ui::Form& form, const QString& name) {
    ui::Component* c = form.findComponent(name);
    if (auto* speed = ui::componentAs<ui::SpeedButton>(c)) {
        speed->click();
        return true;
    }
    if (auto* button = ui::componentAs<ui::Button>(c)) {
        button->click();
        return true;
    }
    return false;
}

}  // namespace shell
