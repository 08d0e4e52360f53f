// Watches the level's own file for another program's changes, and decides
// what the document does about them: reload a level that holds no unsaved
// change, or report the change to whoever shows it. Links no widget.
#pragma once

#include "level/level_file.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class LevelDocument;

class FileWatch : public QObject {
    Q_OBJECT

public:
    // A program writing in pieces is read whole: the watch acts this long
    // after the last event.
    static constexpr int default_settle_ms = 500;

    explicit FileWatch(LevelDocument *document, QObject *parent = nullptr);
    // The settle time, for tests that cannot wait half a second a row.
    void set_settle_ms(int ms) { settle.setInterval(ms); }
    // Looks at the file and its conflicts now, as after a change: the level
    // was asked for again (a second start named it).
    void look_now();

    // Replaces the level by its file as one undo step; whether it could. A
    // file that cannot be read is reported by reloadFailed, the level kept.
    bool reload();

signals:
    // The level held no unsaved change and was read again from name.
    void reloaded(const QString &name);
    // The file was changed while the level holds changes of its own.
    void changed();
    // The file now holds little or none of a level (emptied, no message line,
    // lines cut short): the level is kept and marked changed, as over unsaved changes.
    void emptied();
    // The file was deleted or moved away; the level is marked changed.
    void gone();
    // The file was changed and cannot be read: text says why.
    void reloadFailed(const QString &text);
    // The file exists but the system will not watch it (too many watches).
    void cannotWatch(const QString &name);
    // The watch looked at the file once things settled, whatever it found.
    void looked();

private:
    void arm();
    void settled();
    void act();

    LevelDocument *document;
    QFileSystemWatcher watcher;
    QTimer settle;
    FileIdentity reported; // what the file was when last acted on
    QString unwatchable;   // said once per name
};
