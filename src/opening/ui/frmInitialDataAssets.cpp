// The 固定资产 sheet of the opening-balance window: its button bar, its fill and its commands.
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/AssetList.h"
#include "assets/ui/AssetWindows.h"
#include "data/BusyText.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/AssetSheet.h"
#include "opening/ui/frmInitialData.h"
#include "report/GridModel.h"

using Opening::SheetKind;

namespace {

const QString kInitialDataAssetsCardEditor = QStringLiteral("frmGDZCEdit");

}  // namespace

QWidget* frmInitialData::BuildAssetButtons() {
  PictureCmd2_ = new QWidget(this);
  PictureCmd2_->setObjectName(QStringLiteral("PictureCmd2"));
  PictureCmd2_->hide();
  auto* buttons = new QHBoxLayout(PictureCmd2_);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, buttons](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, PictureCmd2_);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(ModCommon::TwipsToPixels(1065));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  cmdAdd_ = button("cmdAdd", QStringLiteral("新增(F2)"));
  cmdUpdate_ = button("cmdUpdate", QStringLiteral("修改(&E)"));
  cmdDelete_ = button("cmdDelete", QStringLiteral("删除(F4)"));
  buttons->addStretch(1);
  connect(cmdAdd_, &QPushButton::clicked, this, &frmInitialData::cmdAdd_Click);
  connect(cmdUpdate_, &QPushButton::clicked, this, &frmInitialData::cmdUpdate_Click);
  connect(cmdDelete_, &QPushButton::clicked, this, &frmInitialData::cmdDelete_Click);
  connect(fpSpread5_, &SpreadGrid::cellDoubleClicked, this, [this](int, int) { OnAssetDoubleClick(); });
  SetButtonEnabledTrue();
  return PictureCmd2_;
}

void frmInitialData::SetSpread5Data() {
  if (std::optional<ModGLInfo::CardList> cards = Opening::RebuildAssetSheet(fpSpread5_->Model())) {
    glInfoColl_ = std::move(*cards);
  }
  SetGDZCAccountRows();
  // A card saved or deleted changes the asset rows of the first sheet, which the summarise stores.
  summaryDue_ = true;
}

void frmInitialData::SetGDZCAccountRows() {
  Opening::SetGDZCAccountRows(SheetOf(SheetKind::Amount).grid->Model());
}

// The card editor belongs to the asset part of the program: until it is there, cards can be looked
// at and deleted here but not entered or changed.
void frmInitialData::SetButtonEnabledTrue() {
  const bool editor = ModWindows::HasFactory(kInitialDataAssetsCardEditor);
  cmdAdd_->setEnabled(editor);
  cmdUpdate_->setEnabled(editor);
  cmdDelete_->setEnabled(true);
  ComboSpreadList_->setEnabled(true);
}

void frmInitialData::SetButtonEnabledFalse() {
  for (QWidget* control : std::initializer_list<QWidget*>{cmdAdd_, cmdUpdate_, cmdDelete_, ComboSpreadList_}) {
    control->setEnabled(false);
  }
}

// The editor is modeless; it reads the card of the code from the register, saves, calls
// SetSpread5Data here and SetButtonEnabledTrue when it closes.
void frmInitialData::OpenCardEditor(const QString& mode, const QString& caption, const QString& code) {
  QWidget* editor = ModAssetWindows::MakeCardEditor(mode, caption, code);
  if (!editor) return;
  SetButtonEnabledFalse();
  editor->show();
}

void frmInitialData::cmdAdd_Click() {
  if (!cmdAdd_->isEnabled()) return;
  OpenCardEditor(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"), QString());
}

void frmInitialData::cmdUpdate_Click() {
  if (!cmdUpdate_->isEnabled()) return;
  const QString code = Opening::AssetCodeOfRow(fpSpread5_->Model(), fpSpread5_->CurrentRow());
  if (code.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要修改的记录。"));
    return;
  }
  OpenCardEditor(QStringLiteral("Update"), QStringLiteral("修改固定资产"), code);
}

void frmInitialData::OnAssetDoubleClick() {
  if (ShownKind() != SheetKind::Assets) return;
  if (!ModWindows::HasFactory(kInitialDataAssetsCardEditor)) return;
  if (!cmdUpdate_->isEnabled()) {
    ModCommon::ShowMsg(QStringLiteral("请先关闭新增固定资产窗口"));
    return;
  }
  cmdUpdate_Click();
}

void frmInitialData::cmdDelete_Click() {
  if (!cmdDelete_->isEnabled()) return;
  const QString code = Opening::AssetCodeOfRow(fpSpread5_->Model(), fpSpread5_->CurrentRow());
  if (code.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要删除的记录。"));
    return;
  }
  const QString failed = QStringLiteral("删除失败！");
  // Refused before the question, as on the asset list: there is nothing to confirm.
  const std::optional<QString> refusal = ModAssetList::DeleteRefusal(code);
  if (!refusal || !refusal->isEmpty()) {
    ModCommon::ShowMsg(refusal ? *refusal : failed, Msg::Exclamation);
    return;
  }
  if (ModCommon::ShowMsg(QStringLiteral("确定删除该记录吗？"), Msg::OKCancel + Msg::Question) != Msg::OK) return;
  // Judged again where it is deleted: another copy of the program may have disposed of the card,
  // reversed its voucher or closed its month since.
  QString late;
  switch (Opening::DeleteAssetCard(code, glInfoColl_, &late)) {
    case Opening::CardDelete::Refused: ModCommon::ShowMsg(late, Msg::Exclamation); break;
    case Opening::CardDelete::Failed:
      ModCommon::ShowMsg(ModCommon::FailureText(failed, QStringLiteral("frmInitialData.cmdDelete")), Msg::Exclamation);
      break;
    case Opening::CardDelete::NoCard:
    case Opening::CardDelete::Told:
    case Opening::CardDelete::Deleted: break;
  }
  SetSpread5Data();
  if (QWidget* list = ModWindows::FindLoaded(QStringLiteral("frmGDZCList"))) {
    QMetaObject::invokeMethod(list, "SetSpread1Data");
  }
}
