/*
 * Reads and creates the XML file that maps picture keys to picture files. PictureFile looks a key
 * up through GetPicturePath and puts the program folder in front of the text found. EnsureConfig
 * writes a first file from Keys and DefaultFile, so a key left out of Keys gets no element there
 * and a later lookup of it fails.
 */
#include "app/SkinConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"

namespace ModCommon {

std::optional<QString> GetPicturePath(const QString& xmlPath, const QString& key, QString* why) {
  QFile file(xmlPath);
  if (!file.open(QIODevice::ReadOnly)) {
    if (why) *why = QStringLiteral("无法打开皮肤配置文件") + xmlPath;
    return std::nullopt;
  }
  QXmlStreamReader xml(&file);
  int depth = 0;
  bool inImages = false;
  // Reading stops at the first match, so an XML error further down goes unnoticed; an error before
  // it ends the loop, because atEnd is also true after an error.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      if (depth == 1) {
        // Under any other root element no key can match, and the lookup ends without a picture.
        inImages = xml.name() == QStringLiteral("Images");
      } else if (depth == 2 && inImages && xml.name() == key) {
        return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
      }
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
  if (why) {
    *why = xml.hasError() ? QStringLiteral("皮肤配置文件有错误：") + xml.errorString()
                          : QStringLiteral("皮肤配置文件中没有图片") + key;
  }
  return std::nullopt;
}

}  // namespace ModCommon

namespace ModSkin {

QString ConfigPath() { return ProgramFolder::DbFolder() + QStringLiteral("/Config/PictureConfig.xml"); }

std::optional<QString> PictureFile(const QString& key, QString* why) {
  const std::optional<QString> text = ModCommon::GetPicturePath(ConfigPath(), key, why);
  if (!text) return std::nullopt;
  // Skin files written elsewhere may use backslashes.
  return ProgramFolder::Path() + QString(*text).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// 13 single names, then for both prefixes 5 buttons with 1 + 5 keys each, such as Menu2 and Menu20
// to Menu24: 73 in all.
QStringList Keys() {
  QStringList keys{QStringLiteral("TOPImage"), QStringLiteral("LeftImage"), QStringLiteral("Dot"),
                   QStringLiteral("MouseIcon"), QStringLiteral("Login"), QStringLiteral("About"),
                   QStringLiteral("RegStep1"), QStringLiteral("Right_Top"), QStringLiteral("Right_Bottom"),
                   QStringLiteral("book"), QStringLiteral("system"), QStringLiteral("initial"),
                   QStringLiteral("report")};
  for (const QString& prefix : {QStringLiteral("Menu"), QStringLiteral("OnMenu")}) {
    for (int i = 0; i < 5; ++i) {
      keys << prefix + QString::number(i);
      for (int n = 0; n < 5; ++n) keys << prefix + QString::number(i) + QString::number(n);
    }
  }
  return keys;
}

// Menu23 becomes menu2 and OnMenu23 becomes onmenu2, the character after the prefix being the
// button; Right_Top has no rule of its own and is only lowercased.
QString DefaultPictureName(const QString& key) {
  for (const QString& prefix : {QStringLiteral("OnMenu"), QStringLiteral("Menu")}) {
    if (key.startsWith(prefix) && key.size() > prefix.size()) {
      // Every stacking position of a button shows the same picture.
      return prefix.toLower() + key.at(prefix.size());
    }
  }
  if (key == QStringLiteral("TOPImage")) return QStringLiteral("top");
  if (key == QStringLiteral("LeftImage")) return QStringLiteral("left");
  if (key == QStringLiteral("MouseIcon")) return QStringLiteral("hand");
  return key.toLower();
}

QString DefaultFile(const QString& key) {
  return QStringLiteral("/Skin/") + DefaultPictureName(key) + QStringLiteral(".png");
}

bool EnsureConfig(QString* why) {
  // An existing file is kept as it is, even when keys are missing from it.
  if (QFileInfo::exists(ConfigPath())) return true;
  // QSaveFile writes to a temporary file, so a failure before the commit leaves no partial skin
  // file for the check above to accept next time.
  QSaveFile file(ConfigPath());
  if (!file.open(QIODevice::WriteOnly)) {
    if (why) *why = file.errorString();
    return false;
  }
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("Images"));
  for (const QString& key : Keys()) xml.writeTextElement(key, DefaultFile(key));
  xml.writeEndElement();
  xml.writeEndDocument();
  if (!ModCommon::CommitWhole(file)) {
    if (why) *why = file.errorString();
    return false;
  }
  return true;
}

}  // namespace ModSkin
