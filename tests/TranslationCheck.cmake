# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the translation TS holds every message of the sources, finished: lupdate, run with
# ARGUMENTS (those of the target vyuneta_update_translations, "|" between them) but keeping the
# entries whose message has gone, takes the sources into a copy of TS in FOLDER, and the copy
# must then hold
#   - no message that is new to TS or that TS leaves unfinished or empty,
#   - no plural message short of a form of its language (lupdate adds the missing forms empty)
#     nor one with more forms than the language has (lupdate drops those),
#   - no entry whose message has left the sources: those are dropped from the files.
# The tracked file itself is only read.
#   cmake -DLUPDATE=... -DTS=... -DARGUMENTS=... -DFOLDER=... -P TranslationCheck.cmake

cmake_minimum_required(VERSION 3.25)

# The messages of the .ts text into the variables PREFIX_count and, for each I from 1,
# PREFIX_I_key (context, source and comment, as text), PREFIX_I_shown (how a report names it),
# PREFIX_I_type (the translation's type: unfinished, vanished, obsolete or none), PREFIX_I_empty
# (the translation or one of its plural forms is empty) and PREFIX_I_forms (the number of
# plural forms; 0 for a message without them). Indexed variables rather than lists, since the
# texts hold semicolons and brackets.
function(read_messages text prefix)
    set(count 0)
    set(context "")
    while(TRUE)
        string(FIND "${text}" "<message" messageAt)
        string(FIND "${text}" "<name>" nameAt)
        if(messageAt EQUAL -1)
            break()
        endif()
        if(NOT nameAt EQUAL -1 AND nameAt LESS messageAt)
            string(SUBSTRING "${text}" ${nameAt} -1 text)
            string(REGEX MATCH "^<name>([^<]*)</name>" name "${text}")
            set(context "${CMAKE_MATCH_1}")
            string(LENGTH "${name}" length)
            string(SUBSTRING "${text}" ${length} -1 text)
            continue()
        endif()
        string(SUBSTRING "${text}" ${messageAt} -1 text)
        string(FIND "${text}" "</message>" endAt)
        if(endAt EQUAL -1)
            message(FATAL_ERROR "${TS}: a <message> without its end")
        endif()
        string(SUBSTRING "${text}" 0 ${endAt} block)
        string(SUBSTRING "${text}" ${endAt} -1 text)

        math(EXPR count "${count} + 1")
        string(REGEX MATCH "<source>([^<]*)</source>" ignored "${block}")
        set(source "${CMAKE_MATCH_1}")
        string(REGEX MATCH "<comment>([^<]*)</comment>" ignored "${block}")
        set(comment "${CMAKE_MATCH_1}")
        foreach(entity "&quot;|\"" "&apos;|'" "&lt;|<" "&gt;|>" "&amp;|&")
            string(REGEX MATCH "^([^|]*)\\|(.*)$" ignored "${entity}")
            string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" source "${source}")
            string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" comment "${comment}")
        endforeach()
        set(${prefix}_${count}_key "${context}\n${source}\n${comment}" PARENT_SCOPE)

        # A report names the message by its context and the first line of its source.
        string(REGEX MATCH "^[^\n]*" shown "${source}")
        string(LENGTH "${shown}" length)
        if(length GREATER 70)
            string(SUBSTRING "${shown}" 0 70 shown)
            string(APPEND shown "…")
        endif()
        set(${prefix}_${count}_shown "${context}: \"${shown}\"" PARENT_SCOPE)

        set(type none)
        if(block MATCHES "<translation[^>]* type=\"([a-z]+)\"")
            set(type ${CMAKE_MATCH_1})
        endif()
        set(${prefix}_${count}_type ${type} PARENT_SCOPE)

        set(blank "[ \t\r\n]*")
        set(empty FALSE)
        if(block MATCHES "<translation[^>]*/>" OR block MATCHES "<translation[^>]*>${blank}</translation>"
           OR block MATCHES "<numerusform[^>]*/>"
           OR block MATCHES "<numerusform[^>]*>${blank}</numerusform>")
            set(empty TRUE)
        endif()
        set(${prefix}_${count}_empty ${empty} PARENT_SCOPE)

        string(REGEX MATCHALL "<numerusform" forms "${block}")
        list(LENGTH forms forms)
        set(${prefix}_${count}_forms ${forms} PARENT_SCOPE)
    endwhile()
    set(${prefix}_count ${count} PARENT_SCOPE)
endfunction()

get_filename_component(name "${TS}" NAME)
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(copy "${FOLDER}/${name}")
file(COPY_FILE "${TS}" "${copy}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${LUPDATE}" ${arguments} -ts "${copy}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE warnings)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}) on a copy of ${name}:\n${output}${warnings}")
endif()

file(READ "${TS}" tracked)
read_messages("${tracked}" tracked)
set(i 0)
while(i LESS tracked_count)
    math(EXPR i "${i} + 1")
    string(MD5 hash "${tracked_${i}_key}")
    set(tracked_forms_${hash} ${tracked_${i}_forms})
endwhile()

file(READ "${copy}" updated)
read_messages("${updated}" updated)
# lupdate warns of a message it could not take from the sources, and of plural forms it drops.
set(faults "")
if(NOT warnings STREQUAL "")
    string(REGEX REPLACE "\n+$" "" warnings "${warnings}")
    string(REPLACE "\n" "\n    " warnings "${warnings}")
    string(APPEND faults "  lupdate warns:\n    ${warnings}\n")
endif()
set(finished 0)
set(i 0)
while(i LESS updated_count)
    math(EXPR i "${i} + 1")
    set(shown "${updated_${i}_shown}")
    string(MD5 hash "${updated_${i}_key}")
    set(forms ${updated_${i}_forms})
    set(before 0)
    if(DEFINED tracked_forms_${hash})
        set(before ${tracked_forms_${hash}})
    endif()
    if(updated_${i}_type MATCHES "^(vanished|obsolete)$")
        string(APPEND faults "  ${shown}: no longer in the sources\n")
    elseif(NOT DEFINED tracked_forms_${hash})
        string(APPEND faults "  ${shown}: not in the file\n")
    elseif(updated_${i}_type STREQUAL "unfinished")
        string(APPEND faults "  ${shown}: unfinished\n")
    elseif(NOT before EQUAL forms)
        string(APPEND faults "  ${shown}: ${before} plural forms, where the language has ${forms}\n")
    elseif(updated_${i}_empty AND forms GREATER 0)
        string(APPEND faults "  ${shown}: a plural form empty\n")
    elseif(updated_${i}_empty)
        string(APPEND faults "  ${shown}: empty\n")
    else()
        math(EXPR finished "${finished} + 1")
    endif()
endwhile()

if(faults)
    message(FATAL_ERROR "${name} is behind the sources (the build target "
                        "vyuneta_update_translations takes them in, for a translator to finish):\n"
                        "${faults}")
endif()
message(STATUS "${name}: ${finished} messages translated, none left to do")
