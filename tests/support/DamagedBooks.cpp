/*
 * Damages one object of the year file, then checks that the user is told of it in a single message
 * with the expected ending. Damage clears the prompts, so the check counts only what came
 * afterwards.
 */
#include "support/DamagedBooks.h"

#include <gtest/gtest.h>

#include <QFile>

#include "data/Database.h"
#include "platform/Prompter.h"
#include "support/DamagedFiles.h"

QString DamagedBooks::WalkDamageText() const {
  return QStringLiteral("账套【账簿】的年度文件已损坏，无法读取：") + YearFile() +
         QStringLiteral("\n账套【账簿】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/账簿")) +
         QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。");
}

void DamagedBooks::Restore() { pristine_.Restore(); }

void DamagedBooks::Damage(const QString& object) {
  pristine_.Damage(object);
  prompter.Clear();
}

void DamagedBooks::ExpectToldOnce(qsizetype asked) const {
  // The first `asked` prompts must be questions, not plain notices; exactly one message must
  // follow them.
  for (qsizetype i = 0; i < asked && i < qsizetype(prompter.Messages().size()); ++i) {
    EXPECT_NE(prompter.Messages()[size_t(i)].buttons, Msg::OKOnly) << prompter.Messages()[size_t(i)].text.toStdString();
  }
  const QStringList told = prompter.Texts().mid(asked);
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(told.first().endsWith(WalkDamageText())) << told.first().toStdString();
  EXPECT_FALSE(told.first().contains(QStringLiteral("程序发生内部错误"))) << told.first().toStdString();
}
