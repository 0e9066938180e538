#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Whole-process timings of vyuneta-render for the curves and styles that are slower to draw than
# the default curve in lines, each against its yardstick and with its goal. The two commands of
# a case run in turn, case then yardstick, several times; each pair gives a ratio, and the median
# of the ratios is what is judged, so that a machine whose speed drifts (other work on it) still
# gives a fair comparison. Processors are chosen with taskset; memory is the peak resident size
# that /usr/bin/time -v reports.
#
# Usage: bench/render_cases.sh [-n RUNS] [--case NAME]... RENDER SCALAR_POINTS [OLD_RENDER]
#   RENDER          the vyuneta-render to time
#   SCALAR_POINTS   vyuneta-scalar-points (bench/), the plain point loop on one core
#   OLD_RENDER      another vyuneta-render: then every case also runs with it, in turn with
#                   RENDER, and the table shows old / new
#   --case NAME     only this case (repeatable); --list prints the cases and their goals
#   --cores N       every case on N processors instead of its own number (for a table of old
#                   against new on 2 and on 8 cores; the goals are stated for the case's own)
#
# Cores: the first processors of this process's affinity mask ("1 core" is the first of them).
set -u

runs=5
cores=
only=()
list=false
while [ $# -gt 0 ]; do
    case $1 in
    -n) runs=$2; shift 2 ;;
    --case) only+=("$2"); shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --list) list=true; shift ;;
    -h | --help) sed -n '3,20p' "$0"; exit 0 ;;
    *) break ;;
    esac
done
if ! $list && [ $# -lt 2 ]; then
    echo "usage: $0 [-n RUNS] [--case NAME]... RENDER SCALAR_POINTS [OLD_RENDER]" >&2
    exit 2
fi
render=${1:-}
scalar=${2:-}
old=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t mask < <(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read -r a b; do
    seq "$a" "${b:-$a}"
done)
cpus() { # the first N processors of the mask, for taskset -c
    local IFS=,
    echo "${mask[*]:0:$1}"
}

# Seconds and peak kB of one command on N processors: prints "seconds kB".
timed() {
    local n=$1
    shift
    /usr/bin/time -f '%e %M' -o "$work/time" taskset -c "$(cpus "$n")" "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}

# A render of the default picture size: curve options then the output's extension.
draw() { # RENDER A,B,C STEP STEPS STYLE EXT [more options]
    local r=$1 radii=$2 step=$3 steps=$4 style=$5 ext=$6
    shift 6
    # The step box counts from 0: K in it gives K + 1 steps.
    echo "$r --quiet --size 1920x1080 --radii $radii --step $step --steps $((steps - 1))" \
        "--style $style $* -o $work/picture.$ext"
}
n8=1000000000 n7=10000000 n8h=100000000 n1e7=10000000 n6=1000000

# name | cores | what | case command | yardstick command | kind | goal
#   kind: ratio   case / yardstick at most the goal
#         speedup yardstick / case at least the goal
#         seconds the case alone at most the goal (the yardstick is left empty)
#         memory  peak of the case / yardstick at most the goal
cases() {
    local R=$1
    local def="50,50,50" long="120,37,200" var="--variations 1,50,100"
    cat <<EOF
dots-one-1e8|1|points, one colour, 1e8: time / lines|$(draw "$R" $def 0.5 $n8h points bmp)|$(draw "$R" $def 0.5 $n8h lines bmp)|ratio|1
dots-one-1e9|1|points, one colour, 1e9: time / lines|$(draw "$R" $def 0.5 $n8 points bmp)|$(draw "$R" $def 0.5 $n8 lines bmp)|ratio|1
dots-varying-1e8|1|points, varying colours, 1e8: time / lines in varying colours|$(draw "$R" $def 0.5 $n8h points bmp $var)|$(draw "$R" $def 0.5 $n8h lines bmp $var)|ratio|1
dots-varying-1e9|1|points, varying colours, 1e9: time / lines in varying colours|$(draw "$R" $def 0.5 $n8 points bmp $var)|$(draw "$R" $def 0.5 $n8 lines bmp $var)|ratio|1
long-1core-1e9|1|long curve 120,37,200, lines, 1e9: time / the default curve|$(draw "$R" $long 0.5 $n8 lines bmp)|$(draw "$R" $def 0.5 $n8 lines bmp)|ratio|1.5
long-8cores-1e9-ratio|8|long curve, lines, 1e9 on 8 cores: time / the default curve|$(draw "$R" $long 0.5 $n8 lines bmp)|$(draw "$R" $def 0.5 $n8 lines bmp)|ratio|1.5
long-8cores-1e9|8|long curve, lines, 1e9 on 8 cores: seconds|$(draw "$R" $long 0.5 $n8 lines bmp)||seconds|1
long-varying-2cores-1e7|2|long curve, varying colours, 1e7 on 2 cores: scalar loop (1 core) / time|$(draw "$R" $long 0.5 $n7 lines bmp $var)|$scalar $n7 $long,0.5|speedup|2
long-varying-1core-1e7|1|long curve, varying colours, 1e7 on 1 core: scalar loop / time, for orientation|$(draw "$R" $long 0.5 $n7 lines bmp $var)|$scalar $n7 $long,0.5|speedup|0
radii-1,500,500-8cores-1e8|8|large radii 1,500,500, lines, 1e8: time / the default curve|$(draw "$R" 1,500,500 0.5 $n8h lines bmp)|$(draw "$R" $def 0.5 $n8h lines bmp)|ratio|8
radii-500,1,500-8cores-1e8|8|large radii 500,1,500, lines, 1e8: time / the default curve|$(draw "$R" 500,1,500 0.5 $n8h lines bmp)|$(draw "$R" $def 0.5 $n8h lines bmp)|ratio|4
huge-step-8cores-1e8|8|step 1e6, points, 1e8: time / the default curve in lines|$(draw "$R" $def 1000000 $n8h points bmp)|$(draw "$R" $def 0.5 $n8h lines bmp)|ratio|2
huge-step-1core-1e8|1|step 1e6, points, 1e8 on 1 core: time / the default curve in points|$(draw "$R" $def 1000000 $n8h points bmp)|$(draw "$R" $def 0.5 $n8h points bmp)|ratio|2
fast-turn-8cores-1e9|8|7,500,3 step 2.1, points, 1e9: time / the default curve in points|$(draw "$R" 7,500,3 2.1 $n8 points bmp)|$(draw "$R" $def 0.5 $n8 points bmp)|ratio|2
svg-long-8cores-1e7|8|SVG of the long curve, 1e7: time / BMP of the same plot|$(draw "$R" $long 0.5 $n1e7 lines svg)|$(draw "$R" $long 0.5 $n1e7 lines bmp)|ratio|3
pdf-long-8cores-1e7|8|PDF of the long curve, 1e7: time / BMP of the same plot|$(draw "$R" $long 0.5 $n1e7 lines pdf)|$(draw "$R" $long 0.5 $n1e7 lines bmp)|ratio|3
svg-long-8cores-1e8|8|SVG of the long curve, 1e8 (a long window plot saved): time / BMP of the same plot|$(draw "$R" $long 0.5 $n8h lines svg)|$(draw "$R" $long 0.5 $n8h lines bmp)|ratio|3
svg-memory-8cores-1e7|8|SVG of the long curve, 1e7: peak memory / BMP's|$(draw "$R" $long 0.5 $n1e7 lines svg)|$(draw "$R" $long 0.5 $n1e7 lines bmp)|memory|1.5
pdf-memory-8cores-1e7|8|PDF of the long curve, 1e7: peak memory / BMP's|$(draw "$R" $long 0.5 $n1e7 lines pdf)|$(draw "$R" $long 0.5 $n1e7 lines bmp)|memory|1.5
default-1core-1e8|1|default curve, lines, 1e8 on 1 core: scalar loop / time|$(draw "$R" $def 0.5 $n8h lines bmp)|$scalar $n8h $def,0.5|speedup|15
default-8cores-1e9|8|default curve, lines, 1e9 on 8 cores: seconds, for orientation|$(draw "$R" $def 0.5 $n8 lines bmp)||seconds|1e9
long-8cores-1e6|8|long curve, lines, 1e6 on 8 cores (a short plot): seconds, for old against new|$(draw "$R" $long 0.5 $n6 lines bmp)||seconds|1e9
EOF
}

if $list; then
    cases RENDER | awk -F'|' '{ printf "%-28s %s cores  %s (goal %s)\n", $1, $2, $3, $7 }'
    exit 0
fi

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print -1; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

wanted() {
    [ ${#only[@]} -eq 0 ] && return 0
    local o
    for o in "${only[@]}"; do [ "$o" = "$1" ] && return 0; done
    return 1
}

# Runs a case RUNS times in turn with its yardstick; prints "case-s yard-s figure case-kB".
measure() { # cores kind case-command yardstick-command
    local n=$1 kind=$2 a=$3 b=$4 i ta tb
    : >"$work/a" && : >"$work/b" && : >"$work/r"
    for ((i = 0; i < runs; ++i)); do
        ta=$(timed "$n" $a)
        echo "$ta" >>"$work/a"
        if [ -n "$b" ]; then
            tb=$(timed "$n" $b)
            echo "$tb" >>"$work/b"
            case $kind in
            ratio) awk -v x="${ta% *}" -v y="${tb% *}" 'BEGIN { print x / y }' ;;
            speedup) awk -v x="${ta% *}" -v y="${tb% *}" 'BEGIN { print y / x }' ;;
            memory) awk -v x="${ta#* }" -v y="${tb#* }" 'BEGIN { print x / y }' ;;
            esac >>"$work/r"
        else
            echo "${ta% *}" >>"$work/r"
        fi
    done
    local sa sb fig ka
    sa=$(cut -d' ' -f1 "$work/a" | median)
    ka=$(cut -d' ' -f2 "$work/a" | median)
    sb=$(cut -d' ' -f1 "$work/b" | median)
    fig=$(median <"$work/r")
    echo "$sa $sb $fig $ka"
}

verdict() { # kind figure goal
    awk -v k="$1" -v f="$2" -v g="$3" 'BEGIN {
        if (g >= 1e9 || (k == "speedup" && g == 0)) print "orientation";
        else if (k == "speedup") print (f >= g ? "met" : "NOT MET");
        else print (f <= g ? "met" : "NOT MET") }'
}

printf '%-28s %-5s %9s %9s %9s %7s  %s\n' case cores case-s yard-s figure goal verdict
[ -n "$old" ] && printf '%-28s %-5s %9s %9s %9s\n' "" "" old-s new-s old/new
mapfile -t newCases < <(cases "$render")
if [ -n "$old" ]; then mapfile -t oldCases < <(cases "$old"); fi
for ((c = 0; c < ${#newCases[@]}; ++c)); do
    IFS='|' read -r name n what a b kind goal <<<"${newCases[$c]}"
    wanted "$name" || continue
    [ -n "$cores" ] && n=$cores
    [ "$n" -le "${#mask[@]}" ] || { printf '%-28s needs %s processors\n' "$name" "$n"; continue; }
    read -r sa sb fig ka <<<"$(measure "$n" "$kind" "$a" "$b")"
    printf '%-28s %-5s %9.2f %9s %9.3g %7s  %s   %s\n' "$name" "$n" "$sa" "${sb/#-1/-}" "$fig" \
        "$goal" "$(verdict "$kind" "$fig" "$goal")" "$what"
    if [ -n "$old" ]; then
        IFS='|' read -r _ _ _ oa _ _ _ <<<"${oldCases[$c]}"
        read -r so sn sp _ <<<"$(measure "$n" ratio "$oa" "$a")"
        printf '%-28s %-5s %9.2f %9.2f %9.3g   old / new, the case alone\n' "" "" "$so" "$sn" "$sp"
    fi
done
