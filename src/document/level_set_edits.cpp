// The level set's edits of a folder's files.
#include "document/level_set_edits.h"

#include "level/level.h"
#include "level/level_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <map>

namespace {

QString say(const char *text) { return QCoreApplication::translate("LevelSetEdits", text); }

// git in the folder; its standard output, or nothing when it fails.
std::optional<QByteArray> git(const QString &folder, const QStringList &arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QString numbered_name(const SetNumber &number, int value, int width) {
    return number.prefix + QString::number(value).rightJustified(width, QLatin1Char('0')) + QStringLiteral(".xml");
}

// The digits' width of a numbered name, so "level07.xml" is followed by "level08.xml".
int number_width(const QString &name) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)\\.xml$"));
    const QRegularExpressionMatch match = digits.match(name);
    return match.hasMatch() && match.captured(1).startsWith(QLatin1Char('0')) ? int(match.captured(1).size()) : 1;
}

} // namespace

SetNumber set_number(const QString &file_name) {
    static const QRegularExpression pattern(QStringLiteral("^(.*?)(\\d+)\\.xml$"));
    const QRegularExpressionMatch match = pattern.match(file_name);
    if (!match.hasMatch()) return {file_name, -1};
    bool ok = false;
    const int number = match.captured(2).toInt(&ok);
    return ok ? SetNumber{match.captured(1), number} : SetNumber{file_name, -1};
}

// One file operation of a step, done forward or backward.
struct LevelSetEdits::Op {
    enum Kind { rename, create, trash } kind = rename;
    QString from, to;  // rename: from to to; create and trash: from is the file
    QByteArray bytes;  // create: what it holds
    QString in_trash;  // where the trash keeps it, while it is there
    bool made = false; // create: written once already
    bool tracked = false; // git holds from

    static Op renaming(const QString &from, const QString &to) { return make(rename, from, to, {}); }
    static Op making(const QString &path, const QByteArray &bytes) { return make(create, path, {}, bytes); }
    static Op trashing(const QString &path) { return make(trash, path, {}, {}); }

private:
    static Op make(Kind kind, const QString &from, const QString &to, const QByteArray &bytes) {
        Op op;
        op.kind = kind;
        op.from = from;
        op.to = to;
        op.bytes = bytes;
        return op;
    }
};

namespace {

void rename_file(const QString &from, const QString &to) {
    if (QFileInfo::exists(to)) throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» exists already")).arg(QFileInfo(to).fileName()));
    if (!QFile::rename(from, to))
        throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» cannot be renamed")).arg(QFileInfo(from).fileName()));
}

QString to_trash(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&] { return SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» cannot be moved to the trash")).arg(name)); };
    // The home trash is made in the data folder but not the folder itself: on a
    // fresh account Qt then takes "files" and "info" in the working folder for
    // the trash, and reports success.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString in_trash;
    if (!QFile::moveToTrash(path, &in_trash)) throw refuse();
    if (QFileInfo(in_trash).isAbsolute()) return in_trash;
    // Moved into the working folder after all: back where it was, the note and
    // the folders made for it gone.
    const QFileInfo moved(in_trash);
    if (QFile::rename(moved.absoluteFilePath(), path)) {
        const QDir trash = QFileInfo(moved.absolutePath()).dir();
        QFile::remove(trash.filePath(QStringLiteral("info/%1.trashinfo").arg(moved.fileName())));
        trash.rmdir(QStringLiteral("info"));
        trash.rmdir(QStringLiteral("files"));
    }
    throw refuse();
}

void from_trash(const QString &in_trash, const QString &path) {
    rename_file(in_trash, path);
    // The trash's note of where the file came from goes with it.
    const QFileInfo kept(in_trash);
    QFile::remove(kept.dir().absoluteFilePath(QStringLiteral("../info/%1.trashinfo").arg(kept.fileName())));
}

} // namespace

// A step of the set's undo: its operations done in order, undone in reverse.
class FileStep : public QUndoCommand {
public:
    FileStep(LevelSetEdits *edits, const QString &text, std::vector<LevelSetEdits::Op> ops)
        : QUndoCommand(text), edits(edits), ops(std::move(ops)) {}
    // Undone or redone from the stack: a refusal leaves the files and the
    // stack's place as they were, and goes on to whoever asked.
    void redo() override {
        if (std::exchange(pushing, false)) return; // first() did it
        apply(true);
    }
    void undo() override { apply(false); }
    // The first doing, before the step is on the stack: a failure undoes what was done and throws.
    void first() {
        apply(true);
        pushing = true;
    }

private:
    void apply(bool forward) {
        const QSet<QString> tracked = edits->in_git() ? edits->tracked_of(ops) : QSet<QString>();
        std::vector<std::size_t> order(ops.size());
        for (std::size_t i = 0; i < ops.size(); ++i) order[i] = forward ? i : ops.size() - 1 - i;
        std::size_t done = 0;
        try {
            for (; done < order.size(); ++done) step(ops[order[done]], forward);
        } catch (const SetEditError &) {
            // Back to where the step began, then the refusal goes on.
            while (done-- > 0) {
                try {
                    step(ops[order[done]], !forward);
                } catch (const SetEditError &) {
                }
            }
            throw;
        }
        edits->after(ops, forward, tracked);
    }
    void step(LevelSetEdits::Op &op, bool forward) {
        using Op = LevelSetEdits::Op;
        switch (op.kind) {
        case Op::rename: forward ? rename_file(op.from, op.to) : rename_file(op.to, op.from); break;
        case Op::create:
            if (!forward) op.in_trash = to_trash(op.from);
            else if (op.made) from_trash(op.in_trash, op.from);
            else {
                QFile file(op.from);
                if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» exists already")).arg(QFileInfo(op.from).fileName()));
                if (file.write(op.bytes) != op.bytes.size() || !file.flush()) {
                    file.remove();
                    throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» cannot be written")).arg(QFileInfo(op.from).fileName()));
                }
                op.made = true;
            }
            break;
        case Op::trash: forward ? void(op.in_trash = to_trash(op.from)) : from_trash(op.in_trash, op.from); break;
        }
    }

    LevelSetEdits *edits;
    std::vector<LevelSetEdits::Op> ops;
    bool pushing = false;
};

LevelSetEdits::LevelSetEdits(const QString &folder, QObject *parent) : QObject(parent), where(folder) {
    if (const auto top = git(where, {QStringLiteral("rev-parse"), QStringLiteral("--show-toplevel")}))
        git_root = QString::fromLocal8Bit(top->trimmed());
}

QString LevelSetEdits::path_of(const QString &name) const { return QDir(where).filePath(name); }

QStringList LevelSetEdits::names() const {
    return QDir(where).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoDotAndDotDot);
}

void LevelSetEdits::run(const QString &text, std::vector<Op> ops) {
    if (in_git()) {
        const QSet<QString> tracked = tracked_of(ops);
        for (Op &op : ops) op.tracked = op.kind != Op::create && tracked.contains(QFileInfo(op.from).fileName());
    }
    auto *step = new FileStep(this, text, std::move(ops));
    try {
        step->first();
    } catch (...) {
        delete step;
        emit filesChanged();
        throw;
    }
    steps.push(step);
}

QSet<QString> LevelSetEdits::tracked_of(const std::vector<Op> &ops) const {
    QStringList asked{QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--")};
    for (const Op &op : ops) {
        asked << QFileInfo(op.from).fileName();
        if (op.kind == Op::rename) asked << QFileInfo(op.to).fileName();
    }
    QSet<QString> tracked;
    if (const auto listed = git(where, asked))
        for (const QByteArray &name : listed->split('\0'))
            if (!name.isEmpty()) tracked.insert(QFile::decodeName(name));
    return tracked;
}

void LevelSetEdits::after(const std::vector<Op> &ops, bool forward, const QSet<QString> &before) {
    if (in_git()) {
        // What git holds after the step, worked out from what it held: a
        // name gone from it and a name come, which git shows as a rename.
        // A file the step made stays for the user to add.
        QSet<QString> now = before, touched;
        const auto name = [](const QString &path) { return QFileInfo(path).fileName(); };
        for (std::size_t k = 0; k < ops.size(); ++k) {
            const Op &op = ops[forward ? k : ops.size() - 1 - k];
            const QString from = name(op.from), to = name(op.to);
            switch (op.kind) {
            case Op::rename: {
                const QString &gone = forward ? from : to, &come = forward ? to : from;
                if (now.remove(gone)) now.insert(come), touched.insert(come);
                break;
            }
            case Op::create:
                if (!forward) now.remove(from);
                break;
            case Op::trash:
                if (forward) now.remove(from);
                else if (op.tracked) now.insert(from), touched.insert(from);
                break;
            }
        }
        QStringList gone, come;
        for (const QString &file : before)
            if (!now.contains(file)) gone << file;
        for (const QString &file : now)
            if ((!before.contains(file) || touched.contains(file)) && QFileInfo::exists(path_of(file))) come << file;
        if (!gone.isEmpty())
            git(where, QStringList{QStringLiteral("rm"), QStringLiteral("--cached"), QStringLiteral("-q"),
                                   QStringLiteral("--ignore-unmatch"), QStringLiteral("--")} + gone);
        if (!come.isEmpty()) git(where, QStringList{QStringLiteral("add"), QStringLiteral("--")} + come);
    }
    emit filesChanged();
}

QString LevelSetEdits::next_free_name(const QString &like) const {
    SetNumber pattern = set_number(like);
    if (pattern.number < 0) pattern.prefix = QStringLiteral("level");
    int highest = 0;
    int width = 1;
    for (const QString &name : names()) {
        const SetNumber number = set_number(name);
        if (number.number >= 0 && number.prefix == pattern.prefix && number.number >= highest)
            highest = number.number, width = number_width(name);
    }
    return numbered_name(pattern, highest + 1, width);
}

QString LevelSetEdits::new_level(const QString &name, int side) {
    QString file = name.trimmed();
    if (!file.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) file += QStringLiteral(".xml");
    if (file.contains(QLatin1Char('/')) || file.startsWith(QLatin1Char('.')))
        throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» is no name for a level in this folder")).arg(name));
    run(say(QT_TRANSLATE_NOOP("LevelSetEdits", "New level %1")).arg(file),
        {Op::making(path_of(file), QByteArray::fromStdString(write_level(empty_level(side, side))))});
    return path_of(file);
}

QString LevelSetEdits::duplicate(const QString &file) {
    const QString name = QFileInfo(file).fileName();
    QFile source(path_of(name));
    if (!source.open(QIODevice::ReadOnly))
        throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» cannot be read")).arg(name));
    std::vector<Op> ops;
    QString copy;
    const SetNumber number = set_number(name);
    if (number.number >= 0) {
        // Those after it move up a number, the last first, as far as the run goes.
        const int width = number_width(name);
        int last = number.number;
        while (QFileInfo::exists(path_of(numbered_name(number, last + 1, width)))) ++last;
        for (int n = last; n > number.number; --n)
            ops.push_back(Op::renaming(path_of(numbered_name(number, n, width)), path_of(numbered_name(number, n + 1, width))));
        copy = numbered_name(number, number.number + 1, width);
    } else {
        const QString base = name.chopped(4);
        copy = base + say(QT_TRANSLATE_NOOP("LevelSetEdits", " copy")) + QStringLiteral(".xml");
        for (int n = 2; QFileInfo::exists(path_of(copy)); ++n)
            copy = base + say(QT_TRANSLATE_NOOP("LevelSetEdits", " copy")) + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".xml");
    }
    ops.push_back(Op::making(path_of(copy), source.readAll()));
    run(say(QT_TRANSLATE_NOOP("LevelSetEdits", "Duplicate %1")).arg(name), std::move(ops));
    return path_of(copy);
}

void LevelSetEdits::rename(const QString &file, const QString &new_name) {
    const QString name = QFileInfo(file).fileName();
    QString wanted = new_name.trimmed();
    if (!wanted.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) wanted += QStringLiteral(".xml");
    if (wanted == name) return;
    if (wanted.size() <= 4 || wanted.contains(QLatin1Char('/')) || wanted.startsWith(QLatin1Char('.')))
        throw SetEditError(say(QT_TRANSLATE_NOOP("LevelSetEdits", "«%1» is no name for a level in this folder")).arg(new_name));
    run(say(QT_TRANSLATE_NOOP("LevelSetEdits", "Rename %1 to %2")).arg(name, wanted),
        {Op::renaming(path_of(name), path_of(wanted))});
}

void LevelSetEdits::remove(const QStringList &files) {
    if (files.isEmpty()) return;
    std::vector<Op> ops;
    for (const QString &file : files) ops.push_back(Op::trashing(path_of(QFileInfo(file).fileName())));
    run(files.size() == 1 ? say(QT_TRANSLATE_NOOP("LevelSetEdits", "Delete %1")).arg(QFileInfo(files.front()).fileName())
                          : QCoreApplication::translate("LevelSetEdits", "Delete %n levels", nullptr, int(files.size())),
        std::move(ops));
}

QString LevelSetEdits::move(const QString &file, int by) {
    const QString name = QFileInfo(file).fileName();
    const SetNumber number = set_number(name);
    if (number.number < 0) return {};
    // The set's members in the order of their numbers.
    std::map<int, QString> members;
    for (const QString &other : names())
        if (const SetNumber n = set_number(other); n.number >= 0 && n.prefix == number.prefix) members.emplace(n.number, other);
    auto at = members.find(number.number);
    if (at == members.end()) return {};
    if (by < 0 && at == members.begin()) return {};
    const auto neighbour = by < 0 ? std::prev(at) : std::next(at);
    if (neighbour == members.end()) return {};
    // Through a hidden name, so neither is ever written over.
    const QString passing = path_of(QStringLiteral(".%1.moving").arg(name));
    const QString mine = path_of(name), theirs = path_of(neighbour->second);
    run(by < 0 ? say(QT_TRANSLATE_NOOP("LevelSetEdits", "Move %1 up")).arg(name)
               : say(QT_TRANSLATE_NOOP("LevelSetEdits", "Move %1 down")).arg(name),
        {Op::renaming(mine, passing), Op::renaming(theirs, mine), Op::renaming(passing, theirs)});
    return theirs;
}
