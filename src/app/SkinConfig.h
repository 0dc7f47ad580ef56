#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The skin file <p>/DB/Config/PictureConfig.xml maps picture keys to picture files, so that the
// program's pictures can be replaced without changing the program. Root element "Images", one
// child element per key (names match exactly), whose text is the file's path below the program
// folder, beginning with a slash.
namespace ModCommon {

// The text of the element "Images/<key>" of the XML file; nothing, with the reason in *why, when
// the file is missing or unreadable, or has no such element.
std::optional<QString> GetPicturePath(const QString& xmlPath, const QString& key, QString* why = nullptr);

}  // namespace ModCommon

namespace ModSkin {

QString ConfigPath();

// The picture file of a key: the program folder followed by the skin file's text for it. The
// file is read anew for every picture.
std::optional<QString> PictureFile(const QString& key, QString* why = nullptr);

// Every key the program loads, and the file of the program's own picture for each.
QStringList Keys();
QString DefaultFile(const QString& key);  // e.g. "/Skin/top.png"
// The program's own picture a key names, without folder or extension ("menu2", "onmenu2").
QString DefaultPictureName(const QString& key);

// Writes the skin file of the program's own pictures when there is none. False, with the reason,
// when it could not be written.
bool EnsureConfig(QString* why = nullptr);

}  // namespace ModSkin
