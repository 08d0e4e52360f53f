// The level file format and its I/O.
#include "level/level_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr std::string_view list_open = "<messagelist>";
constexpr std::string_view list_close = "</messagelist>";
constexpr std::string_view message_open = "<message>";
constexpr std::string_view message_close = "</message>";
// The game's files end every line in CR LF, the last one too.
constexpr std::string_view line_end = "\r\n";
constexpr std::size_t payload_offset = 9; // the characters of "<message>", never examined

using Kind = LevelFileError::Kind;

[[noreturn]] void invalid(int line, Kind kind, int limit = 0) {
    LevelFileError error(kind);
    error.line = line;
    error.limit = limit;
    throw error;
}

LevelFileError too_large(std::string path = {}, std::size_t limit = max_level_file_bytes) {
    LevelFileError error(Kind::too_large, 0, std::move(path));
    error.limit = int(limit);
    return error;
}

bool has_nul(const std::string &path) { return path.find('\0') != std::string::npos; }

FileIdentity identity_of(const struct stat &st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Where one byte occurs next, at or after a place that only moves forward:
// each search starts where the last one ended, so a whole file costs one pass
// per byte searched for, however its lines end.
class NextByte {
public:
    NextByte(char byte, const char *end) : byte(byte), end(end) {}
    const char *from(const char *p) {
        if (!found || found < p) {
            const void *hit = std::memchr(p, byte, std::size_t(end - p));
            found = hit ? static_cast<const char *>(hit) : end;
        }
        return found;
    }

private:
    char byte;
    const char *end;
    const char *found = nullptr;
};

char *put(char *out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

[[noreturn]] void fail(int error, const std::string &path, Kind kind = Kind::io) {
    throw LevelFileError(kind, error, path);
}

std::string directory_of(const std::string &path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd; }
    void reset(int other) {
        if (fd >= 0) ::close(fd);
        fd = other;
    }
    // Closes now, for the error a close can report (the last write's, on some file systems).
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

// Follows symbolic links at the end of path to the name that holds (or will
// hold) the file itself; a dangling link gives the name it points to.
std::string resolve_links(const std::string &path) {
    std::string name = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        if (hops == 40) fail(ELOOP, path);
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
        if (n < 0) fail(errno, path);
        if (std::size_t(n) == target.size()) fail(ENAMETOOLONG, path);
        target.resize(std::size_t(n));
        name = target.starts_with('/') ? target : directory_of(name) + "/" + target;
    }
}

// A name for the temporary file that is short whatever the level's name is,
// so that a level name of up to the file system's limit can still be saved.
// A temporary file this old with no save holding it is a killed save's.
constexpr long long leftover_age_ns = 60'000'000'000LL;

// Saves run on the event loop and recovery copies beside it: one generator each.
constexpr std::string_view temporary_prefix = ".nibblor-";
constexpr std::size_t temporary_digits = 8;

std::string temporary_name() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".nibblor-%08llx", static_cast<unsigned long long>(random() & 0xffffffffu));
    return name;
}

bool is_temporary_name(std::string_view name) {
    if (name.size() != temporary_prefix.size() + temporary_digits || !name.starts_with(temporary_prefix)) return false;
    return std::all_of(name.begin() + std::ptrdiff_t(temporary_prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the temporary files that saves killed part-way left in the folder,
// at the first save into it.
// A save holds a lock on its temporary file from the moment it makes it, and
// a file touched in the last minute is left too, so no running save loses its file.
void sweep_leftovers(int dir, const std::string &folder_path) {
    // Once a folder a run: a folder of thousands of recovery copies or levels
    // is not listed at every save.
    static std::mutex guard;
    static std::set<std::string> swept;
    {
        const std::lock_guard lock(guard);
        if (!swept.insert(folder_path).second) return;
    }
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR *folder = ::fdopendir(listing);
    if (!folder) {
        ::close(listing);
        return;
    }
    const long long now_ns = static_cast<long long>(std::time(nullptr)) * 1000000000LL;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!is_temporary_name(name)) continue;
        const Fd file(::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {}, named {};
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const long long modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        if (now_ns - modified_ns < leftover_age_ns) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue; // its save still runs
        // Still the file that was looked at, not one a save made since.
        if (::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(folder);
}

// Reads a list or a value whose size is known only once read: grows the
// buffer until the call fits; the size read, or -1.
template <class Call> ssize_t read_sized(std::vector<char> &buffer, Call call) {
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t n = call(buffer.data(), buffer.size());
        if (n >= 0 || errno != ERANGE) return n;
        const ssize_t needed = call(nullptr, 0);
        if (needed < 0) return -1;
        buffer.resize(std::size_t(needed) + 1);
    }
    return -1;
}

// Gives the new file the old one's extended attributes, its ACL
// (system.posix_acl_access) among them, as cp -a does. A file system or a
// namespace that refuses one costs only that one: the save goes on.
void copy_attributes(int from, int to) {
    std::vector<char> names(1024), value(256);
    const ssize_t length =
        read_sized(names, [from](char *list, std::size_t size) { return ::flistxattr(from, list, size); });
    for (ssize_t at = 0; at < length;) {
        const char *name = names.data() + at;
        at += ssize_t(std::strlen(name)) + 1;
        const ssize_t size = read_sized(
            value, [from, name](char *data, std::size_t room) { return ::fgetxattr(from, name, data, room); });
        if (size >= 0) static_cast<void>(::fsetxattr(to, name, value.data(), std::size_t(size), 0));
    }
}

// Puts temp in base's place: when the name was free, without replacing
// whatever may have come there since (where the file system can promise that).
int rename_into_place(int dir, const std::string &temp, const std::string &base, bool replacing) {
    if (!replacing) {
        if (::renameat2(dir, temp.c_str(), dir, base.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
    }
    return ::renameat(dir, temp.c_str(), dir, base.c_str()) == 0 ? 0 : errno;
}

} // namespace

void (*level_file_before_rename)() = nullptr;

std::string write_level(const Level &level) {
    const int columns = level.columns, rows = level.rows;
    const std::string_view cells_by_column = level.cells;
    if (columns < 1 || rows < 1 || cells_by_column.size() != std::size_t(columns) * std::size_t(rows))
        throw std::invalid_argument("write_level: cells do not match the level's size");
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

Level read_level(std::string_view bytes, FileLayout *layout) {
    if (layout) *layout = FileLayout{};
    if (bytes.size() > max_level_file_bytes) throw too_large();
    std::vector<std::string_view> payloads;
    payloads.reserve(std::size_t(max_level_side));
    std::size_t width = 0;

    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    NextByte lf('\n', end), cr('\r', end), lt('<', end);
    for (int line = 1; p < end; ++line) {
        // CR LF, LF and a lone CR all end a line.
        const char *const e = std::min(lf.from(p), cr.from(p));
        const std::string_view text(p, std::size_t(e - p));
        p = e == end ? end : *e == '\r' && e + 1 < end && e[1] == '\n' ? e + 2 : e + 1;
        if (line == 1) { // the list tag: only a warning looks at it
            if (layout) layout->list_first = text == list_open;
            continue;
        }
        if (text.starts_with(list_close)) {
            const std::string_view rest = text.substr(list_close.size());
            if (rest.empty()) continue; // skipped wherever it stands
            if (is_blank(rest)) invalid(line, Kind::spaces_after_list);
        }
        const char *const head = text.data() + std::min(payload_offset, text.size());
        const char *const stop = lt.from(head);
        if (stop >= e) {
            if (!is_blank(text)) invalid(line, Kind::no_closing_tag);
            continue;
        }
        const auto length = std::size_t(stop - head);
        if (length > std::size_t(max_level_side)) invalid(line, Kind::too_many_cells, max_level_side);
        if (payloads.size() == std::size_t(max_level_side)) invalid(line, Kind::too_many_lines, max_level_side);
        payloads.emplace_back(head, length);
        width = std::max(width, length);
        if (layout) {
            layout->lines.push_back(line);
            layout->lengths.push_back(int(length));
        }
    }

    Level level;
    if (payloads.empty()) return level;
    // One column from each message line, top to bottom, as write_level writes them;
    // below a short line's payload the cells stay empty floor.
    level = empty_level(int(payloads.size()), int(std::max<std::size_t>(width, 1)));
    for (int c = 0; c < level.columns; ++c)
        std::memcpy(level.cells.data() + level.index(c, 0), payloads[std::size_t(c)].data(),
                    payloads[std::size_t(c)].size());
    return level;
}

std::string level_path(std::string chosen) {
    static constexpr std::string_view ext = ".xml";
    const bool has_ext =
        chosen.size() >= ext.size() &&
        std::equal(ext.begin(), ext.end(), chosen.end() - std::ptrdiff_t(ext.size()),
                   [](char e, char c) { return e == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (!has_ext) chosen += ext;
    return chosen;
}

// What a prepared replacement holds between its two steps: the folder, the
// file it replaces (held open, so its inode cannot be given to another file
// before the last check) and the temporary file written whole.
struct PreparedFile::State {
    std::string path, base, temp, folder;
    Fd dir{-1}, probe{-1};
    struct stat old {};
    bool replacing = false;
};

PreparedFile::PreparedFile(const std::string &path, std::string_view bytes) : state(std::make_unique<State>()) {
    State &s = *state;
    s.path = path;
    if (has_nul(path)) fail(EINVAL, path);
    // The name is resolved once; every later step works on one descriptor of
    // the target's folder, so a link re-pointed meanwhile cannot redirect the save.
    const std::string target = resolve_links(path);
    s.base = base_of(target);
    s.folder = directory_of(target);
    s.dir.reset(::open(s.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (s.dir.get() < 0) fail(errno, path, errno == ENOENT ? Kind::folder_missing : Kind::io);
    if (s.base.empty()) fail(EISDIR, path);
    if (s.base.size() > NAME_MAX) fail(ENAMETOOLONG, path);

    struct stat &old = s.old;
    if (::fstatat(s.dir.get(), s.base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR, path);
        if (S_ISLNK(old.st_mode)) fail(EBUSY, path, Kind::changed_meanwhile);
        if (!S_ISREG(old.st_mode)) fail(EACCES, path, Kind::not_regular);
        // A file that may not be written is not replaced either; a plain rename would.
        s.probe.reset(::openat(s.dir.get(), s.base.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (s.probe.get() < 0) fail(errno, path);
        struct stat probed {};
        if (::fstat(s.probe.get(), &probed) != 0) fail(errno, path);
        if (!S_ISREG(probed.st_mode) || probed.st_dev != old.st_dev || probed.st_ino != old.st_ino)
            fail(EBUSY, path, Kind::changed_meanwhile);
        s.replacing = true;
    } else if (errno != ENOENT) {
        fail(errno, path);
    }

    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        s.temp = temporary_name();
        // Mode 0666 with O_EXCL: the kernel applies the umask, so nothing process-wide changes.
        fd = ::openat(s.dir.get(), s.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || tries == 100)) fail(errno, path);
    }
    Fd file(fd);
    ::flock(fd, LOCK_EX | LOCK_NB); // tells a sweep in another editor that this file is in use
    int error = 0;
    if (s.replacing) {
        // The replaced file's owner and group stay where permitted; a refusal is no failure.
        const bool kept = ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
        static_cast<void>(kept);
        if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
        if (error == 0) copy_attributes(s.probe.get(), fd); // after the mode: an ACL sets the group bits
    }
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (file.close() != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlinkat(s.dir.get(), s.temp.c_str(), 0);
        s.temp.clear();
        fail(error, path);
    }
}

PreparedFile::~PreparedFile() {
    if (state && !state->temp.empty()) ::unlinkat(state->dir.get(), state->temp.c_str(), 0);
}

void PreparedFile::commit(FileIdentity *written) {
    State &s = *state;
    if (s.temp.empty()) throw std::logic_error("PreparedFile::commit: nothing to put in place");
    int error = 0;
    Kind kind = Kind::io;
    if (level_file_before_rename) level_file_before_rename();
    // The name must still hold the file that was probed, or still nothing.
    struct stat now {};
    const bool found = ::fstatat(s.dir.get(), s.base.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    const bool same = found && S_ISREG(now.st_mode) && now.st_dev == s.old.st_dev && now.st_ino == s.old.st_ino;
    if (s.replacing ? !same : found || errno != ENOENT) {
        error = EBUSY;
        kind = Kind::changed_meanwhile;
    }
    if (error == 0) {
        error = rename_into_place(s.dir.get(), s.temp, s.base, s.replacing);
        if (error == EEXIST) error = EBUSY, kind = Kind::changed_meanwhile;
    }
    if (error != 0) {
        ::unlinkat(s.dir.get(), s.temp.c_str(), 0);
        s.temp.clear();
        fail(error, s.path, kind);
    }
    s.temp.clear();
    if (written) {
        struct stat st {};
        *written = ::fstatat(s.dir.get(), s.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? identity_of(st) : FileIdentity{};
    }
    // The rename is durable only once the folder is on disk.
    if (const Fd sync(::openat(s.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); sync.get() >= 0)
        ::fsync(sync.get());
    sweep_leftovers(s.dir.get(), s.folder);
}

void write_level_file(const std::string &path, std::string_view bytes, FileIdentity *written) {
    PreparedFile file(path, bytes);
    file.commit(written);
}

FileIdentity file_identity(const std::string &path) {
    struct stat st {};
    return !has_nul(path) && ::stat(path.c_str(), &st) == 0 ? identity_of(st) : FileIdentity{};
}

std::string read_file_bytes(const std::string &path, FileIdentity *identity, std::size_t limit) {
    // A name holding a NUL would name another file once passed to the system.
    if (has_nul(path)) fail(EINVAL, path);
    // Anything but a regular file is refused before it is opened: a pipe would
    // block the editor, and opening some devices already does something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(errno, path);
    if (S_ISDIR(st.st_mode)) fail(EISDIR, path);
    if (!S_ISREG(st.st_mode)) fail(EACCES, path, Kind::not_regular);
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) fail(errno, path);
    if (::fstat(fd.get(), &st) != 0) fail(errno, path);
    if (!S_ISREG(st.st_mode)) fail(EACCES, path, Kind::not_regular); // swapped since the first look
    if (std::size_t(st.st_size) > limit) throw too_large(path, limit);
    // Read to the end even when the size changed since fstat, but never past the limit.
    std::string bytes(std::size_t(st.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) throw too_large(path, limit);
            bytes.resize(std::min(done * 2, limit + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            fail(errno, path);
    }
    bytes.resize(done);
    if (identity) *identity = identity_of(st);
    return bytes;
}

Level read_level_file(const std::string &path, FileIdentity *identity, FileLayout *layout) {
    const std::string bytes = read_file_bytes(path, identity);
    try {
        return read_level(bytes, layout);
    } catch (LevelFileError &e) {
        e.file = path;
        throw;
    }
}
