#include "app/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace ModQtTranslations {
namespace {

// Texts of Qt's that its zh_CN catalogue leaves in English: the file list's type column names
// folders and drives under a context the catalogue does not know yet.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // It loads no file, yet it has texts to give.
  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    struct Text {
      const char* context;
      const char* source;
      const char16_t* chinese;
    };
    static constexpr Text kTexts[] = {
        {"QAbstractFileIconProvider", "Folder", u"文件夹"},
        {"QAbstractFileIconProvider", "Drive", u"驱动器"},
        {"QAbstractFileIconProvider", "Unknown", u"未知"},
    };
    if (!context || !sourceText) return QString();
    for (const Text& text : kTexts) {
      if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0) {
        return QString::fromUtf16(text.chinese);
      }
    }
    return QString();
  }
};

}  // namespace

QTranslator* Install() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(app);
  // qt_zh_CN gathers the catalogues of every Qt module; qtbase_zh_CN alone covers the widgets.
  for (const QString& catalogue : {QStringLiteral("qt_zh_CN"), QStringLiteral("qtbase_zh_CN")}) {
    if (!translator->load(catalogue, folder)) continue;
    // Installed first, so that it is asked last: the catalogue's own translation wins wherever
    // it has one.
    QCoreApplication::installTranslator(new MissingQtTexts(translator));
    QCoreApplication::installTranslator(translator);
    return translator;
  }
  delete translator;
  return nullptr;
}

}  // namespace ModQtTranslations
