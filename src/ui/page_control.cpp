#include "ui/page_control.h"

#include <exception>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

#include "ui/dispatch.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/trace.h"

namespace ui {
namespace {

constexpr int kTabHeight = 22;

// Tab clicks go through the page control's own change sequence, never Qt's.
class TabBar : public QTabBar {
  public:
    TabBar(PageControl* owner, QWidget* parent) : QTabBar(parent), owner_(owner) {
        setFocusPolicy(Qt::NoFocus);
        setDrawBase(false);
        setExpanding(false);
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const int i = tabAt(e->position().toPoint());
        if (i < 0) return;
        auto* page = static_cast<TabSheet*>(tabData(i).value<void*>());
        PageControl* o = owner_;
        dispatch([o, page] { o->userSelect(page); });
    }
    void mouseReleaseEvent(QMouseEvent*) override {}
    void wheelEvent(QWheelEvent*) override {}

  private:
    PageControl* owner_;
};

}  // namespace

class PageWidget : public QWidget {
  public:
    explicit PageWidget(PageControl* owner) : owner_(owner) {
        tabs = new TabBar(owner, this);
        area = new QWidget(this);
        area->setFocusPolicy(Qt::NoFocus);
    }
    TabBar* tabs;
    QWidget* area;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Left and Right switch to the neighbouring visible tab, as a user's change.
        const int step = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || owner_->activePage() == nullptr) return QWidget::keyPressEvent(e);
        const auto& pages = owner_->pages();
        for (int i = owner_->activePageIndex() + step; i >= 0 && i < int(pages.size()); i += step) {
            if (!pages[i]->tabVisible()) continue;
            PageControl* o = owner_;
            TabSheet* p = pages[i];
            dispatch([o, p] { o->userSelect(p); });
            return;
        }
    }

  private:
    PageControl* owner_;
};

TabSheet::TabSheet(PageControl* pageControl, const QString& name, const QString& caption)
    : Control(pageControl, name, new QWidget), caption_(caption) {
    initColor(colors::ButtonFace, true);
    pageControl->addPage(this);
}

PageControl* TabSheet::pageControl() const { return static_cast<PageControl*>(parent_); }

void TabSheet::setCaption(const QString& c) {
    caption_ = c;
    pageControl()->syncTabs();
}

void TabSheet::setTabVisible(bool v) {
    tabVisible_ = v;
    pageControl()->syncTabs();
}

int TabSheet::pageIndex() const {
    const auto& pages = pageControl()->pages();
    for (int i = 0; i < int(pages.size()); ++i)
        if (pages[i] == this) return i;
    return -1;
}

PageControl::PageControl(Control* parent, const QString& name) : Control(parent, name, new PageWidget(this)) {
    tabStop_ = true;
    initColor(colors::ButtonFace, true);
    setBounds(0, 0, 289, 193);
}

PageWidget* PageControl::pageWidget() const { return static_cast<PageWidget*>(widget_); }

QWidget* PageControl::containerWidget() const { return pageWidget()->area; }

QRect PageControl::pageRect() const {
    return QRect(4, kTabHeight + 4, std::max(0, width() - 8), std::max(0, height() - kTabHeight - 8));
}

void PageControl::clientResized() {
    const QRect r = pageRect();
    pageWidget()->tabs->setGeometry(2, 2, std::max(0, width() - 4), kTabHeight);
    pageWidget()->area->setGeometry(r);
    for (TabSheet* p : pages_) p->setBounds(0, 0, r.width(), r.height());
}

void PageControl::addPage(TabSheet* page) {
    pages_.push_back(page);
    const QRect r = pageRect();
    page->setBounds(0, 0, r.width(), r.height());
    if (!active_)
        active_ = page;
    else
        page->setVisible(false);
    syncTabs();
}

void PageControl::syncTabs() {
    TabBar* bar = pageWidget()->tabs;
    QSignalBlocker block(bar);
    while (bar->count() > 0) bar->removeTab(0);
    for (TabSheet* p : pages_) {
        if (!p->tabVisible()) continue;
        const int i = bar->addTab(p->caption());
        bar->setTabData(i, QVariant::fromValue<void*>(p));
        if (p == active_) bar->setCurrentIndex(i);
    }
}

void PageControl::setActivePage(TabSheet* n) {
    if (switching_)
        throw Error(
            QStringLiteral("cannot change the active page from inside a page's show or hide handler"));
    TabSheet* o = active_;
    if (n == o || (n && n->pageControl() != this)) return;
    Form* f = form();

    // 1. The focus leaves the old page for the page control.
    // What gets the focus back when the change is cancelled: the control on the old page that had it, also
    // when a click on a tab gave it to the page control just before.
    Control* focusOnOld = nullptr;
    if (f && o && f->activeControl() == this && f->previousActiveControl() &&
        o->contains(f->previousActiveControl()))
        focusOnOld = f->previousActiveControl();
    if (f && o && f->activeControl() && o->contains(f->activeControl()) && canFocus()) {
        focusOnOld = f->activeControl();
        f->focusControl(this, FocusCause::Code);
    }

    std::exception_ptr first;
    auto guarded = [&first](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    switching_ = true;
    if (showing()) shown_ = true;
    // 2. The new page is shown while the old one is still active. A show handler that ends in ui::Abort
    // (a sheet that could not be written back, reported already) cancels the change: the new page is hidden
    // again and the old one stays active, with the focus it had.
    if (n) {
        n->setVisible(true);
        entering_ = n;
        try {
            raise(*n, "onShow", n->onShow, n);
        } catch (const Abort&) {
            entering_ = nullptr;
            guarded([n] { n->setVisible(false); });
            switching_ = false;
            syncTabs();
            if (f && focusOnOld && f->activeControl() != focusOnOld && focusOnOld->canFocus())
                guarded([f, focusOnOld] { f->focusControl(focusOnOld, FocusCause::Code); });
            if (first) std::rethrow_exception(first);
            throw;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
        // Page controls on the new page that show for the first time.
        if (f) guarded([f, n] { firstShowingIn(*f, n); });
    }
    // 3. The old page is hidden; what its handler sets stands.
    if (o) {
        guarded([o] { o->setVisible(false); });
        guarded([o] { raise(*o, "onHide", o->onHide, o); });
    }
    // 4. The switch.
    active_ = n;
    entering_ = nullptr;
    syncTabs();
    switching_ = false;
    // 5. A focus left on the page control enters the new page.
    if (f && n && f->activeControl() == this) {
        guarded([f, n] {
            Control* next = nullptr;
            for (Control* c = f->findNextControl(n, true); c && n->contains(c); c = nullptr) next = c;
            if (next) f->focusControl(next, FocusCause::Tab);
        });
    }
    if (first) std::rethrow_exception(first);
}

void PageControl::firstShowing() {
    if (shown_ || !showing()) return;
    shown_ = true;
    TabSheet* n = active_;
    if (!n) return;
    n->setVisible(true);
    switching_ = true;
    try {
        raise(*n, "onShow", n->onShow, n);
    } catch (...) {
        switching_ = false;
        throw;
    }
    switching_ = false;
}

void PageControl::firstShowingIn(Form& form, const Control* within) {
    std::exception_ptr first;
    for (Component* c : form.components()) {
        auto* pc = dynamic_cast<PageControl*>(c);
        if (!pc || (within && !within->contains(pc))) continue;
        try {
            pc->firstShowing();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void PageControl::userSelect(TabSheet* page) {
    if (!enabled() || !showing() || page == active_) return;
    setActivePage(page);
    raise(*this, "onChange", onChange, this);
}

}  // namespace ui
