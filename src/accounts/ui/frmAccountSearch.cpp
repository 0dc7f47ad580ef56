/*
 * Lets the user search the leaf accounts by a query text and hands back the one taken. The dialog
 * holds the cache dictionary in dic_; each change of the text makes DataBind filter it into
 * TreeView1, Submit turns an entry into a ClsAccount, and ShowForm returns it once the modal loop
 * ends. New opens the account editor and puts a newly saved account into dic_ and the list, ready
 * to be taken. GetAccountData has to run before DataBind, because dic_ is null until then.
 */
#include "accounts/ui/frmAccountSearch.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "accounts/ui/frmAccountantEdit.h"
#include "accounts/ui/AccountWidgets.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

frmAccountSearch::frmAccountSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAccountSearch"));
  setWindowTitle(QStringLiteral("科目选择"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
  setWindowIcon(ModCommon::GetIcon());
  PaintDialog(this);
  auto* frame = new QGroupBox(QStringLiteral("查询条件"), this);
  auto* frameLayout = new QVBoxLayout(frame);
  txtCTM_Id = new QLineEdit(frame);
  txtCTM_Id->setObjectName(QStringLiteral("txtCTM_Id"));
  ModCommon::LimitTyping(txtCTM_Id, 50);
  frameLayout->addWidget(txtCTM_Id);
  frameLayout->addWidget(new QLabel(QStringLiteral("请输入科目代码或科目名称。"), frame));
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  TreeView1->setMinimumSize(380, 260);
  cmdNew = new QPushButton(QStringLiteral("新增(F2)"), this);
  cmdNew->setObjectName(QStringLiteral("cmdNew"));
  cmdSubmit = new QPushButton(QStringLiteral("确定(&N)"), this);
  cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
  cmdCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {cmdNew, cmdSubmit, cmdCancel}) {
    // Otherwise QDialog would make one of these buttons its default and press it on Enter, which
    // eventFilter handles itself.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(TreeView1, 1);
  layout->addLayout(buttons);
  txtCTM_Id->installEventFilter(this);
  TreeView1->installEventFilter(this);
  connect(txtCTM_Id, &QLineEdit::textChanged, this, [this](const QString& text) { DataBind(text.trimmed()); });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { Submit(); });
  connect(cmdNew, &QPushButton::clicked, this, &frmAccountSearch::New);
  connect(cmdSubmit, &QPushButton::clicked, this, &frmAccountSearch::Submit);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModWindows::Register(this);
  GetAccountData();
}

std::optional<ClsAccount> frmAccountSearch::ShowForm() {
  chosen_.reset();
  exec();
  return chosen_;
}

// The shared pointer keeps this dictionary alive for as long as the dialog uses it. Calling this
// again picks up the dictionary that is current by then.
void frmAccountSearch::GetAccountData() {
  dic_ = ModAccountCache::GetAccountDic();
  DataBind(txtCTM_Id->text());
}

void frmAccountSearch::DataBind(const QString& text) {
  // The list is refilled in place; the mouse pointer stays where the user has it.
  ModAccountWindows::FillCacheList(TreeView1, *dic_, text);
}

// An empty list leaves the dialog open. DataBind selects nothing after a refill, so when there is
// no current item the first entry is taken.
void frmAccountSearch::Submit() {
  if (TreeView1->topLevelItemCount() == 0) return;
  TreeView1->setFocus();
  QTreeWidgetItem* item = TreeView1->currentItem() ? TreeView1->currentItem() : TreeView1->topLevelItem(0);
  chosen_ = ModAccount::GetAccount(ModAccountWindows::CodeOf(item));
  accept();
}

void frmAccountSearch::New() {
  // With a query text and matches the editor starts from the last entry listed: matches 100101 and
  // 100102 give 100102. Otherwise it starts empty.
  QString start;
  const int count = TreeView1->topLevelItemCount();
  if (!txtCTM_Id->text().isEmpty() && count > 0)
    start = ModAccountWindows::CodeOf(TreeView1->topLevelItem(count - 1));
  const QString code = frmAccountantEdit::Open(QStringLiteral("select"), start, QStringLiteral("新增会计科目"), this);
  // Open returns the starting code when nothing was saved, so an equal or empty code means there
  // is nothing to add.
  if (code.isEmpty() || code == start) return;
  // A changed text already refills the list through textChanged, but before the new account is in
  // dic_. The DataBind after Add is what makes it appear.
  txtCTM_Id->setText(code);
  // The extra character takes the place that CodeOf cuts off; without it 100103 would come back as
  // 10010.
  dic_->Add(code + QLatin1Char('a'), ModAccount::GetAccountFullName(code));
  DataBind(code);
}

bool frmAccountSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtCTM_Id && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      TreeView1->setFocus();
      return true;
    }
    if (watched == txtCTM_Id && enter) {
      // One match is submitted directly; with none or several the user goes on in the list, and
      // Enter there submits.
      if (TreeView1->topLevelItemCount() == 1) {
        Submit();
      } else {
        TreeView1->setFocus();
      }
      return true;
    }
    if (watched == TreeView1 && enter) {
      Submit();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Receives the keys that the focused child did not use, so F2 and Escape work from the text box
// and the list alike.
void frmAccountSearch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    New();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmAccountSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A refill leaves no entry selected, so each show starts again from the first one.
  if (TreeView1->topLevelItemCount() > 0) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
  if (justLoaded_) {
    justLoaded_ = false;
    txtCTM_Id->setFocus();
  }
}
