#!/usr/bin/env bash
# README's key step, copied whole from the raw file into a shell, as a
# technician pastes it: the block, then what is typed at its two questions.
# It must write database.key (mode 600) with the key as typed only when both
# answers match and are not empty, and write nothing otherwise.
set -u
readme=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# The indented block that follows the sentence introducing the key step.
block=$(awk '
    /This block asks for it twice/ { want = 1 }
    want && /^    \{$/ { inside = 1 }
    inside { print substr($0, 5) }
    inside && /^    \}$/ { exit }
' "$readme")
if [ -z "$block" ]; then
    echo "README: the key step's block was not found"
    exit 1
fi

failed=0
check() {  # what, first answer, second answer, expected key file content or "-" for none
    local what=$1 first=$2 second=$3 want=$4 home="$work/home-$RANDOM$RANDOM"
    mkdir -p "$home"
    local out
    out=$(printf '%s\n%s\n%s\n' "$block" "$first" "$second" | HOME=$home bash 2>&1)
    local key="$home/.local/share/tandara/database.key"
    if [ "$want" = - ]; then
        if [ -e "$key" ]; then
            echo "FAIL $what: database.key written: $(cat "$key")"
            failed=1
        fi
        case $out in *'database.key not written'*) ;; *) echo "FAIL $what: no refusal said: $out"; failed=1 ;; esac
        return
    fi
    if [ ! -f "$key" ]; then
        echo "FAIL $what: no database.key ($out)"
        failed=1
        return
    fi
    local got
    got=$(cat "$key"; echo .)
    if [ "$got" != "$want"$'\n.' ]; then
        echo "FAIL $what: database.key holds [${got%.}], not [$want]"
        failed=1
    fi
    if [ "$(stat -c %a "$key")" != 600 ]; then
        echo "FAIL $what: database.key has mode $(stat -c %a "$key")"
        failed=1
    fi
}

check "a key typed twice" 'kunci panjang sekali' 'kunci panjang sekali' 'accdb=kunci panjang sekali'
check "blanks around the key are kept" '  dua  kata  ' '  dua  kata  ' 'accdb=  dua  kata  '
check "backslashes and percents are kept" 'a\b%s\n' 'a\b%s\n' 'accdb=a\b%s\n'
check "two answers that differ" 'kunci satu' 'kunci dua' -
check "a typo of a blank" 'kunci' 'kunci ' -
check "an empty key" '' '' -
exit $failed
