// The watch on the level's own file.
#include "document/file_watch.h"
#include "check/file_name.h"

#include "document/level_document.h"
#include "check/level_check.h"
#include "check/level_text.h"

#include <QFile>
#include <QFileInfo>

FileWatch::FileWatch(LevelDocument *document, QObject *parent) : QObject(parent), document(document) {
    settle.setSingleShot(true);
    settle.setInterval(default_settle_ms);
    connect(&settle, &QTimer::timeout, this, &FileWatch::settled);
    connect(&watcher, &QFileSystemWatcher::fileChanged, &settle, qOverload<>(&QTimer::start));
    connect(&watcher, &QFileSystemWatcher::directoryChanged, &settle, qOverload<>(&QTimer::start));
    // A save or a reload replaces the file by a new one: the old watch is on
    // a file no longer there.
    // A restored level's file may have changed since its copy was made: look
    // at once, not only at the next event.
    connect(document, &LevelDocument::identityChanged, this, [this] {
        reported = this->document->file_identity();
        arm();
        settle.start();
    });
    connect(document, &LevelDocument::fileNameChanged, this, &FileWatch::arm);
    arm();
}

void FileWatch::arm() {
    if (!watcher.files().isEmpty()) watcher.removePaths(watcher.files());
    if (!watcher.directories().isEmpty()) watcher.removePaths(watcher.directories());
    const QString &name = document->file_name();
    if (name.isEmpty()) return;
    // The folder too: a file replaced or removed by rename shows only there.
    const QFileInfo file(name);
    const bool folder = watcher.addPath(file.absolutePath());
    const bool own = !file.exists() || watcher.addPath(name);
    if ((!folder || !own) && file.exists() && unwatchable != name) {
        unwatchable = name;
        emit cannotWatch(name);
    }
}

namespace {

// Whether reading the file would lose most of the level: no message line, or
// a file only opened with its shape's problems.
bool would_lose_level(const QString &name) {
    FileLayout layout;
    try {
        read_level_file(name_to_bytes(name), nullptr, &layout);
    } catch (const LevelFileError &) {
        return false; // the reload says why it cannot be read
    }
    return layout.lines.empty() || !file_problems(layout).empty();
}

} // namespace

void FileWatch::settled() {
    act();
    emit looked();
}

void FileWatch::look_now() {
    settle.stop();
    settled();
}

void FileWatch::act() {
    arm();
    const QString &name = document->file_name();
    if (name.isEmpty()) return;
    const FileIdentity now = file_identity(name_to_bytes(name));
    // Our own save, or a change already acted on. A merge that leaves the
    // level as it was still writes its conflicts beside it.
    if (now == document->file_identity() || now == reported) {
        document->look_at_conflicts();
        return;
    }
    reported = now;
    if (now.size < 0) {
        document->mark_changed();
        emit gone();
    } else if (document->is_modified()) {
        emit changed();
    } else if (would_lose_level(name)) {
        // Taken silently, an emptied file would empty the level too, and
        // closing would not ask: the user decides, as over unsaved changes.
        document->mark_changed();
        emit emptied();
    } else if (reload()) {
        emit reloaded(name);
    }
}

bool FileWatch::reload() {
    try {
        document->reload();
        return true;
    } catch (const LevelFileError &error) {
        // The level on screen now matches no file: closing must ask.
        document->mark_changed();
        emit reloadFailed(error_line(error));
    }
    return false;
}
