#pragma once

#include <functional>

#include "lookup_fixture.h"
#include "materials/material_picker.h"

// The editor with its databases, the lookup dialogs and the material picker, over a small catalogue:
// large work types 1 "仮設" and 2 "設備"; middle ones (1,1) "足場", (1,2) "養生", (2,1) "給排水"; and
// materials of (1,1), (1,2), (2,1) and one without a work type. The picker's globals start as in a new
// process.
class MaterialFixture : public LookupFixture {
  protected:
    void SetUp() override;

    // A material; the texts go in as given, an empty one as null.
    struct Material {
        int number;
        const char* large;  // "" for null
        const char* middle;
        QString name;
        QString spec;
        const char* price = "";
        const char* cost = "";
        const char* supplier = "";
        const char* digits = "";
    };
    void addMaterials(const std::vector<Material>& materials);
    // Shows the picker at the context, runs drive inside the showing, returns the result.
    int pick(int large, int middle, const std::function<void(TForm_bu_sel&)>& drive);
    TForm_bu_sel& picker() { return *Form_bu_sel; }
    // NAME01 of the material list's rows in order.
    QStringList listedNames();
    QStringList handOver(const QString& columns);
};
