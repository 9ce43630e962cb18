#include "lookups/staff_search.h"

#include "common/width.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "ui/dialogs.h"
#include "ui/key.h"
#include "ui/screen.h"

namespace {

const QString kSelect = QStringLiteral("select * from MAS_SYAIN");
const QString kLive = QStringLiteral("where CD>0 and (DATE_02 is null) and e_date04 is null");
const QString kOrder = QStringLiteral(" order by CD_SORT,CD");
constexpr int kWidth = 360;

// The reading form of a typed key: katakana, then half-width, as the reading keys are stored.
QString readingForm(const QString& key) { return ToHalfWidth(ToKatakana(key)); }

void addRoleLines(db::Query& q) {
    if (gStaffSalesOnly == 1) q.sql().add(QStringLiteral("and KU_E>0"));
    if (gStaffEstimatorsOnly == 1) q.sql().add(QStringLiteral("and KU_S>0"));
}

}  // namespace

TForm_tantou_sel::TForm_tantou_sel() {
    setCaption(QStringLiteral(u"担当者名検索"));
    setWidth(kWidth);
    setClientHeight(300);
    setBorderIcons(true, false, false);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(34);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setBounds(250, 4, 80, 25);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(250, 4, 80, 25);
    BitBtn2->setVisible(false);
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"ﾌﾘｶﾞﾅ"));
    Label1->setBounds(8, 9, 48, 16);
    E_KEY = new ui::Edit(Panel1, QStringLiteral("E_KEY"));
    E_KEY->setBounds(60, 5, 170, 24);
    E_KEY->setImeMode(ui::ImeMode::Katakana);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setReadOnly(true);
    DBGrid1->setImeMode(ui::ImeMode::Closed);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setOption(ui::GridOption::Titles, false);
    DBGrid1->setOption(ui::GridOption::Indicator, false);
    DBGrid1->setOption(ui::GridOption::RowSelect, true);
    DBGrid1->setHint(QStringLiteral(u"ダブルクリックで担当者を選択して下さい。"));
    DBGrid1->setShowHint(true);
    for (const char* f : {"CD", "CD_KEY", "NAME"}) DBGrid1->columns().add().setFieldName(QString::fromLatin1(f));
    DBGrid1->setDataSource(DataSource1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    E_KEY->onChange = [this](ui::Component* s) { E_KEYChange(s); };
    E_KEY->onKeyPress = [this](ui::Component* s, QChar& k) { E_KEYKeyPress(s, k); };
    E_KEY->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { E_KEYKeyDown(s, k, sh); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
}

TForm_tantou_sel::~TForm_tantou_sel() {
    if (Form_tantou_sel == this) Form_tantou_sel = nullptr;
}

void TForm_tantou_sel::openList(List kind) {
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(kSelect);
    q.sql().add(kLive);
    const QString key = readingForm(E_KEY->text());
    const bool keyed = (kind == List::KeyChange || kind == List::Enter) && !E_KEY->text().isEmpty();
    if (keyed && kind == List::KeyChange) q.sql().add(QStringLiteral("and CD_KEY like :KEY"));
    if (keyed && kind == List::Enter) q.sql().add(QStringLiteral("and (CD_KEY like :KEY or CD = :CD)"));
    if (!keyed && kind != List::Fallback) addRoleLines(q);
    if (kind != List::Fallback) q.sql().add(kOrder);
    if (keyed) q.paramByName(QStringLiteral("KEY")).setValue(db::Value(key + u'%'));
    if (keyed && kind == List::Enter)
        q.paramByName(QStringLiteral("CD")).setValue(db::Value(int64_t(lookups::wholeNumber(key))));
    q.open();
}

int TForm_tantou_sel::rows() {
    IBQuery1->fetchTo(INT32_MAX);
    return IBQuery1->recordCount();
}

void TForm_tantou_sel::fitName() {
    ui::GridColumns& c = DBGrid1->columns();
    c[2].setWidth(DBGrid1->width() - c[0].width() - c[1].width() - 24);
}

void TForm_tantou_sel::fitHeight(int roomNeeded) {
    ui::Form* main = lookups::editor();
    if (!main) return;
    const int room = main->height() - (top() - main->top());
    setHeight(room < roomNeeded ? room + 70 : rows() * 25 + 75);
    if (main->height() < 150) main->setHeight(150);
}

void TForm_tantou_sel::place() {
    ui::Form* main = lookups::editor();
    if (!main) return;
    if (main->height() < 150) main->setHeight(150);
    int t = gStaffPopupTop, l = gStaffPopupLeft;
    if (main->top() < gStaffPopupTop) gStaffPopupTop = main->top();
    if (t < 0) t = 0;
    if (l < 0) l = 0;
    if (t < main->top()) t = main->top();
    if (t < gStaffPopupTop) t = gStaffPopupTop;
    if (l < main->left()) l = main->left() + 10;
    const QRect desktop = ui::Screen::instance().workArea();
    if (l + kWidth > desktop.x() + desktop.width()) l = desktop.x() + desktop.width() - kWidth;
    if (l < 0) l = 10;
    if (l + kWidth > main->left() + main->width()) l = main->left() + main->width() - kWidth;
    setPosition(ui::Position::Designed);
    setBounds(l, t, kWidth, height());
}

void TForm_tantou_sel::FormShow(ui::Component*) {
    ui::GridColumns& c = DBGrid1->columns();
    c[0].setWidth(64);
    c[1].setWidth(80);
    c[2].setWidth(190);
    DBGrid1->setFocus();
    setWidth(kWidth);
    if (db::Database* shared = IBQuery1->database()) lookups::restartTransaction(*shared, *IBTransaction1, true);
    setImeMode(ui::ImeMode::Closed);
    lookups::installLineWheel(*DBGrid1);
    try {
        openList(List::Show);
    } catch (const std::exception&) {
        // Tried once more; a second failure reaches the error display.
        openList(List::Show);
    }
    IBQuery1->first();
    DBGrid1->setFocus();
    fitName();
    place();
    const int n = rows();
    if (n > 0) {
        setHeight(n * 20 + 80);
    } else {
        openList(List::Fallback);
        if (rows() == 0) ui::showMessage(QStringLiteral(u"社員登録で担当者を登録してください。"));
        setHeight(200);
    }
    IBQuery1->first();
    if (E_KEY->text().isEmpty()) E_KEY->setFocus();
}

void TForm_tantou_sel::FormClose(ui::Component*, ui::CloseAction&) {
    // Emptied first: its change searches, and the list and the transaction are closed after it.
    E_KEY->setText(QString());
    IBQuery1->close();
    IBTransaction1->setActive(false);
    gStaffSalesOnly = 0;
    gStaffEstimatorsOnly = 0;
}

void TForm_tantou_sel::E_KEYChange(ui::Component*) {
    openList(List::KeyChange);
    fitHeight(66);
}

void TForm_tantou_sel::E_KEYKeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    E_KEY->setText(readingForm(E_KEY->text()));
    openList(List::Enter);
    IBQuery1->first();
    fitName();
    fitHeight(rows() * 24 + 66);
    IBQuery1->first();
    DBGrid1->setFocus();
}

// Down leaves the key for the list, on its first row; the list's own Down then moves a row at a time.
void TForm_tantou_sel::E_KEYKeyDown(ui::Component*, int& key, ui::Shift shift) {
    if (key != ui::Key::Down || !shift.noModifiers()) return;
    key = 0;
    if (IBQuery1->active()) IBQuery1->first();
    DBGrid1->setFocus();
}

void TForm_tantou_sel::DBGrid1KeyPress(ui::Component*, QChar& key) { lookups::pickOnEnter(key, *BitBtn2); }

void TForm_tantou_sel::DBGrid1DblClick(ui::Component*) { BitBtn2->click(); }

void TForm_tantou_sel::DBGrid1Enter(ui::Component*) { lookups::installLineWheel(*DBGrid1); }

void TForm_tantou_sel::BitBtn2Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gStaffCode = lookups::textOf(*IBQuery1, QStringLiteral("CD"));
    gStaffName = lookups::textOf(*IBQuery1, QStringLiteral("NAME"));
}

namespace lookups {

int askStaff(StaffRole role, int top, int left) {
    TForm_tantou_sel* search = Form_tantou_sel;
    if (!search) return ui::ModalResult::Cancel;
    int& flag = role == StaffRole::Sales ? gStaffSalesOnly : gStaffEstimatorsOnly;
    flag = 1;
    gStaffPopupTop = top;
    gStaffPopupLeft = left;
    db::Query& q = *search->IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(kSelect);
    q.sql().add(QStringLiteral("where (DATE_02 is null) and e_date04 is null"));
    q.sql().add(role == StaffRole::Sales ? QStringLiteral("and KU_E>0") : QStringLiteral("and KU_S>0"));
    q.sql().add(QStringLiteral("order by CD_SORT,CD"));
    q.open();
    if (q.isEmpty()) {
        q.close();
        flag = 0;
        return ui::ModalResult::Cancel;
    }
    return search->showModal();
}

}  // namespace lookups
