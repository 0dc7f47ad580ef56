/*
 * Lets the user pick a stored explanation or type one, narrowing the list as the text changes.
 * GetSummaryData keeps the loaded explanations in memory, and DataBind refilters them without
 * another read. ShowForm runs the dialog modally and returns what Finish stored; Escape or the
 * close button gives an empty string.
 */
#include "accounts/ui/frmSummaryInput.h"

#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/SummaryList.h"
#include "accounts/ui/AccountWidgets.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

frmSummaryInput::frmSummaryInput(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSummaryInput"));
  setWindowTitle(QStringLiteral("键盘精灵"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  txtSummary = new QLineEdit(this);
  txtSummary->setObjectName(QStringLiteral("txtSummary"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(12);
  txtSummary->setFont(font);
  tvSummary = new QTreeWidget(this);
  tvSummary->setObjectName(QStringLiteral("tvSummary"));
  tvSummary->setHeaderHidden(true);
  tvSummary->setRootIsDecorated(false);
  tvSummary->setMinimumSize(320, 220);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtSummary);
  layout->addWidget(tvSummary, 1);
  txtSummary->installEventFilter(this);
  tvSummary->installEventFilter(this);
  // Clicking an entry puts its text in the box, which triggers this refilter and destroys the
  // clicked item, so the item must not be used after setText.
  connect(txtSummary, &QLineEdit::textChanged, this, [this](const QString& text) { DataBind(text.trimmed()); });
  connect(tvSummary, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item) txtSummary->setText(item->text(0));
  });
  ModWindows::Register(this);
  GetSummaryData();
}

bool frmSummaryInput::GetSummaryData() {
  // A failed load keeps the explanations read earlier, or an empty list the first time.
  if (const std::optional<QStringList> list = ModSummaryList::LoadExplanations()) explanations_ = *list;
  DataBind(txtSummary->text().trimmed());
  justLoaded_ = true;
  setWindowIcon(ModCommon::GetIcon());
  return false;
}

void frmSummaryInput::DataBind(const QString& text) {
  tvSummary->hide();
  tvSummary->clear();
  for (const QString& e : ModSummaryList::Filter(explanations_, text)) {
    auto* item = new QTreeWidgetItem(tvSummary);
    item->setText(0, e);
    // The key is the explanation with an "a" appended: "付款" is stored as "付款a".
    item->setData(0, ModAccountWindows::KeyRole, QString(e + QLatin1Char('a')));
    ModAccountWindows::SetPicture(item, 6);
  }
  tvSummary->show();
}

QString frmSummaryInput::ShowForm(const QString& text) {
  // Cleared before each run, so closing by the title bar cannot return the previous choice.
  result_.clear();
  ModAccountWindows::PlaceBottomRight(this);
  if (!text.isEmpty()) {
    txtSummary->setText(text);
    txtSummary->end(false);
  }
  exec();
  return result_;
}

// The result must be stored before accept ends exec. Cancelling also comes through here, so
// callers tell it by the empty text, not by the dialog code.
void frmSummaryInput::Finish(const QString& result) {
  result_ = result;
  accept();
}

bool frmSummaryInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int count = tvSummary->topLevelItemCount();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    QTreeWidgetItem* item = tvSummary->currentItem();
    // Being current is not enough: the entry must also be selected, otherwise Enter takes the
    // typed text.
    if (watched == tvSummary && item && item->isSelected()) {
      Finish(item->text(0));
    } else {
      Finish(txtSummary->text().trimmed());
    }
    return true;
  }
  // Up enters the list from the bottom and Down from the top: with 5 entries, index 4 or 0.
  if (watched == txtSummary && count > 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    QTreeWidgetItem* item = tvSummary->topLevelItem(key == Qt::Key_Up ? count - 1 : 0);
    tvSummary->setCurrentItem(item);
    item->setSelected(true);
    tvSummary->setFocus();
    return true;
  }
  if (watched == tvSummary && count > 0) {
    const int row = tvSummary->indexOfTopLevelItem(tvSummary->currentItem());
    // Stepping past either end returns to the text box. Without a current item the row is -1 and
    // neither case matches.
    if ((key == Qt::Key_Up && row == 0) || (key == Qt::Key_Down && row == count - 1)) {
      txtSummary->setFocus();
      txtSummary->end(false);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Handles Escape here instead of leaving it to QDialog, so it too ends through Finish.
void frmSummaryInput::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Finish(QString());
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Finish(txtSummary->text().trimmed());
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmSummaryInput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!txtSummary->text().isEmpty()) txtSummary->end(false);
  // Focus goes to the box only on the first show after a load.
  if (justLoaded_) {
    justLoaded_ = false;
    txtSummary->setFocus();
  }
}
