// The cover's lookups: customer, construction name and staff from the shared masters, the stock phrases of
// the text lines, the calendar of the date edits, and the branch with its register.
#include "cover/cover_lookups.h"

#include <exception>
#include <optional>
#include <vector>

#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "lookups/reference_list.h"
#include "lookups/staff_search.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "ui/application.h"
#include "ui/date_picker.h"
#include "ui/key.h"
#include "ui/screen.h"

namespace cover {

std::optional<QString> constructionNameFor(const QString& customer, const QString& phrase) {
    static const QString kCompanyWords[] = {
        QStringLiteral(u"㈱"),   QStringLiteral(u"(有)"), QStringLiteral(u"建設"), QStringLiteral(u"ホーム"),
        QStringLiteral(u"支店"), QStringLiteral(u"ハウス"), QStringLiteral(u"工業"), QStringLiteral(u"工場"),
        QStringLiteral(u"株"),   QStringLiteral(u"建築"), QStringLiteral(u"工務"), QStringLiteral(u"組"),
        QStringLiteral(u"会社")};
    for (const QString& word : kCompanyWords)
        if (customer.contains(word)) return phrase;
    if (customer.isEmpty() && phrase.isEmpty()) return std::nullopt;
    return customer + QStringLiteral(u" 様 ") + phrase;
}

QString customerDisplayName(const QString& name01, const QString& name02) {
    return name02.isEmpty() ? name01 : name01 + u' ' + name02;
}

int workTypeMajorOf(int code) { return code % 100; }

}  // namespace cover

namespace {

template <class T>
T* partOf(ui::Form* dialog, const char* name) {
    return dialog ? ui::componentAs<T>(dialog->findComponent(QString::fromLatin1(name))) : nullptr;
}

bool isEnter(QChar key) { return key == QChar(ui::Key::Return); }

// Whether the statement finds a row, read through the dialog's query (the editor's shared query while the
// dialog has none of its own); only the first row is fetched. The dialog's own transaction is made anew
// first, so the test sees what other workstations committed.
bool masterHasRows(ui::Form* dialog, const QStringList& lines) {
    if (auto* tx = partOf<db::Transaction>(dialog, "IBTransaction1")) {
        tx->setActive(false);
        tx->setActive(true);
    }
    db::Query* own = partOf<db::Query>(dialog, "IBQuery1");
    db::Query& q = own ? *own : *DM2->IBQ_touroku;
    q.close();
    q.sql().clear();
    for (const QString& line : lines) q.sql().add(line);
    q.open();
    const bool any = !q.isEmpty();
    if (!own) q.close();
    return any;
}

const QStringList kLiveCustomers = {QStringLiteral("select * from MAS_TOKUI"),
                                    QStringLiteral("where e_date04 is null")};

}  // namespace

namespace cover {

ui::Form* dialogNamed(const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<ui::Form>(QString::fromLatin1(name), QString()) : nullptr;
}

ui::Form* phraseList(const QString& listId, int left, int top) {
    ui::Form* memo = dialogNamed("Form_memo");
    if (!memo) return nullptr;
    if (auto* id = partOf<ui::Edit>(memo, "Edit2")) id->setText(listId);
    memo->setLeft(left);
    memo->setTop(top);
    return memo;
}

bool shownOk(ui::Form* dialog) { return dialog && dialog->showModal() == ui::ModalResult::Ok; }

}  // namespace cover

using cover::dialogNamed;
using cover::phraseList;
using cover::shownOk;

void TForm1::refocusAfterLookup(ui::Edit* field) {
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    field->setFocus();
    gLastFocused = field;
}

// --- Customer -------------------------------------------------------------------------------------------

bool TForm1::pickCustomer(bool onlyWhenEmpty) {
    ui::Form* search = dialogNamed("KYAKU_SEL");
    if (!search) return false;
    search->setLeft(left() + 100);
    search->setTop(top() + 100);
    if (!masterHasRows(search, kLiveCustomers)) return false;
    if (onlyWhenEmpty && !E_TOKUISAKI_NAME->text().isEmpty()) return false;
    if (!shownOk(search)) return false;
    E_TOKUISAKI_NAME->setText(cover::customerDisplayName(gCustomerName01, gCustomerName02));
    E_TC->setText(gCustomerCode);
    return true;
}

void TForm1::E_TOKUISAKI_NAMEDblClick(ui::Component*) {
    if (pickCustomer(false)) refocusAfterLookup(E_TOKUISAKI_NAME);
}

void TForm1::E_TOKUISAKI_NAMEKeyPress(ui::Component*, QChar& key) {
    if (!isEnter(key)) return;
    key = QChar();
    pickCustomer(true);
    refocusAfterLookup(E_TOKUISAKI_NAME);
    Find_jump(true);
}

// --- Construction name ----------------------------------------------------------------------------------

void TForm1::pickConstructionName() {
    ui::Form* memo = phraseList(QStringLiteral("101"), left() + E_TOKUISAKI_NAME->left() + 10,
                                top() + E_TOKUISAKI_NAME->top());
    if (!shownOk(memo)) return;
    if (const std::optional<QString> name = cover::constructionNameFor(E_TOKUISAKI_NAME->text(), gMemoText))
        E_KOUJI_NAME->setText(*name);
}

void TForm1::E_KOUJI_NAMEDblClick(ui::Component*) {
    if (!E_KOUJI_NAME->text().isEmpty()) return;
    pickConstructionName();
    if (!E_KOUJI_NAME->text().isEmpty()) E_KOUJI_NAME->setSelStart(0);
    refocusAfterLookup(E_KOUJI_NAME);
}

void TForm1::E_KOUJI_NAMEKeyPress(ui::Component*, QChar& key) {
    if (!isEnter(key)) return;
    key = QChar();
    if (E_KOUJI_NAME->text().isEmpty()) pickConstructionName();
    refocusAfterLookup(E_KOUJI_NAME);
    if (!E_KOUJI_NAME->text().isEmpty()) E_KOUJI_NAME->setSelStart(0);
    Find_jump(true);
}

// --- Staff ----------------------------------------------------------------------------------------------

bool TForm1::pickStaff(ui::Edit* name, ui::Edit* code, bool sales) {
    const int width = Form_tantou_sel ? Form_tantou_sel->width() : 0;
    const lookups::StaffRole role = sales ? lookups::StaffRole::Sales : lookups::StaffRole::Estimators;
    if (lookups::askStaff(role, top() + 267, left() + width + 72) != ui::ModalResult::Ok) return false;
    code->setText(gStaffCode);
    name->setText(gStaffName);
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    name->setFocus();
    return true;
}

void TForm1::E_EIGYOUDblClick(ui::Component*) { pickStaff(E_EIGYOU, E_TANTOUCD_1, true); }

void TForm1::E_SEKISANDblClick(ui::Component*) { pickStaff(E_SEKISAN, E_TANTOUCD_2, false); }

void TForm1::E_EIGYOUKeyPress(ui::Component*, QChar& key) {
    if (!isEnter(key)) return;
    key = QChar();
    if (E_EIGYOU->text().isEmpty()) E_EIGYOUDblClick(E_EIGYOU);
    Find_jump(true);
}

void TForm1::E_SEKISANKeyPress(ui::Component*, QChar& key) {
    if (!isEnter(key)) return;
    key = QChar();
    if (E_SEKISAN->text().isEmpty()) E_SEKISANDblClick(E_SEKISAN);
    Find_jump(true);
}

void TForm1::E_EIGYOUChange(ui::Component*) {
    if (E_EIGYOU->text().isEmpty()) E_TANTOUCD_1->setText(QString());
}

void TForm1::E_SEKISANChange(ui::Component*) {
    if (E_SEKISAN->text().isEmpty()) E_TANTOUCD_2->setText(QString());
}

// --- Stock phrases of the text lines --------------------------------------------------------------------

namespace {

struct PhraseLine {
    ui::Edit* TForm1::* line;
    const char* listId;
    bool onlyWhenEmpty;  // a double-click on a line with text does nothing
    bool movesOn;        // a double-click moves the focus to the next line afterwards
    ui::Edit* TForm1::* anchor;
    int shift;  // pixels right of the anchor
};

constexpr bool kAlways = false, kOnlyEmpty = true, kStays = false, kNext = true;

const PhraseLine kPhraseLines[] = {
    {&TForm1::E_KOUJI_BASYO, "201", kAlways, kStays, &TForm1::E_KOUJI_BASYO, 10},
    {&TForm1::E_YUKOUKIGEN, "203", kOnlyEmpty, kStays, &TForm1::E_YUKOUKIGEN, 0},
    {&TForm1::E_BIKOU3, "203", kOnlyEmpty, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU4, "204", kOnlyEmpty, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU5, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU6, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU7, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU8, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU17, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU18, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU19, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU20, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU21, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU22, "205", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU1, "202", kAlways, kStays, &TForm1::E_BIKOU1, 0},
    {&TForm1::E_BIKOU2, "202", kAlways, kStays, &TForm1::E_BIKOU2, 0},
    {&TForm1::E_BIKOU9, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU10, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU11, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU12, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU13, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU14, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU15, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU16, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU23, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU24, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU25, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
    {&TForm1::E_BIKOU26, "206", kAlways, kNext, &TForm1::E_BIKOU3, 0},
};

const PhraseLine* phraseLineOf(const TForm1& f, const ui::Component* sender) {
    for (const PhraseLine& p : kPhraseLines)
        if (f.*p.line == sender) return &p;
    return nullptr;
}

}  // namespace

std::vector<ui::Edit*> TForm1::coverPhraseLines() const {
    std::vector<ui::Edit*> lines;
    for (const PhraseLine& p : kPhraseLines) lines.push_back(this->*p.line);
    return lines;
}

// Opens the line's list at its anchor; OK replaces the whole line with the phrase.
void TForm1::phraseIntoLine(const void* entry) {
    const PhraseLine& p = *static_cast<const PhraseLine*>(entry);
    ui::Edit* line = this->*p.line;
    const ui::Edit* anchor = this->*p.anchor;
    ui::Form* memo =
        phraseList(QString::fromLatin1(p.listId), left() + anchor->left() + p.shift, top() + anchor->top());
    if (shownOk(memo)) line->setText(gMemoText);
}

void TForm1::coverPhraseDblClick(ui::Component* sender) {
    const PhraseLine* p = phraseLineOf(*this, sender);
    if (!p) return;
    ui::Edit* line = this->*p->line;
    if (p->onlyWhenEmpty && !line->text().isEmpty()) return;
    phraseIntoLine(p);
    refocusAfterLookup(line);
    if (p->movesOn) Find_jump(true);
}

void TForm1::coverPhraseKeyPress(ui::Component* sender, QChar& key) {
    const PhraseLine* p = phraseLineOf(*this, sender);
    if (!p || !isEnter(key)) return;
    key = QChar();
    ui::Edit* line = this->*p->line;
    if (line->text().isEmpty()) phraseIntoLine(p);
    refocusAfterLookup(line);
    Find_jump(true);
}

// --- Calendar -------------------------------------------------------------------------------------------

bool TForm1::pickFromCalendar(const text::DateTime& start) {
    ui::Form* calendar = dialogNamed("Form_calen");
    if (!calendar) return false;
    if (auto* picker = partOf<ui::DatePicker>(calendar, "DateTimePicker1")) picker->setDate(start);
    return shownOk(calendar);
}

// --- Branch ---------------------------------------------------------------------------------------------

void TForm1::E_KUBUN11Change(ui::Component*) {
    if (E_KUBUN11->text().isEmpty()) E_KU_NAME11->setText(QString());
}

void TForm1::E_KUBUN11Enter(ui::Component*) { gEnterMoves = 0; }

void TForm1::E_KUBUN11Exit(ui::Component*) { gEnterMoves = 1; }

void TForm1::E_KUBUN11KeyPress(ui::Component*, QChar& key) {
    if (isEnter(key)) {
        key = QChar();
        TForm_kouzou_sel* list = Form_kouzou_sel;
        if (!list) return;
        list->setWidth(300);
        IBTransaction1->setActive(false);
        IBTransaction1->setActive(true);
        auto place = [&] {
            list->setTop(top() + E_KUBUN11->top());
            list->setLeft(left() + E_KUBUN11->left());
        };
        place();
        const lookups::BranchPick pick = lookups::lookUpBranch(*list, E_KUBUN11->text(), true, place);
        if (pick == lookups::BranchPick::NoBranch) {
            // No branch registered: on at once, the view left open.
            Find_jump(true);
            return;
        }
        if (pick != lookups::BranchPick::Cancelled) {
            E_KUBUN11->setText(QString::number(gListPickCode));
            E_KU_NAME11->setText(gListPickName);
        }
        if (pick == lookups::BranchPick::Picked) {
            ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
            gLastFocused = E_KUBUN11;
        }
        list->IBQuery1->close();
        Find_jump(true);
    }
    IBTransaction1->setActive(false);
}

void TForm1::E_KUBUN11DblClick(ui::Component*) {
    TForm_kouzou_sel* list = Form_kouzou_sel;
    if (!list) return;
    list->setWidth(300);
    try {
        lookups::placeAtMouse(*list, lookups::AtMouse::Left);
        IBTransaction1->setActive(false);
        IBTransaction1->setActive(true);
        db::Query& q = *list->IBQuery1;
        lookups::openBranches(q, QString());
        if (q.isEmpty()) return;
        if (list->showModal() == ui::ModalResult::Ok) {
            E_KUBUN11->setText(QString::number(gListPickCode));
            E_KU_NAME11->setText(gListPickName);
            ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
            gLastFocused = E_KUBUN11;
        }
    } catch (const std::exception& e) {
        // Nothing was chosen; the user is told why the list did not come.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    IBTransaction1->setActive(false);
}

void TForm1::Label134DblClick(ui::Component*) {
    E_KUBUN11->setFocus();
    static const std::vector<schema::Column> kBranchColumns = {
        {QStringLiteral("CD"), QStringLiteral("SMALLINT")},       {QStringLiteral("NAME"), QStringLiteral("VARCHAR(100)")},
        {QStringLiteral("DAIHYOU"), QStringLiteral("VARCHAR(50)")}, {QStringLiteral("ZIP"), QStringLiteral("VARCHAR(14)")},
        {QStringLiteral("ADD1"), QStringLiteral("VARCHAR(100)")},   {QStringLiteral("ADD2"), QStringLiteral("VARCHAR(100)")},
        {QStringLiteral("TEL"), QStringLiteral("VARCHAR(14)")},     {QStringLiteral("FAX"), QStringLiteral("VARCHAR(14)")}};
    db::Query& q = *DM2->IBQ_touroku;
    try {
        if (!schema::tableExists(q, QStringLiteral("LOOK_SITEN")))
            schema::execSchema(q, schema::createLines(QStringLiteral("LOOK_SITEN"), kBranchColumns));
        schema::addMissingColumns(q, QStringLiteral("LOOK_SITEN"), kBranchColumns);
    } catch (const std::exception& e) {
        // Shown; the register opens all the same and its own statements say what is still missing.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    if (ui::Form* branches = dialogNamed("Form_SITEN_TOUROKU")) branches->showModal();
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    gLastFocused = E_KUBUN11;
    TUKI01->setFocus();
    E_KUBUN11->setFocus();
}
