#pragma once

#include <functional>

#include <QString>

class QWidget;

// The main of a picture program: makes a new work area (or uses the folder given as the second argument),
// starts the program there under the given instance key, and once the start-up is complete calls prepare,
// which sets the scene and returns the window to save as the PNG named by the first argument (null: the whole
// screen, for a dialog over the editor). The work area
// is thrown away without a shut-down. Returns the process's exit status.
int runProgramScreenshot(int argc, char** argv, const char* instanceKey,
                         const std::function<QWidget*()>& prepare);

// The same start for a program that takes several pictures: once the start-up is complete, take gets the
// first argument (a file or a folder, made absolute) and returns whether every picture was saved.
int runProgramPictures(int argc, char** argv, const char* instanceKey,
                       const std::function<bool(const QString& target)>& take);

// Saves a picture of the window (null: the whole screen) as the PNG file and says so on stderr.
bool savePicture(QWidget* window, const QString& file);
