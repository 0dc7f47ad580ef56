#pragma once

#include <QString>

// Where the program keeps its data: $QUORVANE_HOME, else $XDG_DATA_HOME/quorvane
// (~/.local/share/quorvane). Every path below it has one canonical spelling.
namespace ProgramFolder {

// The program folder, without a trailing slash.
QString Path();

// Points the program at another folder (tests use a temporary one); an empty path goes back to
// the environment's choice.
void SetPath(const QString& path);

QString DbFolder();          // <p>/DB
QString ConfigDbPath();      // <p>/DB/Config/Config.qzr
QString TemplateDbPath();    // <p>/DB/Template/Template.qzr
QString LogsFolder();        // <p>/Logs
QString WrapFolder(const QString& setName);                          // <p>/DB/<set>
QString WrapFilePath(const QString& setName, int year);              // <p>/DB/<set>/<set>_<year>.qzr

// Creates the program folder, its DB/Config and DB/Template folders, and a missing
// configuration or template database from the compiled-in scripts; brings an existing one up to
// the scripts this program carries. Returns false, with a reason in *error, when any of it fails.
bool Prepare(QString* error = nullptr);

}  // namespace ProgramFolder
