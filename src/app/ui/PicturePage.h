#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The picture pages (账务处理, 报表分析, 系统管理, 初始设置) share their frame: a white page with the
// program's icon that follows the mouse, and a canvas of fixed size on which the picture and its
// clickable labels stand. What is drawn on the canvas stays in the middle of the page, and the page
// asks only for the room the drawing takes. Returns the canvas.
QWidget* PreparePicturePage(QWidget* page, const QString& objectName, const QString& title, const QSize& canvasSize);

// The square a round icon of the picture takes, for the label that answers over it.
QRect IconDisc(const QPointF& centre, qreal radius);
