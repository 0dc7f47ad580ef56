#pragma once

class QTranslator;

// Qt's own texts (file and print dialogs, standard buttons, edit boxes' context menus) in the
// program's language, Chinese, whatever the desktop's language is.
namespace ModQtTranslations {

// Loads Qt's zh_CN translations from Qt's translation folder into the application, with the few
// texts that catalogue leaves in English. The translator belongs to the application, and deleting
// it takes all of them away; nullptr when Qt's translations are not installed.
QTranslator* Install();

}  // namespace ModQtTranslations
