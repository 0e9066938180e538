// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/ModelRow.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace vyuneta::fuzz {

// A model file as a person might have edited it by hand within the reading rules, together with
// the records it must read to: quoted and unquoted fields, spaces before fields and after closing
// quotes, commas or any line end between fields, blank lines between records, a record spread
// over lines, and a last record with or without its line end.
struct LaidOutFile {
    QByteArray bytes;
    QList<ModelRow> rows;
};

// Takes the texts and the layout choices from the fuzzer's bytes.
LaidOutFile layOutFile(const std::uint8_t* data, std::size_t size);

} // namespace vyuneta::fuzz
