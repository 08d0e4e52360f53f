// The program's language and Qt's own translations.
#include "check/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString chosen_language(const QStringList &ui_languages) {
    // The first of the user's languages that the program speaks.
    for (const QString &language : ui_languages) {
        if (language.startsWith(QLatin1String("en"), Qt::CaseInsensitive)) return QStringLiteral("en");
        if (language.startsWith(QLatin1String("ru"), Qt::CaseInsensitive)) return QStringLiteral("ru");
    }
    return QStringLiteral("ru"); // the designed language
}

namespace {

// Made once and kept for the program's life.
QTranslator &own_texts() {
    static QTranslator translator;
    return translator;
}

QTranslator &qt_texts() {
    static QTranslator translator;
    return translator;
}

} // namespace

void remove_language() {
    QCoreApplication::removeTranslator(&own_texts());
    QCoreApplication::removeTranslator(&qt_texts());
}

QString install_language(QString language) {
    if (language.isEmpty()) language = chosen_language(QLocale::system().uiLanguages());
    remove_language();
    QTranslator &own = own_texts(), &qt = qt_texts();
    if (own.load(QStringLiteral(":/i18n/nibblor_%1.qm").arg(language))) QCoreApplication::installTranslator(&own);
    if (qt.load(QStringLiteral("qtbase_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    QLocale::setDefault(QLocale(language == QLatin1String("en") ? QLocale::English : QLocale::Russian));
    return language;
}
