#include "view/fonts.h"

#include <QFontDatabase>
#include <algorithm>

QFont first_installed(const QStringList &families, int pixels) {
    // The installed names as one list: QFontDatabase::hasFamily first asks
    // fontconfig to resolve each name as an alias, about half a millisecond a
    // name at every start.
    QStringList installed = QFontDatabase::families();
    for (QString &name : installed) name = name.section(QStringLiteral(" ["), 0, 0); // "Family [Foundry]"
    const auto found = std::find_if(families.begin(), families.end(), [&](const QString &family) {
        return installed.contains(family, Qt::CaseInsensitive);
    });
    QFont font;
    font.setFamilies(found == families.end() ? families : QStringList(found, families.end()));
    font.setPixelSize(pixels);
    return font;
}
