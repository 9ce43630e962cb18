#include "program_fixture.h"

#include "app/program_forms.h"
#include "editor/globals.h"

void ProgramFixture::SetUp() {
    ShellFixture::SetUp();
    gCurrentTaxRate = 10;
    start();
    ASSERT_TRUE(gStartupComplete);
}

void ProgramFixture::createForms(ui::testing::Harness& harness) { createProgramForms(harness.app()); }
