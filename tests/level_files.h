// Level files as the tests write them, and another program's ways of writing.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>

// The file of a 2 by 2 level, given its columns' payloads.
inline QByteArray level_file(const char *first, const char *second) {
    return QByteArray("<messagelist>\r\n<message>") + first + "</message>\r\n<message>" + second +
           "</message>\r\n</messagelist>\r\n";
}

// Written in place, as a plain editor does.
inline bool put(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A new file renamed over the old name, as an editor that saves atomically does.
inline bool put_by_rename(const QString &path, const QByteArray &bytes) {
    const QString temporary = path + ".new";
    return put(temporary, bytes) && std::rename(QFile::encodeName(temporary), QFile::encodeName(path)) == 0;
}
