// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>

namespace vyuneta {

// Text gathered in chunks of a bounded size and handed to a consumer as each fills, so that a
// writer streams a file of any length in little memory. Once the consumer has failed, the rest
// is dropped.
class TextOutput {
public:
    using Consumer = std::function<bool(const char* data, std::size_t size)>;

    explicit TextOutput(Consumer consumer) : consumer_(std::move(consumer)) {
        buffer_.reserve(chunkSize + 256);
    }

    TextOutput& operator<<(const char* text);
    TextOutput& operator<<(const QByteArray& text);
    TextOutput& operator<<(char c);
    TextOutput& operator<<(int value);
    // The shortest text that reads back as the same float; an exponent only where that is
    // shorter (as SVG allows).
    TextOutput& shortest(float value);
    // Plain decimals, no exponent (as PDF demands), with at most the given digits after the
    // point and no trailing zeros.
    TextOutput& fixed(double value, int digits);
    // "rrggbb" of a colour held as red + 256 green + 65536 blue.
    TextOutput& hexColour(std::uint32_t colour);

    // Hands on what is left; false when the consumer failed at any time.
    bool finish();

private:
    void flushIfFull();

    static constexpr qsizetype chunkSize = 1 << 16;
    Consumer consumer_;
    QByteArray buffer_;
    bool failed_ = false;
};

} // namespace vyuneta
