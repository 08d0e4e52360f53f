// The level file format and its I/O.
#include "level_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LEVEL_FILE_AVX2 1 // chosen at run time, where the processor has it
#endif

namespace {

constexpr std::string_view list_open = "<messagelist>";
constexpr std::string_view list_close = "</messagelist>";
constexpr std::string_view message_open = "<message>";
constexpr std::string_view message_close = "</message>";
// The game's files end every line in CR LF, the last one too.
constexpr std::string_view line_end = "\r\n";
// Closing tag and line end in one piece, so that read_level can step over a usual line's end with
// a single compare.
constexpr std::string_view message_tail = "</message>\r\n";
constexpr std::ptrdiff_t payload_offset = 9; // the characters of "<message>", never examined

[[noreturn]] void invalid(const std::string &what) {
    throw LevelFileError("Invalid level file: " + what);
}

const char *find_first_bytewise(const char *p, const char *end, char a, char b, char c) {
    while (p < end && *p != a && *p != b && *p != c) ++p;
    return p;
}

#if defined(LEVEL_FILE_AVX2)
// The target attribute compiles this one function for AVX2 whatever the build's baseline, so it
// may be called only once the processor is known to have it.
__attribute__((target("avx2"))) const char *find_first_avx2(const char *p, const char *end, char a,
                                                             char b, char c) {
    const __m256i va = _mm256_set1_epi8(a), vb = _mm256_set1_epi8(b), vc = _mm256_set1_epi8(c);
    // A full 32 bytes must remain, so the load never reads past end; the last 0 to 31 bytes go to
    // the bytewise loop.
    while (end - p >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i hit = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, va), _mm256_cmpeq_epi8(v, vb)), _mm256_cmpeq_epi8(v, vc));
        // One bit per byte, the lowest for the first: a match at bytes 3 and 7 gives 10001000 in
        // binary, whose three trailing zeros lead to p + 3.
        if (const unsigned bits = unsigned(_mm256_movemask_epi8(hit))) return p + __builtin_ctz(bits);
        p += 32;
    }
    return find_first_bytewise(p, end, a, b, c);
}
#endif

// The first of up to three bytes in [p, end), or end. Every open scans the
// whole file with it, so it takes 32 bytes at a time where the processor can.
const char *find_first(const char *p, const char *end, char a, char b, char c) {
#if defined(LEVEL_FILE_AVX2)
    // Static, so the processor is asked once and not at each call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return find_first_avx2(p, end, a, b, c);
#endif
    return find_first_bytewise(p, end, a, b, c);
}

// find_first takes three bytes; the second '\n' merely fills the last place.
const char *find_line_end(const char *p, const char *end) { return find_first(p, end, '\r', '\n', '\n'); }

// Where the line after the one ending at e starts: CR LF, LF and a lone CR all end a line.
const char *next_line(const char *e, const char *end) {
    if (e == end) return end;
    if (*e == '\r' && e + 1 < end && e[1] == '\n') return e + 2;
    return e + 1;
}

// An empty range counts as blank too, which is how read_level passes over empty lines.
bool is_blank(const char *p, const char *e) {
    return std::all_of(p, e, [](char ch) { return ch == ' ' || ch == '\t'; });
}

// The tag must start the line and be followed by a line end or the end of the bytes; anything else
// after it makes this an ordinary line.
bool is_list_close(const char *p, const char *end) {
    const auto n = std::ptrdiff_t(list_close.size());
    return end - p >= n && std::memcmp(p, list_close.data(), list_close.size()) == 0 &&
           (p + n == end || p[n] == '\r' || p[n] == '\n');
}

// Returns the place after the copied text so that calls can be nested. It checks no bounds:
// write_level sizes the buffer exactly beforehand.
char *put(char *out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

[[noreturn]] void throw_io(int error, const std::string &path) {
    throw LevelFileError(io_error_text(error), path);
}

// "/a/b.xml" gives "/a", "/b.xml" gives "/" and a bare "b.xml" gives ".".
std::string directory_of(const std::string &path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// Each grid column becomes one message line, while read_level takes each line as a row. A grid of
// 2 columns and 3 rows therefore reads back as 3 columns and 2 rows, with the cell bytes in the
// same order.
std::string write_level(int columns, int rows, std::string_view cells_by_column) {
    if (columns < 1 || rows < 1 || cells_by_column.size() != std::size_t(columns) * std::size_t(rows))
        throw std::invalid_argument("write_level: cells do not match the grid's size");
    // The size is worked out up front and must match the puts below. For 2 columns of 3 rows a
    // line is 9 + 3 + 10 + 2 = 24 bytes, and the whole is 15 + 48 + 16 = 79.
    const std::size_t line = message_open.size() + std::size_t(rows) + message_close.size() + line_end.size();
    std::string out(list_open.size() + line_end.size() + std::size_t(columns) * line +
                        list_close.size() + line_end.size(),
                    '\0');
    char *o = put(put(out.data(), list_open), line_end);
    for (int c = 0; c < columns; ++c) {
        o = put(o, message_open);
        o = put(o, cells_by_column.substr(std::size_t(c) * std::size_t(rows), std::size_t(rows)));
        o = put(put(o, message_close), line_end);
    }
    put(put(o, list_close), line_end);
    return out;
}

LevelRows read_level(std::string_view bytes) {
    if (bytes.size() > max_level_file_bytes) invalid("the file is larger than 1 MiB");
    struct Payload {
        const char *start;
        std::size_t length;
    };
    // Lines are first collected as pointers into bytes, since the width to pad to is known only
    // after the last one.
    std::vector<Payload> payloads;
    payloads.reserve(std::size_t(max_level_side));
    std::size_t width = 0;

    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    // The first line is the list tag; it is never compared with anything.
    if (p < end) p = next_line(find_line_end(p, end), end);
    for (int line = 2; p < end; ++line) {
        const char *const start = p;
        // Clipped to the end, so a last line shorter than nine characters is not read past.
        const char *head = start + std::min<std::ptrdiff_t>(payload_offset, end - start);
        const char *stop;
        if (head - start == payload_offset && std::memcmp(start, message_open.data(), message_open.size()) == 0) {
            stop = find_first(head, end, '<', '\r', '\n'); // the usual line, tested cheaply first
        } else if (is_list_close(start, end)) {
            // The closing tag does not end the parse: lines after it are read like those before.
            p = next_line(start + list_close.size(), end);
            continue;
        } else {
            // A line end inside the unexamined opening tag still ends the line.
            const char *const in_head = find_first_bytewise(start, head, '\r', '\n', '\n');
            // With no line end among the first nine characters, they pass as the opening tag
            // whatever they are, and the cells start after them.
            stop = in_head == head ? find_first(head, end, '<', '\r', '\n') : in_head;
        }
        // Without a '<' before the line's end there is no row: blank lines are skipped, others
        // refused.
        if (stop == end || *stop != '<') {
            if (!is_blank(start, stop)) invalid("line " + std::to_string(line) + " has no closing tag");
            p = next_line(stop, end);
            continue;
        }
        // Zero is allowed: "<message></message>" still makes a row, filled with floor later.
        const auto length = std::size_t(stop - head);
        if (length > std::size_t(max_level_side))
            invalid("line " + std::to_string(line) + " holds more than 255 cells");
        // Tested before the push, so 255 rows pass and the 256th is refused.
        if (payloads.size() == std::size_t(max_level_side))
            invalid("line " + std::to_string(line) + " makes more than 255 rows");
        payloads.push_back({head, length});
        width = std::max(width, length);
        // The usual ending is skipped in one step. Otherwise everything from the '<' to the line's
        // end is passed over without being compared, which also covers a last line with no line
        // end.
        if (end - stop >= std::ptrdiff_t(message_tail.size()) &&
            std::memcmp(stop, message_tail.data(), message_tail.size()) == 0)
            p = stop + message_tail.size();
        else
            p = next_line(find_line_end(stop, end), end);
    }

    LevelRows level;
    // No message lines at all gives the default level, a single cell of floor.
    if (payloads.empty()) return level;
    // At least one column, even when every row is empty.
    level.columns = int(std::max<std::size_t>(width, 1));
    level.rows = int(payloads.size());
    // Drops the default cell, which would otherwise shift every cell by one.
    level.cells.clear();
    level.cells.reserve(std::size_t(level.columns) * payloads.size());
    for (const Payload &payload : payloads) {
        level.cells.append(payload.start, payload.length);
        // Pads to the common width: with rows of 3 and 1 cells, the second gets "..".
        level.cells.append(std::size_t(level.columns) - payload.length, '.');
    }
    return level;
}

std::string level_path(std::string chosen) {
    static constexpr std::string_view ext = ".xml";
    // Only the chosen name's ASCII capitals are folded: "a.XML" stays as it is, "a.xml.bak"
    // becomes "a.xml.bak.xml".
    const bool has_ext =
        chosen.size() >= ext.size() &&
        std::equal(ext.begin(), ext.end(), chosen.end() - std::ptrdiff_t(ext.size()),
                   [](char e, char c) { return e == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (!has_ext) chosen += ext;
    return chosen;
}

std::string io_error_text(int error) {
    switch (error) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(error);
    }
}

void write_level_file(const std::string &path, std::string_view bytes) {
    // A file that may not be written is not replaced either; a link is
    // followed so that its target, not the link, takes the new level.
    std::string target = path;
    mode_t mode = 0;
    // Opened without O_TRUNC or O_CREAT, so the probe tests write permission and leaves the
    // contents alone.
    if (const int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC); probe >= 0) {
        struct stat st {};
        const bool ok = ::fstat(probe, &st) == 0;
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(probe);
        if (!ok) throw_io(error, path);
        // The replacement is a new file, so the old one's permission bits are carried over.
        mode = st.st_mode & 07777;
        if (char *real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        throw_io(errno, path);
    } else {
        // The umask can be read only by setting it, so it is put back at once. With a mask of 022
        // a new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const auto slash = target.find_last_of('/');
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string temp = directory_of(target) + "/." +
                       (slash == std::string::npos ? target : target.substr(slash + 1)) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw_io(errno, path);

    int error = 0;
    // mkostemp creates the file for its owner alone, whatever mode is wanted.
    if (::fchmod(fd, mode) != 0) error = errno;
    // write may take only part of the bytes, so it goes on from done; an interrupted call is
    // simply repeated.
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    // The data must be on disk before the rename, or a crash could leave the level's name on an
    // incomplete file.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Closed even after an error, but the first error is the one kept, and close can itself report
    // a failed write.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    // Any failure up to the rename ends here: the temporary file is removed and the error names
    // the path the caller gave.
    if (error != 0) {
        ::unlink(temp.c_str());
        throw_io(error, path);
    }
    // A failure from here on is not reported, as the new level already stands under its name.
    if (const int dir = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir); // the rename is durable only once the folder is on disk
        ::close(dir);
    }
}

LevelRows read_level_file(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw_io(errno, path);
    std::string bytes;
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISREG(st.st_mode) && std::size_t(st.st_size) > max_level_file_bytes)
        error = -1;
    else
        bytes.resize(S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : 4096);
    // Read until the end even when the size changed since fstat, but never past the limit.
    std::size_t done = 0;
    while (error == 0) {
        if (done == bytes.size()) {
            if (done > max_level_file_bytes) {
                error = -1;
                break;
            }
            // Growth stops one byte over the limit, just enough to tell a file that is too large
            // from one exactly at it.
            bytes.resize(std::min(done * 2, max_level_file_bytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error == -1 || done > max_level_file_bytes)
        throw LevelFileError("Invalid level file: the file is larger than 1 MiB", path);
    if (error != 0) throw_io(error, path);
    // Cuts off the unread rest of the buffer, which would otherwise be parsed as part of the
    // level.
    bytes.resize(done);
    try {
        return read_level(bytes);
    } catch (const LevelFileError &e) {
        // read_level sees only bytes, so the path is added to its error here.
        throw LevelFileError(e.what(), path);
    }
}
