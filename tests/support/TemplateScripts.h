#pragma once

#include <QString>

// Year files as older programs made them: a program that carried only the template scripts up
// to some version made its template from them, and each new set's year file was a copy of it.

// The version the newest template script brings a database to.
int NewestTemplateVersion();

// Builds the database at `path` (replacing it) from the template scripts up to `version`.
void BuildFromTemplateScripts(const QString& path, int version);

// A set's year file at `version` in the program folder in use; its path.
QString MakeSetFileAtVersion(const QString& setName, int year, int version);
