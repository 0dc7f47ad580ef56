/*
 * Lays out the controls of a set's parameters in a dialog and supplies the name box that filters
 * what is typed into it. Build gives the controls to the dialog or to a group box inside it, so Qt
 * deletes them with the dialog and the struct's pointers, null before Build, must not be used
 * after that. Bill types, systems and sizes are filled here; the industry, region and currency
 * code lists, the year and the start date are left for the owner to set.
 */
#include "accountsets/ui/WrapInfoForm.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/Soap.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"

WrapNameEdit::WrapNameEdit(QWidget* parent) : QLineEdit(parent) {
  // The context menu and dropping would bring text in without passing keyPressEvent, so both are
  // turned off.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
}

void WrapNameEdit::keyPressEvent(QKeyEvent* event) {
  // Tested before the symbols because a paste shortcut does not carry the clipboard's text in its
  // event.
  if (event->matches(QKeySequence::Paste)) return;
  static const QString symbols = QStringLiteral("*',-./;[\\]=");
  for (const QChar c : event->text()) {
    // Returning without the base class drops the whole key: typing "A-B" leaves "AB". Text set by
    // code through setText does not come this way and is not filtered.
    if (symbols.contains(c)) return;
  }
  QLineEdit::keyPressEvent(event);
}

void WrapNameEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) QGuiApplication::clipboard()->clear();
  if (event->button() == Qt::MiddleButton) return;  // the selection paste
  QLineEdit::mousePressEvent(event);
}

void WrapNameEdit::focusOutEvent(QFocusEvent* event) {
  const QString trimmed = text().trimmed();
  // Trimmed before the base class runs, since that emits editingFinished and its listeners should
  // find the final text. The comparison spares an unchanged name, because setText also clears the
  // undo history and moves the cursor.
  if (trimmed != text()) setText(trimmed);
  QLineEdit::focusOutEvent(event);
}

const QStringList& WrapInfoForm::BillTypes() {
  // Build adds these in order to an empty combo, so the position is the combo's index: 0 is 记账, 1
  // is 收、付、转. Reordering changes what an index means.
  static const QStringList list{QStringLiteral("记账"), QStringLiteral("收、付、转")};
  return list;
}

const QStringList& WrapInfoForm::Systems() {
  static const QStringList list{QStringLiteral("小企业会计制度")};
  return list;
}

const QStringList& WrapInfoForm::Sizes() {
  // Indexes run 0 to 2 from the smallest size to the largest.
  static const QStringList list{QStringLiteral("5人或5人以上"), QStringLiteral("10人或10人以上"),
                                QStringLiteral("20人或20人以上")};
  return list;
}

void PaintDialog(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor(247, 241, 227));
  widget->setPalette(palette);
  // A child widget does not paint its Window colour unless this is on.
  widget->setAutoFillBackground(true);
}

namespace {

QComboBox* WrapInfoFormList(QWidget* parent, const char* name) {
  auto* combo = Paper::Named(new QComboBox(parent), name);
  // Not editable, so the current text is one of the items, or empty while the list is.
  combo->setEditable(false);
  combo->setMinimumWidth(150);
  return combo;
}

}  // namespace

// Call it once, on a dialog that has no layout yet: Qt does not replace an existing layout, and a
// second call would point the fields at a second set of controls.
void WrapInfoForm::Build(QDialog* dialog) {
  PaintDialog(dialog);
  auto* outer = new QHBoxLayout(dialog);
  Picture1 = Paper::Named(new QFrame(dialog), "Picture1");
  Picture1->setFixedWidth(110);
  Picture1->setFrameShape(QFrame::StyledPanel);
  // The selector goes by object name, so it has to change together with the name "Picture1" given
  // above.
  Picture1->setStyleSheet(QStringLiteral(
      "QFrame#Picture1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f6f9f, stop:1 #9cc3e0); }"));
  outer->addWidget(Picture1);

  auto* right = new QVBoxLayout;
  outer->addLayout(right, 1);
  auto* grid = new QGridLayout;
  right->addLayout(grid);

  auto label = [dialog](const char* text) { return new QLabel(QString::fromUtf8(text), dialog); };
  txtWrapName = Paper::Named(new WrapNameEdit(dialog), "txtWrapName");
  ModCommon::LimitTyping(txtWrapName, 19);
  txtWrapName->setToolTip(QStringLiteral("请输入公司名称，如：北京市海淀区华信商贸有限公司"));
  grid->addWidget(label("账套名称："), 0, 0);
  // The grid has four columns, label and field twice over; the name spans the last three.
  grid->addWidget(txtWrapName, 0, 1, 1, 3);

  txtAccLen = Paper::Named(new QLineEdit(QStringLiteral("4-2-2-2"), dialog), "txtAccLen");
  txtAccLen->setReadOnly(true);
  ModCommon::LimitTyping(txtAccLen, 7);
  txtAccLen->setToolTip(QStringLiteral("默认科目级长为四级"));
  ComboBillType = WrapInfoFormList(dialog, "ComboBillType");
  ComboBillType->addItems(BillTypes());
  grid->addWidget(label("科目级长："), 1, 0);
  grid->addWidget(txtAccLen, 1, 1);
  grid->addWidget(label("凭证类型："), 1, 2);
  grid->addWidget(ComboBillType, 1, 3);

  ComboKJZD = WrapInfoFormList(dialog, "ComboKJZD");
  ComboKJZD->addItems(Systems());
  ComboQYGM = WrapInfoFormList(dialog, "ComboQYGM");
  ComboQYGM->addItems(Sizes());
  grid->addWidget(label("会计制度："), 2, 0);
  grid->addWidget(ComboKJZD, 2, 1);
  grid->addWidget(label("企业规模："), 2, 2);
  grid->addWidget(ComboQYGM, 2, 3);

  // This list and the three region lists below stay empty until the owner fills them.
  ComboIndustry = WrapInfoFormList(dialog, "ComboIndustry");
  comProvince = WrapInfoFormList(dialog, "comProvince");
  grid->addWidget(label("行业类型："), 3, 0);
  grid->addWidget(ComboIndustry, 3, 1);
  grid->addWidget(label("所属省份："), 3, 2);
  grid->addWidget(comProvince, 3, 3);

  comCity = WrapInfoFormList(dialog, "comCity");
  comArea = WrapInfoFormList(dialog, "comArea");
  grid->addWidget(label("所属城市："), 4, 0);
  grid->addWidget(comCity, 4, 1);
  grid->addWidget(label("所属地区："), 4, 2);
  grid->addWidget(comArea, 4, 3);

  lblIndustryRemark = Paper::Named(new QLabel(QStringLiteral("行业说明："), dialog), "lblIndustryRemark");
  lblIndustryRemark->setWordWrap(true);
  lblIndustryRemark->setMinimumHeight(52);
  lblIndustryRemark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  right->addWidget(lblIndustryRemark);

  auto* money = new QGroupBox(QStringLiteral("本位币"), dialog);
  auto* moneyLayout = new QGridLayout(money);
  ComboBWBCode = Paper::Named(new QComboBox(money), "ComboBWBCode");
  // Made without WrapInfoFormList because a code outside the list may be typed here. NoInsert
  // keeps Enter from adding the typed code to the list.
  ComboBWBCode->setEditable(true);
  ComboBWBCode->setInsertPolicy(QComboBox::NoInsert);
  ComboBWBCode->setToolTip(QStringLiteral("标准的货币代码：如USD 美元,JPY 日元"));
  txtBWBName = Paper::Named(new QLineEdit(QStringLiteral("人民币"), money), "txtBWBName");
  ModCommon::LimitTyping(txtBWBName, 50);
  txtBWBName->setToolTip(QStringLiteral("货币代码所对应的名称，如：人民币"));
  moneyLayout->addWidget(new QLabel(QStringLiteral("代码："), money), 0, 0);
  moneyLayout->addWidget(ComboBWBCode, 0, 1);
  moneyLayout->addWidget(new QLabel(QStringLiteral("币 种："), money), 1, 0);
  moneyLayout->addWidget(txtBWBName, 1, 1);

  auto* year = new QGroupBox(QStringLiteral("会计年度"), dialog);
  auto* yearLayout = new QGridLayout(year);
  txtKJND = Paper::Named(new QLineEdit(year), "txtKJND");
  txtKJND->setReadOnly(true);
  // Disabled as well as read-only: the year is greyed, takes no focus and changes only through
  // code.
  txtKJND->setEnabled(false);
  DTPickerZTQYRQ = Paper::Named(new QDateEdit(year), "DTPickerZTQYRQ");
  DTPickerZTQYRQ->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPickerZTQYRQ->setCalendarPopup(true);
  yearLayout->addWidget(new QLabel(QStringLiteral("会计年度："), year), 0, 0);
  yearLayout->addWidget(txtKJND, 0, 1);
  yearLayout->addWidget(new QLabel(QStringLiteral("账套启用日期："), year), 1, 0);
  yearLayout->addWidget(DTPickerZTQYRQ, 1, 1);

  auto* frames = new QHBoxLayout;
  frames->addWidget(money);
  frames->addWidget(year);
  right->addLayout(frames);

  optNet = Paper::Named(new QRadioButton(QStringLiteral("通过网络得到模版信息"), dialog), "optNet");
  // With no network service set up the templates come from the template folder: the network's
  // way is neither chosen nor offered.
  const bool online = !ModSoap::GetServiceBase().isEmpty();
  optNet->setChecked(online);
  optNet->setEnabled(online);
  right->addWidget(optNet);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdDone = Paper::Named(new QPushButton(QStringLiteral("确定(&N)"), dialog), "cmdDone");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), dialog), "cmdCancel");
  for (QPushButton* button : {cmdDone, cmdCancel}) {
    // In a QDialog push buttons are auto-default; left so, Enter in a text field could press 确定.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  right->addLayout(buttons);
}
