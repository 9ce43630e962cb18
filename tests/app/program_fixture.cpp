#include "program_fixture.h"

#include "app/program_forms.h"
#include "editor/globals.h"
#include "support/set_up_times.h"

void ProgramFixture::SetUp() {
    ShellFixture::SetUp();
    gCurrentTaxRate = 10;
    start();
    ASSERT_TRUE(gStartupComplete);
    testsupport::setUpDone("ProgramFixture");
}

void ProgramFixture::createForms(ui::testing::Harness& harness) { createProgramForms(harness.app()); }
