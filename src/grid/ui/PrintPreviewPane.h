#pragma once

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <memory>

class GridModel;
class GridPageRenderer;
class QLabel;

// The preview of a grid's printed pages: one page at a time on a grey desk, at a zoom percentage.
class PrintPreviewPane : public QScrollArea {
  Q_OBJECT

 public:
  explicit PrintPreviewPane(QWidget* parent = nullptr);
  ~PrintPreviewPane() override;

  // Lays the grid's pages out afresh with its current print settings and shows page 1.
  void Bind(GridModel* grid);
  int PageCount() const;
  int CurrentPage() const { return current_; }  // from 1; 0 without pages
  void SetCurrentPage(int page);
  int PagesShown() const { return 1; }
  int ZoomPercent() const { return zoom_; }
  void SetZoomPercent(int percent);
  // A page drawn as paper at the given resolution.
  QImage RenderPage(int page, double dpi) const;

 Q_SIGNALS:
  void currentPageChanged(int page);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPage();

  QPointer<GridModel> grid_;
  std::unique_ptr<GridPageRenderer> renderer_;
  QLabel* sheet_ = nullptr;
  int current_ = 0;
  int zoom_ = 100;
};
