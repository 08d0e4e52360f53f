// Recovery copies: while the level holds unsaved changes, a copy of it is
// kept in the user's data folder, so a crash, a kill or a power cut loses at
// most a few seconds of work. Links no widget.
#pragma once

#include "level.h"
#include "level_file.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class LevelDocument;

// Each copy is three files named by one id: id.xml, the level as the level
// file format holds it; id.json, the level's own file and its identity; and
// id.lock, held while the editor that writes the copy runs.
class RecoveryCopy : public QObject {
    Q_OBJECT

public:
    // Written this long after the last change, and at least this often
    // during a long stroke.
    static constexpr int quiet_ms = 2000, longest_ms = 10000;

    // The folder for the copies: recovery/ in the program's data folder.
    static QString default_folder();

    RecoveryCopy(LevelDocument *document, const QString &folder, QObject *parent = nullptr);
    // Keeps the copy, as a crash would: only discard() or a clean level removes it.
    ~RecoveryCopy() override;

    // Writes the copy now, off the event loop's thread; nothing when the
    // level holds no unsaved change.
    void write_now();
    // Removes the copy; the next change writes a new one.
    void discard();
    const QString &folder_path() const { return folder; }
    // The level file of the copy.
    QString level_path() const { return base + QStringLiteral(".xml"); }
    // Whether a write is under way; wait() blocks until it is done.
    bool writing() const { return busy; }
    void wait() {
        if (busy) pending.waitForFinished();
    }

signals:
    // A copy could not be written; said once until a copy is written again.
    void writeFailed(const QString &text);

private:
    void changed();
    void finished();
    void report(const QString &reason);

    LevelDocument *document;
    QString folder, base;
    std::unique_ptr<QLockFile> lock;
    QTimer quiet, longest;
    QFuture<QString> pending;
    QFutureWatcher<QString> written;
    bool busy = false;
    bool again = false;       // a change came while a write was under way
    bool failure_said = false;
    int generation = 0;       // a write started before the last discard counts for nothing
    int started_generation = 0;
};

// A copy left by an editor that no longer runs, locked while it is offered,
// so no other editor offers it too.
struct RecoveredLevel {
    QString base;
    std::unique_ptr<QLockFile> lock;
    Level level;
    QString file_name; // empty for an untitled level
    FileIdentity identity;
    QDateTime written;
    // Removes the copy's files.
    void remove();
};

// The copies in folder whose editors no longer run, newest first. Copies that
// cannot be read are left where they are.
std::vector<RecoveredLevel> take_recovered(const QString &folder);
