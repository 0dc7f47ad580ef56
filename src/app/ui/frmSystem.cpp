/*
 * Lays out the system picture with three clickable captions and passes each click on to the user
 * list or to the shared main commands. The constructor places the labels from the layout table,
 * ties them to their handlers by index and then lets SetMenu decide which are enabled.
 * Highlighting goes through ModMenuFocus, whose state outlives the page, so the page resets it on
 * mouse moves of its own and on destruction.
 */
#include "app/ui/PicturePage.h"
#include "app/ui/frmSystem.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "app/MenuRules.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/PageLayout.h"
#include "app/ui/Skin.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/User.h"

namespace {

QRect TwipRect(int left, int top, int width, int height) {
  return {ModCommon::TwipsToPixels(left), ModCommon::TwipsToPixels(top), ModCommon::TwipsToPixels(width),
          ModCommon::TwipsToPixels(height)};
}

}  // namespace

frmSystem::frmSystem(QWidget* parent) : QWidget(parent) {
  const PageLayout::TwipSpot& pic = PageLayout::kSystemPicture;
  QWidget* canvas = PreparePicturePage(
      this, QStringLiteral("frmSystem"), QStringLiteral("系统管理"),
      QSize(std::max(ModCommon::TwipsToPixels(PageLayout::SystemWidthTwips),
                     ModCommon::TwipsToPixels(pic.left + pic.width)),
            std::max(ModCommon::TwipsToPixels(PageLayout::SystemHeightTwips),
                     ModCommon::TwipsToPixels(pic.top + pic.height))));

  imgSystem_ = new QLabel(canvas);
  imgSystem_->setObjectName(QStringLiteral("imgSystem"));
  imgSystem_->setGeometry(TwipRect(pic.left, pic.top, pic.width, pic.height));
  imgSystem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imgSystem_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("system")));
  // The picture neither highlights nor resets: a highlighted label stays so over it.
  imgSystem_->setMouseTracking(true);
  // Stops moves over the picture from reaching the page's mouseMoveEvent, which would reset the
  // highlight.
  imgSystem_->setAttribute(Qt::WA_NoMousePropagation);

  QFont font;
  font.setFamilies({QStringLiteral("宋体"), ModSkin::UiFontFamily()});
  font.setPointSizeF(10.5);
  for (size_t i = 0; i < labels_.size(); ++i) {
    const PageLayout::TwipSpot& s = PageLayout::kSystem[i];
    // Eight line breaks push the caption to the ninth line, matching the nine line spacings in the
    // height below.
    auto* label = new ClickLabel(QString(8, QLatin1Char('\n')) + QString::fromUtf8(s.caption), canvas);
    label->setObjectName(QString::fromLatin1(s.name));
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Wide enough for the caption in this font; centred on its place.
    // Its text stays right under its icon, whatever this font's line height.
    const QRect place = TwipRect(s.left, s.top, s.width, s.height);
    // Trimming drops the leading line breaks, so only the caption itself is measured.
    const int width = std::max(place.width(), label->fontMetrics().horizontalAdvance(label->text().trimmed()) + 8);
    const int height = std::max(place.height(), label->fontMetrics().lineSpacing() * 9 + 6);
    // Extra width spreads to both sides and extra height goes upwards, as the bottom edge stays
    // put. With the centre at 129, a label 80 wide starts at 129 - 40 = 89.
    label->setGeometry(place.center().x() - width / 2, place.bottom() + 1 - height, width, height);
    // Moves the disc from canvas to label coordinates; pos() is right only after setGeometry
    // above.
    label->AnswerOnlyOver(
        IconDisc(PageLayout::SystemIconCentre(place), PageLayout::SystemDiscRadius).translated(-label->pos()));
    label->setCursor(ModSkin::DefaultPointer());
    connect(label, &ClickLabel::mouseMoved, this, [label] { ModMenuFocus::HighlightLabel(label); });
    labels_[i] = label;
  }
  // These indexes rely on the order of PageLayout::kSystem, and SetMenu uses the same ones. A
  // reordered table needs both places changed.
  connect(labels_[0], &ClickLabel::clicked, this, &frmSystem::OnUser);
  connect(labels_[1], &ClickLabel::clicked, this, &frmSystem::OnBackupRestore);
  connect(labels_[2], &ClickLabel::clicked, this, &frmSystem::OnUpgrade);

  ModWindows::Register(this);
  // Must follow the loop above, since SetMenu uses the label pointers, which are null until then.
  SetMenu();
  ModCommon::LoadImage(imgSystem_, QStringLiteral("system"));
  for (ClickLabel* label : labels_) ModCommon::LoadMouseIcon(label, QStringLiteral("MouseIcon"));
}

// The labels are deleted after this body, so the highlight is dropped while they still exist.
frmSystem::~frmSystem() { ModMenuFocus::ResetHighlight(); }

void frmSystem::SetMenu() {
  const ClsUser* user = ModCommon::CurrentUser();
  // With nobody logged on the role counts as 0, and SystemUserLabelEnabled decides what that
  // allows.
  const int role = user ? user->UserAuth : 0;
  labels_[0]->setEnabled(ModMenuRules::SystemUserLabelEnabled(role) && ModMainCommands::IsAvailable(QStringLiteral("MenuSystemUser")));
  labels_[1]->setEnabled(ModMainCommands::IsAvailable(QStringLiteral("MenuSystemBackupRestore")));
  labels_[2]->setEnabled(ModMainCommands::IsAvailable(QStringLiteral("MenuSystemUpgrade")));
}

void frmSystem::mouseMoveEvent(QMouseEvent* event) {
  ModMenuFocus::ResetHighlight();
  QWidget::mouseMoveEvent(event);
}

void frmSystem::OnUser() {
  // The user list keeps its window state; it is only brought forward.
  QWidget* list = ModWindows::FindLoaded(QStringLiteral("frmUserList"));
  // A list that is already loaded is reused, so repeated clicks do not open a second one. A new
  // one is made without a parent and then handed to AddChild, before its frame is looked up below.
  if (!list) {
    list = ModWindows::Create(QStringLiteral("frmUserList"), nullptr);
    if (list) ModWindows::AddChild(list);
  }
  ModWindows::BringToFront(ModWindows::FrameOf(list));
}

void frmSystem::OnBackupRestore() { ModMainCommands::OpenBackupRestore(); }

void frmSystem::OnUpgrade() { ModMainCommands::SystemUpgrade(); }
