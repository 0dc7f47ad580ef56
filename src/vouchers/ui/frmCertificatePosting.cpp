#include "vouchers/ui/frmCertificatePosting.h"

#include <QHBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "vouchers/Posting.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "vouchers/VoucherNotice.h"

frmCertificatePosting::frmCertificatePosting(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCertificatePosting"));
  setWindowTitle(QStringLiteral("凭证过账"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  const Paper::GuidePage page = Paper::MakeGuidePage(
      this,
      QStringLiteral("本指南将根据本期输入或生成的记账凭证，逐笔登记各总分类账户及明细分类账户，"
                     "以便于查询账簿和输出报表。"),
      QStringLiteral("凭证一旦过账，就不能再修改，如果发现错误，只能采用补充凭证或红字冲销的方法更正。"
                     "因此，在过账之前，你一定要仔细检查输入的凭证是否都完全正确无误。"
                     "如果你现在想改变主意，可以按取消按钮。"));

  cmdPosting = new QPushButton(QStringLiteral("过 账(&O)"), this);
  cmdPosting->setObjectName(QStringLiteral("cmdPosting"));
  cmdCancel = new QPushButton(QStringLiteral("取 消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Enter on a button must not post by accident: only a click or Alt+O does.
  for (QPushButton* button : {cmdPosting, cmdCancel}) {
    button->setAutoDefault(false);
    button->setMinimumWidth(88);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdPosting);
  buttons->addWidget(cmdCancel);

  page.Column->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(14);
  layout->addWidget(page.Picture2);
  layout->addWidget(page.Picture1, 1);
  setFixedSize(460, 250);

  connect(cmdPosting, &QPushButton::clicked, this, &frmCertificatePosting::Post);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Every period closed: there is nothing left to post.
  cmdPosting->setEnabled(!ModPosting::EveryPeriodClosed());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmCertificatePosting::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // No other key of the window does anything (Enter least of all).
  event->accept();
}

void frmCertificatePosting::Post() {
  ModPosting::Result result;
  {
    WaitCursor wait;
    result = ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::Stop);
  }
  if (result != ModPosting::Result::AllPosted && result != ModPosting::Result::Unreviewed) return;
  // Open voucher lists show the new states when they are next shown.
  VoucherNotice::Announce();
  accept();
}
