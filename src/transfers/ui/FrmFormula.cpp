/*
 * Runs a modal dialog in which an account's formula, and its quantity formula if it keeps
 * quantities, are put together from operator buttons and account tokens. CreateFormula and
 * EditFormula build the dialog on the stack and return what Run answers: both texts joined by a
 * bar, or an empty string without confirmation. current_ names the formula box that last had the
 * focus, and the buttons write there through InsertText at a remembered caret. eventFilter keeps
 * current_ and the carets up to date and decides which keys reach the boxes. Confirm parses the
 * texts before it stores them and closes.
 */
#include "transfers/ui/FrmFormula.h"

#include <QComboBox>
#include <algorithm>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accounts/ui/frmAccountSelect.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/CommonKind.h"
#include "data/Messages.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "transfers/FormulaParser.h"

namespace {

// Holds the kind's VALUE, which goes into the token, while the tree shows its KeyName.
constexpr int kKeyRole = Qt::UserRole;

// A formula box takes text only from the dialog's buttons and, for the quantity formula, the
// keyboard: nothing is pasted or dropped into it, and the clipboard is left alone.
class FormulaBox : public QPlainTextEdit {
 public:
  explicit FormulaBox(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves on to the next control instead of putting a tab character into the formula.
    setTabChangesFocus(true);
    // Text composed by an input method does not arrive as ordinary key presses, so it would get
    // past the key checks in eventFilter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
  }

 protected:
  bool canInsertFromMimeData(const QMimeData*) const override { return false; }
  void insertFromMimeData(const QMimeData*) override {}
};

QGroupBox* FormulaFrame(const char* name, const QString& title, QWidget* parent) {
  auto* frame = Paper::Named(new QGroupBox(title, parent), name);
  Paper::Paint(frame);
  return frame;
}

// Compares against ASCII because QChar::isDigit also accepts digits of other scripts and
// full-width ones.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// Build has to come before FillKinds, which fills TVAmountKind and may disable CmdWrite.
FrmFormula::FrmFormula(const ClsAccount& account, QWidget* parent)
    : QDialog(parent), keepsQuantity_(account.IsQuantityCheck()) {
  setObjectName(QStringLiteral("FrmFormula"));
  setWindowTitle(QStringLiteral("公式定义"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  FillKinds();
  ModColor::SetFormColor(this);
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

// Creates and lays out the controls, then sets the tab order, the connections and the event
// filter, which all need the finished widgets.
void FrmFormula::Build() {
  fraFormula = FormulaFrame("fraFormula", QStringLiteral("公式"), this);
  TxtFormula = Paper::Named(new FormulaBox(fraFormula), "TxtFormula");
  (new QVBoxLayout(fraFormula))->addWidget(TxtFormula);
  fraNumberFormula = FormulaFrame("fraNumberFormula", QStringLiteral("数量公式"), this);
  TxtNumberFormula = Paper::Named(new FormulaBox(fraNumberFormula), "TxtNumberFormula");
  (new QVBoxLayout(fraNumberFormula))->addWidget(TxtNumberFormula);
  // Without quantities the formula takes the whole width.
  fraNumberFormula->setVisible(keepsQuantity_);
  auto* formulas = new QHBoxLayout;
  formulas->addWidget(fraFormula, 1);
  formulas->addWidget(fraNumberFormula, 1);

  auto* fraOperators = FormulaFrame("fraOperators", QStringLiteral("运算符号"), this);
  auto* operators = new QHBoxLayout(fraOperators);
  // The order of this table is the order of the buttons on screen and also their tab order,
  // through operatorList.
  const struct {
    const char* name;
    const char* text;
  } operatorButtons[] = {{"CmdAdd", "+"},          {"CmdMinus", "-"}, {"CmdMultiply", "*"}, {"CmdDivide", "/"},
                         {"CmdLeftParenthesis", "("}, {"CmdRightParenthesis", ")"}};
  QList<QPushButton*> operatorList;
  for (const auto& op : operatorButtons) {
    QPushButton* button = ModCommon::MakeRowButton(op.name, QString::fromLatin1(op.text), fraOperators, 0);
    button->setFixedWidth(36);
    operators->addWidget(button);
    operatorList << button;
    connect(button, &QPushButton::clicked, this, [this, text = QString::fromLatin1(op.text)] { InsertText(text); });
  }
  auto* operatorRow = new QHBoxLayout;
  operatorRow->addWidget(fraOperators);
  operatorRow->addStretch(1);

  auto* fraFetch = FormulaFrame("fraFetch", QStringLiteral("账上取数"), this);
  const auto label = [fraFetch](const char* name, const QString& text) {
    auto* l = Paper::Named(new QLabel(text, fraFetch), name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  const auto codeBox = [fraFetch](const char* name) {
    auto* box = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::Digits, fraFetch), name);
    ModCommon::LimitTyping(box, 20);
    return box;
  };
  TxtFromAccount = codeBox("TxtFromAccount");
  TxtToAccount = codeBox("TxtToAccount");
  CmdSelFrom = ModCommon::MakeRowButton("CmdSelFrom", QStringLiteral("…"), fraFetch, 0);
  CmdSelTo = ModCommon::MakeRowButton("CmdSelTo", QStringLiteral("…"), fraFetch, 0);
  for (QPushButton* pick : {CmdSelFrom, CmdSelTo}) {
    pick->setFixedWidth(26);
    pick->setToolTip(QStringLiteral("选择科目"));
  }
  // The figures are always the current year's and period's: the lists only say so.
  CmbYear = Paper::Named(new QComboBox(fraFetch), "CmbYear");
  CmbYear->addItem(QStringLiteral("本年"));
  CmbRange = Paper::Named(new QComboBox(fraFetch), "CmbRange");
  CmbRange->addItem(QStringLiteral("本期"));
  for (int month = 1; month <= 12; ++month) CmbRange->addItem(QString::number(month));
  for (QComboBox* list : {CmbYear, CmbRange}) {
    list->setCurrentIndex(0);
    list->setEnabled(false);
  }
  TVAmountKind = Paper::Named(new QTreeWidget(fraFetch), "TVAmountKind");
  TVAmountKind->setHeaderHidden(true);
  TVAmountKind->setRootIsDecorated(false);
  CmdWrite = ModCommon::MakeRowButton("CmdWrite", QStringLiteral("填入公式(&W)"), fraFetch, 0);
  CmdRemove = ModCommon::MakeRowButton("CmdRemove", QStringLiteral("清除公式(&R)"), fraFetch, 0);

  auto* fetch = new QGridLayout(fraFetch);
  fetch->setHorizontalSpacing(6);
  auto* from = new QHBoxLayout;
  from->setSpacing(2);
  from->addWidget(TxtFromAccount);
  from->addWidget(CmdSelFrom);
  auto* to = new QHBoxLayout;
  to->setSpacing(2);
  to->addWidget(TxtToAccount);
  to->addWidget(CmdSelTo);
  fetch->addWidget(label("Label1", QStringLiteral("科目代码：")), 0, 0);
  fetch->addLayout(from, 0, 1);
  fetch->addWidget(label("Label2", QStringLiteral("至：")), 0, 2);
  fetch->addLayout(to, 0, 3);
  auto* periods = new QGridLayout;
  periods->addWidget(label("Label4", QStringLiteral("会计年度：")), 0, 0);
  periods->addWidget(CmbYear, 0, 1);
  periods->addWidget(label("Label5", QStringLiteral("会计期间：")), 1, 0);
  periods->addWidget(CmbRange, 1, 1);
  periods->setColumnStretch(1, 1);
  periods->setRowStretch(2, 1);
  fetch->addLayout(periods, 1, 0, 1, 2);
  auto* kinds = new QGridLayout;
  auto* kindLabel = label("Label3", QStringLiteral("取数类型："));
  kindLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  kinds->addWidget(kindLabel, 0, 0);
  kinds->addWidget(TVAmountKind, 0, 1, 1, 2);
  kinds->addWidget(CmdWrite, 1, 1);
  kinds->addWidget(CmdRemove, 1, 2);
  fetch->addLayout(kinds, 1, 2, 1, 2);
  fetch->setColumnStretch(1, 1);
  fetch->setColumnStretch(3, 1);

  CmdOK = ModCommon::MakeRowButton("CmdOK", QStringLiteral("确定(&N)"), this, 0);
  CmdCancel = ModCommon::MakeRowButton("CmdCancel", QStringLiteral("取消(ESC)"), this, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CmdOK);
  buttons->addWidget(CmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(6);
  layout->addLayout(formulas, 1);
  layout->addLayout(operatorRow);
  layout->addWidget(fraFetch, 2);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(9300), ModCommon::TwipsToPixels(6795));

  // The formulas, the operators, the fetch box, the buttons, the pickers last; the formula box
  // has the focus when the dialog opens.
  QList<QWidget*> order{TxtFormula, TxtNumberFormula};
  for (QPushButton* button : operatorList) order << button;
  order << TxtFromAccount << TxtToAccount << CmbYear << CmbRange << TVAmountKind << CmdWrite << CmdRemove << CmdOK
        << CmdCancel << CmdSelFrom << CmdSelTo;
  // Each call places the second widget directly after the first, so the chain has to be built from
  // the front, pair by pair.
  for (qsizetype k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);
  TxtFormula->setFocus();
  // Set by hand because the event filter is not installed yet and focus events come only once the
  // dialog is shown. InsertText, RemoveFormula and the key forwarding use current_ without a null
  // check.
  current_ = TxtFormula;

  connect(CmdWrite, &QPushButton::clicked, this, &FrmFormula::WriteToken);
  connect(CmdRemove, &QPushButton::clicked, this, &FrmFormula::RemoveFormula);
  connect(CmdOK, &QPushButton::clicked, this, &FrmFormula::Confirm);
  connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdSelFrom, &QPushButton::clicked, this, [this] { PickAccount(TxtFromAccount); });
  connect(CmdSelTo, &QPushButton::clicked, this, [this] { PickAccount(TxtToAccount); });
  // A kind picked for one account names it as both ends: the single-account token follows.
  connect(TVAmountKind, &QTreeWidget::itemClicked, this, [this] {
    // An end code that is already there stays, so a range entered before the click is kept.
    if (TxtToAccount->text().isEmpty() && !TxtFromAccount->text().isEmpty()) TxtToAccount->setText(TxtFromAccount->text());
  });
  ModDialogKeys::Install(this, [this] { reject(); });
  // Covers the children that exist at this point. A control added after this loop would need its
  // own installEventFilter, or keys typed on it would not be forwarded to the formula.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Tells three cases apart: kinds that could not be read keep the dialog from opening, an empty
// list opens it with CmdWrite disabled, and otherwise the first kind is selected.
void FrmFormula::FillKinds() {
  const std::optional<ModCommonKind::KindList> kinds = ModCommonKind::GetKindColl(ClsCommonKind::FetchKinds);
  // Unread, the dialog would offer no kind to fetch, as if the set had none: it does not open.
  kindsRead_ = kinds.has_value();
  if (!kinds) {
    ModCommon::ShowInternalError();
    return;
  }
  for (const ClsCommonKind& kind : *kinds) {
    auto* item = new QTreeWidgetItem(TVAmountKind, QStringList{kind.KeyName});
    item->setData(0, kKeyRole, kind.VALUE);
  }
  if (TVAmountKind->topLevelItemCount() > 0) {
    // A preselected kind lets WriteToken work before the user has touched the tree.
    TVAmountKind->setCurrentItem(TVAmountKind->topLevelItem(0));
  } else {
    // Without a kind no token can be formed; the operator buttons stay usable.
    CmdWrite->setEnabled(false);
  }
}

QString FrmFormula::CreateFormula(const ClsAccount& account, QWidget* parent) {
  FrmFormula dialog(account, parent);
  return dialog.Run();
}

// Takes the two formulas as separate texts although the answer comes back joined, so a caller that
// stores the joined form has to split it at the bar first.
QString FrmFormula::EditFormula(const ClsAccount& account, const QString& formula, const QString& quantityFormula,
                                QWidget* parent) {
  FrmFormula dialog(account, parent);
  dialog.SetFormulas(formula, quantityFormula);
  return dialog.Run();
}

// The return value of exec is not needed, since Result goes by confirmed_. A dialog that was not
// opened therefore answers just like a cancelled one.
QString FrmFormula::Run() {
  if (kindsRead_) exec();
  return Result();
}

void FrmFormula::SetFormulas(const QString& formula, const QString& quantityFormula) {
  TxtFormula->setPlainText(formula);
  TxtNumberFormula->setPlainText(quantityFormula);
  // The caret waits at the end, where the next operator or token most likely belongs.
  formulaCaret_ = static_cast<int>(formula.size());
  quantityCaret_ = static_cast<int>(quantityFormula.size());
  // setPlainText leaves the cursor at the start, and InsertText reads the real cursor instead of
  // formulaCaret_ while the box has the focus, so both have to be moved.
  QTextCursor end = TxtFormula->textCursor();
  end.movePosition(QTextCursor::End);
  TxtFormula->setTextCursor(end);
}

// Gives formula, bar, quantity formula, with 0 standing in for an empty quantity formula: "1+2"
// alone becomes "1+2|0". Confirm refuses an empty formula, so an empty answer can only mean that
// nothing was confirmed.
QString FrmFormula::Result() const {
  if (!confirmed_) return QString();
  return confirmedFormula_ + QLatin1Char('|') + (confirmedQuantity_.isEmpty() ? QStringLiteral("0") : confirmedQuantity_);
}

// Rebuilds the whole text around the insertion: "1+2" with the caret at 2 and "(" inserted becomes
// "1+(2" with the caret at 3. It goes through setPlainText, so the box's undo history is reset
// each time.
void FrmFormula::InsertText(const QString& text) {
  QPlainTextEdit* box = current_;
  const QString before = box->toPlainText();
  int& remembered = box == TxtFormula ? formulaCaret_ : quantityCaret_;
  // Clicking a button can take the focus from the box, and then the caret remembered at that
  // moment counts. With a selection the text goes in front of it; the selected part is not
  // replaced.
  const int caret = box->hasFocus() ? box->textCursor().selectionStart() : remembered;
  // Keeps a remembered caret that no longer fits the text from pointing outside it.
  const int at = std::clamp(caret, 0, static_cast<int>(before.size()));
  box->setPlainText(before.left(at) + text + before.mid(at));
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(std::min(at + static_cast<int>(text.size()), static_cast<int>(box->toPlainText().size())));
  box->setTextCursor(cursor);
  // Stored at once, so a second click inserts behind the first text even if the box does not
  // regain the focus in between.
  remembered = cursor.position();
  box->setFocus();
}

// Returns nothing, so void callers can refuse and leave in one statement. The focus is moved after
// the message box has closed, to the control that needs correcting.
void FrmFormula::Refuse(const QString& message, QWidget* focus) {
  ModCommon::MsgBox(message, Msg::OKOnly, QStringLiteral("提示信息"));
  if (focus) focus->setFocus();
}

// Checks the start code, then the end code, and inserts the token at the caret of the current box.
// From 1001 to 1009 with a key K it writes <1001:1009.K>; with 1001 at both ends it writes
// <1001.K>.
void FrmFormula::WriteToken() {
  const QString from = TxtFromAccount->text();
  const QString to = TxtToAccount->text();
  if (from.isEmpty()) return Refuse(QStringLiteral("请选择科目。"), TxtFromAccount);
  if (!ModAccount::HasAccountCode(from)) return Refuse(QStringLiteral("您输入的科目不存在"), TxtFromAccount);
  if (!ModAccount::HasAccountCode(to)) return Refuse(QStringLiteral("您输入的科目不存在"), TxtToAccount);
  const QTreeWidgetItem* kind = TVAmountKind->currentItem();
  if (!kind) return;
  const QString key = kind->data(0, kKeyRole).toString();
  // Equal ends shrink to a single code; the range form is used only for two different codes.
  const QString range = to != from ? from + QLatin1Char(':') + to : from;
  InsertText(QLatin1Char('<') + range + QLatin1Char('.') + key + QLatin1Char('>'));
}

// Clears only the box that last had the focus; the other formula stays. The remembered caret goes
// back to 0 along with the text.
void FrmFormula::RemoveFormula() {
  current_->clear();
  (current_ == TxtFormula ? formulaCaret_ : quantityCaret_) = 0;
  current_->setFocus();
}

// Checks the form of the text only: no source of figures is handed to the parser. On failure the
// parser's description is shown and the focus goes to the box concerned.
bool FrmFormula::Parses(QPlainTextEdit* box, const QString& what) {
  const FormulaParser::Program program = FormulaParser::Parse(box->toPlainText());
  if (!program.failure) return true;
  Refuse(what + QStringLiteral("有误：") + program.failure->Description + QStringLiteral("。"), box);
  return false;
}

// Tests both boxes for being empty before parsing either, and the quantity formula only when the
// account keeps quantities and its box is visible. Each refusal leaves the dialog open with
// confirmed_ still false.
void FrmFormula::Confirm() {
  if (TxtFormula->toPlainText().isEmpty()) return Refuse(QStringLiteral("请填写公式定义。"), TxtFormula);
  if (keepsQuantity_ && TxtNumberFormula->toPlainText().isEmpty()) {
    return Refuse(QStringLiteral("请填写数量公式定义。"), TxtNumberFormula);
  }
  // A formula that does not read as one would only fail when the voucher is generated.
  if (!Parses(TxtFormula, QStringLiteral("公式"))) return;
  if (keepsQuantity_ && !Parses(TxtNumberFormula, QStringLiteral("数量公式"))) return;
  confirmed_ = true;
  // Copied before the dialog closes, so Result works from the confirmed texts and not from the
  // boxes.
  confirmedFormula_ = TxtFormula->toPlainText();
  confirmedQuantity_ = TxtNumberFormula->toPlainText();
  accept();
}

void FrmFormula::PickAccount(QLineEdit* box) {
  // Leaving the picker without a choice keeps the code already in the box.
  const std::optional<ClsAccount> chosen = frmAccountSelect::ShowForm(0, this);
  if (chosen) box->setText(chosen->AccountCode());
}

// Returning true swallows an event, returning false lets it go on to the widget. The first part
// handles the two formula boxes and returns for every event of theirs; the second forwards
// characters typed on other controls of the dialog.
bool FrmFormula::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QPlainTextEdit*>(watched);
  if (box && (box == TxtFormula || box == TxtNumberFormula)) {
    if (event->type() == QEvent::FocusIn) current_ = box;
    // The caret is saved as the box loses the focus, which is what lets a button click insert
    // where the user was writing.
    if (event->type() == QEvent::FocusOut) {
      (box == TxtFormula ? formulaCaret_ : quantityCaret_) = box->textCursor().selectionStart();
    }
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Cutting would change the formula from the keyboard and overwrite the clipboard.
      if (key->matches(QKeySequence::Cut)) return true;
      // True means swallowed: Backspace does nothing in the formula box but deletes as usual in
      // the quantity box.
      if (key->key() == Qt::Key_Backspace) return box == TxtFormula;
      const QString text = key->text();
      // Keys without printable text, such as the arrows, pass, so the caret can be moved in both
      // boxes.
      if (text.isEmpty() || !text.at(0).isPrint()) return false;
      // The formula is built from the buttons only; the quantity formula also takes numbers.
      if (box == TxtFormula) return true;
      // In the quantity box 7 and - get through, while +, a decimal point or a letter is
      // swallowed; the other operators come from the buttons.
      return !(IsDigit(text.at(0)) || text.at(0) == QLatin1Char('-'));
    }
    return false;
  }
  // A character typed on a button, a list or the tree belongs to the formula being written.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched != TxtFromAccount &&
      watched != TxtToAccount && static_cast<QWidget*>(watched)->window() == this) {
    // The two account boxes are left out above because they take their own typing, and the window
    // test leaves out widgets that belong to another window, such as a list's popup.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint() && text.at(0) != QLatin1Char(' ') &&
        !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
      // A forwarded character goes to the end of the text, not to the remembered caret.
      QTextCursor end = current_->textCursor();
      end.movePosition(QTextCursor::End);
      current_->setTextCursor(end);
      current_->setFocus();
      // The copy passes through this filter again, now with the formula box as its target, so the
      // same key rules apply: a digit lands in the quantity formula but is swallowed for the
      // formula. That second pass takes the first branch and cannot forward again.
      QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), text);
      QCoreApplication::sendEvent(current_, &copy);
      // The original is swallowed so that the control it was typed on does not act on it too, as
      // the tree would with its keyboard search.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
