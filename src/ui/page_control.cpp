#include "ui/page_control.h"

#include <algorithm>
#include <exception>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include "ui/dispatch.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/panel.h"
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

// A page's view over its client area. The page sets the scroll bars itself (the layer's geometry decides
// when they show); the client area is the scrolled widget, transparent like a page without scroll bars.
class PageScroller : public QScrollArea {
  public:
    PageScroller() {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        content = new QWidget;
        content->setFocusPolicy(Qt::NoFocus);
        setWidget(content);
        content->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
    }
    QWidget* content;

  protected:
    // Keys the focused control leaves go on to the page control, as on a page without scroll bars.
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};

namespace {

// The client size the controls inside c need: the far edges of its unaligned controls, and the fixed sizes
// of its aligned ones with what their own controls need (a panel that places its controls itself the
// narrowest width it can place them in). Pages of a page control scroll by themselves.
QSize neededClientSize(const Control& c) {
    if (dynamic_cast<const PageControl*>(&c)) return {};
    int w = 0, h = 0;
    int stackedHeight = 0, stackedWidth = 0;  // top and bottom rows; left and right columns
    int rowsWidth = 0, columnsHeight = 0, clientWidth = 0, clientHeight = 0;
    for (const Control* child : c.children()) {
        if (!child->visible()) continue;
        if (child->align() == Align::None) {
            w = std::max(w, child->left() + child->width());
            h = std::max(h, child->top() + child->height());
            continue;
        }
        QSize inner = neededClientSize(*child) +
                      QSize(child->width() - child->clientWidth(), child->height() - child->clientHeight());
        if (auto* panel = dynamic_cast<const Panel*>(child); panel && panel->narrowestWidth() > 0)
            inner.setWidth(panel->narrowestWidth());
        switch (child->align()) {
            case Align::Top:
            case Align::Bottom:
                stackedHeight += child->height();
                rowsWidth = std::max(rowsWidth, inner.width());
                break;
            case Align::Left:
            case Align::Right:
                stackedWidth += child->width();
                columnsHeight = std::max(columnsHeight, inner.height());
                break;
            default:
                clientWidth = std::max(clientWidth, inner.width());
                clientHeight = std::max(clientHeight, inner.height());
                break;
        }
    }
    w = std::max({w, rowsWidth, stackedWidth + clientWidth});
    h = std::max(h, stackedHeight + std::max(columnsHeight, clientHeight));
    return {w, h};
}

// Moves the view along one axis so that [start, start + length) shows, with a margin where there is room;
// a part longer than the view shows from its start.
void scrollAxis(QScrollBar* bar, int start, int length, int view) {
    constexpr int kMargin = 50;
    const int margin = std::clamp((view - length) / 2, 0, kMargin);
    int v = bar->value();
    if (length > view)
        v = start;
    else if (start - margin < v)
        v = start - margin;
    else if (start + length + margin > v + view)
        v = start + length + margin - view;
    bar->setValue(std::clamp(v, bar->minimum(), bar->maximum()));
}

}  // namespace

TabSheet::TabSheet(PageControl* pageControl, const QString& name, const QString& caption)
    : Control(pageControl, name, new PageScroller), caption_(caption) {
    initColor(colors::ButtonFace, true);
    pageControl->addPage(this);
}

PageScroller* TabSheet::scroller() const { return static_cast<PageScroller*>(widget_); }

QWidget* TabSheet::containerWidget() const { return scroller()->content; }

void TabSheet::applyGeometry() {
    Control::applyGeometry();
    const QSize old = content_;
    // A new client size lays the controls out again (setBounds); a new view over the same one narrows or
    // widens the controls that scroll themselves.
    if (fitContent() && content_ == old) realign();
}

void TabSheet::descendantChanged() {
    if (fitting_) return;
    if (fitContent()) {
        fitting_ = true;
        realign();
        clientResized();
        fitting_ = false;
    }
}

bool TabSheet::fitContent() {
    const QSize oldContent = content_;
    const int oldView = viewWidth_;
    PageScroller* s = scroller();
    const QSize need = neededClientSize(*this);
    // The bars as the scroll area lays them out.
    const int across = s->verticalScrollBar()->sizeHint().width();
    const int down = s->horizontalScrollBar()->sizeHint().height();
    bool hbar = false, vbar = false;
    for (int i = 0; i < 2; ++i) {
        hbar = need.width() > width() - (vbar ? across : 0);
        vbar = need.height() > height() - (hbar ? down : 0);
    }
    const QSize view(std::max(0, width() - (vbar ? across : 0)), std::max(0, height() - (hbar ? down : 0)));
    content_ = need.expandedTo(view);
    viewWidth_ = view.width();
    s->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    s->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    s->content->resize(content_);
    // The ranges at once, also on a page that is hidden (Qt sets them when the resize reaches the area).
    s->horizontalScrollBar()->setRange(0, content_.width() - view.width());
    s->horizontalScrollBar()->setPageStep(view.width());
    s->verticalScrollBar()->setRange(0, content_.height() - view.height());
    s->verticalScrollBar()->setPageStep(view.height());
    return content_ != oldContent || viewWidth_ != oldView;
}

QRect TabSheet::visibleClientRect() const {
    const PageScroller* s = scroller();
    const int across = s->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                           ? s->verticalScrollBar()->sizeHint().width()
                           : 0;
    const int down = s->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                         ? s->horizontalScrollBar()->sizeHint().height()
                         : 0;
    return QRect(s->horizontalScrollBar()->value(), s->verticalScrollBar()->value(),
                 std::max(0, width() - across), std::max(0, height() - down));
}

void TabSheet::scrollIntoView(const Control* c) {
    if (c) scrollIntoView(c, c->widget()->rect());
}

void TabSheet::scrollIntoView(const Control* c, const QRect& part) {
    if (!c || c == this || !contains(c)) return;
    PageScroller* s = scroller();
    const QRect r(c->widget()->mapTo(s->content, part.topLeft()), part.size());
    const QRect view = visibleClientRect();
    scrollAxis(s->horizontalScrollBar(), r.x(), r.width(), view.width());
    scrollAxis(s->verticalScrollBar(), r.y(), r.height(), view.height());
}

void TabSheet::scrollToShow(const Control* c) {
    if (c) scrollToShow(c, c->widget()->rect());
}

void TabSheet::scrollToShow(const Control* c, const QRect& part) {
    for (Control* p = c ? c->parent() : nullptr; p; p = p->parent())
        if (auto* page = dynamic_cast<TabSheet*>(p)) page->scrollIntoView(c, part);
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
