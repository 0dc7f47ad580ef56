// The 往来初始化 sheet of the opening-balance window: its button bar, its fill and its commands.
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/CurrentItems.h"
#include "opening/OpeningGuard.h"
#include "opening/ui/frmInitialData.h"
#include "report/GridModel.h"

namespace {

const QString kItemDialog = QStringLiteral("frmWLCSH");

// The item dialog, modal over the window: built by its factory, given its mode and caption, and
// handed the item (when there is one) through its ShowForm, which shows it; else shown here.
void RunItemDialog(QWidget* owner, const QString& mode, const QString& caption, const ClsWL* item) {
  QWidget* dialog = ModWindows::Create(kItemDialog, owner);
  if (!dialog) return;
  dialog->setProperty("Mode", mode);
  dialog->setWindowTitle(caption);
  if (item) {
    QMetaObject::invokeMethod(dialog, "ShowForm", Q_ARG(ClsWL, *item));
  } else if (auto* modal = qobject_cast<QDialog*>(dialog)) {
    modal->exec();
  } else {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
  }
}

}  // namespace

QWidget* frmInitialData::BuildItemButtons() {
  PictureCmd3_ = new QWidget(this);
  PictureCmd3_->setObjectName(QStringLiteral("PictureCmd3"));
  PictureCmd3_->hide();
  auto* buttons = new QHBoxLayout(PictureCmd3_);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, buttons](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, PictureCmd3_);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(ModCommon::TwipsToPixels(1065));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  newCmd_ = button("newCmd", QStringLiteral("新增(F2)"));
  editCmd_ = button("editCmd", QStringLiteral("修改(&E)"));
  delCmd_ = button("delCmd", QStringLiteral("删除(F4)"));
  buttons->addStretch(1);
  connect(newCmd_, &QPushButton::clicked, this, &frmInitialData::newCmd_Click);
  connect(editCmd_, &QPushButton::clicked, this, &frmInitialData::editCmd_Click);
  connect(delCmd_, &QPushButton::clicked, this, &frmInitialData::delCmd_Click);
  return PictureCmd3_;
}

void frmInitialData::SetSpread6Data() {
  const std::optional<std::vector<Opening::CurrentItem>> items = Opening::ReadCurrentItems();
  if (!items) {
    ModCommon::ShowInternalError(QStringLiteral("往来初始化"));
    return;
  }
  Opening::FillCurrentItemsSheet(fpSpread6_->Model(), *items);
  // The item dialog is a window of its own part of the program: until it is there, items can be
  // looked at and deleted here but not entered or changed.
  const bool dialog = ModWindows::HasFactory(kItemDialog);
  newCmd_->setEnabled(dialog);
  editCmd_->setEnabled(dialog && !items->empty());
  delCmd_->setEnabled(!items->empty());
}

void frmInitialData::newCmd_Click() {
  RunItemDialog(this, QStringLiteral("New"), QStringLiteral("新增往来业务"), nullptr);
}

void frmInitialData::editCmd_Click() {
  const ClsWL item = Opening::ItemOfRow(fpSpread6_->Model(), fpSpread6_->CurrentRow());
  if (item.WLID.isEmpty()) return;
  RunItemDialog(this, QStringLiteral("UpDate"), QStringLiteral("修改往来业务"), &item);
}

void frmInitialData::delCmd_Click() {
  const int row = fpSpread6_->CurrentRow();
  if (row < 1 || row > fpSpread6_->Model().RowCount()) return;
  const QString id = fpSpread6_->Model().Text(row, Opening::CurrentItemCol::Id).trimmed();
  if (id.isEmpty()) return;
  if (ModCommon::ShowMsg(QStringLiteral("确定删除该记录吗?"), Msg::YesNo) != Msg::Yes) return;
  const int deleted = Opening::DeleteCurrentItem(id);
  if (deleted <= 0) {
    const QString failed = QStringLiteral("删除失败!");
    ModCommon::ShowMsg(deleted < 0 ? Opening::SaveFailedText(failed, QStringLiteral("frmInitialData")) : failed);
    return;
  }
  ModCommon::ShowMsg(QStringLiteral("删除成功!"));
  SetSpread6Data();
}
