/*
 * Runs a modal window that lists the names of one code list and lets the user add, change and
 * delete its entries. The key set by the opener is kept in a static; showing the window turns it
 * into a list number and reads the entries into entries_ and the list box together. Adding and
 * changing both pass through OpenEditor, deleting through DeleteKind, and the list is then read
 * again from the store. done() is the common way out, where the loaded openers reload their own
 * boxes before the window closes.
 */
#include "assets/ui/frmType.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/KindChecks.h"
#include "assets/ui/KindEditDialog.h"
#include "data/Messages.h"

namespace {

// The key and list number outlive the window: the openers read the key after it has closed, and
// a key outside the four keeps showing the list shown before.
QString& StoredKey() {
  // One key for the whole process: setting it through one frmType changes what any other reports.
  static QString key;
  return key;
}

int& StoredIndex() {
  // Moves only when getListTypeItem meets a known key; setting a key alone leaves it.
  static int index = 0;
  return index;
}

QPushButton* MakeButton(QWidget* owner, const char* name, const QString& caption, int twipsHigh) {
  auto* button = Paper::Named(new QPushButton(caption, owner), name);
  // A push button in a QDialog is auto-default, so Enter would click it instead of moving the
  // focus on.
  button->setAutoDefault(false);
  button->setMinimumWidth(ModCommon::TwipsToPixels(975));
  button->setFixedHeight(ModCommon::TwipsToPixels(twipsHigh));
  return button;
}

}  // namespace

frmType::frmType(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmType"));
  setWindowTitle(QStringLiteral("类别"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  FrameType = Paper::Named(new QGroupBox(QStringLiteral("类别"), this), "FrameType");
  ListType = Paper::Named(new QListWidget(FrameType), "ListType");
  ListType->setSortingEnabled(false);
  ListType->setSelectionMode(QAbstractItemView::SingleSelection);
  // The shown text is what Change and Delete look an entry up by, so it must not be edited in
  // place.
  ListType->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListType->setMinimumSize(ModCommon::TwipsToPixels(2895), ModCommon::TwipsToPixels(2220));
  cmdTypeClose = MakeButton(FrameType, "cmdTypeClose", QStringLiteral("关闭(F12)"), 345);
  cmdTypeAdd = MakeButton(FrameType, "cmdTypeAdd", QStringLiteral("新增(F2)"), 315);
  cmdTypeUpdate = MakeButton(FrameType, "cmdTypeUpdate", QStringLiteral("修改(&E)"), 315);
  cmdTypeDelete = MakeButton(FrameType, "cmdTypeDelete", QStringLiteral("删除(F4)"), 315);

  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(ModCommon::TwipsToPixels(75));
  buttons->addWidget(cmdTypeClose);
  buttons->addStretch(1);
  buttons->addWidget(cmdTypeAdd);
  buttons->addWidget(cmdTypeUpdate);
  buttons->addWidget(cmdTypeDelete);
  auto* inside = new QHBoxLayout(FrameType);
  inside->setSpacing(ModCommon::TwipsToPixels(105));
  inside->addWidget(ListType, 1);
  inside->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->addWidget(FrameType);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdTypeClose, &QPushButton::clicked, this, &QDialog::close);
  connect(cmdTypeAdd, &QPushButton::clicked, this, &frmType::Add);
  connect(cmdTypeUpdate, &QPushButton::clicked, this, &frmType::Change);
  connect(cmdTypeDelete, &QPushButton::clicked, this, &frmType::Delete);
  connect(ListType, &QListWidget::itemDoubleClicked, this, [this] { Change(); });
  // The window sees its function keys before its controls.
  installEventFilter(this);
  // Covers only the children that exist by now, so it has to stay after the last control is made.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Enter moves on as Tab does.
  ModDialogKeys::Install(this, {});
  ModDialogKeys::CloseKeys(this, [this] { close(); });
  ModWindows::Register(this);
}

// F2 and F4 come by twice: first as ShortcutOverride, where claiming them keeps a shortcut from
// taking them, then as KeyPress, where they act. Returning true stops the key from reaching the
// control as well.
bool frmType::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    if (ModDialogKeys::ClaimPlainKeys(static_cast<QKeyEvent*>(event), {Qt::Key_F2, Qt::Key_F4})) return true;
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (ModCommon::IsPlainKey(key)) {
      switch (key->key()) {
        case Qt::Key_F2: Add(); return true;
        case Qt::Key_F4: Delete(); return true;
        default: break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString frmType::LastTypeValue() { return StoredKey(); }

void frmType::SetLastTypeValue(const QString& key) { StoredKey() = key; }

// Stores even an unknown key, which leaves the caption alone. Entries are not read here, so a
// window already showing keeps its list until getListTypeItem runs.
void frmType::setTypeValue(const QString& key) {
  SetLastTypeValue(key);
  // An opener's own caption stands, whichever it set first.
  const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(key);
  if (list && !frameCaptionSet_) FrameType->setTitle(list->frameCaption);
}

// A known key answers at once, even before its list has been read; otherwise the number of the
// last list read is given.
int frmType::ListIndex() const {
  const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(typeValue());
  return list ? list->index : StoredIndex();
}

// A number without a list changes neither key nor caption.
void frmType::SetListIndex(int index) {
  if (const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfIndex(index)) setTypeValue(list->key);
}

QString frmType::FrameCaption() const { return FrameType->title(); }

void frmType::SetFrameCaption(const QString& caption) {
  frameCaptionSet_ = true;
  FrameType->setTitle(caption);
}

void frmType::getListTypeItem(const QString& key) {
  if (const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(key)) StoredIndex() = list->index;
  std::optional<ModCommonKind::KindList> entries = ModCommonKind::GetKindColl(StoredIndex());
  if (!entries) {
    ModCommon::ShowInternalError();
    // The openers would only meet the same failure reading their lists again.
    closing_ = true;
    // Queued because this can run inside showEvent, before exec() has started the loop that
    // reject() must end. Until then entries_ and the list box keep their old contents.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  entries_ = std::move(*entries);
  ListType->clear();
  for (const ClsCommonKind& kind : entries_) ListType->addItem(kind.KeyName);
  // Nothing is selected after a reload, so Change asks for a choice again.
  ListType->setCurrentRow(-1);
  ListType->clearSelection();
}

void frmType::showEvent(QShowEvent* event) {
  // Has to come before the read, which sets the flag again if it fails. Clearing it lets a window
  // shown a second time tell its openers again.
  closing_ = false;
  getListTypeItem(typeValue());
  ModColor::SetFormColor(this);
  QDialog::showEvent(event);
}

QString frmType::SelectedName() const {
  const QList<QListWidgetItem*> selected = ListType->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void frmType::OpenEditor(const ClsCommonKind& kind, const QString& caption) {
  const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(typeValue());
  if (!list) return;
  // The dialog has this window as parent, yet the unique_ptr deletes it on return; a deleted child
  // leaves its parent's list, so it is not deleted twice.
  const std::unique_ptr<KindEditDialog> editor(ModKindEdit::Make(list->index, this));
  if (!editor) return;
  editor->SetColl(entries_);
  editor->SetKind(kind);
  editor->Load();
  editor->setWindowTitle(caption);
  editor->exec();
  // Back from the dialog the list is read again, saved or not, as on every return to the window.
  getListTypeItem(typeValue());
}

void frmType::Add() {
  const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(typeValue());
  if (!list) return;
  // A default-made kind stands for a new entry.
  OpenEditor(ClsCommonKind{}, list->addCaption);
}

void frmType::Change() {
  const QString name = SelectedName();
  if (name.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("请选择要修改的记录。"), Msg::OKOnly + Msg::Information);
    return;
  }
  const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(typeValue());
  const ClsCommonKind* kind = ModCommonKind::FindKindByName(name, entries_);
  if (!list || !kind) return;
  OpenEditor(*kind, list->changeCaption);
}

void frmType::Delete() {
  const ModKindChecks::DeleteOutcome outcome =
      ModKindChecks::DeleteKind(SelectedName(), entries_, StoredIndex(), FrameCaption());
  // Other outcomes keep the list and its selection; after a failure the reread shows what is
  // really stored.
  if (outcome == ModKindChecks::DeleteOutcome::Deleted || outcome == ModKindChecks::DeleteOutcome::Failed) {
    getListTypeItem(typeValue());
  }
}

// Finds the openers by name and calls them through their meta-object, so their classes need not be
// included. getComboTypeItem must therefore stay invokable there; a window with both forms gets
// only the one taking the key. The direct connection makes the reload finish before done() goes
// on.
void frmType::ReloadOpeners() const {
  const QString key = typeValue();
  for (const QString& name : {QStringLiteral("frmGDZCEdit"), QStringLiteral("frmGDZCCut")}) {
    QWidget* opener = ModWindows::FindLoaded(name);
    if (!opener) continue;
    const QMetaObject* meta = opener->metaObject();
    if (meta->indexOfMethod("getComboTypeItem(QString)") >= 0) {
      QMetaObject::invokeMethod(opener, "getComboTypeItem", Qt::DirectConnection, Q_ARG(QString, key));
    } else if (meta->indexOfMethod("getComboTypeItem()") >= 0) {
      QMetaObject::invokeMethod(opener, "getComboTypeItem", Qt::DirectConnection);
    }
  }
}

void frmType::done(int result) {
  // Every way out (关闭, F12, the close box) makes the openers show the changed list first.
  if (!closing_) {
    // Set before the reload, so a nested call to done() does not start a second one.
    closing_ = true;
    ReloadOpeners();
  }
  QDialog::done(result);
}
