// The code-list window and its edit dialogs, driven as the accountant drives them: the list read
// from the set, entries added and changed through the dialogs, duplicate names and deletions of
// entries in use refused, and the opener told to reload when the window closes.

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/CommonKind.h"
#include "assets/ui/frmType.h"
#include "assets/ui/AssetWindows.h"
#include "assets/ui/KindEditDialog.h"
#include "data/Database.h"
#include "support/TempProgramFolder.h"

namespace {

// Stands in for the card window: it records the reloads the code-list window asks of it.
class CardWindowStandIn : public QWidget {
  Q_OBJECT

 public:
  CardWindowStandIn() {
    setObjectName(QStringLiteral("frmGDZCEdit"));
    ModWindows::Register(this);
  }
  ~CardWindowStandIn() override { ModWindows::Unregister(this); }
  Q_INVOKABLE void getComboTypeItem(const QString& key) {
    reloads << key;
    // What the card window will find in the list by then.
    names.clear();
    const ModCommonKind::KindList kinds = ModCommonKind::GetKindColl(2).value();
    for (const ClsCommonKind& kind : kinds) names << kind.KeyName;
  }
  QStringList reloads;
  QStringList names;
};

template <typename T>
T* TypeFind(QWidget* window, const char* name) {
  T* child = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The window made the active one, so that its boxes take the focus as the user's clicks give it.
void Activate(QWidget* window) {
  QApplication::setActiveWindow(window);
  EXPECT_EQ(QApplication::activeWindow(), window);
}

// Runs a step on the modal dialog the next call shows, once its event loop runs, the dialog active.
void OnModal(std::function<void(QWidget*)> step) {
  QTimer::singleShot(0, qApp, [step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) Activate(modal);
    step(modal);
  });
}

// Text typed into the box key by key; characters outside ASCII arrive as an input method would
// deliver them, in key events that carry the text.
void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  for (const QChar ch : text) {
    if (ch.unicode() < 128) {
      QTest::keyClick(box, ch.toLatin1());
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(box, &press);
    }
  }
}

class CodeListWindows : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
    ModAssetWindows::RegisterAll();
  }
  void TearDown() override {
    ModWindows::RemoveFactory(QStringLiteral("frmType"));
    frmType::SetLastTypeValue(QString());
    TempProgramFolder::TearDown();
  }

  static QStringList StoredNames(int index) {
    QStringList names;
    const ModCommonKind::KindList kinds = ModCommonKind::GetKindColl(index).value();
    for (const ClsCommonKind& kind : kinds) names << kind.KeyName;
    return names;
  }
  static QStringList Shown(QWidget* window) {
    QStringList names;
    auto* list = TypeFind<QListWidget>(window, "ListType");
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    return names;
  }
  static int IdOf(int index, const QString& name) {
    const ModCommonKind::KindList coll = ModCommonKind::GetKindColl(index).value();
    const ClsCommonKind* kind = ModCommonKind::FindKindByName(name, coll);
    return kind ? kind->ID : 0;
  }
  static void Select(QWidget* window, const QString& name) {
    auto* list = TypeFind<QListWidget>(window, "ListType");
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found.front());
  }
  // The window as an opener shows it, not waiting on it: the edit dialogs are modal over it.
  static std::unique_ptr<frmType> Open(const QString& key) {
    auto window = std::make_unique<frmType>();
    window->setTypeValue(key);
    window->show();
    Activate(window.get());
    return window;
  }
};

TEST_F(CodeListWindows, AnOpenerByNameGetsTheListAndIsToldToReloadWhenItCloses) {
  CardWindowStandIn card;
  QWidget* window = ModWindows::Create(QStringLiteral("frmType"), nullptr);
  ASSERT_NE(window, nullptr);
  window->setProperty("ListIndex", 2);
  EXPECT_EQ(window->property("typeValue").toString(), QStringLiteral("GDZCType"));
  bool seen = false;
  OnModal([&](QWidget* modal) {
    ASSERT_EQ(modal, window);
    seen = true;
    EXPECT_EQ(modal->windowTitle(), QStringLiteral("类别"));
    EXPECT_EQ(TypeFind<QGroupBox>(modal, "FrameType")->title(), QStringLiteral("固定资产类别"));
    EXPECT_EQ(Shown(modal), StoredNames(2));
    EXPECT_TRUE(TypeFind<QListWidget>(modal, "ListType")->selectedItems().isEmpty());
    // The opener must see the list as it is when the window has gone: an entry added behind it.
    ClsCommonKind kind;
    kind.Create(2, QStringLiteral("工具器具"), QStringLiteral("5"), QStringLiteral("5"), 0);
    ASSERT_TRUE(kind.Save());
    QTest::keyClick(modal, Qt::Key_F12);
  });
  ModCommon::ShowModalAndUnload(window);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmType")));
  EXPECT_EQ(card.reloads, QStringList{QStringLiteral("GDZCType")});
  EXPECT_TRUE(card.names.contains(QStringLiteral("工具器具")));
  EXPECT_EQ(frmType::LastTypeValue(), QStringLiteral("GDZCType"));

  // An opener that captions the frame itself keeps its caption, whichever it sets first.
  frmType captioned;
  captioned.SetFrameCaption(QStringLiteral("减少方式"));
  captioned.setTypeValue(QStringLiteral("GDZCCutType"));
  EXPECT_EQ(captioned.FrameCaption(), QStringLiteral("减少方式"));
  EXPECT_EQ(captioned.ListIndex(), 5);
}

TEST_F(CodeListWindows, ACategoryIsAddedWithItsRateAndLife) {
  auto window = Open(QStringLiteral("GDZCType"));
  bool seen = false;
  OnModal([&](QWidget* editor) {
    ASSERT_NE(qobject_cast<frmGDZCTypeEdit*>(editor), nullptr);
    seen = true;
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增固定资产类别"));
    auto* name = TypeFind<QLineEdit>(editor, "txtGDZCTypeName");
    auto* rate = TypeFind<QLineEdit>(editor, "txtGDZCTypeCZL");
    auto* years = TypeFind<QLineEdit>(editor, "txtGDZCTypeUseYear");
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(rate->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(years->text(), QStringLiteral("0"));
    Type(name, QStringLiteral(" 笔记本'电脑 "));
    EXPECT_EQ(name->text(), QStringLiteral(" 笔记本电脑 "));
    // Entering the rate empties its zero; letters and a second point are refused.
    Type(rate, QStringLiteral("3a.5.-"));
    EXPECT_EQ(rate->text(), QStringLiteral("3.5"));
    // Leaving it writes four decimals; the life loses its zero on entering and a leading 0 as typed.
    Type(years, QStringLiteral("05x"));
    EXPECT_EQ(rate->text(), QStringLiteral("3.5000"));
    EXPECT_EQ(years->text(), QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_F3);
  });
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Shown(window.get()), StoredNames(2));
  const ModCommonKind::KindList coll = ModCommonKind::GetKindColl(2).value();
  const ClsCommonKind* added = ModCommonKind::FindKindByName(QStringLiteral("笔记本电脑"), coll);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->VALUE, QStringLiteral("3.5000"));
  EXPECT_EQ(added->Ext, QStringLiteral("5"));
}

// A comma in the rate or the life is never dropped so that "1,5" comes out as 15: in the rate, where
// it cannot stand as a thousands separator it is refused and said, as it is typed or when the box
// is left, and the box keeps the figure as typed for the user to mend; the life, three digits
// rewritten as they are typed, refuses and says every comma as it is typed.
TEST_F(CodeListWindows, ACommaInTheRateOrTheLifeIsSaidNeverDroppedIntoAnotherFigure) {
  const auto said = [](const char* text) {
    return QStringLiteral("“%1”中的逗号只能用作千位分隔符（如1,234.50），没有采用。").arg(QLatin1String(text));
  };
  const struct {
    const char* box;
    const char* typed;
    const char* shown;   // in the box once the user tries to leave it
    QStringList messages;
  } cases[] = {
      {"txtGDZCTypeCZL", "1,5", "1,5", {said("1,5")}},
      {"txtGDZCTypeCZL", ",5", "5.0000", {said(",")}},
      {"txtGDZCTypeCZL", "1,,5", "1,5", {said("1,,"), said("1,5")}},
      {"txtGDZCTypeUseYear", "1,5", "15", {said("1,")}},  // the 5 typed after the refusal is the user's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    auto window = Open(QStringLiteral("GDZCType"));
    prompter.Clear();
    OnModal([&](QWidget* editor) {
      TypeFind<QLineEdit>(editor, "txtGDZCTypeName")->setText(QStringLiteral("电脑"));
      auto* box = TypeFind<QLineEdit>(editor, c.box);
      Type(box, QString::fromLatin1(c.typed));
      TypeFind<QLineEdit>(editor, "txtGDZCTypeName")->setFocus();
      QApplication::processEvents();
      EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
      EXPECT_EQ(prompter.Texts(), c.messages);
      TypeFind<QPushButton>(editor, "cmdCancel")->click();
    });
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_FALSE(StoredNames(2).contains(QStringLiteral("电脑")));
  }
}

TEST_F(CodeListWindows, AChangeRefusesAnotherEntrysNameAndKeepsTheDialogUntilItIsGood) {
  auto window = Open(QStringLiteral("GDZCType"));
  const int machines = IdOf(2, QStringLiteral("机器设备"));
  ASSERT_GT(machines, 0);
  const QStringList before = StoredNames(2);
  Select(window.get(), QStringLiteral("机器设备"));
  bool seen = false;
  OnModal([&](QWidget* editor) {
    seen = true;
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改固定资产类别"));
    auto* name = TypeFind<QLineEdit>(editor, "txtGDZCTypeName");
    EXPECT_EQ(name->text(), QStringLiteral("机器设备"));
    EXPECT_EQ(TypeFind<QLineEdit>(editor, "txtGDZCTypeCZL")->text(), QStringLiteral("5.0000"));
    EXPECT_EQ(TypeFind<QLineEdit>(editor, "txtGDZCTypeUseYear")->text(), QStringLiteral("10"));
    name->setText(QStringLiteral("运输设备"));
    TypeFind<QPushButton>(editor, "cmdSave")->click();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已存在相同名称，请重新输入名称。")});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(name->hasFocus());
    name->setText(QStringLiteral("生产设备"));
    QTest::keyClick(editor, Qt::Key_F3);
  });
  TypeFind<QPushButton>(window.get(), "cmdTypeUpdate")->click();
  EXPECT_TRUE(seen);
  QStringList after = before;
  after.replace(after.indexOf(QStringLiteral("机器设备")), QStringLiteral("生产设备"));
  EXPECT_EQ(StoredNames(2), after);
  EXPECT_EQ(Shown(window.get()), after);
  EXPECT_EQ(IdOf(2, QStringLiteral("生产设备")), machines);
}

TEST_F(CodeListWindows, AStoredNameLongerThanTheBoxTakesOpensWholeAndIsSavedWhole) {
  // The name box takes 20 characters by typing; an entry brought in from elsewhere can hold more.
  const QString longName = QStringLiteral("专用").repeated(12);
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Kind SET KND_Name = ? WHERE KND_ID = ?"),
                                 {longName, IdOf(2, QStringLiteral("机器设备"))}),
            1);
  auto window = Open(QStringLiteral("GDZCType"));
  Select(window.get(), longName);
  bool seen = false;
  OnModal([&](QWidget* editor) {
    seen = true;
    auto* name = TypeFind<QLineEdit>(editor, "txtGDZCTypeName");
    EXPECT_EQ(name->text(), longName);
    Type(name, QStringLiteral("品"));  // past the limit: not taken
    EXPECT_EQ(name->text(), longName);
    TypeFind<QLineEdit>(editor, "txtGDZCTypeUseYear")->setText(QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_F3);
  });
  TypeFind<QPushButton>(window.get(), "cmdTypeUpdate")->click();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  const ModCommonKind::KindList stored = ModCommonKind::GetKindColl(2).value();
  const ClsCommonKind* kind = ModCommonKind::FindKindByName(longName, stored);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Ext, QStringLiteral("12"));
}

TEST_F(CodeListWindows, EachMethodDialogWritesItsOwnListAndLeavesTheOthers) {
  const struct {
    const char* key;
    int index;
    const char* form;
    const char* box;
  } lists[] = {{"GDZCAddType", 3, "frmGDZCAddTypeEdit", "txtGDZCAddTypeName"},
               {"GDZCUseType", 4, "frmGDZCUseTypeEdit", "txtGDZCUseTypeName"},
               {"GDZCCutType", 5, "frmGDZCCutTypeEdit", "txtGDZCCutTypeName"}};
  for (const auto& list : lists) {
    auto window = Open(QString::fromLatin1(list.key));
    EXPECT_EQ(Shown(window.get()), StoredNames(list.index)) << list.key;
    OnModal([&](QWidget* editor) {
      EXPECT_EQ(editor->objectName(), QString::fromLatin1(list.form));
      EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("txtGDZCTypeCZL")), nullptr);
      TypeFind<QLineEdit>(editor, list.box)->setText(QStringLiteral("其他"));
      QTest::keyClick(editor, Qt::Key_F3);
    });
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_TRUE(StoredNames(list.index).contains(QStringLiteral("其他"))) << list.key;
  }
  for (const int index : {1, 2, 6}) EXPECT_FALSE(StoredNames(index).contains(QStringLiteral("其他"))) << index;
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CodeListWindows, AnEntryACardUsesStaysAndAFreeOneGoesAfterTheQuestion) {
  const int used = IdOf(5, QStringLiteral("出售"));
  ASSERT_GT(used, 0) << StoredNames(5).join(QLatin1Char(',')).toStdString();
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCCutType, GLI_IsClean) "
                                                "VALUES ('A1', ?, 1)"),
                                 {used}),
            1);
  auto window = Open(QStringLiteral("GDZCCutType"));
  Select(window.get(), QStringLiteral("出售"));
  QTest::keyClick(window.get(), Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该固定资产减少方式已被使用，不能删除。")});
  EXPECT_TRUE(StoredNames(5).contains(QStringLiteral("出售")));

  const QString free = StoredNames(5).last();
  ASSERT_NE(free, QStringLiteral("出售"));
  Select(window.get(), free);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  TypeFind<QPushButton>(window.get(), "cmdTypeDelete")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除该记录吗？")});
  EXPECT_FALSE(StoredNames(5).contains(free));
  EXPECT_EQ(Shown(window.get()), StoredNames(5));
}

TEST_F(CodeListWindows, ChangeAndDeleteAskForASelectionFirst) {
  auto window = Open(QStringLiteral("GDZCUseType"));
  TypeFind<QPushButton>(window.get(), "cmdTypeUpdate")->click();
  TypeFind<QPushButton>(window.get(), "cmdTypeDelete")->click();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("请选择要修改的记录。"), QStringLiteral("请选择要删除的记录。")}));
  // Esc closes the list as 关闭(F12) does.
  QTest::keyClick(TypeFind<QListWidget>(window.get(), "ListType"), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(CodeListWindows, EscLeavesTheEntryAsItWasAndTheListIsReadAgain) {
  auto window = Open(QStringLiteral("GDZCType"));
  const QStringList before = StoredNames(2);
  Select(window.get(), QStringLiteral("办公设备"));
  bool seen = false;
  OnModal([&](QWidget* editor) {
    seen = true;
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改固定资产类别"));
    TypeFind<QLineEdit>(editor, "txtGDZCTypeName")->setText(QStringLiteral("别的名字"));
    TypeFind<QLineEdit>(editor, "txtGDZCTypeUseYear")->setText(QStringLiteral("9"));
    // Someone else adds an entry meanwhile; the return to the list shows it.
    ClsCommonKind kind;
    kind.Create(2, QStringLiteral("工具器具"), QString(), QStringLiteral("3"), 0);
    ASSERT_TRUE(kind.Save());
    QTest::keyClick(TypeFind<QLineEdit>(editor, "txtGDZCTypeName"), Qt::Key_Escape);
  });
  // A double-click on a name changes it as 修改 does.
  auto* list = TypeFind<QListWidget>(window.get(), "ListType");
  const QRect row = list->visualItemRect(list->currentItem());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  EXPECT_TRUE(seen);
  EXPECT_EQ(StoredNames(2), before + QStringList{QStringLiteral("工具器具")});
  EXPECT_EQ(Shown(window.get()), StoredNames(2));
  const ModCommonKind::KindList coll = ModCommonKind::GetKindColl(2).value();
  EXPECT_EQ(ModCommonKind::FindKindByName(QStringLiteral("办公设备"), coll)->Ext, QStringLiteral("5"));
}

TEST_F(CodeListWindows, TheLifeMustBeAboveZeroAndF3FillsAnEmptiedBox) {
  auto window = Open(QStringLiteral("GDZCType"));
  OnModal([&](QWidget* editor) {
    TypeFind<QLineEdit>(editor, "txtGDZCTypeName")->setText(QStringLiteral("电脑"));
    auto* years = TypeFind<QLineEdit>(editor, "txtGDZCTypeUseYear");
    years->setFocus();
    EXPECT_EQ(years->text(), QString());
    QTest::keyClick(years, Qt::Key_F3);
    EXPECT_EQ(years->text(), QStringLiteral("0"));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("使用年限应该要大于0！")});
    EXPECT_TRUE(editor->isVisible());
    years->clear();
    TypeFind<QPushButton>(editor, "cmdSave")->click();
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("使用年限不能为空！"));
    TypeFind<QPushButton>(editor, "cmdCancel")->click();
  });
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_FALSE(StoredNames(2).contains(QStringLiteral("电脑")));
}

TEST_F(CodeListWindows, ASaveTheDatabaseRefusesKeepsTheDialogOpenWithTheEntry) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TRIGGER refuse_kind BEFORE INSERT ON TBL_Kind "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
            0);
  auto window = Open(QStringLiteral("GDZCUseType"));
  const QStringList before = StoredNames(4);
  bool stayed = false;
  OnModal([&](QWidget* editor) {
    auto* name = TypeFind<QLineEdit>(editor, "txtGDZCUseTypeName");
    name->setText(QStringLiteral("封存"));
    QTest::keyClick(name, Qt::Key_F3);
    stayed = editor->isVisible();
    EXPECT_EQ(name->text(), QStringLiteral("封存"));
    TypeFind<QPushButton>(editor, "cmdCancel")->click();
  });
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});
  EXPECT_EQ(StoredNames(4), before);
}

TEST_F(CodeListWindows, APastedNameLosesItsQuotesAndTheAcquisitionNameTakesNoPaste) {
  QApplication::clipboard()->setText(QStringLiteral("O'Neil's"));
  const struct {
    const char* key;
    const char* box;
    const char* pasted;
  } cases[] = {{"GDZCType", "txtGDZCTypeName", "ONeils"},
               {"GDZCUseType", "txtGDZCUseTypeName", "ONeils"},
               {"GDZCCutType", "txtGDZCCutTypeName", "ONeils"},
               {"GDZCAddType", "txtGDZCAddTypeName", ""}};
  for (const auto& c : cases) {
    auto window = Open(QString::fromLatin1(c.key));
    OnModal([&](QWidget* editor) {
      auto* name = TypeFind<QLineEdit>(editor, c.box);
      name->setFocus();
      QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(name->text(), QString::fromLatin1(c.pasted)) << c.key;
      QTest::keyClick(name, Qt::Key_Escape);
    });
    QTest::keyClick(window.get(), Qt::Key_F2);
  }
}

}  // namespace

#include "frmType_test.moc"
