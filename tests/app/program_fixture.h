#pragma once

#include "editor/shell_fixture.h"

// The whole program in the shell fixture's work area: every form created as the entry creates them, and the
// editor shown, so its complete start-up runs.
class ProgramFixture : public ShellFixture {
  protected:
    void SetUp() override;
    void createForms(ui::testing::Harness& harness) override;
};
