#pragma once

#include <QString>
#include <functional>

// What the program asks of the desktop: a file name to save under, a file to read, and opening a
// file with the program the desktop associates with it. The window layer installs the real
// dialogs; tests install their own answers, so that nothing ever waits for a person.
namespace DesktopPorts {

// Answers the chosen path, or "" when the user cancelled. `filter` is a dialog filter such as
// "Excel 工作簿 (*.xlsx)".
using SaveFileChooser =
    std::function<QString(const QString& caption, const QString& suggestedPath, const QString& filter)>;
// Answers the chosen existing file, or "" when the user cancelled.
using OpenFileChooser =
    std::function<QString(const QString& caption, const QString& startPath, const QString& filter)>;
// True when a program was started for the file.
using FileOpener = std::function<bool(const QString& path)>;

// An empty function takes the installed one away.
void SetSaveFileChooser(SaveFileChooser chooser);
void SetOpenFileChooser(OpenFileChooser chooser);
void SetFileOpener(FileOpener opener);
bool HasSaveFileChooser();
bool HasOpenFileChooser();
bool HasFileOpener();

// With no chooser installed the suggested path is taken as it is.
QString ChooseSaveFile(const QString& caption, const QString& suggestedPath, const QString& filter);
// With no chooser installed nothing is chosen: reading a file needs someone to name it.
QString ChooseOpenFile(const QString& caption, const QString& startPath, const QString& filter);
// With no opener installed nothing is opened and the answer is false.
bool OpenWithDesktop(const QString& path);

}  // namespace DesktopPorts
