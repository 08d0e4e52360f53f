// The sentences for what went wrong.
#include "check/level_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace {

// Named as Qt's own, so that the translation tools find every text.
QString translate(const char *context, const char *text) { return QCoreApplication::translate(context, text); }

QString invalid_at(const char *text, const LevelFileError &error) {
    const QString sentence = QCoreApplication::translate("LevelFileError", text).arg(error.line);
    return error.limit ? sentence.arg(error.limit) : sentence;
}

} // namespace

// Several errno values share one headline here, and io_error_reason tells them apart: EACCES and
// EROFS both read "File access denied", but only the second goes on to say that the disk is
// read-only. The texts carry no full stop, because error_line and show_error add it.
QString io_error_text(int error) {
    switch (error) {
    case ENOENT: return translate("LevelFileError", "File not found");
    case EACCES:
    case EPERM:
    case EROFS: return translate("LevelFileError", "File access denied");
    case ENOSPC:
    case EDQUOT: return translate("LevelFileError", "Disk full");
    case EISDIR: return translate("LevelFileError", "Is a folder");
    case EFBIG: return translate("LevelFileError", "File too large");
    case ENAMETOOLONG: return translate("LevelFileError", "File name too long");
    case ELOOP: return translate("LevelFileError", "Too many links");
    case ENOTDIR: return translate("LevelFileError", "Path not found");
    case EIO: return translate("LevelFileError", "Disk error");
    case EBUSY: return translate("LevelFileError", "File in use");
    case EMFILE:
    case ENFILE: return translate("LevelFileError", "Too many open files");
    case ENOMEM: return translate("LevelFileError", "Out of memory");
    // The number stays in the text, so that a value without its own sentence can still be looked
    // up.
    default: return translate("LevelFileError", "I/O error %1").arg(error);
    }
}

// Takes the same errno as io_error_text but has more cases: ETXTBSY, EXDEV and ESTALE get the
// general "I/O error" headline with their number there, and only this text explains them. An empty
// result is a signal to the callers to leave the second sentence out.
QString io_error_reason(int error) {
    switch (error) {
    case ENAMETOOLONG: return translate("LevelFileError", "The name is too long");
    case EISDIR: return translate("LevelFileError", "This is a folder, not a file");
    case ENOTDIR: return translate("LevelFileError", "A part of the path is not a folder");
    case ELOOP: return translate("LevelFileError", "Too many symbolic links");
    case EROFS: return translate("LevelFileError", "The disk is read-only");
    case EFBIG: return translate("LevelFileError", "File too large: a limit set for this program or this disk allows no file this big");
    case ENOSPC: return translate("LevelFileError", "There is no space left on the disk");
    case EDQUOT: return translate("LevelFileError", "Your disk quota is used up");
    case EACCES: return translate("LevelFileError", "You have no permission for this file or its folder");
    case EPERM: return translate("LevelFileError", "The operation is not permitted on this file");
    case EIO: return translate("LevelFileError", "The disk reported a read or write error");
    case EBUSY: return translate("LevelFileError", "The file is in use");
    case ETXTBSY: return translate("LevelFileError", "The file is a running program");
    case EMFILE:
    case ENFILE: return translate("LevelFileError", "Too many files are open");
    case ENOMEM: return translate("LevelFileError", "Out of memory");
    case EXDEV: return translate("LevelFileError", "The file and its folder are on different disks");
    case ESTALE: return translate("LevelFileError", "The network file is no longer available");
    case ENOENT: return {}; // the headline says it all
    // strerror answers in the encoding of the C locale, so its bytes are decoded as local 8-bit
    // text, not as UTF-8.
    default: return translate("LevelFileError", "System error: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Picks the headline by kind; the errno counts only for io and changed_meanwhile. The switch has
// no default, so that a compiler warning can point out a new kind that has no sentence yet.
QString error_text(const LevelFileError &error) {
    using Kind = LevelFileError::Kind;
    switch (error.kind) {
    case Kind::io:
    // A change by another program keeps the headline of the errno it carries; error_reason ignores
    // that number and names the other program.
    case Kind::changed_meanwhile: return io_error_text(error.error_number);
    // The errno is fixed here, whatever the error carries: a pipe or a device reads "File access
    // denied", and error_reason adds that it is not a regular file.
    case Kind::not_regular: return io_error_text(EACCES);
    // Reads "File not found". The kind is separate from io because io_error_reason has nothing to
    // add for ENOENT, while here the user must learn that it is the folder that is missing.
    case Kind::folder_missing: return io_error_text(ENOENT);
    case Kind::too_large:
        // The limit is in bytes and 1 << 20 is one MiB, so 16777216 is shown as 16.
        return translate("LevelFileError", "Invalid level file: the file is larger than %1 MiB").arg(error.limit / (1 << 20));
    // QT_TRANSLATE_NOOP hands the text on unchanged and only marks it for the translation tools.
    // It is needed because invalid_at passes a variable to translate, and the tools can collect
    // only literals.
    case Kind::no_closing_tag: return invalid_at(QT_TRANSLATE_NOOP("LevelFileError", "Invalid level file: line %1 has no closing tag"), error);
    case Kind::spaces_after_list:
        return invalid_at(QT_TRANSLATE_NOOP("LevelFileError", "Invalid level file: line %1 has spaces after the closing list tag"), error);
    case Kind::too_many_cells: return invalid_at(QT_TRANSLATE_NOOP("LevelFileError", "Invalid level file: line %1 holds more than %2 cells"), error);
    case Kind::too_many_lines: return invalid_at(QT_TRANSLATE_NOOP("LevelFileError", "Invalid level file: line %1 makes more than %2 columns"), error);
    case Kind::paste_character: {
        // fromUcs4 reads through a pointer, so the character needs an address of its own.
        const char32_t ch = error.character;
        const QString one = QString::fromUcs4(&ch, 1);
        // A character above U+FFFF takes two QChars and fails the size test, so it is shown by its
        // code, as are characters that don't print. A pasted q appears as "q" in quotes, a tab as
        // U+0009 and the code 0x1f600 as U+1F600; toUpper turns the hexadecimal letters into
        // capitals.
        const QString shown = one.size() == 1 && one[0].isPrint()
                                  ? QStringLiteral("\"%1\"").arg(one)
                                  : QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
        return translate("LevelFileError", "Cannot paste: %1 at line %2, column %3 is no level element")
            .arg(shown)
            .arg(error.line)
            .arg(error.column);
    }
    }
    // Reached only by a value outside the enumeration; the cases above all return.
    return {};
}

// Joins the two halves: EROFS gives "File access denied. The disk is read-only.", while ENOENT
// gives just "File not found."
QString error_line(const LevelFileError &error) {
    QString text = error_text(error) + QLatin1Char('.');
    if (const QString reason = error_reason(error); !reason.isEmpty()) text += QLatin1Char(' ') + reason + '.';
    return text;
}

// The kinds that fall to the default have a headline that already names the line, the limit or the
// character, so they get no second sentence.
QString error_reason(const LevelFileError &error) {
    using Kind = LevelFileError::Kind;
    switch (error.kind) {
    case Kind::io: return io_error_reason(error.error_number);
    case Kind::not_regular: return translate("LevelFileError", "Not a regular file");
    case Kind::folder_missing: return translate("LevelFileError", "The folder does not exist");
    case Kind::changed_meanwhile: return translate("LevelFileError", "Another program changed the file during the save");
    default: return {};
    }
}

namespace {

// A byte as it can be shown on one line.
QString shown_byte(char code) {
    // Where char is signed, a byte such as 0xd0 is negative; without the cast it would fail the
    // range test for the wrong reason and be formatted as a negative number.
    const auto byte = static_cast<unsigned char>(code);
    // The space, 0x20, is left out because it would be invisible between the quotes: it becomes
    // \x20. A byte outside ASCII, such as 0xd0, becomes \xd0, since alone it names no certain
    // character.
    if (byte > 0x20 && byte < 0x7f) return QString(QChar(byte));
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

} // namespace

// The element's name serves as the translation key in the context "Element". A conflict can hold
// bytes that are no element, and these still get a readable word.
QString element_word(char code) {
    if (const Element *element = element_of(code)) return QCoreApplication::translate("Element", element->name);
    return QStringLiteral("«%1»").arg(shown_byte(code));
}

QString cell_text(CellPoint cell) { return QStringLiteral("%1, %2").arg(cell.col).arg(cell.row); }

// Like error_text, this has a case for each rule and no default. The texts have no full stop and
// no position; problem_line adds the cell.
QString problem_text(const Problem &problem) {
    switch (problem.rule) {
    case Rule::no_hero: return translate("LevelProblem", "the level has no hero");
    case Rule::another_hero: return translate("LevelProblem", "another hero: the level already has one");
    case Rule::unreachable_coin: return translate("LevelProblem", "the hero cannot reach this coin");
    case Rule::unknown_element:
        // One cell has a sentence of its own, because the texts use %1 and %2 and not Qt's plural
        // form. The two-argument arg fills both markers in one pass, so nothing in the first value
        // is taken for a marker.
        return problem.count == 1 ? translate("LevelProblem", "«%1» is no element (1 cell)").arg(shown_byte(problem.code))
                                  : translate("LevelProblem", "«%1» is no element (%2 cells)")
                                        .arg(shown_byte(problem.code), QString::number(problem.count));
    case Rule::short_line:
        return problem.count == 1 ? translate("LevelProblem", "this line is short of 1 cell, read as empty floor")
                                  : translate("LevelProblem", "this line is short of %1 cells, read as empty floor").arg(problem.count);
    case Rule::no_message_line: return translate("LevelProblem", "the file holds no message line: it opens as one empty cell");
    case Rule::list_not_first: return translate("LevelProblem", "the first line is not \"<messagelist>\"");
    case Rule::stale_conflicts:
        return translate("LevelProblem", "the conflicts kept beside the level are stale: the level is no longer what "
                                         "the merge left, so they are not offered");
    case Rule::unreadable_conflicts:
        return translate("LevelProblem", "the conflicts kept beside the level cannot be read");
    case Rule::conflict:
        // The three words go in together, so a marker inside a translated name would stay as it
        // is.
        return translate("LevelProblem", "a merge conflict: ours %1, theirs %2, base %3")
            .arg(element_word(problem.code), element_word(problem.theirs), element_word(problem.base));
    }
    return {};
}

// A problem of the whole file has no cell and stands alone. One at column 4, row 2 reads "4, 2:
// another hero: the level already has one".
QString problem_line(const Problem &problem) {
    const QString text = problem_text(problem);
    return problem.has_cell() ? cell_text(problem.cell) + QStringLiteral(": ") + text : text;
}
