// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/Completion.h"

#include "renderer/OptionTable.h"

#include <QStringList>

namespace vyuneta {

namespace {

// What the value of an option is, where something can be offered for it.
QString valueCompletion(const OptionHelp& option, const QString& name) {
    // A fixed list of choices comes before the tests by name. The choices are joined by blanks and
    // become separate shell arguments, so none may hold a blank itself.
    if (!option.choices.isEmpty())
        return QStringLiteral("_vyuneta_render_words %1").arg(option.choices.join(u' '));
    if (name == u"-o" || name == u"--models" || name == u"--from")
        return QStringLiteral("_vyuneta_render_files");
    if (name == u"--gallery")
        return QStringLiteral("_vyuneta_render_folders");
    if (name == u"--model")
        return QStringLiteral("_vyuneta_render_models");
    // The option's case then holds nothing but its return, so the option names are not offered in
    // place of the value either.
    return {}; // a number, a size, a colour: nothing to offer
}

} // namespace

// Goes through the option table once, gathering every option name and one shell case for each
// option that takes a value, then puts both into the script below.
QString bashCompletion() {
    QStringList names;
    QString cases;
    for (const OptionHelp& option : renderOptionTable()) {
        // An entry such as "-a, --all" becomes two names to offer and the one case pattern
        // "-a|--all". The last name is the one valueCompletion() compares.
        const QStringList optionNames = option.names.split(QStringLiteral(", "));
        names += optionNames;
        // The word after such an option is not its value, so it needs no case and the option names
        // are offered there.
        if (option.valueName.isEmpty())
            continue;
        cases += QStringLiteral("    %1)\n        %2\n        return ;;\n")
                     .arg(optionNames.join(u'|'), valueCompletion(option, optionNames.last()));
    }
    // The helper functions read cur, which is local to _vyuneta_render: bash lets a called
    // function see its caller's locals. With the cursor right after "--model=", the current word
    // is "=", so cur becomes empty and prev becomes "--model", which selects the same case as
    // "--model" followed by a blank.
    QString script =
        QStringLiteral(R"bash(# bash completion of vyuneta-render, written from its option table.

# The words of the arguments that begin with what is typed.
_vyuneta_render_words() {
    local word
    for word in "$@"; do
        [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
}

_vyuneta_render_files() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur"))
}

_vyuneta_render_folders() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur"))
}

# The names of the stored models, from the model file named on the line, as the renderer lists
# them; each quoted for the shell, as names have blanks and other signs in them.
_vyuneta_render_models() {
    local -a models=()
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == --models ]]; then
            if [[ ${COMP_WORDS[i + 1]} == "=" ]]; then
                models=(--models "${COMP_WORDS[i + 2]}")
            else
                models=(--models "${COMP_WORDS[i + 1]}")
            fi
        fi
    done
    # The standard input is the terminal here, not a model file.
    [[ ${models[1]} == - ]] && return
    local name
    while IFS= read -r name; do
        [[ $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done < <("${COMP_WORDS[0]}" "${models[@]}" --list-models </dev/null 2>/dev/null)
}

_vyuneta_render() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    local i=$((COMP_CWORD - 1))
    # bash splits "--option=value" at the equals sign.
    if [[ $cur == "=" ]]; then
        cur=""
        prev=${COMP_WORDS[i]}
    elif ((i > 1)) && [[ ${COMP_WORDS[i]} == "=" ]]; then
        prev=${COMP_WORDS[i - 1]}
    elif ((i > 0)); then
        prev=${COMP_WORDS[i]}
    fi
    COMPREPLY=()
    case $prev in
%1    esac
    _vyuneta_render_words %2
}

complete -F _vyuneta_render vyuneta-render
)bash");
    // Both texts are put in by one call, so a "%2" inside the cases would stay as it is. The "%q"
    // of the script is no place marker, as no digit follows the sign.
    return script.arg(cases, names.join(u' '));
}

} // namespace vyuneta
