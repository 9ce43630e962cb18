#pragma once

#include "ui/control.h"

namespace ui {

enum class Bevel { None, Raised, Lowered };

// A container with an optional centred caption; enter and exit run as for any container.
class Panel : public Control {
  public:
    Panel(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::Panel"); }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    Bevel bevelOuter() const { return bevel_; }
    void setBevelOuter(Bevel b);
    bool parentBackground() const { return parentColor(); }
    void setParentBackground(bool p) { setParentColor(p); }
    // The narrowest width a panel that places its controls itself (in onResize) can place them in; a page it
    // lies on counts it as needing that width, not the far edges of its controls. 0: the far edges.
    int narrowestWidth() const { return narrowestWidth_; }
    void setNarrowestWidth(int w);

    // Runs when the panel's client size has changed.
    NotifyEvent onResize;

  protected:
    void clientResized() override;

  private:
    QString caption_;
    Bevel bevel_ = Bevel::Raised;
    int narrowestWidth_ = 0;
};

// A row of controls placed left to right in creation order (the function-key rows).
class ToolBar : public Control {
  public:
    ToolBar(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::ToolBar"); }
    int buttonHeight() const { return buttonHeight_; }
    void setButtonHeight(int h);
    // Places the visible children again.
    void arrange();

  protected:
    void clientResized() override { arrange(); }
    void childChanged(Control*) override { arrange(); }

  private:
    int buttonHeight_ = 22;
    bool arranging_ = false;
};

}  // namespace ui
