/*
 * Asks for the period, code level and zero-amount choice of an analysis and opens the window that
 * shows it. mode_ decides which analysis: Query looks its kind up from the mode, Check refuses a
 * mode without a Spec, and MakeBook hands the Query to a new AnalysisWindow. Restore goes the
 * other way, putting an earlier Query back into the controls.
 */
#include "statements/ui/frmAccountReceivableSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "widgets/AppState.h"
#include "statements/ui/AnalysisWindow.h"

namespace {

void Fill(QComboBox* list, const std::vector<int>& items) {
  for (int item : items) list->addItem(QString::number(item));
  // The last item is chosen; an empty list gives index -1, no choice, which Query reads as 0.
  list->setCurrentIndex(list->count() - 1);
}

void Choose(QComboBox* list, int item) {
  // findText matches the whole text by default, so 1 does not find 12.
  const int index = list->findText(QString::number(item));
  if (index >= 0) list->setCurrentIndex(index);
}

}  // namespace

frmAccountReceivableSearch::frmAccountReceivableSearch(QWidget* parent)
    : BookQueryDialog(QStringLiteral("frmAccountReceivableSearch"), QStringLiteral("应收账款分析表查询条件"), parent),
      mode_(QStringLiteral("AccountReceivable")) {
  ComboRange = List("ComboRange", this);
  auto* row = new QHBoxLayout;
  auto* label = BookDialogs::Caption(QStringLiteral("会计期间："), this);
  label->setObjectName(QStringLiteral("Label1"));
  row->addWidget(label);
  row->addWidget(ComboRange);
  row->addStretch(1);
  Conditions()->addLayout(row);
  setTabOrder(ComboRange, ComboJC);
  // The periods up to the last closed one, the deepest level chosen: level 1 is never offered.
  Fill(ComboRange, Analyses::ClosedPeriods());
  Fill(ComboJC, Analyses::Levels());
  // The keyboard wizards of the chart hide rather than close while an analysis is asked for.
  ModCommon::SetKeepWizardsLoaded(1);
}

Analyses::Query frmAccountReceivableSearch::Query() const {
  Analyses::Query query;
  if (const Analyses::Spec* spec = Analyses::SpecOfMode(mode_)) query.kind = spec->kind;
  query.Range = ComboRange->currentText().toInt();
  query.Level = ComboJC->currentText().toInt();
  query.Display = CheckDisplay->isChecked();
  return query;
}

void frmAccountReceivableSearch::Restore(const Analyses::Query& query) {
  const Analyses::Spec& spec = Analyses::SpecOf(query.kind);
  setWindowTitle(spec.DialogCaption);
  lblTip->setText(spec.DialogCaption);
  // Query works the kind out from mode_ again, so without this line the restored dialog would open
  // the analysis it was on before.
  mode_ = spec.Mode;
  Choose(ComboRange, query.Range);
  Choose(ComboJC, query.Level);
  CheckDisplay->setChecked(query.Display);
}

bool frmAccountReceivableSearch::Check() { return Analyses::SpecOfMode(mode_) != nullptr; }

BookWindow* frmAccountReceivableSearch::MakeBook() { return new AnalysisWindow(Query()); }

QWidget* frmAccountReceivableSearch::FirstControl() const { return ComboRange; }
