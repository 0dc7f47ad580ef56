#pragma once

#include <QDialog>

class QPushButton;

// "凭证过账": posts every reviewed voucher of the open set's current period, after a warning that
// posted vouchers can no longer be changed. The posting itself is ModPosting's; this window only
// asks for it and closes once it has run.
class frmCertificatePosting : public QDialog {
  Q_OBJECT

 public:
  explicit frmCertificatePosting(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Post();

  QPushButton* cmdPosting = nullptr;
  QPushButton* cmdCancel = nullptr;
};
