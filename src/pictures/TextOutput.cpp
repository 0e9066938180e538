// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/TextOutput.h"

#include <charconv>
#include <cmath>

namespace vyuneta {

// Like the other writers, appends first and checks the size after, so a block handed on may be
// longer than chunkSize.
TextOutput& TextOutput::operator<<(const char* text) {
    buffer_.append(text);
    flushIfFull();
    return *this;
}

TextOutput& TextOutput::operator<<(const QByteArray& text) {
    buffer_.append(text);
    flushIfFull();
    return *this;
}

TextOutput& TextOutput::operator<<(char c) {
    buffer_.append(c);
    flushIfFull();
    return *this;
}

TextOutput& TextOutput::operator<<(int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end - digits);
    flushIfFull();
    return *this;
}

TextOutput& TextOutput::shortest(float value) {
    char digits[32];
    // The fewest digits that read back as the same float: 0.1f gives 0.1. Very large or small
    // values may come with an exponent.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end - digits);
    flushIfFull();
    return *this;
}

TextOutput& TextOutput::fixed(double value, int digits) {
    if (value == 0 || !std::isfinite(value))
        value = 0; // also -0
    // The largest double has 309 digits before the point, which leaves room for the sign, the
    // point and 89 decimals.
    char text[400];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits).ptr;
    // Only behind a point may zeros go: without decimals 100 would become 1. With three, 12.500
    // becomes 12.5 and 3.000 becomes 3.
    if (digits > 0) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    const char* begin = text;
    // With three decimals -0.0004 comes out as -0.000, is cut to -0 and written as 0.
    if (end - begin == 2 && begin[0] == '-' && begin[1] == '0')
        ++begin; // a tiny negative value
    buffer_.append(begin, end - begin);
    flushIfFull();
    return *this;
}

TextOutput& TextOutput::hexColour(std::uint32_t colour) {
    static constexpr char hex[] = "0123456789abcdef";
    // The lowest byte comes first: 0x332211 is written as 112233.
    for (const int shift : {0, 8, 16}) {
        const unsigned channel = (colour >> shift) & 0xffu;
        buffer_.append(hex[channel >> 4]);
        buffer_.append(hex[channel & 0xfu]);
    }
    flushIfFull();
    return *this;
}

void TextOutput::flushIfFull() {
    if (buffer_.size() < chunkSize)
        return;
    if (!failed_ && !consumer_(buffer_.constData(), static_cast<std::size_t>(buffer_.size())))
        failed_ = true;
    // Emptied after a failure too, so the memory stays bounded while the rest of the text is
    // dropped.
    buffer_.clear();
}

// Has to come last: it hands on the remainder shorter than a chunk and reports a failure from any
// earlier block.
bool TextOutput::finish() {
    if (!failed_ && !buffer_.isEmpty() &&
        !consumer_(buffer_.constData(), static_cast<std::size_t>(buffer_.size())))
        failed_ = true;
    buffer_.clear();
    return !failed_;
}

} // namespace vyuneta
