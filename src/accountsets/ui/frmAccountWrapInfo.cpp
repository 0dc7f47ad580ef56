/*
 * Shows sixteen facts about the open set's company as caption and value labels, with buttons and
 * function keys that lead to other windows. The constructor builds the labels from kLines and
 * keeps the value labels in values_; ShowCorInfo later overwrites their placeholders with what
 * ModWrapHome::ReadCorInfo delivers. The facts carry no keys, so kLines, values_ and ReadCorInfo
 * must agree on one order. A key press is turned into a window name by WindowForKey and opened
 * through ModWindows if a factory for it exists.
 */
#include "accountsets/ui/frmAccountWrapInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/WrapHome.h"
#include "accountsets/ui/frmViewWrapInfo.h"
#include "widgets/AppState.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

namespace {

// One row of the page: the object names of its two labels, then the texts they start with. The
// names are read as Latin-1 and the texts as UTF-8, so Chinese belongs in the last two only.
struct AccountWrapInfoLine {
  const char* valueName;
  const char* captionName;
  const char* caption;
  const char* initial;
};
// In the order ModWrapHome::ReadCorInfo gives the facts.
constexpr AccountWrapInfoLine kLines[16] = {
    {"lblCmpName", "Label1", "单位名称：", "未填写"},
    {"lblCmpCONTEL", "Label2", "法人、电话：", "未填写"},
    {"lblCmpREGMONEY", "Label3", "注册资金：", "未填写"},
    {"lblCmpAdress", "Label5", "注册地址：", "未填写"},
    {"lblCmpSetUpDate", "Label6", "成立日期：", "未填写"},
    {"lblCmpOgCode", "Label7", "机构代码：", "未填写"},
    {"lblCmpRegCode", "Label8", "税    号：", "未填写"},
    {"lblCmpType", "Label4", "企业类型：", "未填写"},
    {"lblCmpBankCode", "Label9", "银行、帐号：", "未填写"},
    {"lblCmpBankAdress", "Label10", "银行地址：", "未填写"},
    {"lblCmpFax", "Label11", "传    真：", "未填写"},
    {"lblPostCode", "Labe112", "邮    编：", "未填写"},
    {"lblCmpWrapStartDate", "Label16", "帐套启用日期：", "2006"},
    {"lblCmpNatualMoney", "Label15", "本 位 币：", "RMB"},
    {"lblGetPeopleTel", "Label13", "取票人、电话：", "未填写"},
    {"lblGetAdress", "Label14", "取 票 地 址：", "未填写"},
};

// A QLabel is transparent by default; filling it sets the label's own colour off against the white
// page.
void PaintLabel(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(247, 241, 227));
  label->setPalette(palette);
  label->setAutoFillBackground(true);
}

}  // namespace

frmAccountWrapInfo::frmAccountWrapInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmAccountWrapInfo"));
  setWindowTitle(QStringLiteral("账套信息"));
  setWindowIcon(ModCommon::GetIcon());
  ModCommon::SetKeepWizardsLoaded(1);
  // The this-> is needed: a plain palette() would name the variable being declared, not the member
  // function.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  // The page shares the main window's keys: its buttons' letters are none of the menu bar's (账簿(&V),
  // 账套(&Z)), whose menus the letters open wherever the focus is. 账 套 管 理 takes 切换账套's (&C).
  auto* view = new QPushButton(QStringLiteral("账套信息查看(&I)"), this);
  view->setObjectName(QStringLiteral("cmdViewWrapInfo"));
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("fraAccountWrapInfo"));
  auto* manage = new QPushButton(QStringLiteral("账 套 管 理(&C)"), frame);
  manage->setObjectName(QStringLiteral("Command2"));
  auto* edit = new QPushButton(QStringLiteral("编辑委托信息(&X)"), frame);
  edit->setObjectName(QStringLiteral("Command1"));
  // Tab reaches these buttons, but a click on one leaves the focus where it was.
  for (QPushButton* button : {view, manage, edit}) button->setFocusPolicy(Qt::TabFocus);
  auto* tip = new QLabel(QStringLiteral("委托单位基本信息"), frame);
  tip->setObjectName(QStringLiteral("lblTip"));
  QFont tipFont = tip->font();
  tipFont.setBold(true);
  tipFont.setPointSize(tipFont.pointSize() + 3);
  tip->setFont(tipFont);
  PaintLabel(tip);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(4);
  // Facts run left to right, two to a row, each taking two columns: i = 5 puts its caption in row
  // 2, column 2 and its value in column 3. Sixteen facts make eight rows.
  for (int i = 0; i < 16; ++i) {
    auto* caption = new QLabel(QString::fromUtf8(kLines[i].caption), frame);
    caption->setObjectName(QLatin1String(kLines[i].captionName));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* value = new QLabel(QString::fromUtf8(kLines[i].initial), frame);
    value->setObjectName(QLatin1String(kLines[i].valueName));
    value->setMinimumWidth(220);
    // Lets the user select a value with the mouse to copy it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : {caption, value}) {
      PaintLabel(label);
      label->setMargin(3);
    }
    values_[i] = value;
    grid->addWidget(caption, i / 2, (i % 2) * 2);
    grid->addWidget(value, i / 2, (i % 2) * 2 + 1);
  }
  // Captions keep their width; the values take what the page has to spare.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(tip, 0, Qt::AlignHCenter);
  frameLayout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(edit);
  buttons->addWidget(manage);
  frameLayout->addLayout(buttons);
  frameLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  top->addWidget(view);
  layout->addLayout(top);
  layout->addWidget(frame);
  layout->addStretch(1);

  connect(view, &QPushButton::clicked, this, [this] { frmViewWrapInfo::ShowForm(this); });
  connect(edit, &QPushButton::clicked, this, [] { ModWindows::ShowChildFront(QStringLiteral("frmWrapInfo")); });
  connect(manage, &QPushButton::clicked, this, &frmAccountWrapInfo::switchSetRequested);

  RefreshData();
  // Comes after the loop above because it writes through values_.
  ShowCorInfo();
}

void frmAccountWrapInfo::ShowCorInfo() {
  QStringList values;
  // Facts that could not be read are none: the page shows no placeholder as if they were unfilled.
  if (!ModWrapHome::ReadCorInfo(&values)) values = QStringList(16, QString());
  // Both bounds matter: surplus values are ignored, and after a shorter list the remaining labels
  // keep their former text. With 14 values, labels 14 and 15 stay as they were.
  for (int i = 0; i < values.size() && i < 16; ++i) values_[i]->setText(values[i]);
}

// An empty name means the key is not one of the page's own. F6 and F8 share the user list.
QString frmAccountWrapInfo::WindowForKey(int key) {
  switch (key) {
    case Qt::Key_F1: return QStringLiteral("frmAccountantInfo");
    case Qt::Key_F2: return QStringLiteral("frmSummaryInfo");
    case Qt::Key_F3: return QStringLiteral("frmProjectShow");
    case Qt::Key_F4: return QStringLiteral("frmRateShow");
    case Qt::Key_F5: return QStringLiteral("frmDepartmentInfo");
    case Qt::Key_F6:
    case Qt::Key_F8: return QStringLiteral("frmUserList");
    case Qt::Key_F7: return QStringLiteral("frmCustomerInfo");
    default: return QString();
  }
}

void frmAccountWrapInfo::keyPressEvent(QKeyEvent* event) {
  // Masked to three modifiers so that others, such as the keypad flag, do not count as held. With
  // one of the three held the name stays empty: Alt+F4 does not open frmRateShow but goes to the
  // base class.
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const QString window = held ? QString() : WindowForKey(event->key());
  if (window.isEmpty()) {
    // The base class ignores the event, which lets it travel on to the parent widget.
    QWidget::keyPressEvent(event);
    return;
  }
  // Lists whose windows are not part of the program yet open nothing.
  if (ModWindows::HasFactory(window)) ModWindows::ShowChildFront(window);
  // Accepted even when no window was opened, so a key from the table does not go on to the parent.
  event->accept();
}
