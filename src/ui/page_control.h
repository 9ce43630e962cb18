#pragma once

#include <algorithm>
#include <vector>

#include <QRect>

#include "ui/control.h"

namespace ui {

class PageControl;
class PageWidget;
class PageScroller;
class Form;

// One page. A hidden tab leaves the page in place; code can still make it active.
// A page smaller than what its controls need (the places of its unaligned controls, the fixed sizes of its
// aligned ones and what their own controls need) scrolls: its client area keeps that size, scroll bars show
// where the page is smaller, and the aligned controls fill the client area as they would fill the page. A
// page as large as its controls need, or larger, has no scroll bars and its client area is the page.
class TabSheet : public Control {
  public:
    TabSheet(PageControl* pageControl, const QString& name, const QString& caption = {});
    QString className() const override { return QStringLiteral("ui::TabSheet"); }
    int clientWidth() const override { return content_.width(); }
    int clientHeight() const override { return content_.height(); }
    QWidget* containerWidget() const override;

    PageControl* pageControl() const;
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool tabVisible() const { return tabVisible_; }
    void setTabVisible(bool v);
    int pageIndex() const;

    NotifyEvent onShow;
    NotifyEvent onHide;

    // Scrolls the page so that c, a control on it, shows whole, or fills the page's view where it is larger.
    void scrollIntoView(const Control* c);
    // The same for a part of c (in c's coordinates), a grid's current cell say.
    void scrollIntoView(const Control* c, const QRect& part);
    // scrollIntoView on every page that holds c, the innermost first.
    static void scrollToShow(const Control* c);
    static void scrollToShow(const Control* c, const QRect& part);
    // The part of the client area the page's view shows, in client coordinates.
    QRect visibleClientRect() const;

  protected:
    void applyGeometry() override;
    void descendantChanged() override;
    int hiddenClientWidth() const override { return std::max(0, content_.width() - viewWidth_); }

  private:
    PageScroller* scroller() const;
    // Sizes the client area and the scroll bars to the page and what its controls need; true when the client
    // area or the part of its width that shows changed.
    bool fitContent();

    QString caption_;
    bool tabVisible_ = true;
    QSize content_;
    int viewWidth_ = 0;
    bool fitting_ = false;
};

// Pages with a tab bar. A change to another page runs, inside the call: the focus leaves the old page for
// the page control; the new page becomes visible and its onShow runs while activePage() still names the old
// one; the old page is hidden and its onHide runs; the new page becomes active; a focus left on the page
// control goes to the new page's first tab stop. A handler's exception does not stop the change; the first
// is rethrown at the end. Only a show handler's ui::Abort cancels it: the new page is hidden again, the old
// one stays active and gets its focus back, and the Abort goes on to the caller. The first time the page
// control is shown (its form shown, after the form's onShow and initial focus; or the page it lies on
// entered) the active page's onShow runs once, as for a change from no page.
class PageControl : public Control {
  public:
    PageControl(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::PageControl"); }

    const std::vector<TabSheet*>& pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    TabSheet* page(int i) const { return i >= 0 && i < pageCount() ? pages_[i] : nullptr; }
    TabSheet* activePage() const { return active_; }
    // The page the user sees: during a change, from the new page's onShow on, the new page (activePage()
    // still names the old one then); at other times the active page.
    TabSheet* shownPage() const { return entering_ ? entering_ : active_; }
    void setActivePage(TabSheet* page);
    int activePageIndex() const { return active_ ? active_->pageIndex() : -1; }
    void setActivePageIndex(int i) { setActivePage(page(i)); }

    // After a user's change of page.
    NotifyEvent onChange;

    bool takesFocusOnClick() const override { return true; }
    QWidget* containerWidget() const override;
    // Layer internals.
    void userSelect(TabSheet* page);
    // Runs the active page's onShow when the page control shows for the first time; later calls do nothing.
    void firstShowing();
    // firstShowing() of every page control of `form` that lies inside `within` (the whole form when null).
    static void firstShowingIn(Form& form, const Control* within);
    void addPage(TabSheet* page);
    void syncTabs();
    // The area pages fill.
    QRect pageRect() const;

  protected:
    void clientResized() override;

  private:
    PageWidget* pageWidget() const;
    std::vector<TabSheet*> pages_;
    TabSheet* active_ = nullptr;
    TabSheet* entering_ = nullptr;  // the page a change is showing, until it becomes active
    bool switching_ = false;
    bool shown_ = false;  // a page's onShow ran while the page control was showing
};

}  // namespace ui
