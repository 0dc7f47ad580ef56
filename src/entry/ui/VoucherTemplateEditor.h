#pragma once

#include <QString>

class QWidget;

// The voucher template editor as the list and the picker open it: by its name, since it is
// registered on its own, and modally over the opener.
namespace VoucherTemplateEditor {

// Whether the program has the editor.
bool Available();

struct Outcome {
  bool accepted = false;  // the editor closed with Accepted
  QString savedId;        // the template it saved last; "" when it saved none
};

// Shows the editor in `mode` ("NEW", "EDIT" or "select") for the template `id` (EDIT only), under
// the caption; for a template not stored yet its 删除 starts disabled. Nothing happens, and
// nothing is saved, when the program has no editor.
Outcome Run(QWidget* owner, const QString& mode, const QString& id, const QString& caption);

}  // namespace VoucherTemplateEditor
