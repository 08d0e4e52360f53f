// The sentences for what went wrong.
#include "level_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace {

// Looks the sentence up in the LevelFileError translation context. The English text is itself the
// key and comes back unchanged when no translation exists, so rewording a sentence here also drops
// its translations.
QString tr(const char *text) { return QCoreApplication::translate("LevelFileError", text); }

QString invalid_at(const char *text, const LevelFileError &error) {
    const QString sentence = tr(text).arg(error.line);
    return error.limit ? sentence.arg(error.limit) : sentence;
}

} // namespace

// The headline puts several causes under one sentence, and io_error_reason tells them apart: EROFS
// reads "File access denied" here and "The disk is read-only" there.
QString io_error_text(int error) {
    switch (error) {
    case ENOENT: return tr("File not found");
    case EACCES:
    case EPERM:
    case EROFS: return tr("File access denied");
    case ENOSPC:
    case EDQUOT: return tr("Disk full");
    default: return tr("I/O error %1").arg(error);
    }
}

QString io_error_reason(int error) {
    switch (error) {
    case ENAMETOOLONG: return tr("The name is too long");
    case EISDIR: return tr("This is a folder, not a file");
    case ENOTDIR: return tr("A part of the path is not a folder");
    case ELOOP: return tr("Too many symbolic links");
    case EROFS: return tr("The disk is read-only");
    case EFBIG: return tr("File too large: a limit set for this program or this disk allows no file this big");
    case ENOSPC: return tr("There is no space left on the disk");
    case EDQUOT: return tr("Your disk quota is used up");
    case EACCES: return tr("You have no permission for this file or its folder");
    case EPERM: return tr("The operation is not permitted on this file");
    case EIO: return tr("The disk reported a read or write error");
    case EBUSY: return tr("The file is in use");
    case ETXTBSY: return tr("The file is a running program");
    case EMFILE:
    case ENFILE: return tr("Too many files are open");
    case ENOMEM: return tr("Out of memory");
    case EXDEV: return tr("The file and its folder are on different disks");
    case ESTALE: return tr("The network file is no longer available");
    case ENOENT: return {}; // the headline says it all
    // strerror answers in the encoding of the C locale, so the bytes are decoded as local 8-bit
    // text.
    default: return tr("System error: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Only the headline; error_reason gives the detail to go with it. With no default label, a
// compiler that checks enum switches can point out a kind that has no sentence.
QString error_text(const LevelFileError &error) {
    using Kind = LevelFileError::Kind;
    switch (error.kind) {
    case Kind::io:
    case Kind::changed_meanwhile: return io_error_text(error.error_number);
    // This kind borrows EACCES for the headline "File access denied" instead of using
    // error_number; what the path really is comes from error_reason.
    case Kind::not_regular: return io_error_text(EACCES);
    case Kind::folder_missing: return io_error_text(ENOENT);
    case Kind::too_large:
        // The limit is held in bytes: 67108864 is shown as 64.
        return tr("Invalid level file: the file is larger than %1 MiB").arg(error.limit / (1 << 20));
    case Kind::no_closing_tag: return invalid_at("Invalid level file: line %1 has no closing tag", error);
    case Kind::spaces_after_list:
        return invalid_at("Invalid level file: line %1 has spaces after the closing list tag", error);
    case Kind::too_many_cells: return invalid_at("Invalid level file: line %1 holds more than %2 cells", error);
    case Kind::too_many_lines: return invalid_at("Invalid level file: line %1 makes more than %2 columns", error);
    case Kind::paste_character: {
        const char32_t ch = error.character;
        // A character above U+FFFF becomes two UTF-16 units, so the size test below sends it to
        // the numeric form, as it does not fit one QChar.
        const QString one = QString::fromUcs4(&ch, 1);
        // A printable character is quoted as it is; others are named by code point, padded to four
        // digits: a tab becomes U+0009. A pasted percent sign is followed by its closing quote, so
        // the later arg() calls find no marker in it.
        const QString shown = one.size() == 1 && one[0].isPrint()
                                  ? QStringLiteral("\"%1\"").arg(one)
                                  : QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
        return tr("Cannot paste: %1 at line %2, column %3 is no level element")
            .arg(shown)
            .arg(error.line)
            .arg(error.column);
    }
    }
    return {};
}

// An empty result means the headline already says enough, as for the invalid level kinds and for
// ENOENT.
QString error_reason(const LevelFileError &error) {
    using Kind = LevelFileError::Kind;
    switch (error.kind) {
    case Kind::io: return io_error_reason(error.error_number);
    case Kind::not_regular: return tr("Not a regular file");
    case Kind::folder_missing: return tr("The folder does not exist");
    case Kind::changed_meanwhile: return tr("Another program changed the file during the save");
    default: return {};
    }
}

namespace {

QString problem_tr(const char *text) { return QCoreApplication::translate("LevelProblem", text); }

// A byte as it can be shown on one line.
QString shown_byte(char code) {
    // Where char is signed, the byte 0xE9 would be negative and fail both the comparison and the
    // hex form; as unsigned it gives \xe9.
    const auto byte = static_cast<unsigned char>(code);
    // The bounds leave out the space and DEL, which would be invisible between the quotes: a space
    // is shown as \x20.
    if (byte > 0x20 && byte < 0x7f) return QString(QChar(byte));
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

} // namespace

QString cell_text(CellPoint cell) { return QStringLiteral("%1, %2").arg(cell.col).arg(cell.row); }

QString problem_text(const Problem &problem) {
    switch (problem.rule) {
    case Rule::no_hero: return problem_tr("the level has no hero");
    case Rule::another_hero: return problem_tr("another hero: the level already has one");
    case Rule::unreachable_coin: return problem_tr("the hero cannot reach this coin");
    case Rule::unknown_element:
        // One cell has its own sentence because the noun changes. The other passes both values to
        // a single arg() call, which does not search inserted text for markers, and that overload
        // takes strings, hence QString::number.
        return problem.count == 1 ? problem_tr("«%1» is no element (1 cell)").arg(shown_byte(problem.code))
                                  : problem_tr("«%1» is no element (%2 cells)")
                                        .arg(shown_byte(problem.code), QString::number(problem.count));
    case Rule::short_line:
        return problem.count == 1 ? problem_tr("this line is short of 1 cell, read as empty floor")
                                  : problem_tr("this line is short of %1 cells, read as empty floor").arg(problem.count);
    case Rule::no_message_line: return problem_tr("the file holds no message line: it opens as one empty cell");
    case Rule::list_not_first: return problem_tr("the first line is not \"<messagelist>\"");
    }
    return {};
}

// With a cell the line reads like "3, 5: the hero cannot reach this coin", column first; a problem
// of the whole level has no cell and gets the bare sentence.
QString problem_line(const Problem &problem) {
    const QString text = problem_text(problem);
    return problem.has_cell() ? cell_text(problem.cell) + QStringLiteral(": ") + text : text;
}
