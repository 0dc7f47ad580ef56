/*
 * Builds a frameless box of fixed size from one picture with text labels laid over it. The
 * constructor places everything and then registers the window. The picture and each label send
 * their mouse events through the box's event filter, so a click on the text closes it just as a
 * click on the picture does. The keyboard is handled apart, in the key handler.
 */
#include "app/ui/frmAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "admin/Version.h"
#include "app/ui/Skin.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setFixedSize(ModCommon::TwipsToPixels(6855), ModCommon::TwipsToPixels(4515));
  setWindowIcon(ModCommon::GetIcon());

  auto* picAbout = new QLabel(this);
  picAbout->setObjectName(QStringLiteral("picAbout"));
  picAbout->setGeometry(rect());
  picAbout->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("About")));
  ModCommon::LoadPictureBox(picAbout, QStringLiteral("About"));

  // Each line of text is a child of the picture with a clear background, so the picture shows
  // through. Since a label covers part of the picture, it needs the event filter too.
  auto label = [this, picAbout](const char* name, const QString& text, const QRect& place, int size, bool bold) {
    auto* l = new QLabel(text, picAbout);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setWordWrap(true);
    QFont font = l->font();
    font.setPixelSize(size);
    font.setBold(bold);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->installEventFilter(this);
    return l;
  };
  const int w = width();
  label("lblVersion", QStringLiteral("Quorvane 代理记账单机版会计端  V") + QString::number(ModInet::VersionMajor) +
                          QLatin1Char('.') + QString::number(ModInet::VersionMinor),
        QRect(28, 126, w - 56, 22), 14, true);
  label("lblBuildCaption", QStringLiteral("内部版本："), QRect(28, 150, 72, 20), 13, false);
  // The number starts at 100, where the caption ends (28 + 72), and its width of w - 128 keeps the
  // same 28 pixel right margin as the lines of width w - 56.
  label("lblVersionDetail", ModInet::BuildNumber(ModInet::GetVersion()), QRect(100, 150, w - 128, 20), 13, false);
  label("lblUpdateDate", QStringLiteral("更新日期：2009.04.09"), QRect(28, 172, w - 56, 20), 13, false);
  label("lblCopyRight", QStringLiteral("版权所有 © Quorvane 开发组。保留所有权利。"), QRect(28, 206, w - 56, 20), 12, false);
  label("lblWarning",
        QStringLiteral("警告：本软件受著作权法保护。未经授权，不得复制、传播本软件或其任何部分，"
                       "违者将依法承担责任。"),
        QRect(28, 232, w - 56, 48), 12, false);
  QLabel* product = label("lblWPL", QStringLiteral("Quorvane"), QRect(28, 30, w - 56, 50), 36, true);
  // The product name stays in the box as a hidden child: it can be found by name but is not drawn.
  product->hide();
  picAbout->installEventFilter(this);
  ModWindows::Register(this);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // Esc counts only without modifiers; Shift+Esc falls through to the line that swallows the key.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  // Keys are not passed on to QDialog, whose own handler would act on Enter and Esc.
  event->accept();  // other keys do nothing
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    close();
    // The release is used up here, so the label under the mouse does not see it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
