#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <vector>

// A paint device that draws nothing and records every text it is asked to draw: where the text
// starts and ends, in which font, and which clip the painter held. Widgets render into it as onto a
// screen of the given resolution, so that tests see what the user would see drawn.
namespace DrawnTexts {

struct DrawnText {
  QString text;
  double left = 0;
  double right = 0;
  QRectF clip;  // empty: the painter did not clip
  QFont font;
  double baseline = 0;
};

class RecordingEngine : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // Positions and clips in the painter's own coordinates; the same transform maps both.
    drawn.push_back({item.text(), p.x(), p.x() + item.width(),
                     painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF(), item.font(), p.y()});
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<DrawnText> drawn;
};

// A screen of `dpi` logical dots per inch whose pixels are `ratio` device pixels each.
class RecordingDevice : public QPaintDevice {
 public:
  RecordingDevice(QSize size, int dpi, double ratio) : size_(size), dpi_(dpi), ratio_(ratio) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<DrawnText>& Drawn() { return engine_.drawn; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return int(size_.width() * 25.4 / dpi_);
      case PdmHeightMM: return int(size_.height() * 25.4 / dpi_);
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY: return dpi_;
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return int(dpi_ * ratio_);
      case PdmDevicePixelRatio: return int(ratio_);
      case PdmDevicePixelRatioScaled: return int(ratio_ * devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  QSize size_;
  int dpi_;
  double ratio_;
  mutable RecordingEngine engine_;
};

}  // namespace DrawnTexts
