// The editor window's creation settings and the sizing of its function-key bar.
#include <algorithm>

#include "common/file_helpers.h"
#include "editor/form1.h"
#include "editor/key_rules.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace {

constexpr int kMaxRestoredWidth = 1979;
constexpr int kHeightBelowScreen = 150;
constexpr int kKeyBarHeight = 42;

}  // namespace

void TForm1::FormCreate(ui::Component*) {
    if (ui::Application* app = ui::Application::instance()) setCaption(app->title());
    PageControl1->setActivePage(TabSheet1);
    for (ui::TabSheet* page : {TabSheet5, TabSheet6, TabSheet7, TabSheet8, TabSheet9, TabSheet10})
        page->setTabVisible(false);
    PageControl1->setActivePage(TabSheet1);

    // The size the window takes when the user restores it from maximised.
    const ui::Screen& screen = ui::Screen::instance();
    setWidth(std::min(screen.width(), kMaxRestoredWidth));
    setHeight(screen.height() - kHeightBelowScreen);

    // A folder that cannot be made is not reported here; the local database cannot be created in it later.
    ForceFolder(QStringLiteral("..\\LOCAL"));
    ForceFolder(QStringLiteral("..\\LOCAL\\mitumori"));
}

void TForm1::FormResize(ui::Component*) {
    const int w = width();
    for (int i = 0; i < 12; ++i) {
        keyRow[i]->setWidth(keyButtonWidth(w));
        shiftRow[i]->setWidth(keyButtonWidth(w));
        legendRow[i]->setWidth(keyButtonWidth(w));
    }
    SB12->setWidth(lastKeyButtonWidth(w));
    SBS_12->setWidth(lastKeyButtonWidth(w));
    Panel6->setHeight(kKeyBarHeight);
}
