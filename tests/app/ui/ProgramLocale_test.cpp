// The program speaks Chinese on a desktop whose LANG is English: Qt's file dialog, as the program
// shows it for its exports and backups, has no English left in its labels, buttons or file list.

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "app/ui/ProgramLocale.h"
#include "grid/ui/DesktopServices.h"
#include "report/DesktopPorts.h"

namespace {

// A word of Latin letters in a text meant to be Chinese.
bool HasEnglish(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  return word.match(text).hasMatch();
}

// What the dialog shows, read while it is open.
struct Seen {
  bool open = false;
  bool listed = false;  // the folder's entries came within the wait
  QStringList english;  // "where: text"
  QString folderType;
  QString fileSize;
  QString fileModified;
  QString largeFileSize;
};

// The dialog's folder holds the folder, the file and a larger file of 620 KiB.
const QString kLargeFile = QStringLiteral("账套.qzr");
constexpr int kLargeFileBytes = 620 * 1024;

void Read(QFileDialog* dialog, const QString& folderName, const QString& fileName, Seen* seen) {
  seen->open = true;
  auto flag = [seen](const QString& where, const QString& text) {
    if (HasEnglish(text)) seen->english << where + QStringLiteral(": ") + text;
  };
  for (const QLabel* label : dialog->findChildren<QLabel*>()) flag(label->objectName(), label->text());
  for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    flag(button->objectName(), button->text());
    flag(button->objectName(), button->toolTip());
  }
  auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  const QAbstractItemModel* model = list->model();
  // The list is filled in the background.
  seen->listed = QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) >= 3; }, 5000);
  for (int column = 0; column < model->columnCount(list->rootIndex()); ++column) {
    flag(QStringLiteral("header"), model->headerData(column, Qt::Horizontal).toString());
  }
  for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
    auto cell = [&](int column) { return model->index(row, column, list->rootIndex()).data().toString(); };
    if (cell(0) == folderName) seen->folderType = cell(2);
    if (cell(0) == fileName) {
      seen->fileSize = cell(1);
      seen->fileModified = cell(3);
    }
    if (cell(0) == kLargeFile) seen->largeFileSize = cell(1);
  }
  AppWindows::Screenshot(dialog, QStringLiteral("FileDialog"));
}

class ProgramLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModProgramLocale::Install();
    DesktopServices::InstallIfMissing();
  }
  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetOpenFileChooser({});
    DesktopPorts::SetFileOpener({});
  }
};

TEST_F(ProgramLocaleTest, TheFileDialogHasNoEnglishLeft) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folderName = QStringLiteral("账簿");
  const QString fileName = QStringLiteral("备忘.txt");
  ASSERT_TRUE(QDir(dir.path()).mkdir(folderName));
  const QDateTime modified(QDate(2023, 12, 13), QTime(9, 5));
  {
    QFile file(dir.filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("备忘");
    // Written out first, or the close would date it now.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  {
    QFile large(dir.filePath(kLargeFile));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_EQ(large.write(QByteArray(kLargeFileBytes, 'x')), kLargeFileBytes);
  }

  Seen seen;
  QTimer::singleShot(0, qApp, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    Read(dialog, folderName, fileName, &seen);
    dialog->reject();
  });
  DesktopPorts::ChooseOpenFile(QStringLiteral("选择路径"), dir.path(), QStringLiteral("所有文件 (*)"));

  ASSERT_TRUE(seen.open);
  ASSERT_TRUE(seen.listed);
  // A desktop's own dialog would speak the desktop's language.
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
  EXPECT_TRUE(seen.english.isEmpty()) << seen.english.join(u'\n').toStdString();
  EXPECT_EQ(seen.folderType, QStringLiteral("文件夹"));
  EXPECT_EQ(seen.fileSize, QStringLiteral("6 字节"));
  // Sizes in the units the accountant's desktops show, kB and MB of 1,024, not KiB.
  EXPECT_EQ(seen.largeFileSize.toStdString(), "620.00 kB");
  EXPECT_EQ(seen.fileModified, QStringLiteral("2023/12/13 09:05"));
  // The dialog's short dates and month names, as Qt writes them anywhere else.
  for (const QString& date : {QLocale().toString(modified.date(), QLocale::ShortFormat),
                              QLocale().toString(modified.date(), QStringLiteral("MMM"))}) {
    EXPECT_FALSE(HasEnglish(date)) << date.toStdString();
  }
}

}  // namespace
