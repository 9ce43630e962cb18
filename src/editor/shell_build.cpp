// The editor's main menu and the wiring of the shell's handlers.
#include "editor/form1.h"

namespace {

ui::MenuItem* item(ui::MenuItem* parent, const char* name, const char16_t* caption) {
    return new ui::MenuItem(parent, QString::fromLatin1(name), QString::fromUtf16(caption));
}

}  // namespace

void TForm1::buildMenuBar() {
    MainMenu1 = new ui::MainMenu(this, QStringLiteral("MainMenu1"));
    File1 = new ui::MenuItem(MainMenu1, QStringLiteral("File1"), QStringLiteral(u"ファイル &F"));
    New1 = item(File1, "New1", u"新規作成");
    New1->setHint(QStringLiteral(u"編集中の見積を消して新規入力状態にします。"));
    N1 = item(File1, "N1", u"見積呼出");
    N1->setHint(QStringLiteral(u"見積一覧表から見積を呼び出します。"));
    N2 = item(File1, "N2", u"見積登録");
    N2->setHint(QStringLiteral(u"編集中の見積を登録します。"));
    buildTransferFiles();
    buildRegister();
    N16 = item(File1, "N16", u"メンテナンス");
    N5 = item(File1, "N5", u"見積終了");
}

void TForm1::buildShell() {
    He1 = new ui::MenuItem(MainMenu1, QStringLiteral("He1"), QStringLiteral(u"ツール &T"));
    Print1 = new ui::MenuItem(MainMenu1, QStringLiteral("Print1"), QStringLiteral(u"印刷 &P"));
    Print1->setHint(QStringLiteral(u"見積書・実行予算書を印刷します。"));
    Help1 = new ui::MenuItem(MainMenu1, QStringLiteral("Help1"), QStringLiteral(u"ﾍﾙﾌﾟ(&H)"));

    CAD1 = item(He1, "CAD1", u"CAD取込");
    N3 = item(He1, "N3", u"部材マスター");
    N8 = item(He1, "N8", u"得意先マスター");
    N10 = item(He1, "N10", u"仕入先マスター");
    N9 = item(He1, "N9", u"社員マスター");
    N11 = item(He1, "N11", u"メンテナンス");
    TAX_HENKOU = item(He1, "TAX_HENKOU", u"税率マスター");
    N26 = item(Help1, "N26", u"見積作成マニュアル参照");
    N17 = item(Help1, "N17", u"動画マニュアル");
    HPQA1 = item(Help1, "HPQA1", u"Q　＆　A　ホームページへ");
    N12 = item(Help1, "N12", u"通信サポート");

    using Handler = void (TForm1::*)(ui::Component*);
    auto wire = [this](ui::NotifyEvent& event, Handler h) {
        event = [this, h](ui::Component* s) { (this->*h)(s); };
    };
    wire(TabSheet1->onShow, &TForm1::TabSheet1Show);
    wire(TabSheet1->onHide, &TForm1::TabSheet1Hide);
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };

    wire(SpeedButton19->onClick, &TForm1::SpeedButton19Click);
    wire(SpeedButton20->onClick, &TForm1::SpeedButton20Click);
    wire(SpeedButton21->onClick, &TForm1::SpeedButton21Click);
    wire(SpeedButton22->onClick, &TForm1::SpeedButton22Click);
    wire(SpeedButton24->onClick, &TForm1::SpeedButton24Click);
    wire(SpeedButton25->onClick, &TForm1::SpeedButton25Click);
    wire(SpeedButton26->onClick, &TForm1::SpeedButton26Click);

    wire(N5->onClick, &TForm1::N5Click);
    wire(New1->onClick, &TForm1::New1Click);
    wire(N1->onClick, &TForm1::N1Click);
    wire(N2->onClick, &TForm1::N2Click);
    wire(N3->onClick, &TForm1::N3Click);
    wire(N26->onClick, &TForm1::N26Click);
    wire(N17->onClick, &TForm1::N17Click);
    wire(HPQA1->onClick, &TForm1::HPQA1Click);
    wire(N12->onClick, &TForm1::N12Click);
    // Items that only click a key of the cover.
    const std::pair<ui::MenuItem*, ui::SpeedButton*> forwards[] = {
        {N16, SpeedButton24}, {CAD1, SpeedButton19}, {N8, SpeedButton20},        {N10, SpeedButton21},
        {N9, SpeedButton26},  {N11, SpeedButton24},  {TAX_HENKOU, SpeedButton25}};
    for (const auto& [menuItem, key] : forwards) menuItem->onClick = [key](ui::Component*) { key->click(); };
    wirePrintHooks();
}
