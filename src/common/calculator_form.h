#pragma once

#include <array>

#include <QString>

#include "ui/buttons.h"
#include "ui/edit.h"
#include "ui/form.h"

// The calculator "計算式": the opener writes a start text into Edit1 and shows it modally. Result 1 (OK or
// Enter) leaves the answer in gCalcResult (0 no answer, 0.00001 for an answer of 0); result 2 is cancel.
class Tkeisan_in : public ui::Form {
  public:
    Tkeisan_in();
    ~Tkeisan_in() override;

    ui::Edit* Edit1 = nullptr;  // the line
    ui::Edit* Edit2 = nullptr;  // the caption line below the keys
    // SpeedButton1 .. SpeedButton24 at index 1 .. 24.
    std::array<ui::SpeedButton*, 25> SpeedButtons{};
    ui::BitButton* BitBtn2 = nullptr;  // "OK"

    void FormShow(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void Edit1KeyPress(ui::Component* sender, QChar& key);
    void BitBtn2Click(ui::Component* sender);

  private:
    void append(const QString& s);
    void caretToEnd();
    // "=": the line becomes its value; an invalid expression changes nothing.
    void evaluateLine();
};

inline Tkeisan_in* keisan_in = nullptr;
