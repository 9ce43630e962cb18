#pragma once

#include <functional>

class QWidget;

// The main of a picture program: makes a new work area (or uses the folder given as the second argument),
// starts the program there under the given instance key, and once the start-up is complete calls prepare,
// which sets the scene and returns the window to save as the PNG named by the first argument (null: the whole
// screen, for a dialog over the editor). The work area
// is thrown away without a shut-down. Returns the process's exit status.
int runProgramScreenshot(int argc, char** argv, const char* instanceKey,
                         const std::function<QWidget*()>& prepare);
