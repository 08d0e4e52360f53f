// Recovery copies: while the level holds unsaved changes, a copy of it is
// kept in the user's data folder, so a crash, a kill or a power cut loses at
// most a few seconds of work. Links no widget.
#pragma once

#include "level/level.h"
#include "level/level_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QFutureWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class LevelDocument;
struct RecoveredLevel;

// What a copy's description says of its level, so that copies can be told
// apart without reading them: the size, how many cells are not empty floor,
// and when the level was last changed.
struct CopyLooks {
    int columns = 0, rows = 0;
    int painted = -1; // -1: not known (a copy from an older editor)
    qint64 edited_ms = 0;
};

// What a copy's level file must read back as: its size and SHA-256.
struct CopySum {
    long long size = -1;
    QByteArray sha256; // hex; empty when not known
    bool operator==(const CopySum &) const = default;
};

// Each copy is three files named by one id: id.xml, the level as the level
// file format holds it; id.json, the level's own file, its identity and what
// id.xml must read back as; and id.lock, held while the editor that writes
// the copy runs. Both files are written as a level is saved, so a failed
// write leaves the copy before it whole.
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
    // Writes the copy now and waits until it is on disk: the editor is about
    // to end without asking. Nothing when the level holds no unsaved change.
    void keep_now();
    // Removes the copy; the next change writes a new one.
    void discard();
    // The quiet and longest waits, for tests that cannot wait seconds.
    void set_intervals(int quiet_for_ms, int at_most_ms) {
        quiet.setInterval(quiet_for_ms);
        longest.setInterval(at_most_ms);
    }
    // Carries on a recovered copy: its files stay until this copy's first
    // write replaces them, so a crash before then offers it again. False
    // when it cannot be locked (then it is left as it is).
    bool adopt(RecoveredLevel &copy);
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
    // The text is a short sentence; detail says where and why.
    void writeFailed(const QString &text, const QString &detail);

public:
    // What one write did: why it failed (empty when it did not) and what is on disk now.
    struct Written {
        QString reason;
        CopySum on_disk;
    };

private:
    void changed();
    void finished();
    void report(const QString &reason);

    LevelDocument *document;
    QString folder, base;
    std::unique_ptr<QLockFile> lock;
    CopySum on_disk; // the level file under base now
    QTimer quiet, longest;
    QFuture<Written> pending;
    QFutureWatcher<Written> written;
    bool busy = false;
    bool again = false;       // a change came while a write was under way
    bool failure_said = false;
    int generation = 0;       // a write started before the last discard counts for nothing
    int started_generation = 0;
    qint64 edited_ms = 0;     // the last change, as the copy describes it
};

// A copy left by an editor that no longer runs, as its description gives it;
// its level is read only when it is restored.
struct RecoveredLevel {
    QString base;
    QString file_name; // empty for an untitled level
    FileIdentity identity;
    QDateTime written, edited; // the copy's write, and the last change it holds
    CopyLooks looks;
    CopySum level, earlier; // the level file reads back as one of these
    // Reads the level, checked against what was written; nothing, and why,
    // when it does not read back whole.
    std::optional<Level> load(QString &why);
    CopySum loaded; // what load() found on disk
    // Removes the copy's files.
    void remove() const;
};

// A copy that cannot be used, moved out of the way: never offered or read again.
struct SetAside {
    QString file_name; // the level's own file, when the description said it
    QString reason;
};

struct RecoveryScan {
    std::vector<RecoveredLevel> found; // newest first
    std::vector<SetAside> set_aside;
    QString set_aside_folder;
    // Held while the copies are offered, so that no other editor offers them too.
    std::unique_ptr<QLockFile> offering;
};

// The copies in folder whose editors no longer run. Copies that cannot be
// read back whole are moved to set-aside/ beside them. Reads one file at a
// time and no copy's level. Finds nothing while another editor offers them.
RecoveryScan scan_recovered(const QString &folder);
// Whether folder holds a name a copy could have: a look at its names alone,
// cheap enough for a start before its first paint.
bool any_recovered(const QString &folder);
// Moves a copy to the set-aside folder; the folder's path.
QString set_aside(const RecoveredLevel &copy);
