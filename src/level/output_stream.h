// Standard output for the modes with no window: every write checked, so that a
// full disk, a file-size limit or a closed pipe ends the run as a failure,
// never as a success with part of the output missing. No Qt.
#pragma once

#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

class CheckedOutput : public std::streambuf {
public:
    explicit CheckedOutput(int fd);
    ~CheckedOutput() override;
    // Writes what is held; the errno of the first write that failed, 0 when none did.
    int finish();
    int error() const { return failed; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char *text, std::streamsize count) override;
    int sync() override;

private:
    bool drain();
    int fd;
    int failed = 0;
    std::vector<char> buffer;
};

// Writes all of bytes to fd; the errno of a failure, 0 when all went.
int write_all(int fd, std::string_view bytes);
