#pragma once

#include <QString>

class QWidget;

// The program's file dialogs. Qt's file list writes sizes and dates in the locale the desktop's
// LANG gave at start ("13 Dec 2026", "157 bytes"), not in the program's; these dialogs show them
// the program's way. Each answers "" when the user cancels.
namespace FileDialogs {

// `start` is a folder, or a file whose folder is shown with the file selected.
QString OpenFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
// `suggested` is the proposed file, with or without a folder; the user is asked before an
// existing file is replaced.
QString SaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
QString Folder(QWidget* parent, const QString& caption, const QString& start = QString());

}  // namespace FileDialogs
