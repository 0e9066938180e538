// SPDX-License-Identifier: GPL-3.0-or-later
// The model file under things that happen at once, with real processes in a folder of its own:
//
//   vyuneta-model-file-races windows FOLDER N ROUNDS
//       N processes load the file, each saves a model, and all close at the same moment; the
//       models expected and found after each round.
//   vyuneta-model-file-races kills FOLDER MEGABYTES RUNS
//       a window closes over a damaged file of that size, which it keeps first as a backup, and
//       is killed (SIGKILL) at a random moment of that; the backups before and after each kill,
//       and after a run that is let finish.
//
// FOLDER must be empty or missing; everything happens inside it.

#include "files/QtFileAccess.h"
#include "models/ModelFile.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vyuneta;

namespace {

QByteArray records(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "\"m" + QByteArray::number(i) +
                 "\",\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",\"\"\r\n";
    return bytes;
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QByteArray get(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

int windows(const QString& folder, int count, int rounds) {
    const QString path = folder + QStringLiteral("/Vyunet.dat");
    int expected = 0, found = 0, losing = 0;
    for (int round = 0; round < rounds; ++round) {
        put(path, records(2));
        int gate[2], ready[2];
        if (::pipe(gate) != 0 || ::pipe(ready) != 0)
            return 1;
        std::vector<pid_t> children;
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                QtFileAccess files;
                ModelFile file(files, path);
                ModelTable table;
                file.load(table);
                table.appendModel(ModelRow{
                    QStringLiteral("window %1").arg(i), "1", "2", "3", "0.5", "1", "1", "200", {}});
                char byte = 0;
                (void)!::write(ready[1], &byte, 1);
                while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
                }
                ::_exit(file.rewrite(table) ? 1 : 0);
            }
            children.push_back(child);
        }
        ::close(gate[0]);
        ::close(ready[1]);
        char byte = 0;
        for (int i = 0; i < count && ::read(ready[0], &byte, 1) == 1; ++i) {
        }
        ::close(ready[0]);
        ::close(gate[1]); // all of them loaded: they close at once
        for (const pid_t child : children)
            ::waitpid(child, nullptr, 0);
        const int models = readModelRecords(get(path), 1000).rows.size();
        expected += 2 + count;
        found += models;
        losing += models < 2 + count;
    }
    std::printf("%d windows, %d rounds: %d models expected, %d found, %d rounds lost models\n",
                count, rounds, expected, found, losing);
    return found == expected ? 0 : 1;
}

QString backups(const QString& path, const QByteArray& file) {
    QStringList kept;
    for (const char* suffix : {".bak", ".bak.1", ".bak.2"}) {
        const QByteArray bytes = get(path + QLatin1String(suffix));
        kept.append(bytes == file ? QStringLiteral("NEW") : QString::fromLatin1(bytes));
    }
    return kept.join(u'/');
}

int kills(const QString& folder, int megabytes, int runs) {
    const QString path = folder + QStringLiteral("/Vyunet.dat");
    // More records than the table holds, so that the close keeps the file before it rewrites it.
    const QByteArray file = records(megabytes * 1000000 / 43);
    const auto close = [&] {
        QtFileAccess files;
        ModelFile model(files, path);
        ModelTable table;
        model.load(table);
        table.remove(0);
        return model.rewrite(table);
    };
    // How long a whole close takes, for the moments of the kills.
    put(path, file);
    const auto started = std::chrono::steady_clock::now();
    close();
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("a close of %d MB takes %lld ms\n", megabytes,
                static_cast<long long>(whole.count() / 1000));
    int dropped = 0, killedMidway = 0;
    for (int run = 0; run < runs; ++run) {
        put(path, file);
        put(path + QStringLiteral(".bak"), "BAK0");
        put(path + QStringLiteral(".bak.1"), "BAK1");
        put(path + QStringLiteral(".bak.2"), "BAK2");
        QFile::remove(path + QStringLiteral(".bak.new"));
        const QString before = backups(path, file);
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(close() ? 1 : 0);
        const auto wait = std::chrono::microseconds(
            QRandomGenerator::global()->bounded(static_cast<qint64>(whole.count())));
        std::this_thread::sleep_for(wait);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status);
        killedMidway += killed;
        const QString after = backups(path, file);
        const bool fileWhole = get(path) == file;
        // What a kill may leave: every copy kept before, but for the oldest once the new copy
        // is whole (in its place or still beside it, as ".bak.new"), and the file whole unless
        // the new copy is in place.
        const QStringList kept = after.split(u'/');
        const bool newCopy =
            kept.contains(QStringLiteral("NEW")) || get(path + QStringLiteral(".bak.new")) == file;
        const bool fine = kept.contains(QStringLiteral("BAK0")) &&
                          kept.contains(QStringLiteral("BAK1")) &&
                          (kept.contains(QStringLiteral("BAK2")) || newCopy) &&
                          (fileWhole || kept.contains(QStringLiteral("NEW")));
        dropped += !fine;
        close(); // the next run, let finish
        std::printf("run %2d: killed after %6lld us (%s): %s -> %s, file %s; next run: %s\n", run,
                    static_cast<long long>(wait.count()), killed ? "mid-way" : "after the end",
                    qPrintable(before), qPrintable(after), fileWhole ? "whole" : "rewritten",
                    qPrintable(backups(path, file)));
    }
    std::printf("%d runs, %d killed mid-way, %d dropped a copy\n", runs, killedMidway, dropped);
    return dropped == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s windows|kills FOLDER N ROUNDS\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[2]);
    QDir().mkpath(folder);
    const int n = std::atoi(argv[3]), rounds = std::atoi(argv[4]);
    if (std::strcmp(argv[1], "windows") == 0)
        return windows(folder, n, rounds);
    return kills(folder, n, rounds);
}
