/*
 * Lays out a picture with clickable captions over its icons and opens the report window that
 * belongs to the one clicked. The labels, the layout table and kReports share one index, which
 * fixes the report each label carries. A click goes through OnLabel, which asks
 * Statements::CheckHubReport first and then opens a window made by name from the registry, set up
 * through its title and dynamic properties. The highlight is held in ModMenuFocus, outside the
 * page, so the page resets it when the mouse leaves the labels and when it closes or is destroyed.
 */
#include "app/ui/frmReport.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <algorithm>
#include <iterator>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/PageLayout.h"
#include "app/ui/PicturePage.h"
#include "app/ui/Skin.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "widgets/TabManager.h"
#include "data/Messages.h"
#include "statements/StatementPeriods.h"

using Statements::HubReport;

namespace {

// The report behind each label, in the order of the page layout's table.
constexpr HubReport kReports[] = {HubReport::BalanceSheet, HubReport::Profit,     HubReport::Tax,
                                  HubReport::Assistance,   HubReport::Receivable, HubReport::Payable,
                                  HubReport::Overhead,     HubReport::Business,   HubReport::Financial};
// The constructor reads both tables with the same index, so a row added to only one of them stops
// the build here. The order still has to be matched by hand.
static_assert(std::size(kReports) == std::size(PageLayout::kReport));

bool IsStatement(HubReport report) {
  return report == HubReport::BalanceSheet || report == HubReport::Profit || report == HubReport::Tax;
}

// Meaningful only after IsStatement has said yes: any other report, Assistance for example, would
// come out as the balance sheet. OnLabel makes that check before OpenChooser gets here.
Statements::Statement StatementOf(HubReport report) {
  switch (report) {
    case HubReport::Profit: return Statements::Statement::Profit;
    case HubReport::Tax: return Statements::Statement::Tax;
    default: return Statements::Statement::BalanceSheet;
  }
}

// The window a label opens; the label is offered only once that window is part of the program.
QString WindowOf(HubReport report) {
  // The three statements share one window, as the analyses below share another, so the name alone
  // does not tell them apart; OpenChooser and OpenAnalysis set the rest.
  if (IsStatement(report)) return QStringLiteral("frmFinanceReport");
  if (report == HubReport::Assistance) return QStringLiteral("frmAssistanceSearch");
  return QStringLiteral("frmAccountReceivableSearch");
}

QRect ReportTwipRect(int left, int top, int width, int height) {
  return {ModCommon::TwipsToPixels(left), ModCommon::TwipsToPixels(top), ModCommon::TwipsToPixels(width),
          ModCommon::TwipsToPixels(height)};
}

// A window made by name over the main window, for one modal showing.
QWidget* ReportMake(HubReport report) {
  return ModWindows::Create(WindowOf(report), ModWindows::FindLoaded(QStringLiteral("frmMain")));
}

}  // namespace

frmReport::frmReport(QWidget* parent) : QWidget(parent) {
  const PageLayout::TwipSpot& pic = PageLayout::kReportPicture;
  // The canvas takes the larger of the page size and the picture's far edge in each direction, so
  // a picture reaching beyond the page is not cut off.
  QWidget* canvas = PreparePicturePage(
      this, QStringLiteral("frmReport"), QStringLiteral("报表分析"),
      QSize(std::max(ModCommon::TwipsToPixels(PageLayout::ReportWidthTwips),
                     ModCommon::TwipsToPixels(pic.left + pic.width)),
            std::max(ModCommon::TwipsToPixels(PageLayout::ReportHeightTwips),
                     ModCommon::TwipsToPixels(pic.top + pic.height))));

  imgReport_ = new QLabel(canvas);
  imgReport_->setObjectName(QString::fromLatin1(pic.name));
  imgReport_->setGeometry(ReportTwipRect(pic.left, pic.top, pic.width, pic.height));
  imgReport_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imgReport_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("report")));
  // As on the other picture pages, the picture neither highlights nor resets.
  imgReport_->setMouseTracking(true);
  // Without this, moves over the picture would be passed up to the page, whose mouseMoveEvent
  // clears the highlight.
  imgReport_->setAttribute(Qt::WA_NoMousePropagation);

  QFont font;
  font.setFamilies({QStringLiteral("宋体"), ModSkin::UiFontFamily()});
  font.setPointSizeF(10.5);
  for (size_t i = 0; i < labels_.size(); ++i) {
    const PageLayout::TwipSpot& s = PageLayout::kReport[i];
    const QString name = QString::fromUtf8(s.caption);
    // Four line breaks put the name on the fifth line, which is why the height below allows for
    // five line spacings.
    auto* label = new ClickLabel(QStringLiteral("\n\n\n\n") + name, canvas);
    label->setObjectName(QString::fromLatin1(s.name));
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The picture draws the icon over the middle of the place, the name on its last line: the
    // name keeps that line and that middle in whatever font this system has.
    const QRect place = ReportTwipRect(s.left, s.top, s.width, s.height);
    const int width = std::max(place.width(), label->fontMetrics().horizontalAdvance(name) + 4);
    const int height = std::max(place.height(), label->fontMetrics().lineSpacing() * 5 + 2);
    // Keeps the middle and the bottom edge of the place while the label grows sideways and
    // upwards. For a place with left 100 and width 60 the centre is 129; a label 81 wide then
    // starts at 129 - 40 = 89 and ends at 169, again centred on 129.
    label->setGeometry(place.center().x() - (width - 1) / 2, place.bottom() + 1 - height, width, height);
    // The disc is computed in canvas coordinates and shifted into the label's own, so the geometry
    // must be set before pos() is read here.
    label->AnswerOnlyOver(
        IconDisc(PageLayout::ReportIconCentre(place), PageLayout::ReportDiscRadius).translated(-label->pos()));
    label->setCursor(ModSkin::DefaultPointer());
    connect(label, &ClickLabel::mouseMoved, this, [label] { ModMenuFocus::HighlightLabel(label); });
    // The report is copied into the lambda, as the loop index is gone by the time of a click.
    connect(label, &ClickLabel::clicked, this, [this, report = kReports[i]] { OnLabel(report); });
    labels_[i] = label;
  }

  ModWindows::Register(this);
  ModCommon::LoadImage(imgReport_, QStringLiteral("report"));
  ModColor::SetFormColor(this);
  EnableLabels();
  for (ClickLabel* label : labels_) ModCommon::LoadMouseIcon(label, QStringLiteral("MouseIcon"));
}

// Runs while the labels still exist: QWidget deletes its children only after this body.
frmReport::~frmReport() { ModMenuFocus::ResetHighlight(); }

void frmReport::EnableLabels() {
  const bool tax = Statements::OffersTax(ModAccountWrap::AccountWrap().GetHY());
  for (size_t i = 0; i < labels_.size(); ++i) {
    // Only the tax report depends on the account set; the other labels need just a registered
    // window.
    const bool offered = kReports[i] != HubReport::Tax || tax;
    labels_[i]->setEnabled(offered && ModWindows::HasFactory(WindowOf(kReports[i])));
  }
}

void frmReport::OnActivated() {
  // Returning before activated_ is set leaves the first-time focus for a later activation, once
  // the frame is no longer minimized.
  if (QMdiSubWindow* frame = ModWindows::FrameOf(this); frame && frame->isMinimized()) return;
  ModTabManager::ActivateTab(windowTitle(), false);
  if (activated_) return;
  activated_ = true;
  if (isEnabled() && isVisible()) setFocus();
}

void frmReport::mouseMoveEvent(QMouseEvent* event) {
  ModMenuFocus::ResetHighlight();
  QWidget::mouseMoveEvent(event);
}

void frmReport::closeEvent(QCloseEvent* event) {
  // The highlight goes before the tab does.
  ModMenuFocus::ResetHighlight();
  QWidget::closeEvent(event);
}

void frmReport::OnLabel(HubReport report) {
  try {
    const Statements::HubAnswer answer = Statements::CheckHubReport(report);
    if (!answer.Open) {
      // A refusal without text ends the click silently.
      if (!answer.Refusal.isEmpty()) ModCommon::ShowMsg(answer.Refusal);
      return;
    }
    if (IsStatement(report)) {
      OpenChooser(report);
    } else if (report == HubReport::Assistance) {
      ModCommon::ShowModalAndUnload(ReportMake(report));
    } else {
      OpenAnalysis(report);
    }
  } catch (...) {
    // Exceptions must not pass from a slot into Qt's event handling, so one thrown by the check or
    // while opening a window ends in this message.
    ModCommon::MsgBox(QStringLiteral("程序发生未知错误。"), Msg::OKOnly);
  }
}

void frmReport::OpenChooser(HubReport report) {
  QWidget* chooser = ReportMake(report);
  if (!chooser) return;
  const Statements::Statement statement = StatementOf(report);
  chooser->setWindowTitle(Statements::StatementName(statement));
  // Title and property are set before the modal showing, so the chooser has them when it appears.
  // The number is that of Statements::Statement, not of HubReport.
  chooser->setProperty("Report", static_cast<int>(statement));
  ModCommon::ShowModalAndUnload(chooser);
}

void frmReport::OpenAnalysis(HubReport report) {
  QWidget* dialog = ReportMake(report);
  if (!dialog) return;
  const QString caption = Statements::AnalysisCaption(report);
  dialog->setWindowTitle(caption);
  // The tip label is optional: a dialog without one still gets its title and mode.
  if (auto* tip = dialog->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(caption);
  dialog->setProperty("Mode", Statements::AnalysisMode(report));
  ModCommon::ShowModalAndUnload(dialog);
}
