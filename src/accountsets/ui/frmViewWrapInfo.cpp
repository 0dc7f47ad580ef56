/*
 * Fills a form once from the open set's stored parameters and shows it modally until it is closed.
 * The constructor builds the widgets, hides the ones of no use for viewing and calls Load, which
 * copies the values in and then disables the fields. Nothing is written back to the set, and
 * closing goes through reject.
 */
#include "accountsets/ui/frmViewWrapInfo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accountsets/AccountWrap.h"
#include "accountsets/Regions.h"
#include "assets/CommonKind.h"
#include "data/DateText.h"
#include "data/Messages.h"

frmViewWrapInfo::frmViewWrapInfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmViewWrapInfo"));
  setWindowTitle(QStringLiteral("账套信息查看"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  form_.Build(this);
  form_.cmdDone->hide();
  form_.optNet->hide();
  connect(form_.cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Load writes into widgets that Build creates, so it has to come after Build.
  Load();
}

void frmViewWrapInfo::ShowForm(QWidget* parent) {
  frmViewWrapInfo dialog(parent);
  dialog.exec();
}

void frmViewWrapInfo::Load() {
  // Each field stands on its own: one that cannot be read keeps the form's default.
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  if (ModCommon::CurrentWrap()) form_.txtWrapName->setText(set.GetCurrentWrapName());
  const QString accLen = set.GetAccLen();
  // The stored lengths are separated by commas and shown with dashes: "4,2,2" reads "4-2-2". The
  // replacement works on a copy because it changes the string in place.
  if (!accLen.isEmpty()) form_.txtAccLen->setText(QString(accLen).replace(QLatin1Char(','), QLatin1Char('-')));
  form_.ComboBillType->setCurrentIndex(set.GetBillType());
  form_.ComboKJZD->setCurrentIndex(0);
  form_.ComboQYGM->setCurrentIndex(set.getAWI_QYGM());

  const ModCommonKind::KindList industries = ModCommonKind::GetIndustryKindColl();
  for (const ClsCommonKind& kind : industries) form_.ComboIndustry->addItem(kind.KeyName);
  // The position also picks the remark; a negative one selects no industry and leaves the remark
  // with its caption alone.
  const int industry = ModCommonKind::PositionOfId(set.GetHY(), industries);
  form_.ComboIndustry->setCurrentIndex(industry);
  form_.lblIndustryRemark->setText(QStringLiteral("行业说明：") + (industry >= 0 ? industries[industry].Ext : QString()));

  const auto names = ModRegion::LookupArea(set.GetAWI_CmpAdress());
  if (!names) {
    ModCommon::ShowInternalError();
  } else {
    // Inserted at the front, so that index 0 below selects the looked-up names whatever the lists
    // already hold.
    form_.comProvince->insertItem(0, names->province);
    form_.comCity->insertItem(0, names->city);
    form_.comArea->insertItem(0, names->area);
    for (QComboBox* list : {form_.comArea, form_.comCity, form_.comProvince}) list->setCurrentIndex(0);
  }

  form_.ComboBWBCode->addItem(set.GetBWBCode());
  form_.ComboBWBCode->setCurrentIndex(0);
  form_.txtBWBName->setText(set.GetBWBName());
  form_.txtKJND->setText(set.GetYear());
  if (const auto start = DateText::ParseDate(set.GetStartDate())) form_.DTPickerZTQYRQ->setDate(*start);

  for (QWidget* field : std::initializer_list<QWidget*>{
           form_.txtWrapName, form_.txtAccLen, form_.ComboBillType, form_.ComboKJZD, form_.ComboQYGM,
           form_.ComboIndustry, form_.comProvince, form_.comCity, form_.comArea, form_.ComboBWBCode,
           form_.txtBWBName, form_.txtKJND, form_.DTPickerZTQYRQ}) {
    field->setEnabled(false);
  }
  // The disabled fields cannot take the focus.
  form_.cmdCancel->setFocus();
}

void frmViewWrapInfo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    reject();
    return;
  }
  // Enter is swallowed here, since QDialog would click its default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}
