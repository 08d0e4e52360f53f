// File names between bytes and text.
#include "check/file_name.h"

namespace {

// Converts file names from bytes to QString and back without losing bytes that are not UTF-8.
// name_from_bytes decodes valid sequences and turns each other byte into this base plus its value,
// so 0xFF becomes U+DCFF. name_to_bytes recognises those lone surrogates and restores the bytes.
constexpr char16_t escape_base = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[at], or 0.
std::size_t sequence_at(std::string_view bytes, std::size_t at, char32_t &code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) return code = lead, 1;
    // least is the smallest code that needs this length. C3 A9 gives 3, then 3 << 6 | 0x29 =
    // U+00E9.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000, code = lead & 0x07;
    else return 0;
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Encoded surrogates must fail: ED B2 80 read as U+DC80 would come back as the single byte 80.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

QString name_from_bytes(std::string_view bytes) {
    QString name;
    name.reserve(qsizetype(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        if (const std::size_t length = sequence_at(bytes, at, code)) {
            name += QString::fromUcs4(&code, 1);
            at += length;
        } else {
            name += QChar(char16_t(escape_base + static_cast<unsigned char>(bytes[at])));
            // Only one byte is skipped, so a valid sequence right after it is still found.
            ++at;
        }
    }
    return name;
}

std::string name_to_bytes(const QString &name) {
    std::string bytes;
    bytes.reserve(std::size_t(name.size()));
    qsizetype run = 0; // start of the text not yet converted
    const auto flush = [&](qsizetype end) {
        const QByteArray utf8 = QStringView(name).mid(run, end - run).toUtf8();
        bytes.append(utf8.constData(), std::size_t(utf8.size()));
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A low surrogate after a high one belongs to a real character: U+1F480 is D83D DC80 and
        // must not become byte 80.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (c >= escape_base + 0x80 && c <= escape_base + 0xFF && !paired) {
            flush(i);
            bytes += char(c - escape_base);
            run = i + 1;
        }
    }
    flush(name.size());
    return bytes;
}
