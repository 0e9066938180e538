// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "curve/ProgramVersion.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace vyuneta {

namespace {

// Sorts the arguments into options and operands, then settles the outcome from those two lists
// alone. A lone help or version option goes to stdout through print, other arguments go to stderr
// through refuse, and two empty lists give no status, which lets main go on to the window. Both
// helpers hand back the exit status that answerCommandLine returns.
constexpr int badUsage = 2;

const char usage[] = "Использование: vyuneta [-h | --help] [-V | --version]\n"
                     "Окно, в котором рисуются эпитрохоиды (вьюнеты). Модели хранятся в файле\n"
                     "Vyunet.dat в папке, из которой запущена программа.\n"
                     "\n"
                     "  -h, --help     показать эту справку и выйти\n"
                     "  -V, --version  показать версию и выйти\n"
                     "\n"
                     "Без окна те же картинки рисует vyuneta-render. Подробнее: man vyuneta.\n";

int print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // stdout is buffered, so a full disk or a closed pipe may show up only at the flush; the
    // status is then 1 instead of 0.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int refuse(const QString& message) {
    std::fprintf(stderr, "vyuneta: %s\n", message.toUtf8().constData());
    return badUsage;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[]) {
    // Read before the toolkit starts, so that neither a window nor a display is needed; the
    // toolkit's own options are refused too, as its environment variables do the same. After
    // "--" nothing is an option, as with every command.
    QStringList options;
    QStringList operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Only the first "--" is dropped; a second one counts as an operand. A single "-" counts
        // as an option.
        if (!optionsEnded && argument == u"--")
            optionsEnded = true;
        else if (!optionsEnded && argument.startsWith(u'-'))
            options.append(argument);
        else
            operands.append(argument);
    }
    const auto answersAlone = [](const QString& option) {
        return option == u"--help" || option == u"-h" || option == u"--version" || option == u"-V";
    };
    // "--help --" still prints the help, as the "--" is in neither list.
    if (options.size() == 1 && operands.isEmpty()) {
        if (options.first() == u"--help" || options.first() == u"-h")
            return print(QString::fromUtf8(usage));
        if (options.first() == u"--version" || options.first() == u"-V")
            return print(versionText(QStringLiteral("vyuneta")));
    }
    // Checked before the unknown options, so "--help --foo" is refused for the combination and
    // names --help, not --foo.
    for (const QString& option : options) {
        if (answersAlone(option))
            return refuse(QStringLiteral("%1 не сочетается с другими аргументами").arg(option));
    }
    if (!options.isEmpty())
        return refuse(QStringLiteral("неизвестный параметр «%1»; у программы есть только "
                                     "--help и --version")
                          .arg(options.first()));
    if (!operands.isEmpty())
        return refuse(QStringLiteral("лишний аргумент «%1»: программа не открывает файлов, её "
                                     "модели всегда в Vyunet.dat текущей папки")
                          .arg(operands.first()));
    // Reached only with both lists empty.
    return std::nullopt;
}

} // namespace vyuneta
