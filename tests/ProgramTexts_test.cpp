// The program's texts are UTF-8 in its sources. A Latin-1 view of a literal that holds Chinese reads
// each of its bytes as a character of its own, so a caption compared with it never matches: the
// voucher window's 清除(F2) and 新建(F2) tests were once silently false that way.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/ShippedResources.h"

namespace {

TEST(ProgramTexts, NoLatin1LiteralHoldsCharactersBeyondAscii) {
  const QString sources = QDir::cleanPath(ShippedResourcesDir() + QStringLiteral("/../src"));
  ASSERT_TRUE(QFile::exists(sources + QStringLiteral("/vouchers/ui/frmBillNew.cpp"))) << sources.toStdString();
  // A literal handed to a Latin-1 type, or given the Latin-1 suffix, with a character beyond ASCII.
  static const QRegularExpression latin1(QStringLiteral(
      R"((QLatin1String|QLatin1StringView|QLatin1Char|fromLatin1)\s*\(\s*["']([^"'\\]|\\.)*[^\x{0}-\x{7f}])"
      R"(|"([^"\\]|\\.)*[^\x{0}-\x{7f}]([^"\\]|\\.)*"_L1)"));
  QStringList found;
  QDirIterator files(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (latin1.match(lines[i]).hasMatch()) {
        found << file.fileName().mid(sources.size() + 1) + QLatin1Char(':') + QString::number(i + 1);
      }
    }
  }
  EXPECT_EQ(found, QStringList{});
}

}  // namespace
