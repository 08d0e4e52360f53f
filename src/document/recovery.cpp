// Recovery copies: written off the event loop's thread, found again at start.
#include "document/recovery.h"

#include "check/file_name.h"
#include "document/level_document.h"
#include "check/level_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString level_suffix = QStringLiteral(".xml"), meta_suffix = QStringLiteral(".json"),
              lock_suffix = QStringLiteral(".lock");
const QString set_aside_name = QStringLiteral("set-aside");

// A running editor's lock is never taken however old it is; a dead one's
// (its process gone) always is.
std::unique_ptr<QLockFile> try_lock(const QString &path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

// Whether an editor holds the lock: a running one keeps a lock on the file
// (QLockFile's own), which ends with its process. Looking writes nothing, so
// thousands of copies cost a read each.
bool editor_holds(const QString &lock_path) {
    const int fd = ::open(name_to_bytes(lock_path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT; // no lock: its editor ended; one that cannot be looked at is left alone
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

CopySum sum_of(std::string_view bytes) {
    return {static_cast<long long>(bytes.size()),
            QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
                .toHex()};
}

// Identities as text: an inode does not fit a JSON number's 53 bits.
QByteArray describe(const QString &file, const FileIdentity &identity, const CopySum &level, const CopySum &earlier,
                    const CopyLooks &looks) {
    QJsonObject meta;
    // What tells copies apart when they are offered, with no level read.
    meta.insert(QStringLiteral("columns"), looks.columns);
    meta.insert(QStringLiteral("rows"), looks.rows);
    meta.insert(QStringLiteral("painted"), looks.painted);
    meta.insert(QStringLiteral("edited_ms"), QString::number(looks.edited_ms));
    meta.insert(QStringLiteral("file"), file);
    meta.insert(QStringLiteral("device"), QString::number(identity.device));
    meta.insert(QStringLiteral("inode"), QString::number(identity.inode));
    meta.insert(QStringLiteral("size"), QString::number(identity.size));
    meta.insert(QStringLiteral("modified_ns"), QString::number(identity.modified_ns));
    meta.insert(QStringLiteral("level_size"), QString::number(level.size));
    meta.insert(QStringLiteral("level_sha256"), QString::fromLatin1(level.sha256));
    // The level file before this write: a write cut short leaves that one.
    if (earlier.size >= 0) {
        meta.insert(QStringLiteral("earlier_size"), QString::number(earlier.size));
        meta.insert(QStringLiteral("earlier_sha256"), QString::fromLatin1(earlier.sha256));
    }
    return QJsonDocument(meta).toJson(QJsonDocument::Compact);
}

// The description names what the level file must be before the level file
// changes, so that at every moment the level file on disk is one it names.
RecoveryCopy::Written write_files(const QString &base, const QString &file, const FileIdentity &identity,
                                  const std::string &level, const CopySum &on_disk, const CopyLooks &looks) {
    const CopySum now = sum_of(level);
    try {
        const QByteArray meta = describe(file, identity, now, on_disk, looks);
        write_level_file(name_to_bytes(base + meta_suffix), std::string_view(meta.constData(), std::size_t(meta.size())));
        write_level_file(name_to_bytes(base + level_suffix), level);
    } catch (const LevelFileError &error) {
        // The description may name the new level already; the old one still reads back as its earlier.
        return {error_line(error), on_disk};
    }
    return {{}, now};
}

CopySum read_sum(const QJsonObject &meta, const QString &prefix) {
    bool ok = false;
    const long long size = meta.value(prefix + QStringLiteral("_size")).toString().toLongLong(&ok);
    const QByteArray sha = meta.value(prefix + QStringLiteral("_sha256")).toString().toLatin1();
    if (!ok || sha.size() != 64) return {};
    return {size, sha};
}

bool read_description(const QString &path, RecoveredLevel &copy) {
    // A description is small: one read, no more, as thousands may wait.
    char bytes[4096];
    const int fd = ::open(name_to_bytes(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (n <= 0 || std::size_t(n) == sizeof bytes) return false;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes, qsizetype(n)));
    if (!document.isObject()) return false;
    const QJsonObject meta = document.object();
    bool ok[4] = {};
    copy.file_name = meta.value(QStringLiteral("file")).toString();
    copy.identity.device = meta.value(QStringLiteral("device")).toString().toULongLong(&ok[0]);
    copy.identity.inode = meta.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]);
    copy.identity.size = meta.value(QStringLiteral("size")).toString().toLongLong(&ok[2]);
    copy.identity.modified_ns = meta.value(QStringLiteral("modified_ns")).toString().toLongLong(&ok[3]);
    copy.level = read_sum(meta, QStringLiteral("level"));
    copy.earlier = read_sum(meta, QStringLiteral("earlier"));
    copy.looks.columns = meta.value(QStringLiteral("columns")).toInt();
    copy.looks.rows = meta.value(QStringLiteral("rows")).toInt();
    copy.looks.painted = meta.value(QStringLiteral("painted")).toInt(-1);
    copy.looks.edited_ms = meta.value(QStringLiteral("edited_ms")).toString().toLongLong();
    return ok[0] && ok[1] && ok[2] && ok[3] && copy.level.size >= 0;
}

// The level files in the folder, newest first, with their sizes: one look at each.
struct Listed {
    QString base;
    long long size, modified_ns;
    bool locked; // a lock file stands beside it
};

// The name a level copy has: its id and ".xml".
bool copy_name(std::string_view name) { return name.size() > 4 && name.ends_with(".xml"); }

// Whether the folder holds a name a level copy could have: the first one found ends the look.
bool any_copy(const QString &folder) {
    DIR *dir = ::opendir(name_to_bytes(folder).c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent *entry = ::readdir(dir))
        if ((found = copy_name(entry->d_name))) break;
    ::closedir(dir);
    return found;
}

std::vector<Listed> list_copies(const QString &folder) {
    std::vector<Listed> listed;
    const std::string path = name_to_bytes(folder);
    DIR *dir = ::opendir(path.c_str());
    if (!dir) return listed;
    std::vector<std::string> locks;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() > 5 && name.ends_with(".lock")) locks.emplace_back(name.substr(0, name.size() - 5));
        if (!copy_name(name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        listed.push_back({name_from_bytes(name.substr(0, name.size() - 4)), static_cast<long long>(st.st_size),
                          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, false});
    }
    ::closedir(dir);
    std::sort(locks.begin(), locks.end());
    for (Listed &copy : listed) {
        copy.locked = std::binary_search(locks.begin(), locks.end(), name_to_bytes(copy.base));
        copy.base = folder + QLatin1Char('/') + copy.base;
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) { return a.modified_ns > b.modified_ns; });
    return listed;
}

QString say(const char *text) { return QCoreApplication::translate("RecoveryCopy", text); }

} // namespace

QString RecoveryCopy::default_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

RecoveryCopy::RecoveryCopy(LevelDocument *document, const QString &folder, QObject *parent)
    : QObject(parent), document(document), folder(folder),
      base(folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    quiet.setSingleShot(true);
    quiet.setInterval(quiet_ms);
    longest.setSingleShot(true);
    longest.setInterval(longest_ms);
    connect(&quiet, &QTimer::timeout, this, &RecoveryCopy::write_now);
    connect(&longest, &QTimer::timeout, this, &RecoveryCopy::write_now);
    connect(&written, &QFutureWatcher<Written>::finished, this, &RecoveryCopy::finished);
    connect(document, &LevelDocument::cellsChanged, this, &RecoveryCopy::changed);
    connect(document, &LevelDocument::levelReplaced, this, &RecoveryCopy::changed);
    connect(document, &LevelDocument::modifiedChanged, this, [this](bool modified) {
        if (modified) changed();
        else discard(); // saved, or undone back to the saved level: the file holds it
    });
}

RecoveryCopy::~RecoveryCopy() {
    if (busy) pending.waitForFinished();
}

void RecoveryCopy::changed() {
    edited_ms = QDateTime::currentMSecsSinceEpoch();
    quiet.start();
    if (!longest.isActive()) longest.start();
}

void RecoveryCopy::write_now() {
    quiet.stop();
    longest.stop();
    if (!document->is_modified()) return;
    if (busy) {
        again = true;
        return;
    }
    if (!lock) {
        if (!QDir().mkpath(folder)) return report(tr("the folder cannot be made"));
        if (!(lock = try_lock(base + lock_suffix))) return report(tr("the copy cannot be locked"));
    }
    busy = true;
    started_generation = generation;
    const CopyLooks looks{document->columns(), document->rows(),
                          document->columns() * document->rows() - document->counts()[std::size_t('.')], edited_ms};
    pending = QtConcurrent::run(write_files, base, document->file_name(), document->file_identity(),
                                write_level(document->level()), on_disk, looks);
    written.setFuture(pending);
}

void RecoveryCopy::keep_now() {
    // A write under way holds an older level: let it end, then write this one.
    const auto settle = [this] {
        while (busy) {
            pending.waitForFinished();
            finished();
        }
    };
    settle();
    write_now();
    settle();
}

void RecoveryCopy::finished() {
    if (!busy) return; // already taken by keep_now()
    busy = false;
    if (started_generation == generation) {
        const Written result = pending.result();
        on_disk = result.on_disk;
        if (result.reason.isEmpty()) failure_said = false;
        else report(result.reason);
    }
    if (again) {
        again = false;
        write_now();
    }
}

void RecoveryCopy::report(const QString &reason) {
    if (failure_said) return;
    failure_said = true;
    // The headline alone fits the status line; where and why go in the detail.
    QString headline = reason.section(QStringLiteral(". "), 0, 0);
    if (headline.endsWith(QLatin1Char('.'))) headline.chop(1);
    emit writeFailed(tr("No recovery copy can be kept: %1.").arg(headline),
                     tr("No recovery copy can be kept in %1: %2").arg(QDir::toNativeSeparators(folder), reason));
}

void RecoveryCopy::discard() {
    quiet.stop();
    longest.stop();
    again = false;
    ++generation;
    if (busy) pending.waitForFinished();
    QFile::remove(base + meta_suffix);
    QFile::remove(base + level_suffix);
    on_disk = {};
    lock.reset(); // a crash now leaves no lock behind
}

bool RecoveryCopy::adopt(RecoveredLevel &copy) {
    auto taken = try_lock(copy.base + lock_suffix);
    if (!taken) return false;
    discard(); // this editor's own copy, if it had one: the adopted one takes its place
    base = copy.base;
    lock = std::move(taken);
    on_disk = copy.loaded.size >= 0 ? copy.loaded : copy.level;
    return true;
}

std::optional<Level> RecoveredLevel::load(QString &why) {
    std::string bytes;
    try {
        bytes = read_file_bytes(name_to_bytes(base + level_suffix));
    } catch (const LevelFileError &error) {
        why = error_line(error);
        return {};
    }
    const CopySum sum = sum_of(bytes);
    loaded = sum;
    if (sum != level && sum != earlier) {
        why = sum.size < level.size && sum.size < earlier.size ? say(QT_TRANSLATE_NOOP("RecoveryCopy", "the copy is cut short"))
                                                               : say(QT_TRANSLATE_NOOP("RecoveryCopy", "the copy is not what was written"));
        return {};
    }
    try {
        return read_level(bytes);
    } catch (const LevelFileError &error) {
        why = error_line(error);
    }
    return {};
}

void RecoveredLevel::remove() const {
    QFile::remove(base + meta_suffix);
    QFile::remove(base + level_suffix);
    QFile::remove(base + lock_suffix);
}

QString set_aside(const RecoveredLevel &copy) {
    const QFileInfo level(copy.base + level_suffix);
    const QString aside = level.absolutePath() + QLatin1Char('/') + set_aside_name;
    QDir().mkpath(aside);
    for (const QString &suffix : {level_suffix, meta_suffix}) {
        const QString from = copy.base + suffix;
        const QString to = aside + QLatin1Char('/') + QFileInfo(from).fileName();
        QFile::remove(to);
        // Never offered again: out of the folder, or gone when it cannot be moved.
        if (QFile::exists(from) && !QFile::rename(from, to)) QFile::remove(from);
    }
    QFile::remove(copy.base + lock_suffix);
    return aside;
}

bool any_recovered(const QString &folder) { return any_copy(folder); }

RecoveryScan scan_recovered(const QString &folder) {
    RecoveryScan scan;
    if (!QFileInfo(folder).isDir()) return scan;
    // Nothing there, as at almost every start: no lock to take and let go.
    if (!any_copy(folder)) return scan;
    if (!(scan.offering = try_lock(folder + QStringLiteral("/offering.lock")))) return scan;
    for (const Listed &copy : list_copies(folder)) {
        RecoveredLevel level;
        level.base = copy.base;
        // Its editor still runs: its copy is its own.
        if (copy.locked && editor_holds(level.base + lock_suffix)) continue;
        QString why;
        if (!read_description(level.base + meta_suffix, level))
            why = say(QT_TRANSLATE_NOOP("RecoveryCopy", "its description is missing or cannot be read"));
        else if (copy.size != level.level.size && copy.size != level.earlier.size)
            why = copy.size < std::max(level.level.size, level.earlier.size)
                      ? say(QT_TRANSLATE_NOOP("RecoveryCopy", "the copy is cut short"))
                      : say(QT_TRANSLATE_NOOP("RecoveryCopy", "the copy is not what was written"));
        if (!why.isEmpty()) {
            scan.set_aside_folder = set_aside(level);
            scan.set_aside.push_back({level.file_name, why});
            continue;
        }
        level.written = QDateTime::fromMSecsSinceEpoch(copy.modified_ns / 1000000);
        // The last change before the copy, which a copy written at the session's end would not show.
        level.edited = level.looks.edited_ms > 0 ? QDateTime::fromMSecsSinceEpoch(level.looks.edited_ms) : level.written;
        scan.found.push_back(std::move(level));
    }
    return scan;
}
