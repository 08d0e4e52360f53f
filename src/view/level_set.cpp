// The level set's model: listing, reading in the background, following the folder.
#include "view/level_set.h"

#include "check/file_name.h"
#include "check/folder_listing.h"
#include "check/level_check.h"
#include "view/level_picture.h"
#include "view/level_render.h"
#include "check/level_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSize>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>

namespace {

// Translates at run time under the context LevelSet. The texts passed in carry QT_TRANSLATE_NOOP
// where they are written, as the translation tools collect only literals they can see.
QString say(const char *text) { return QCoreApplication::translate("LevelSet", text); }

// The side at which a level's cells would be letters or pictures: those the
// window's thread draws, as fonts and icons belong to it.
bool drawn_flat(int columns, int rows, int side) {
    // The longer side decides: a level of 40 by 15 cells is measured as 40. The 1 keeps the count
    // positive for a level without cells. A cell of 9 pixels is flat, one of 10 is not.
    return cell_size_of_side(std::max({columns, rows, 1}), side) < LevelRenderer::smallest_letter;
}

} // namespace

// The cache counts each picture as one, so its limit is a number of pictures, not of bytes. The
// poll gets its interval here but starts only with the first set_folder().
LevelSetModel::LevelSetModel(QObject *parent) : QAbstractListModel(parent), pictures(kept_pictures) {
    settle.setSingleShot(true);
    settle.setInterval(100); // a save's rename and its temporary file come as one change
    // Each change starts the timer again, so a burst of changes ends in one rescan, once the
    // folder has been quiet for the whole interval.
    connect(&watch, &QFileSystemWatcher::directoryChanged, &settle, qOverload<>(&QTimer::start));
    connect(&settle, &QTimer::timeout, this, &LevelSetModel::rescan);
    // A file written in place changes no folder: its stamp is looked at now and then.
    poll.setInterval(poll_ms);
    connect(&poll, &QTimer::timeout, this, &LevelSetModel::look_at_stamps);
}

LevelSetModel::~LevelSetModel() {
    // Disconnected first, so that no finished() reaches a model being taken apart; then waited
    // for, so that no read outlives it. Watchers already handled have left running and are not
    // deleted twice.
    for (QFutureWatcher<Result> *watcher : running) {
        watcher->disconnect(this);
        watcher->waitForFinished();
        delete watcher;
    }
}

// Empties the model in one reset, then lets rescan() fill it. Reads still under way for the old
// folder are not stopped: finished() finds no row for their path, or an entry with another
// generation, and drops what they found.
void LevelSetModel::set_folder(const QString &folder) {
    if (!watch.directories().isEmpty()) watch.removePaths(watch.directories());
    path = folder;
    beginResetModel();
    entries.clear();
    rows.clear();
    wanted.clear();
    pictures.clear();
    endResetModel();
    // Without the old identity rescan() takes the folder for a new one and watches it, which it
    // must, as the watch was removed above.
    folder_stamp = {};
    gone = false;
    poll.start();
    rescan();
}

void LevelSetModel::set_picture_side(int new_side) {
    if (new_side == side || new_side < 1) return;
    side = new_side;
    pictures.clear();
    // A read begun at the old size no longer matches its entry's generation, so finished() drops
    // its picture. Summaries already there stay, as they do not depend on the size.
    for (Entry &entry : entries) ++entry.generation, entry.busy = false;
    // Only the pictures are announced as changed. A view that shows them asks again through
    // data(), and that starts the new reads.
    if (!entries.empty()) emit dataChanged(index(0), index(int(entries.size()) - 1), {Qt::DecorationRole});
}

// Brings entries in line with the folder in three steps: a first listing as one reset, then
// removals, then a merge of what is new or changed. Each step tells the views about its rows, so
// selections and scroll positions survive a later rescan.
void LevelSetModel::rescan() {
    // The files as they are now, in the order people count them.
    std::vector<std::string> listed;
    const bool was_gone = gone;
    const FileIdentity stamp = file_identity(name_to_bytes(path));
    gone = !path.isEmpty() && !QFileInfo(path).isDir();
    // A folder made anew under the name (a checkout that removed it and brought it back) is watched anew.
    if (!gone && !(stamp.device == folder_stamp.device && stamp.inode == folder_stamp.inode)) {
        if (!watch.directories().isEmpty()) watch.removePaths(watch.directories());
        watch.addPath(path);
    }
    // Kept even when the folder is gone, so that the folder's return shows as a different
    // identity.
    folder_stamp = stamp;
    if (!path.isEmpty() && !gone) listed = with_folders_listed({name_to_bytes(path)}, false);
    if (listed.size() == 1 && listed.front() == name_to_bytes(path)) listed.clear(); // no folder (any more)
    // The first listing comes as one change: a thousand rows inserted one by
    // one would keep the window from answering.
    if (entries.empty() && !listed.empty()) {
        beginResetModel();
        for (const std::string &bytes : listed) entries.push_back(entry_of(bytes));
        endResetModel();
    }
    // Gone: removed from the end backwards, so the rows before stay put.
    std::vector<bool> kept(entries.size(), false);
    // Used as a set of the listed paths; the values mean nothing.
    QHash<QString, int> now;
    for (const std::string &bytes : listed) now.insert(name_from_bytes(bytes), 0);
    for (int row = int(entries.size()) - 1; row >= 0; --row) {
        if (now.contains(entries[std::size_t(row)].path)) continue;
        beginRemoveRows({}, row, row);
        pictures.remove(entries[std::size_t(row)].path);
        entries.erase(entries.begin() + row);
        endRemoveRows();
    }
    // Come, each where it sorts; changed, read again.
    std::size_t at = 0;
    // Both lists are in the same order and the removals left no entry that is not listed, so one
    // pass is enough: a path that differs from the entry at this place must be new. With entries
    // a, c and files a, b, c, a matches at 0, b is inserted at 1 and c then matches at 2.
    for (const std::string &bytes : listed) {
        if (at < entries.size() && entries[at].path == name_from_bytes(bytes)) {
            if (const FileIdentity stamp = file_identity(bytes); !(entries[at].stamp == stamp)) read_again(at, stamp);
            ++at;
            continue;
        }
        beginInsertRows({}, int(at), int(at));
        entries.insert(entries.begin() + std::ptrdiff_t(at), entry_of(bytes));
        endInsertRows();
        ++at;
    }
    // Insertions and removals shift the rows after them, so the index is built anew. It must be
    // ready before pump(), which drops a wanted file that has no row here.
    rows.clear();
    for (std::size_t row = 0; row < entries.size(); ++row) rows.insert(entries[row].path, int(row));
    count_unread();
    pump();
    if (gone != was_gone) emit folderGoneChanged(gone);
}

// Puts the entry back to unread but starts nothing: the caller has to run count_unread() and
// pump() afterwards, once for all the files that changed.
void LevelSetModel::read_again(std::size_t row, const FileIdentity &stamp) {
    Entry &entry = entries[row];
    entry.stamp = stamp;
    entry.summary = {};
    entry.busy = false;
    entry.generation = next_generation++; // a read under way counts for nothing
    pictures.remove(entry.path);
    emit dataChanged(index(int(row)), index(int(row)));
}

void LevelSetModel::look_at_stamps() {
    // The folder gone, back, or another under its name: listed anew.
    const FileIdentity stamp = file_identity(name_to_bytes(path));
    // A negative size stands for a path that is not there, so the first test is true both when the
    // folder goes and when it comes back.
    if (gone != (stamp.size < 0) || stamp.device != folder_stamp.device || stamp.inode != folder_stamp.inode)
        return rescan();
    bool changed = false;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        Entry &entry = entries[row];
        const FileIdentity stamp = file_identity(entry.bytes);
        if (stamp == entry.stamp) continue;
        // Leaving the loop early loses nothing: rescan() compares the remaining stamps itself, and
        // also counts and pumps for the entries already reset here.
        if (stamp.size < 0) return rescan(); // gone: the folder's listing says what else changed
        read_again(row, stamp);
        changed = true;
    }
    if (!changed) return;
    count_unread();
    pump();
}

// Reads only the file's stamp, not its contents; the summary stays unread until pump() gets to it.
LevelSetModel::Entry LevelSetModel::entry_of(const std::string &bytes) {
    Entry entry;
    entry.bytes = bytes;
    entry.path = name_from_bytes(bytes);
    // For maps/a.xml the last slash is at 4 and the name starts at 5. Without a slash rfind gives
    // npos, and npos + 1 wraps to 0, so the whole path is the name.
    entry.name = name_from_bytes(bytes.substr(bytes.rfind('/') + 1));
    entry.stamp = file_identity(bytes);
    // A fresh number for each entry, so a file removed and listed again does not accept a read
    // begun for its earlier entry.
    entry.generation = next_generation++;
    return entry;
}

int LevelSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(entries.size()); }

// Gives -1 for a path that is not in the set.
int LevelSetModel::row_of(const QString &file) const { return rows.value(file, -1); }

QVariant LevelSetModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(entries.size())) return {};
    const Entry &entry = entries[std::size_t(index.row())];
    const LevelSummary &summary = entry.summary;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return entry.name;
    case PathRole: return entry.path;
    case TimeRole: return qint64(entry.stamp.modified_ns);
    case ReadRole: return summary.read;
    case ErrorRole: return summary.error;
    case SizeRole: return QSize(summary.columns, summary.rows);
    // A file that is no level counts as one problem, so it passes the problems filter; -1 keeps an
    // unread file apart from a level with none.
    case ProblemsRole: return !summary.read ? -1 : summary.error.isEmpty() ? summary.problems : 1;
    case Qt::ToolTipRole: return summary.error.isEmpty() ? entry.path : entry.path + QLatin1Char('\n') + summary.error;
    case Qt::AccessibleTextRole: {
        if (!summary.read) return say(QT_TRANSLATE_NOOP("LevelSet", "%1, not yet read")).arg(entry.name);
        if (!summary.error.isEmpty()) return QStringLiteral("%1, %2").arg(entry.name, summary.error);
        return say(QT_TRANSLATE_NOOP("LevelSet", "%1, %2 × %3, %4"))
            .arg(entry.name)
            .arg(summary.columns)
            .arg(summary.rows)
            .arg(QCoreApplication::translate("LevelSet", "%n problems", nullptr, summary.problems));
    }
    case Qt::DecorationRole:
        // Looking a picture up also marks it as recently used, so the pictures on screen are the
        // last the cache gives up.
        if (const QImage *picture = pictures.object(entry.path)) return *picture;
        want(index.row());
        return {};
    default: return {};
    }
}

Qt::ItemFlags LevelSetModel::flags(const QModelIndex &index) const {
    return QAbstractListModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

// Changes nothing in the model: it passes the wish on as a signal, and only if the name differs.
// The view goes on showing the old name until a rescan finds the file under the new one.
bool LevelSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(entries.size())) return false;
    const Entry &entry = entries[std::size_t(index.row())];
    if (value.toString() != entry.name) emit renameRequested(entry.path, value.toString());
    return false; // the new name shows once the folder has it
}

void LevelSetModel::want(int row) const {
    const Entry &entry = entries[std::size_t(row)];
    if (entry.summary.read && !entry.summary.error.isEmpty()) return; // no picture to draw
    // A file asked for again moves to the front instead of standing in the queue twice.
    const auto found = std::find(wanted.begin(), wanted.end(), entry.bytes);
    if (found != wanted.end()) wanted.erase(found);
    wanted.push_front(entry.bytes);
    // Scrolled past long ago: no longer worth reading first.
    while (wanted.size() > 256) wanted.pop_back();
    // Queued, because data() is called while a view paints or while rescan() is still changing
    // rows. The pump then runs from the event loop, when entries and rows agree again.
    QMetaObject::invokeMethod(const_cast<LevelSetModel *>(this), &LevelSetModel::pump, Qt::QueuedConnection);
}

// Runs on a worker thread, so it is static and works on copies alone. It touches no member of the
// model; everything it finds goes back in the Result.
LevelSetModel::Result LevelSetModel::read_entry(std::string bytes, quint64 generation, int side, QPalette palette,
                                                bool picture) {
    Result result;
    result.bytes = std::move(bytes);
    result.generation = generation;
    LevelSummary &summary = result.summary;
    // Set before the attempt: a file that fails counts as read too, with its error, and pump()
    // does not try it again until it changes.
    summary.read = true;
    try {
        FileLayout layout;
        const Level level = read_level_file(result.bytes, nullptr, &layout);
        summary.columns = level.columns;
        summary.rows = level.rows;
        summary.problems = int(file_check_problems(result.bytes, level, layout).size());
        // Flat squares need no fonts or icons and are drawn here. Otherwise the level itself is
        // handed back, for finished() to draw on the window's thread.
        if (picture && drawn_flat(level.columns, level.rows, side)) result.picture = level_picture_of_side(level, side, palette);
        else if (picture) result.level = level;
    } catch (const LevelFileError &error) {
        summary.error = error_text(error);
    } catch (const std::bad_alloc &) {
        summary.error = say(QT_TRANSLATE_NOOP("LevelSet", "out of memory"));
    }
    return result;
}

// Fills the free reading places and returns when they are full or nothing is left to read. It may
// be called at any time on the window's thread, and each finished read calls it again, which keeps
// the work going.
void LevelSetModel::pump() {
    const int most = std::max(2, QThread::idealThreadCount());
    while (int(running.size()) < most) {
        Entry *next = nullptr;
        bool picture = false;
        // The pictures asked for first, then every file not yet read.
        while (!wanted.empty() && !next) {
            const QString file = name_from_bytes(wanted.front());
            wanted.pop_front();
            const int row = rows.value(file, -1);
            if (row < 0) continue;
            Entry &entry = entries[std::size_t(row)];
            // A file being read for its summary alone is passed over too. Its request is not lost:
            // finished() reports the row as changed, and a view still showing it asks again.
            if (entry.busy || pictures.contains(file) || (entry.summary.read && !entry.summary.error.isEmpty())) continue;
            next = &entry;
            picture = true;
        }
        if (!next)
            for (Entry &entry : entries)
                if (!entry.busy && !entry.summary.read) {
                    next = &entry;
                    break;
                }
        if (!next) return;
        // Marked before the next turn of the loop, which would otherwise pick the same file again.
        next->busy = true;
        auto *watcher = new QFutureWatcher<Result>(this);
        running.push_back(watcher);
        // Connected before the future is set, so that a read that ends at once is not missed.
        connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher] { finished(watcher); });
        watcher->setFuture(QtConcurrent::run(&LevelSetModel::read_entry, next->bytes, next->generation, side,
                                             QGuiApplication::palette(), picture));
    }
}

void LevelSetModel::finished(QFutureWatcher<Result> *watcher) {
    // Frees the reading place first, so that the pump() at the end can use it.
    std::erase(running, watcher);
    Result result = watcher->result();
    watcher->deleteLater();
    const int row = rows.value(name_from_bytes(result.bytes), -1);
    // The row is looked up by path, as it may have moved during the read. An equal generation
    // shows that neither the file nor the picture size has changed since the read began.
    if (row >= 0 && entries[std::size_t(row)].generation == result.generation) {
        Entry &entry = entries[std::size_t(row)];
        entry.busy = false;
        entry.summary = result.summary;
        if (result.level) result.picture = level_picture_of_side(*result.level, side, QGuiApplication::palette());
        // The cache owns the image from here on and may delete it to make room, so no pointer to
        // it is kept.
        if (!result.picture.isNull()) pictures.insert(entry.path, new QImage(std::move(result.picture)));
        emit dataChanged(index(row), index(row));
        const bool was_unread = unread > 0;
        count_unread();
        // Sent only when the count falls from above 0 to 0. Reading a level again just for its
        // picture leaves the count at 0 and sends nothing.
        if (was_unread && unread == 0) emit allRead();
    } else if (row >= 0) {
        entries[std::size_t(row)].busy = false; // read before the file changed: read again
    }
    pump();
}

void LevelSetModel::count_unread() {
    unread = int(std::count_if(entries.begin(), entries.end(), [](const Entry &e) { return !e.summary.read; }));
}

void LevelSetFilter::set_text(const QString &wanted) {
    text = wanted;
    invalidateFilter();
}

void LevelSetFilter::set_problems_only(bool only) {
    only_problems = only;
    invalidateFilter();
}

void LevelSetFilter::sort_by(SortKey key) {
    // Set before sort(), which compares through lessThan() and so reads the key.
    sort_key = key;
    // The source's own order is the name's, in the order people count.
    sort(key == SortKey::name ? -1 : 0);
    invalidate(); // the same column sorted by another key
}

// Compares one number for each row and settles ties by the source's row, so equal levels stay in
// name order. Unread files come first by size, as 0 cells, and by problems, as -1.
bool LevelSetFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    const auto key = [this](const QModelIndex &index) -> qint64 {
        switch (sort_key) {
        case SortKey::size: {
            const QSize size = index.data(LevelSetModel::SizeRole).toSize();
            // Widened before the product, which could overflow an int. A level of 20 by 10 gives
            // 200 and sorts before one of 15 by 15 with 225.
            return qint64(size.width()) * size.height();
        }
        case SortKey::problems: return index.data(LevelSetModel::ProblemsRole).toInt();
        case SortKey::time: return index.data(LevelSetModel::TimeRole).toLongLong();
        case SortKey::name: break;
        }
        return 0;
    };
    const qint64 a = key(left), b = key(right);
    return a != b ? a < b : left.row() < right.row();
}

// Both conditions must hold. The text matches anywhere in the file's name, whatever the case, and
// an empty text lets every name through.
bool LevelSetFilter::filterAcceptsRow(int row, const QModelIndex &parent) const {
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    if (!text.isEmpty() && !index.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)) return false;
    // A level not yet read may have a problem: it stays until it is read.
    return !only_problems || index.data(LevelSetModel::ProblemsRole).toInt() != 0;
}
