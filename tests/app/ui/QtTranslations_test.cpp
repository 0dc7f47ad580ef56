/*
 * Installs the program's Qt translator and reads the texts of widgets built afterwards: the
 * standard dialog buttons and a line edit's context menu have to come up in Chinese.
 */
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/QtTranslations.h"

namespace {

TEST(QtTranslations, QtsOwnButtonsAndMenusSpeakChinese) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Qt's Chinese texts may come under either file name, so the test is skipped only when the
  // folder holds neither.
  if (!QFile::exists(folder + QStringLiteral("/qt_zh_CN.qm")) && !QFile::exists(folder + QStringLiteral("/qtbase_zh_CN.qm"))) {
    GTEST_SKIP() << "Qt's Chinese translations are not installed (qt6-translations-l10n)";
  }
  QTranslator* translator = ModQtTranslations::Install();
  ASSERT_NE(translator, nullptr);

  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
  // An edit box's context menu.
  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList items;
  for (const QAction* action : menu->actions()) items << action->text();
  EXPECT_EQ(items.filter(QStringLiteral("粘贴")).size(), 1);

  // The translator is taken off the application before it is deleted, so that later tests meet
  // Qt's untranslated texts.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
