// The menu items that hand over to another program: the desktop's calculator and text editor, and
// the browser for the maker's pages. Each starts it when it is there and, when it is not, says
// what is missing; none is greyed out without a word or does nothing.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "admin/UpgradeService.h"
#include "admin/ExternalPrograms.h"
#include "app/HelpDownload.h"
#include "app/ui/MainCommands.h"
#include "data/ProgramFolder.h"
#include "report/DesktopPorts.h"

namespace {

class OutsidePrograms : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    path_ = qgetenv("PATH");
  }
  void TearDown() override {
    qputenv("PATH", path_);
    ModMainCommands::SetUrlOpener({});
    DesktopPorts::SetFileOpener({});
    MainWindowFixture::TearDown();
  }

  // The search path holds only the folder, with the named programs in it.
  void OnlyOnPath(const QStringList& programs) {
    for (const QString& name : programs) {
      QFile program(folder_.filePath(name));
      ASSERT_TRUE(program.open(QIODevice::WriteOnly));
      program.write("#!/bin/sh\n");
      program.close();
      ASSERT_TRUE(program.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    }
    qputenv("PATH", QFile::encodeName(folder_.path()));
  }

  // The item as the user finds it in the menu, chosen.
  void Choose(const char* item) {
    // The menus are made with the program's search path, as it was when the program started.
    main->SetMenu();
    QAction* action = main->MenuAction(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << item << " is offered";
    prompter.Clear();
    started.clear();
    action->trigger();
  }

  static void WriteConfig(const char* name, const QString& text) {
    QFile file(ProgramFolder::DbFolder() + QStringLiteral("/Config/") + QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }

  QByteArray path_;
  QTemporaryDir folder_;
};

TEST_F(OutsidePrograms, TheCalculatorAndTheEditorAreStartedOrNamedWhenMissing) {
  const struct {
    const char* item;
    QString program;  // one the desktop may have
    QString missing;
    QString unstartable;
  } cases[] = {
      {"MenuToolCalc", QStringLiteral("xcalc"),
       QStringLiteral("没有找到计算器程序。\n请安装以下程序之一后再试：gnome-calculator、kcalc、mate-calc、galculator、"
                      "qalculate-gtk、xcalc。"),
       QStringLiteral("计算器程序%1无法启动。")},
      {"MenuToolNote", QStringLiteral("mousepad"),
       QStringLiteral("没有找到记事本程序。\n请安装以下程序之一后再试：gnome-text-editor、gedit、kate、kwrite、mousepad、"
                      "pluma、xed、featherpad、leafpad。"),
       QStringLiteral("记事本程序%1无法启动。")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    OnlyOnPath({});
    Choose(c.item);
    EXPECT_EQ(prompter.Texts(), QStringList{c.missing});
    EXPECT_TRUE(started.empty());

    OnlyOnPath({c.program});
    const QString found = folder_.filePath(c.program);
    Choose(c.item);
    EXPECT_EQ(prompter.Texts(), QStringList());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, found);

    ModProcess::SetLauncher([](const QString&, const QStringList&) { return false; });
    Choose(c.item);
    EXPECT_EQ(prompter.Texts(), QStringList{c.unstartable.arg(found)});
    ModProcess::SetLauncher([this](const QString& program, const QStringList& arguments) {
      started.emplace_back(program, arguments);
      return true;
    });
  }
}

// 在线帮助 and 自助服务 open the address the maker's service answers, 联系我们 the configured one;
// without a browser to open it the user is told which page could not be shown, and why.
TEST_F(OutsidePrograms, APageNoBrowserCanOpenIsNamed) {
  QString base;
  LoopbackHttpServer service([&base](const LoopbackHttpServer::Request& r) {
    using UpgradeTesting::SoapReply;
    using UpgradeTesting::Wsdl;
    LoopbackHttpServer::Response answer;
    if (r.path == "/DepoFAQList.asmx?WSDL") {
      answer.body = Wsdl(base, QStringLiteral("DepoFAQList"), QStringLiteral("ShowFAQ"), {});
    } else if (r.path == "/SelfLanding.asmx?WSDL") {
      answer.body = Wsdl(base, QStringLiteral("SelfLanding"), QStringLiteral("Landing"), {QStringLiteral("passport")});
    } else if (r.soapAction.contains("ShowFAQ")) {
      answer.body = SoapReply(QStringLiteral("ShowFAQ"), QStringLiteral("000http://127.0.0.1:9/faq"));
    } else if (r.soapAction.contains("Landing")) {
      answer.body = SoapReply(QStringLiteral("Landing"), QStringLiteral("000http://127.0.0.1:9/self"));
    } else {
      answer.status = 404;
    }
    return answer;
  });
  base = service.BaseUrl();
  WriteConfig("config.txt", base + QLatin1Char('\n'));
  WriteConfig("contact.txt", QStringLiteral("http://127.0.0.1:9/contact\n"));

  const struct {
    const char* item;
    QString page;
  } cases[] = {
      {"MenuHelpOnline", QStringLiteral("http://127.0.0.1:9/faq")},
      {"MenuAuTo", QStringLiteral("http://127.0.0.1:9/self")},
      {"Menu_ContractOur", QStringLiteral("http://127.0.0.1:9/contact")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    QStringList opened;
    ModMainCommands::SetUrlOpener([&opened](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    Choose(c.item);
    EXPECT_EQ(opened, QStringList{c.page});
    EXPECT_EQ(prompter.Texts(), QStringList());

    ModMainCommands::SetUrlOpener([](const QUrl&) { return false; });
    Choose(c.item);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("没有找到浏览器程序，无法打开网页：") + c.page});
  }
}

// The banner's 帮助 opens the help file with the program the desktop has for it; with none the
// failure the user is told names what is missing.
TEST_F(OutsidePrograms, AHelpFileNoProgramCanShowIsNamed) {
  const QString help = ModHelp::HelpFilePath();
  QFile file(help);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  auto* label = main->findChild<QWidget*>(QStringLiteral("lblHelp"));
  ASSERT_NE(label, nullptr);

  QStringList opened;
  DesktopPorts::SetFileOpener([&opened](const QString& path) {
    opened << path;
    return true;
  });
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(opened, QStringList{help});
  EXPECT_EQ(prompter.Texts(), QStringList());

  DesktopPorts::SetFileOpener([](const QString&) { return false; });
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("打开帮助失败！\n没有找到可以打开帮助文件的程序：") +
                                          QDir::toNativeSeparators(help)});
}

}  // namespace
