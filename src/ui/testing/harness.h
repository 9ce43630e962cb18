#pragma once

#include <memory>

#include <QPoint>
#include <QString>

#include "ui/application.h"
#include "ui/testing/script.h"
#include "ui/testing/scripted_driver.h"
#include "ui/trace.h"
#include "ui/types.h"

namespace ui {
class ComboBox;
class DbGrid;
class Control;
class Form;
class TabSheet;
}  // namespace ui

namespace ui::testing {

// Drives the layer headless: an offscreen application, the scripted modal driver and a trace. Input goes
// through the layer's real routing. Unused script entries fail the test when the harness ends.
class Harness {
  public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Application& app() { return *app_; }
    Script& script() { return script_; }
    Trace& trace() { return trace_; }
    const ScriptedDriver& driver() const { return *driver_; }

    template <class T, class... Args>
    T* createForm(const QString& name, Args&&... args) {
        return app_->createForm<T>(name, std::forward<Args>(args)...);
    }

    // A key down and up at the focused control.
    void pressKey(int vk, Shift shift = {});
    void keyDown(int vk, Shift shift = {});
    void keyUp(int vk, Shift shift = {});
    // ASCII as key presses, other text as input-method commits.
    void typeText(const QString& text);
    void commitText(const QString& text);
    // Pastes through the clipboard and Ctrl+V.
    void paste(const QString& text);
    // A user's click (unlike control.click()), at the centre or at a point of the control.
    void click(Control& c, Shift shift = {});
    void clickAt(Control& c, QPoint p, Shift shift = {});
    void doubleClick(Control& c);
    void clickTab(TabSheet& page);
    // A user's click on a grid cell (row and column of the cells shown, from 0).
    void clickCell(DbGrid& grid, int row, int col, Shift shift = {});
    void doubleClickCell(DbGrid& grid, int row, int col);
    void clickTitle(DbGrid& grid, int col);
    void wheel(Control& c, int notches);
    // Opens a combo box's list and picks an item with the keyboard, or closes it unchanged (index -1).
    void pickItem(ComboBox& combo, int index);
    // The close box of a form's window.
    void closeBox(Form& f);

  private:
    std::unique_ptr<Application> app_;
    Script script_;
    ScriptedDriver* driver_;
    Trace trace_;
};

}  // namespace ui::testing
