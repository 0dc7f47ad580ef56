/*
 * Runs the quick lookup popup for leaf accounts. Typing goes through textChanged to DataBind,
 * which refills the list and selects the first match; Enter or a double click leads to Take, which
 * turns the entry into a ClsAccount and closes the dialog. ShowForm returns that account, or
 * nothing after Escape or when the lookup finds none. The same dialog can be shown again: chosen_
 * is reset each time, while the typed text stays.
 */
#include "accounts/ui/frmAccountInput.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "accounts/ui/AccountWidgets.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

frmAccountInput::frmAccountInput(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAccountInput"));
  setWindowTitle(QStringLiteral("键盘精灵"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ModCommon::GetIcon());
  txtCTM_Id = new QLineEdit(this);
  txtCTM_Id->setObjectName(QStringLiteral("txtCTM_Id"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(12);
  txtCTM_Id->setFont(font);
  lblContent = new QLabel(this);
  lblContent->setObjectName(QStringLiteral("lblContent"));
  lblContent->setWordWrap(true);
  tvAccount = new QTreeWidget(this);
  tvAccount->setObjectName(QStringLiteral("tvAccount"));
  tvAccount->setHeaderHidden(true);
  tvAccount->setRootIsDecorated(false);
  // Wide enough for a third-level account with its full path of names.
  tvAccount->setMinimumSize(440, 220);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtCTM_Id);
  layout->addWidget(lblContent);
  layout->addWidget(tvAccount, 1);
  txtCTM_Id->installEventFilter(this);
  tvAccount->installEventFilter(this);
  connect(txtCTM_Id, &QLineEdit::textChanged, this, [this](const QString& text) { DataBind(text.trimmed()); });
  // The item is null when the list loses its current item, as when a refill clears it, and the
  // label is emptied then.
  connect(tvAccount, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    lblContent->setText(item ? item->text(0) : QString());
  });
  connect(tvAccount, &QTreeWidget::itemDoubleClicked, this, [this] { Take(); });
  ModWindows::Register(this);
  // This comes before the first DataBind, which reads the dictionary through GetAccountDic().
  ModAccountCache::GetAccountData(true);
  DataBind(QString());
}

std::optional<ClsAccount> frmAccountInput::ShowForm() {
  chosen_.reset();
  ModAccountWindows::PlaceBottomRight(this);
  exec();
  return chosen_;
}

// Asks for the dictionary on each refill instead of keeping one. Selecting the first match lets
// Enter in the list take it without an arrow key.
void frmAccountInput::DataBind(const QString& text) {
  ModAccountWindows::FillCacheList(tvAccount, *ModAccountCache::GetAccountDic(), text);
  if (tvAccount->topLevelItemCount() > 0) tvAccount->setCurrentItem(tvAccount->topLevelItem(0));
}

void frmAccountInput::Take() {
  if (tvAccount->topLevelItemCount() == 0) return;
  tvAccount->setFocus();
  // Without a current item the first entry stands in for it.
  QTreeWidgetItem* item = tvAccount->currentItem() ? tvAccount->currentItem() : tvAccount->topLevelItem(0);
  chosen_ = ModAccount::GetAccount(ModAccountWindows::CodeOf(item));
  accept();
}

bool frmAccountInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The arrow key is used up by the change of focus, so the selection does not move until the
    // next press.
    if (watched == txtCTM_Id && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      tvAccount->setFocus();
      return true;
    }
    if (watched == txtCTM_Id && enter) {
      // A single match is taken at once. With none or several the focus goes to the list, where a
      // second Enter takes the current entry.
      if (tvAccount->topLevelItemCount() == 1) {
        Take();
      } else {
        tvAccount->setFocus();
      }
      return true;
    }
    if (watched == tvAccount && enter) {
      Take();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmAccountInput::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    chosen_.reset();
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Selects the first entry on each show, but puts the focus in the text box on the first show
// alone, which justLoaded_ tracks.
void frmAccountInput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (tvAccount->topLevelItemCount() > 0) tvAccount->setCurrentItem(tvAccount->topLevelItem(0));
  if (justLoaded_) {
    justLoaded_ = false;
    txtCTM_Id->setFocus();
  }
}
