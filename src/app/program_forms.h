#pragma once

namespace ui {
class Application;
}

// Creates the editor, the data module and every dialog once, in their fixed order; the editor comes first,
// so the others can bind to its connections by name.
void createProgramForms(ui::Application& app);
