// Choosing a font family by what is installed.
#pragma once

#include <QFont>
#include <QStringList>

// A font of the first of the families installed under that very name, then the
// rest as its fallbacks; of them all when none is. A missing family first in
// the list would send the font database on a slow search for look-alikes at
// every use.
QFont first_installed(const QStringList &families, int pixels);
