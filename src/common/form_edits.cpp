#include "common/form_edits.h"

#include <stdexcept>
#include <vector>

#include "common/number_text.h"
#include "os/numbers.h"
#include "ui/edit.h"
#include "ui/form.h"

void PrepareFormEdits(ui::Form& form) {
    struct Kept {
        const char* part;
        const char* pattern;
    };
    static const Kept kDecimals[] = {
        {"E_KAZU1_", "#,##0.0"}, {"E_KAZU2_", "#,##0.00"}, {"E_KAZU3_", "#,##0.000"}};
    try {
        const std::vector<ui::Component*> components = form.components();
        for (ui::Component* c : components) {
            if (c->className() != QStringLiteral("TEdit")) continue;
            auto* edit = static_cast<ui::Edit*>(c);
            const QString& name = edit->name();
            if (!name.contains(QStringLiteral("_SYS_"))) edit->setText(QString());
            if (name.contains(QStringLiteral("E_KAZU_")))
                edit->setText(text::formatFloat(QStringLiteral("#,###.##"), TextToNumber(edit->text())));
            for (const Kept& k : kDecimals) {
                if (name.contains(QLatin1String(k.part)) && !edit->text().isEmpty())
                    edit->setText(text::formatFloat(QLatin1String(k.pattern), TextToNumber(edit->text())));
            }
            const bool year = name.contains(QStringLiteral("NEN"));
            if (year || name.contains(QStringLiteral("_RITU"))) edit->setAlignment(ui::Alignment::Right);
            if (year) edit->setMaxLength(4);
        }
    } catch (const std::exception&) {
        // Clearing only: what was emptied so far stays empty, as asked; the rest keeps its text.
    }
}

int DiscardText(const QString&, int) { return 1; }
