#include "grid/ui/FileDialogs.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace FileDialogs {
namespace {

// A file's size as the list shows it: kB and MB of 1,024 bytes, as the desktops the accountants
// know write them ("620.00 kB"), not Qt's "620.00 KiB"; small files in 字节.
QString SizeText(qint64 bytes) { return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat); }

// QFileSystemModel's columns: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kModifiedColumn = 3;

// The file list's size and modification columns in the program's locale; the others as Qt
// gives them.
class ProgramLocaleColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        return files->isDir(source) ? QIdentityProxyModel::data(index, role)
                                    : QVariant(SizeText(files->size(source)));
      case kModifiedColumn:
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }
};

QTreeView* FileList(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }

// Qt makes the size, type and date columns as wide as its English texts; ours are wider. A width
// the user gave them before is kept when it is larger.
void WidenColumns(QFileDialog& dialog) {
  QTreeView* list = FileList(dialog);
  if (!list) return;
  const QFontMetrics metrics(list->font());
  const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
  const QLocale locale;
  const std::pair<int, QString> widest[] = {
      {kSizeColumn, SizeText(999 * 1024 + 1000)},  // "999.98 kB"
      {kTypeColumn, QStringLiteral("纯文本文档")},
      {kModifiedColumn, locale.toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat)}};
  QHeaderView* header = list->header();
  for (const auto& [column, text] : widest) {
    header->resizeSection(column, std::max(header->sectionSize(column), metrics.horizontalAdvance(text) + padding));
  }
}

// Once the dialog is up and laid out, makes it as much wider as its list needs to show every
// column whole, within the screen.
void FitWidthToColumns(QFileDialog& dialog) {
  QTimer::singleShot(0, &dialog, [&dialog] {
    QTreeView* list = FileList(dialog);
    if (!list) return;
    const int missing = list->header()->length() - list->viewport()->width();
    if (missing <= 0) return;
    const int room = dialog.screen() ? dialog.screen()->availableGeometry().width() : dialog.width() + missing;
    dialog.resize(std::min(dialog.width() + missing, room), dialog.height());
  });
}

QString FileDialogsRun(QFileDialog& dialog) {
  dialog.setProxyModel(new ProgramLocaleColumns(&dialog));
  WidenColumns(dialog);
  FitWidthToColumns(dialog);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

}  // namespace

QString OpenFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
  QFileDialog dialog(parent, caption, start, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return FileDialogsRun(dialog);
}

QString SaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
  QFileDialog dialog(parent, caption, suggested, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets the first filter's, so that the file is found again by
  // the filter it was saved under (and its overwrite question is asked of that name).
  const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  if (suffix.hasMatch()) dialog.setDefaultSuffix(suffix.captured(1));
  return FileDialogsRun(dialog);
}

QString Folder(QWidget* parent, const QString& caption, const QString& start) {
  QFileDialog dialog(parent, caption, start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return FileDialogsRun(dialog);
}

}  // namespace FileDialogs
