// Recovery copies: written off the event loop's thread, found again at start.
#include "recovery.h"

#include "level_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent>

namespace {

// take_recovered looks for *.xml and level_path() builds the same ending, so a change of the level
// suffix has to reach both.
const QString level_suffix = QStringLiteral(".xml"), meta_suffix = QStringLiteral(".json"),
              lock_suffix = QStringLiteral(".lock");

// A running editor's lock is never taken however old it is; a dead one's
// (its process gone) always is.
std::unique_ptr<QLockFile> try_lock(const QString &base) {
    auto lock = std::make_unique<QLockFile>(base + lock_suffix);
    lock->setStaleLockTime(0);
    // A timeout of zero means no waiting. Null covers both a lock held elsewhere and a lock file
    // that cannot be created.
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

// The description first: a copy is offered only when its level is there too.
QString write_files(const QString &base, const QByteArray &meta, const std::string &level) {
    // Runs on a pool thread and touches nothing but its arguments. Returns an empty string for
    // success, else the reason; when the description fails, the level is not attempted.
    for (const auto &[suffix, bytes] : {std::pair{meta_suffix, QByteArrayView(meta)},
                                        std::pair{level_suffix, QByteArrayView(level.data(), qsizetype(level.size()))}}) {
        // QSaveFile writes to a temporary file and renames it on commit, so a crash midway leaves
        // the previous copy whole. Returning before the commit drops the temporary file.
        QSaveFile file(base + suffix);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() ||
            !file.commit())
            return file.errorString();
    }
    return {};
}

// Identities as text: an inode does not fit a JSON number's 53 bits.
QByteArray describe(const QString &file, const FileIdentity &identity) {
    // The keys and the text form have to match read_description, which refuses a description whose
    // numbers are not strings.
    QJsonObject meta;
    meta.insert(QStringLiteral("file"), file);
    meta.insert(QStringLiteral("device"), QString::number(identity.device));
    meta.insert(QStringLiteral("inode"), QString::number(identity.inode));
    meta.insert(QStringLiteral("size"), QString::number(identity.size));
    meta.insert(QStringLiteral("modified_ns"), QString::number(identity.modified_ns));
    return QJsonDocument(meta).toJson();
}

bool read_description(const QString &path, QString &file, FileIdentity &identity) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // At most 65536 bytes are read; a longer description is cut off, fails to parse and is refused
    // as no object.
    const QJsonDocument document = QJsonDocument::fromJson(in.read(1 << 16));
    if (!document.isObject()) return false;
    const QJsonObject meta = document.object();
    // A missing key gives an empty string, which fails its conversion and so the whole
    // description. The file name is not checked, as empty means untitled. On failure the outputs
    // may be partly filled.
    bool ok[4] = {};
    file = meta.value(QStringLiteral("file")).toString();
    identity.device = meta.value(QStringLiteral("device")).toString().toULongLong(&ok[0]);
    identity.inode = meta.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]);
    identity.size = meta.value(QStringLiteral("size")).toString().toLongLong(&ok[2]);
    identity.modified_ns = meta.value(QStringLiteral("modified_ns")).toString().toLongLong(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3];
}

} // namespace

QString RecoveryCopy::default_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

// The fresh UUID keeps two editors sharing a folder from writing the same files. Nothing is made
// on disk until the first write.
RecoveryCopy::RecoveryCopy(LevelDocument *document, const QString &folder, QObject *parent)
    : QObject(parent), document(document), folder(folder),
      base(folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    quiet.setSingleShot(true);
    quiet.setInterval(quiet_ms);
    longest.setSingleShot(true);
    longest.setInterval(longest_ms);
    connect(&quiet, &QTimer::timeout, this, &RecoveryCopy::write_now);
    connect(&longest, &QTimer::timeout, this, &RecoveryCopy::write_now);
    connect(&written, &QFutureWatcher<QString>::finished, this, &RecoveryCopy::finished);
    connect(document, &LevelDocument::cellsChanged, this, &RecoveryCopy::changed);
    connect(document, &LevelDocument::levelReplaced, this, &RecoveryCopy::changed);
    connect(document, &LevelDocument::modifiedChanged, this, [this](bool modified) {
        if (modified) changed();
        else discard(); // saved, or undone back to the saved level
    });
}

// The lock member is released only after this body, so it is still held while the last write
// finishes.
RecoveryCopy::~RecoveryCopy() {
    if (busy) pending.waitForFinished();
}

// Each change restarts quiet but not longest: with a change every second quiet never runs out, and
// longest forces a write ten seconds after the first one.
void RecoveryCopy::changed() {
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
    // Taken before the first file appears and kept until discard(), so another editor's
    // take_recovered passes these files over. A failed attempt leaves it null, and the next write
    // tries again.
    if (!lock) {
        if (!QDir().mkpath(folder)) return report(tr("the folder cannot be made"));
        if (!(lock = try_lock(base))) return report(tr("the copy cannot be locked"));
    }
    busy = true;
    started_generation = generation;
    // The description and the level's bytes are made here, on the calling thread, and handed over
    // as copies, so the document can change while the worker writes.
    pending = QtConcurrent::run(write_files, base, describe(document->file_name(), document->file_identity()),
                                write_level(document->level()));
    written.setFuture(pending);
}

void RecoveryCopy::finished() {
    busy = false;
    // A discard() during the write has raised generation, say from 3 to 4, so the outcome of a
    // write started at 3 neither reports nor clears a failure.
    if (started_generation == generation) {
        if (const QString reason = pending.result(); reason.isEmpty()) failure_said = false;
        else report(reason);
    }
    if (again) {
        again = false;
        write_now();
    }
}

void RecoveryCopy::report(const QString &reason) {
    if (failure_said) return;
    failure_said = true;
    emit writeFailed(tr("No recovery copy can be kept in %1: %2.").arg(QDir::toNativeSeparators(folder), reason));
}

// The order matters: the timers stop first so that no write follows, and a running write is waited
// for, or it could put the files back after their removal. The lock goes last, when nothing is
// left to offer. busy stays set until finished() is delivered.
void RecoveryCopy::discard() {
    quiet.stop();
    longest.stop();
    again = false;
    ++generation;
    if (busy) pending.waitForFinished();
    QFile::remove(base + meta_suffix);
    QFile::remove(base + level_suffix);
    lock.reset(); // a crash now leaves no lock behind
}

void RecoveredLevel::remove() {
    QFile::remove(base + meta_suffix);
    QFile::remove(base + level_suffix);
    lock.reset();
}

std::vector<RecoveredLevel> take_recovered(const QString &folder) {
    std::vector<RecoveredLevel> found;
    const QFileInfoList copies = QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Time);
    for (const QFileInfo &copy : copies) {
        RecoveredLevel level;
        // completeBaseName() cuts only the last suffix, giving the base that the lock and the
        // description share with the level file.
        level.base = copy.absolutePath() + QLatin1Char('/') + copy.completeBaseName();
        // Locked before anything is read, so two editors starting together cannot both take a
        // copy. Skipping a copy further down destroys level, which releases the lock and leaves
        // the files.
        if (!(level.lock = try_lock(level.base))) continue; // its editor still runs
        if (!read_description(level.base + meta_suffix, level.file_name, level.identity)) continue;
        try {
            // A level that cannot be read throws; the catch passes over that copy alone, and the
            // search goes on.
            level.level = read_level_file(QFile::encodeName(copy.absoluteFilePath()).toStdString());
        } catch (const std::exception &) {
            continue;
        }
        level.written = copy.lastModified();
        // Moved because the lock has a single owner; it stays held for as long as the caller keeps
        // the entry.
        found.push_back(std::move(level));
    }
    return found;
}
