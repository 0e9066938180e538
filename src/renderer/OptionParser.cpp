// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/OptionParser.h"

#include "curve/Words.h"
#include "renderer/OptionSuggestion.h"
#include "renderer/OptionWords.h"

#include <optional>

namespace vyuneta {

namespace {

// Why an option's name is not among the options.
Failure unknownOption(const QString& argument, const QString& name) {
    // A word without a dash is more likely a file name than a misspelt option, so it gets the hint
    // about -o and no suggestion.
    if (!argument.startsWith(u'-'))
        return refusal(
            argument,
            Words::tr("лишний аргумент %1: картинку записывает -o ФАЙЛ").arg(quoted(argument)));
    // The name comes without its "=value", which would otherwise count as wrong letters: for
    // "--sise=5" only "--sise" is compared.
    if (const std::optional<QString> nearest = nearestOption(name, optionNames()))
        return refusal(name,
                       Words::tr("%1: нет такого параметра; может быть, %2?").arg(name, *nearest));
    return refusal(name, Words::tr("%1: нет такого параметра; список параметров: "
                                   "vyuneta-render --help")
                             .arg(name));
}

} // namespace

Outcome<std::vector<ReadOption>> readOptionWords(const QStringList& arguments) {
    std::vector<ReadOption> result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "--" ends the options: what follows is no option, and the renderer takes nothing else.
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Even a known option or a second "--" is refused here.
        if (optionsEnded)
            return refusal(argument, Words::tr("лишний аргумент %1 после «--»: картинку "
                                               "записывает -o ФАЙЛ")
                                         .arg(quoted(argument)));
        QString name = argument;
        std::optional<QString> value;
        const qsizetype equals = argument.indexOf(u'=');
        // Only names with two dashes are split, at the first "=", so the value may hold more of
        // them: "--name=a=b" gives "a=b". "-o=x" is looked up whole.
        if (argument.startsWith(QStringLiteral("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const OptionEntry* entry = findOption(name);
        if (!entry)
            return unknownOption(argument, name);
        // An empty valueName marks a flag. "--flag=" is refused too, as its value is present
        // though empty.
        if (entry->valueName.isEmpty()) {
            if (value)
                return refusal(name, Words::tr("%1: параметр не принимает значения").arg(name));
        } else if (!value) {
            if (i + 1 >= arguments.size())
                return refusal(name,
                               Words::tr("%1: нужно значение %2").arg(name, entry->valueName));
            // The next word is taken whatever it looks like, so "-o -" works and a "--" in this
            // place is a value, not the end of the options.
            value = arguments[++i];
        }
        // The assignment stays empty until the second loop fills it.
        result.push_back({entry, name, value.value_or(QString()), {}});
    }
    // Every name is known before any value is read, so that a misspelt option is told first.
    for (ReadOption& option : result) {
        // Reading checks the value and returns what to do with it; nothing changes in the settings
        // until applyOptions calls it.
        Outcome<Assignment> assign = option.entry->read(option.name, option.value);
        if (!assign)
            return assign.failure();
        option.assign = std::move(*assign);
    }
    return result;
}

} // namespace vyuneta
