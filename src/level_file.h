// The level file format and its I/O: bytes to rows, columns to bytes, and the
// files around them. No Qt and no widget, so tests, fuzzer and benchmarks use it bare.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr int max_level_side = 255;
inline constexpr std::size_t max_level_file_bytes = 1 << 20;

// The one failure type: its what() is the text the user sees, without the
// closing full stop; file() names the file it concerns, when there is one, and
// reason() says in plain words why, when the text alone does not.
class LevelFileError : public std::runtime_error {
public:
    explicit LevelFileError(const std::string &text, std::string file = {}, std::string reason = {})
        : std::runtime_error(text), file_(std::move(file)), reason_(std::move(reason)) {}
    const std::string &file() const { return file_; }
    const std::string &reason() const { return reason_; }

private:
    std::string file_;
    std::string reason_;
};

// What a file holds: one row per message line, one byte per cell, row after row.
// Rows shorter than the longest are padded with empty floor.
struct LevelRows {
    int columns = 1;
    int rows = 1;
    std::string cells = ".";
    char at(int column, int row) const {
        return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
};

// The file's bytes for a grid given column after column (columns * rows bytes),
// one message line per column, read top to bottom.
std::string write_level(int columns, int rows, std::string_view cells_by_column);

// Parses a level file's bytes; throws LevelFileError for an invalid file.
LevelRows read_level(std::string_view bytes);

// The name a chosen save name is written under: ".xml" is added unless the
// name already ends in it, in any case.
std::string level_path(std::string chosen);

// The user-facing text of an errno value, and the plain reason behind it
// where the text does not say it (empty where it does).
std::string io_error_text(int error);
std::string io_error_reason(int error);

// Replaces the regular file at path (or the file a link there points to) with
// bytes atomically: a failed write leaves the old file as it was and no
// temporary file behind. Refuses a name that is not a regular file.
void write_level_file(const std::string &path, std::string_view bytes);

// Called, when set, between writing a save's temporary file and the last check
// before the rename: tests put another program's change there.
extern void (*level_file_before_rename)();

// Reads and parses the whole file; refuses anything but a regular file, and a
// file over max_level_file_bytes. Never blocks on a pipe or a device.
LevelRows read_level_file(const std::string &path);
