// The editor's active-control handler: the cover field that has the focus is highlighted, and the texts of
// the field left and the field entered are brought into the form their names ask for.
#include "common/dates.h"
#include "common/number_text.h"
#include "db/error.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/numbers.h"
#include "ui/application.h"
#include "ui/db_grid.h"

namespace {

const ui::Color kHighlight = ui::colors::FocusPink;

// An optional sign and decimal digits; every other text reads as 0.
int wholeNumber(const QString& t) {
    qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    if (i == t.size()) return 0;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}

bool isWindowColour(ui::Color c) { return c == ui::colors::Window || c == ui::Color(0xFF000005u); }

// "S50" is Showa 50, "H31" Heisei 31, two digits 0 to 98 a year from 2000.
void yearRule(ui::Edit& e) {
    const QString t = e.text();
    if (t.isEmpty()) return;
    const bool showa = t.contains(u'S') || t.contains(u's');
    if (showa || t.contains(u'H') || t.contains(u'h')) {
        e.setText(t.mid(1).left(2));
        e.setText(QString::number(wholeNumber(e.text()) + (showa ? 1925 : 1988)));
        return;
    }
    const int n = wholeNumber(t);
    if (n >= 0 && n <= 98) e.setText(QString::number(n + 2000));
}

void monthRule(ui::Edit& e) {
    if (wholeNumber(e.text()) > 12) e.setText(QString::number(CurrentMonth()));
    if (wholeNumber(e.text()) == 0) e.setText(QString());
}

void dayRule(ui::Edit& e) {
    if (wholeNumber(e.text()) == 0) e.setText(QString());
}

ui::Edit* plainEdit(ui::Control* c) {
    return c && c->className() == QStringLiteral("TEdit") ? static_cast<ui::Edit*>(c) : nullptr;
}

bool isDataEdit(const ui::Control* c) { return c && c->className() == QStringLiteral("TDBEdit"); }

void leave(ui::Control& c) {
    if (isDataEdit(&c) && c.color() == kHighlight) c.setColor(ui::colors::Window);
    ui::Edit* e = plainEdit(&c);
    if (!e) return;
    if (e->color() == kHighlight) e->setColor(ui::colors::Window);
    const QString& name = e->name();
    if (name.contains("KIN_")) e->setText(text::formatFloat("#,###.##", TextToNumber(e->text())));
    if (name.contains("NEN")) yearRule(*e);
    if (name.contains("TUKI")) monthRule(*e);
    if (name.contains("HI")) dayRule(*e);
}

void enter(ui::Control& c) {
    const bool plain = plainEdit(&c) != nullptr;
    if ((plain || isDataEdit(&c)) && (isWindowColour(c.color()) || c.color() == ui::colors::White))
        c.setColor(kHighlight);
    if (!plain) return;
    auto& e = static_cast<ui::Edit&>(c);
    const QString& name = e.name();
    if (name.contains("KIN_")) {
        e.setText(text::formatFloat("###.##", TextToNumber(e.text())));
        e.setAlignment(ui::Alignment::Right);
        e.setSelStart(0);
        e.setSelLength(static_cast<int>(e.text().size()));
    }
    if (name.contains("NEN")) yearRule(e);
    if (name.contains("TUKI")) {
        monthRule(e);
        e.setDigitsOnly(true);
    }
    if (name.contains("HI")) {
        dayRule(e);
        e.setDigitsOnly(true);
    }
    if (name.contains("_KUBUN")) {
        e.setAlignment(ui::Alignment::Right);
        e.setDigitsOnly(true);
    }
}

}  // namespace

void TForm1::focus_move() {
    if (gFocusHold == 1) return;
    ui::Control* active = activeControl();
    // A cover field left for a sheet (its tab, its grid) is kept as well; nothing is written unchanged.
    for (const ui::DbGrid* g : {DBGrid1, DBGrid2, DBGrid3})
        if (g && (g == active || g->focused())) return keepCoverDraftReported();
    // The cover's own show handler moves the focus while the page control still names the page left.
    if (!PageControl1 || PageControl1->shownPage() != TabSheet1) return keepCoverDraftReported();
    if (active == gLastFocused) return;
    ui::Control* left = gLastFocused;
    try {
        if (left) leave(*left);
        gLastFocused = active;
        if (active) enter(*active);
        ui::Edit* shown = plainEdit(active) ? plainEdit(active) : plainEdit(left);
        if (shown && StatusBar1) StatusBar1->setSimpleText(shown->hint());
    } catch (...) {
        // A failure ends the handler without a message; what was done stays.
    }
    if (left) keepCoverDraftReported();
}

void TForm1::keepCoverDraftReported() {
    // The cover stays on screen and is written at the next field left; a failure is told once until then.
    auto report = [this](const std::exception& e) {
        if (coverDraftFailed_) return;
        coverDraftFailed_ = true;
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    };
    try {
        keepCoverDraft();
        coverDraftFailed_ = false;
    } catch (const db::Error& e) {
        // A value the database refuses (too large, a character it cannot store) stays on screen and is told
        // by the command that saves the cover; the copy keeps the cover written before it.
        if (!e.field().isEmpty() || !e.character().isEmpty()) return;
        report(e);
    } catch (const std::exception& e) {
        report(e);
    }
}
