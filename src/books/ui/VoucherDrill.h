#pragma once

#include <QPointer>
#include <QString>

class QWidget;

// The drill-down of a ledger: a double-clicked line opens its voucher in the voucher editor
// (frmBillNew, "UPDATE"), maximised in front of the other child windows, which are minimised.
// The ledger holds the editor it opened last.
class VoucherDrill {
 public:
  // With `replacePrevious` the editor opened before goes first (the detail and multi-currency
  // ledgers); without it, it stays open beside the new one (the quantity ledger).
  explicit VoucherDrill(bool replacePrevious) : replacePrevious_(replacePrevious) {}

  // `idText` is the row's hidden voucher-id cell; a blank one opens nothing. False when nothing
  // opened (a blank id, or the previous editor refused to close).
  bool Open(const QString& idText);

  // The editor the ledger opened last and that is still open; nullptr otherwise.
  QWidget* Editor() const { return editor_; }
  // A new load of the ledger closes the editor it had opened.
  void CloseEditor();

 private:
  QPointer<QWidget> editor_;
  bool replacePrevious_;
};
