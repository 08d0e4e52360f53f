// A folder of levels at a glance: its level files in the order people count
// them, each with its size, its number of problems and a small picture, read
// in the background and kept up with the folder. Links no widget.
#pragma once

#include "level/level.h"
#include "level/level_file.h"

#include <QAbstractListModel>
#include <QCache>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What one read of a level file found.
struct LevelSummary {
    bool read = false;   // false: not yet read
    int columns = 0, rows = 0;
    int problems = 0;
    QString error;       // the file is no level: why
};

class LevelSetModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole, // the file's path
        ReadRole,                // whether the file was read
        ProblemsRole,            // problems, or -1 while not read; a file that is no level counts as one
        ErrorRole,               // why the file is no level; empty when it is one
        SizeRole,                // QSize of the level in cells
        TimeRole,                // when the file was last changed, in ns since the epoch
    };
    // Pictures kept at most: a few screens of them, whatever the folder holds.
    static constexpr int kept_pictures = 400;
    // How often the files are looked at for changes made in place.
    static constexpr int poll_ms = 500;

    explicit LevelSetModel(QObject *parent = nullptr);
    ~LevelSetModel() override;

    // Lists the folder's level files (*.xml, not hidden, not in subfolders).
    void set_folder(const QString &folder);
    const QString &folder() const { return path; }
    // Pictures no larger than side pixels; they are drawn again at a new size.
    void set_picture_side(int side);
    int picture_side() const { return side; }

    int rowCount(const QModelIndex &parent = {}) const override;
    // The picture (Qt::DecorationRole) of a level is read when first asked for.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A name is edited in place; the set asks for the rename and shows what the folder then holds.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    int row_of(const QString &file) const;
    // Whether every file has been read at least once.
    bool all_read() const { return unread == 0; }
    // How many pictures are kept now.
    int pictures_kept() const { return int(pictures.size()); }
    // Looks at the folder now, as its watch does on a change.
    void rescan();
    // How often the stamps are looked at and how long a folder's change
    // settles, for tests that cannot wait half a second.
    void set_intervals(int poll_every_ms, int settle_ms) {
        poll.setInterval(poll_every_ms);
        settle.setInterval(settle_ms);
    }
    // Looks at each listed file's stamp for a change made in place, and at
    // the folder itself: gone, come back, or made anew under its name.
    void look_at_stamps();
    // The folder no longer exists (moved or removed); the set is empty until it comes back.
    bool folder_gone() const { return gone; }

signals:
    // Every file has been read once since the folder was set or changed.
    void allRead();
    // The folder went, or came back.
    void folderGoneChanged(bool gone);
    // A name was edited in place.
    void renameRequested(const QString &path, const QString &name);

private:
    struct Entry {
        std::string bytes; // the path, as the system holds it
        QString path, name;
        FileIdentity stamp;  // as listed: a different one means the file changed
        LevelSummary summary;
        bool busy = false;   // a read is under way
        bool wanted = false; // its picture was asked for
        quint64 generation = 0; // bumped at each change of the file
    };
    struct Result {
        std::string bytes;
        quint64 generation = 0;
        LevelSummary summary;
        QImage picture;
        std::optional<Level> level; // to be drawn by the window's thread
    };
    Entry entry_of(const std::string &bytes);
    // The file at row changed: its summary and picture are read anew.
    void read_again(std::size_t row, const FileIdentity &stamp);
    static Result read_entry(std::string bytes, quint64 generation, int side, QPalette palette, bool picture);
    void want(int row) const;
    void pump();
    void finished(QFutureWatcher<Result> *watcher);
    void count_unread();

    QString path;
    std::vector<Entry> entries;
    QHash<QString, int> rows; // by path
    int side = 96;
    QFileSystemWatcher watch;
    QTimer settle, poll;
    mutable std::deque<std::string> wanted; // pictures asked for, the newest first
    mutable QCache<QString, QImage> pictures;
    std::vector<QFutureWatcher<Result> *> running;
    int unread = 0;
    quint64 next_generation = 1;
    bool gone = false;
    FileIdentity folder_stamp; // the folder itself: made anew, it is another folder to watch
};

// The set as the window shows it: the names that contain the filter's text,
// and, when asked, only the levels with a problem or an error, in the order chosen.
class LevelSetFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void set_text(const QString &text);
    void set_problems_only(bool only);
    bool problems_only() const { return only_problems; }
    // The order shown: by name (in the order people count), the level's
    // size, its problems or the time it was changed; each smallest first.
    enum class SortKey { name, size, problems, time };
    void sort_by(SortKey key);
    SortKey sorted_by() const { return sort_key; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    SortKey sort_key = SortKey::name;
    QString text;
    bool only_problems = false;
};
