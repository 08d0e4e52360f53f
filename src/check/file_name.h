// File names as the system holds them, bytes, in a QString and back without
// loss: a byte that is not UTF-8 stands as a lone surrogate (U+DC80 to U+DCFF),
// so a level whose name is no UTF-8 opens, saves and is watched under its own name.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString name_from_bytes(std::string_view bytes);
std::string name_to_bytes(const QString &name);
