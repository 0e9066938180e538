// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "curve/ProgramVersion.h"

#include <QString>

#include <cstdio>

namespace vyuneta {

namespace {

constexpr int badUsage = 2;

const char usage[] = "Использование: vyuneta [-h | --help] [-V | --version]\n"
                     "Окно, в котором рисуются эпитрохоиды (вьюнеты). Модели хранятся в файле\n"
                     "Vyunet.dat в папке, из которой запущена программа.\n"
                     "\n"
                     "  -h, --help     показать эту справку и выйти\n"
                     "  -V, --version  показать версию и выйти\n"
                     "\n"
                     "Без окна те же картинки рисует vyuneta-render. Подробнее: man vyuneta.\n";

// Gives the exit status: 0 only if the flush succeeds and the stream has no error. Without the
// flush, a full disk could go unnoticed until the buffer is written out at exit, after the status
// was chosen.
int print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// The message goes to stderr, so a script reading stdout gets nothing from a refused call.
int refuse(const QString& message) {
    std::fprintf(stderr, "vyuneta: %s\n", message.toUtf8().constData());
    return badUsage;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[]) {
    // Also covers an argc of 0; argv[1] is read only past this check.
    if (argc < 2)
        return std::nullopt;
    // Read before the toolkit starts, so that neither a window nor a display is needed; the
    // toolkit's own options are refused too, as its environment variables do the same.
    const QString first = QString::fromLocal8Bit(argv[1]);
    // Help and version are answered only when alone, so "--help --version" falls through to the
    // refusals.
    if (argc == 2 && (first == u"--help" || first == u"-h"))
        return print(QString::fromUtf8(usage));
    if (argc == 2 && (first == u"--version" || first == u"-V"))
        return print(versionText(QStringLiteral("vyuneta")));
    // The lone options have returned by now, so one found at any position has company: "file -h"
    // is refused over -h, not over the file.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"--help" || argument == u"-h" || argument == u"--version" ||
            argument == u"-V")
            return refuse(QStringLiteral("%1 не сочетается с другими аргументами").arg(argument));
    }
    // A single "-" counts as an unknown option too.
    if (first.startsWith(u'-'))
        return refuse(QStringLiteral("неизвестный параметр «%1»; у программы есть только "
                                     "--help и --version")
                          .arg(first));
    return refuse(QStringLiteral("лишний аргумент «%1»: программа не открывает файлов, её "
                                 "модели всегда в Vyunet.dat текущей папки")
                      .arg(first));
}

} // namespace vyuneta
