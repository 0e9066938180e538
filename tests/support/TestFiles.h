// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files as the tests look at them: the fixtures of tests/data, and what a folder of the test's
// own holds.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vyuneta::test {

// The bytes of tests/data/name; the test stops when the fixture is missing.
QByteArray fixture(const char* name);

// Every entry of the folder, hidden ones (a temporary named with a dot) and special ones (pipes,
// devices, sockets, dangling links) too, by name.
QStringList entries(const QString& folder);

// A data file of `count` models named m0, m1, ..., as the program writes them.
QByteArray modelRecords(int count);

// The file's bytes, or "<unreadable>" when it cannot be read.
QByteArray contents(const QString& path);

} // namespace vyuneta::test
