// Checked standard output.
#include "level/output_stream.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// Buffers output for a descriptor and keeps the first write error for finish to return. Buffered
// bytes leave through drain, which after an error discards them and writes no more.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) bytes.remove_prefix(std::size_t(n));
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return 0;
}

CheckedOutput::CheckedOutput(int fd) : fd(fd), buffer(1 << 16) { setp(buffer.data(), buffer.data() + buffer.size()); }

CheckedOutput::~CheckedOutput() { drain(); }

bool CheckedOutput::drain() {
    const std::string_view held(pbase(), std::size_t(pptr() - pbase()));
    // Only the pointers are reset, so held still views the bytes to write; after an earlier
    // failure this drops them, leaving the buffer empty.
    setp(buffer.data(), buffer.data() + buffer.size());
    if (failed) return false;
    failed = write_all(fd, held);
    return failed == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type ch) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

std::streamsize CheckedOutput::xsputn(const char *text, std::streamsize count) {
    if (count > epptr() - pptr()) {
        if (!drain()) return 0;
        // The buffer is empty by now, so only text over 65536 bytes goes straight out, after
        // everything buffered before it.
        if (count > epptr() - pptr()) {
            failed = write_all(fd, std::string_view(text, std::size_t(count)));
            return failed ? 0 : count;
        }
    }
    std::copy(text, text + count, pptr());
    pbump(int(count));
    return count;
}

int CheckedOutput::sync() { return drain() ? 0 : -1; }

int CheckedOutput::finish() {
    drain();
    return failed;
}
