// The open levels.
#include "document/open_levels.h"

#include "check/file_name.h"
#include "document/file_watch.h"
#include "document/level_document.h"
#include "level/level_file.h"
#include "document/recovery.h"

#include <algorithm>

OpenLevels::OpenLevels(const QString &recovery_folder, QObject *parent)
    : QObject(parent), settings(read_settings()), folder(recovery_folder) {}

OpenLevels::~OpenLevels() {
    while (!open.empty()) remove(open.back().document);
}

OpenLevels &OpenLevels::program() {
    static OpenLevels levels;
    return levels;
}

const OpenLevels::Entry &OpenLevels::add() {
    auto *document = new LevelDocument(this);
    auto *watch = new FileWatch(document, document);
    auto *recovery =
        new RecoveryCopy(document, folder.isEmpty() ? RecoveryCopy::default_folder() : folder, document);
    open.push_back({document, watch, recovery});
    if (!now) set_current(document);
    // The reference points into the vector, so the next add() or remove() may leave it dangling;
    // Lease keeps a copy of the entry.
    return open.back();
}

void OpenLevels::remove(LevelDocument *document) {
    const auto found = std::find_if(open.begin(), open.end(), [&](const Entry &e) { return e.document == document; });
    if (found == open.end()) return;
    open.erase(found);
    // The entry is already gone from the list but the document still lives, so slots of
    // currentChanged can let go of the old level before it is deleted.
    if (now == document) set_current(open.empty() ? nullptr : open.front().document);
    delete document; // with its watch and copy
}

const OpenLevels::Entry *OpenLevels::entry(const LevelDocument *document) const {
    const auto found = std::find_if(open.begin(), open.end(), [&](const Entry &e) { return e.document == document; });
    return found == open.end() ? nullptr : &*found;
}

LevelDocument *OpenLevels::find(const QString &path) const {
    // By the file itself: a name spelled otherwise names the same device and inode.
    const FileIdentity wanted = file_identity(level_path(name_to_bytes(path)));
    for (const Entry &e : open) {
        const QString &own = e.document->file_name();
        if (own.isEmpty()) continue;
        // The equal name is tried before the identity, so a level whose file is missing from disk
        // is still found.
        if (own == path) return e.document;
        if (wanted.inode == 0) continue; // no such file: only the same name is the same level
        const FileIdentity is = file_identity(name_to_bytes(own));
        if (is.device == wanted.device && is.inode == wanted.inode) return e.document;
    }
    return nullptr;
}

void OpenLevels::set_current(LevelDocument *document) {
    if (document == now) return;
    // Set before the signal, so a slot that asks current() gets the new level.
    now = document;
    emit currentChanged(document);
}

void OpenLevels::keep_all() {
    // One after another: each call returns only when its own write has ended.
    for (const Entry &e : open) e.recovery->keep_now();
}
