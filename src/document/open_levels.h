// The levels the editor holds open: each one's document, the watch on its
// file and its recovery copy, and which of them the user works in now. The
// windows are views of these; links no widget.
#pragma once

#include "document/settings.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class FileWatch;
class LevelDocument;
class RecoveryCopy;

class OpenLevels : public QObject {
    Q_OBJECT

public:
    struct Entry {
        LevelDocument *document;
        FileWatch *watch;
        RecoveryCopy *recovery;
    };

    // Copies go to recovery_folder; empty: the program's data folder.
    explicit OpenLevels(const QString &recovery_folder = {}, QObject *parent = nullptr);
    ~OpenLevels() override;

    // The program's own: every window opens its level here.
    static OpenLevels &program();

    // A new untitled level held for as long as the lease lives: a window's.
    class Lease {
    public:
        explicit Lease(OpenLevels &levels) : levels(levels), held(levels.add()) {}
        ~Lease() { levels.remove(held.document); }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        LevelDocument *document() const { return held.document; }
        FileWatch *watch() const { return held.watch; }
        RecoveryCopy *recovery() const { return held.recovery; }

    private:
        OpenLevels &levels;
        Entry held;
    };

    // A new untitled level.
    const Entry &add();
    // Drops the level with its watch; its recovery copy stays on disk unless
    // it was discarded first, as after a crash.
    void remove(LevelDocument *document);
    const Entry *entry(const LevelDocument *document) const;
    const std::vector<Entry> &levels() const { return open; }

    // The open level whose file path names, however the name is spelled
    // (links, "..", another hard link); none when it is not open.
    LevelDocument *find(const QString &path) const;

    // The level the user works in now: the active window's.
    LevelDocument *current() const { return now; }
    void set_current(LevelDocument *document);

    // Writes every changed level's recovery copy now and waits for it: the
    // session is ending and no question can be asked.
    void keep_all();

    // What every window shares: read once, written by each as it changes it.
    EditorSettings settings;

signals:
    void currentChanged(LevelDocument *document);

private:
    QString folder;
    std::vector<Entry> open;
    LevelDocument *now = nullptr;
};
