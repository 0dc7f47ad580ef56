/*
 * Builds a top-level window with three captions, a separator line and a grid, all placed by fixed
 * twips positions converted to pixels. The constructor does all the work and loads no data. It
 * enters the window in ModWindows as its last step, and the destructor takes it out again, so the
 * two calls must stay paired.
 */
#include "opening/ui/frmInitialCustomer.h"

#include <QFrame>
#include <QLabel>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "grid/ui/SpreadGrid.h"

frmInitialCustomer::frmInitialCustomer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmInitialCustomer"));
  setWindowTitle(QStringLiteral("初始数据录入-往来"));
  resize(ModCommon::TwipsToPixels(11835), ModCommon::TwipsToPixels(8490));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  const auto px = [](int twips) { return ModCommon::TwipsToPixels(twips); };
  const auto label = [this, &px](const char* name, const QString& caption, int left) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    l->move(px(left), px(120));
    // No layout manages the labels, so each must be sized to its caption here.
    l->adjustSize();
    return l;
  };
  label("LabelAccName", QStringLiteral("科目："), 120);
  label("LabelJD", QStringLiteral("余额方向："), 3390);
  label("LabelBZ", QStringLiteral("币种："), 6690);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("linSep"));
  line->setFrameShape(QFrame::HLine);
  line->setLineWidth(2);
  line->setGeometry(0, px(450) - 1, px(15180), 2);
  auto* grid = new SpreadGrid(this);
  grid->setObjectName(QStringLiteral("fpSpread1"));
  grid->setGeometry(px(90), px(540), px(11655), px(6975));
  // An explicit hide keeps the grid hidden when the window itself is shown.
  grid->hide();

  setWindowIcon(ModCommon::GetIcon());
  ModWindows::Register(this);
}

frmInitialCustomer::~frmInitialCustomer() { ModWindows::Unregister(this); }
