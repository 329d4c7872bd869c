/*
 * Swaps the translator behind Qt's own texts: the previous one is removed first, then the one for
 * the language is loaded and installed.
 */
#include "ui/framework/CQtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/texts/LanguageIds.h"

void CQtTranslation::Apply(uint32_t languageId) {
    static QTranslator* translator = nullptr;
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    const char* file = nullptr;
    switch (TextLanguageOfId(languageId)) {
        case TextLanguage::Japanese:
            file = "qtbase_ja";
            break;
        case TextLanguage::Chinese:
            file = "qtbase_zh_CN";
            break;
        case TextLanguage::English:
            // Qt's built-in texts are English, so having removed the old translator is enough.
            return;
    }
    auto* loaded = new QTranslator;
    if (!loaded->load(QString::fromLatin1(file), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A missing translation file leaves Qt's texts in English.
        delete loaded;
        return;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
}
