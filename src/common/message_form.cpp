#include "common/message_form.h"

#include <algorithm>

#include "common/globals.h"
#include "common/message_details.h"
#include "ui/measure.h"
#include "ui/message_text.h"
#include "ui/screen.h"

namespace {

constexpr int kMinWidth = 296;
constexpr int kDetailsHeight = 150;  // the details' memo, below the buttons when opened
constexpr int kLabelMargins = 48;    // the box's width beside its label's
constexpr int kScreenMargin = 16;    // kept free of the box on either side of the screen

QString gDetails;  // of the message in LABEL
const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");

}  // namespace

TMASSAGE_FORM::TMASSAGE_FORM() {
    setCaption(QStringLiteral("確認"));
    setClientWidth(280);
    setClientHeight(105);
    setFont(ui::Font(QStringLiteral("Tahoma"), 11));
    setBorderIcons(true, false, false);
    setColor(ui::colors::ButtonHighlight);
    setKeyPreview(true);

    LABEL = new ui::Label(this, QStringLiteral("LABEL"));
    LABEL->setFont(ui::Font(kFixedGothic, 16));
    LABEL->setAutoSize(true);
    LABEL->setLeft(8);
    LABEL->setTop(13);

    BitBtn1 = new ui::BitButton(this, QStringLiteral("BitBtn1"));
    BitBtn1->setBounds(8, 74, 129, 31);
    BitBtn1->setFont(ui::Font(kFixedGothic, 16));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setCaption(QStringLiteral("ＯＫ"));
    BitBtn1->setTabOrder(0);

    BitBtn2 = new ui::BitButton(this, QStringLiteral("BitBtn2"));
    BitBtn2->setBounds(143, 74, 129, 31);
    BitBtn2->setFont(ui::Font(kFixedGothic, 16));
    BitBtn2->setModalResult(ui::ModalResult::Cancel);
    BitBtn2->setCancel(true);
    BitBtn2->setCaption(QStringLiteral("いいえ &N"));

    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(32, 64, 185, 191);
    Memo1->setFont(ui::Font(kFixedGothic, 16));
    Memo1->setWordWrap(true);
    Memo1->setVisible(false);

    // A message with details (an engine's text) shows them on "詳細", in a memo below the buttons.
    auto* details = new ui::BitButton(this, QStringLiteral("DetailsButton"));
    details->setBounds(143, 74, 129, 31);
    details->setFont(ui::Font(kFixedGothic, 16));
    details->setCaption(QStringLiteral(u"詳細"));
    details->setVisible(false);
    auto* memo = new ui::Memo(this, QStringLiteral("DetailsMemo"));
    memo->setBounds(8, 112, 264, kDetailsHeight);
    memo->setFont(ui::Font(QStringLiteral("Tahoma"), 11));
    memo->setWordWrap(true);
    memo->setReadOnly(true);
    memo->setTabStop(false);
    memo->setVisible(false);
    details->onClick = [this, memo](ui::Component*) {
        const bool open = !memo->visible();
        memo->setVisible(open);
        setHeight(height() + (open ? 1 : -1) * (kDetailsHeight + 8));
    };

    onShow = [this](ui::Component* sender) { FormShow(sender); };
}

TMASSAGE_FORM::~TMASSAGE_FORM() {
    if (MASSAGE_FORM == this) MASSAGE_FORM = nullptr;
}

void TMASSAGE_FORM::FormShow(ui::Component*) {
    auto* details = ui::componentAs<ui::BitButton>(findComponent(QStringLiteral("DetailsButton")));
    auto* memo = ui::componentAs<ui::Memo>(findComponent(QStringLiteral("DetailsMemo")));
    setTopmost(true);
    // The box fits the screen: a line wider than the screen allows the label breaks, as a wrapping edit
    // would (a Japanese sentence at any character), and the box counts the lines the label shows.
    LABEL->setWrapWidth(ui::Screen::instance().workArea().width() - 2 * kScreenMargin - kLabelMargins);
    const QStringList shown = LABEL->shownLines();
    const bool broken = shown.size() > ui::measure::splitLines(LABEL->caption()).size();
    int w = LABEL->width() + kLabelMargins;

    Memo1->clear();
    Memo1->setWidth(LABEL->width() + 2);
    Memo1->setText(LABEL->caption());
    QStringList lines = broken ? shown : Memo1->lines();
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    const int lineCount = int(lines.size());

    w = std::max(w, kMinWidth);
    const bool withDetails = !gDetails.isEmpty();
    // A question's buttons stand either side of the middle; the details' button goes beside them.
    if (withDetails && gMessageKind == 1) w = std::max(w, 2 * (BitBtn1->width() + 4 + details->width()) + 16);
    if (gMessageKind == 0) {
        BitBtn2->hide();
        BitBtn1->setCaption(QStringLiteral("ＯＫ"));
        BitBtn1->setDefault(true);
        BitBtn1->setLeft(withDetails ? w / 2 - BitBtn1->width() - 4 : w / 2 - BitBtn1->width() / 2);
        details->setLeft(w / 2);
    }
    if (gMessageKind == 1) {
        BitBtn1->setCaption(QStringLiteral("はい &Y"));
        BitBtn2->setCaption(QStringLiteral("いいえ &N"));
        BitBtn2->show();
        BitBtn1->setDefault(false);
        BitBtn2->setDefault(true);
        BitBtn2->setFocus();
        BitBtn1->setLeft(w / 2 - BitBtn1->width() - 4);
        BitBtn2->setLeft(w / 2);
        details->setLeft(w / 2 + BitBtn2->width() + 4);
    }
    const int h = 22 * lineCount + 120;
    setWidth(w);
    setHeight(h);
    BitBtn1->setTop(h - BitBtn1->height() - 50);
    BitBtn2->setTop(h - BitBtn2->height() - 50);
    details->setTop(h - details->height() - 50);
    details->setVisible(withDetails);
    memo->setVisible(false);
    memo->setText(gDetails);
    memo->setBounds(8, h - 50 + 8, clientWidth() - 16, kDetailsHeight);
    setTopmost(true);
}

const QString& messageBoxDetails() { return gDetails; }

int showMessageBox(int kind, const QString& text) {
    gMessageKind = kind;
    const ui::MessageParts parts = ui::splitDetails(text);
    MASSAGE_FORM->LABEL->setCaption(parts.text);
    gDetails = parts.details;
    MASSAGE_FORM->setPosition(ui::Position::MainFormCenter);
    return MASSAGE_FORM->showModal();
}
