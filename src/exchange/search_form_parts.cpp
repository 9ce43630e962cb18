#include "exchange/search_form_parts.h"

#include "ui/color.h"
#include "ui/memo.h"

namespace exchange {

const ui::Font& searchFont() {
    static const ui::Font font(QStringLiteral(u"ＭＳ 明朝"), 16);
    return font;
}

ui::Edit* filterEdit(ui::Control* parent, const QString& name, int left, int top, int width, ui::ImeMode ime) {
    auto* e = new ui::Edit(parent, name);
    e->setBounds(left, top, width, 24);
    e->setFont(searchFont());
    e->setImeMode(ime);
    e->setColor(ui::colors::Window);
    return e;
}

void addLabel(ui::Control* parent, const QString& name, const QString& text, int left, int top) {
    auto* l = new ui::Label(parent, name);
    l->setCaption(text);
    l->setBounds(left, top, 0, 0);
    l->setAutoSize(true);
}

}  // namespace exchange
