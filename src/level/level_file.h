// The level file format and its I/O: bytes to a level and back, and the
// files around them. No Qt and no widget, so tests, fuzzer and benchmarks use it bare.
#pragma once

#include "level/level.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t max_level_file_bytes = 1 << 20;

// What identifies the file a name held when it was last read or written:
// another program's save gives a different one.
struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    long long size = -1, modified_ns = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The file's bytes: one message line per column, read top to bottom.
std::string write_level(const Level &level);

// Where a file's level stands in its bytes, for messages that point into it.
struct FileLayout {
    // 1-based byte column of a payload's first cell on its line.
    static constexpr int payload_column = 10;
    bool list_first = true;            // the first line is exactly the list tag
    std::vector<int> lines;            // the 1-based line of each column's message
    std::vector<int> lengths;          // each column's payload length, in cells
};

// Parses a level file's bytes, one column from each message line; columns
// shorter than the longest are padded with empty floor below. Throws
// LevelFileError for an invalid file. Where the level stood goes to layout, when given.
Level read_level(std::string_view bytes, FileLayout *layout = nullptr);

// The name a chosen save name is written under: ".xml" is added unless the
// name already ends in it, in any case.
std::string level_path(std::string chosen);

// Replaces the regular file at path (or the file a link there points to) with
// bytes atomically: a failed write leaves the old file as it was and no
// temporary file behind. Refuses a name that is not a regular file. Pictures
// and recovery copies are written the same way. After the first save into a
// folder, the temporary files that killed saves left there (a minute old and
// held by no save) are removed. The file written is described in written, when given.
void write_level_file(const std::string &path, std::string_view bytes, FileIdentity *written = nullptr);

// The same in two steps: the bytes written whole beside the file, then put in
// its place. Files that must land together (a merged level and its
// conflicts) are all prepared before any is committed, so that one that
// cannot be written leaves every file as it was. A replacement never
// committed is removed. Both steps throw LevelFileError.
class PreparedFile {
public:
    PreparedFile(const std::string &path, std::string_view bytes);
    ~PreparedFile();
    PreparedFile(const PreparedFile &) = delete;
    PreparedFile &operator=(const PreparedFile &) = delete;
    void commit(FileIdentity *written = nullptr);

private:
    struct State;
    std::unique_ptr<State> state;
};

// Called, when set, between writing a save's temporary file and the last check
// before the rename: tests put another program's change there.
extern void (*level_file_before_rename)();

// The identity of the file path names now, links followed; an empty identity
// (size -1) when there is none.
FileIdentity file_identity(const std::string &path);

// Reads a whole regular file of at most limit bytes, as read_level_file
// does, without parsing it.
std::string read_file_bytes(const std::string &path, FileIdentity *identity = nullptr,
                            std::size_t limit = max_level_file_bytes);

// Reads and parses the whole file; refuses anything but a regular file, and a
// file over max_level_file_bytes. Never blocks on a pipe or a device. The
// file read is described in identity, when given.
Level read_level_file(const std::string &path, FileIdentity *identity = nullptr, FileLayout *layout = nullptr);
