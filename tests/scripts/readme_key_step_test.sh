#!/usr/bin/env bash
# README's key step, copied whole from the raw file into a shell, as a
# technician pastes it: the block, then what is typed at its two questions.
# It must write database.key (mode 600, whatever the umask) into the program
# folder with the key as typed only when both answers match and are not
# empty, write nothing otherwise, never touch a database.key that is there,
# and not show the key on a terminal. Also README's command that tells
# whether a school is encrypted.
set -u
readme=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# The indented block that follows the sentence $1 of README.
readme_block() {
    awk -v at="$1" '
        index($0, at) { want = 1 }
        want && /^    / { inside = 1; print substr($0, 5); next }
        inside { exit }
    ' "$readme"
}
block=$(readme_block 'This block asks for it twice')
case $block in
'{'*'}') ;;
*) echo "README: the key step's block was not found"; exit 1 ;;
esac

failed=0
fail() { echo "FAIL $*"; failed=1; }

# Pastes the block, then the two answers, into bash under HOME $1 and umask
# $2; TANDARA_HOME is $3 where it is not empty. Prints what the shell said,
# and says so when a variable still holds the key after the block.
paste_block() {
    local home=$1 mask=$2 tandara_home=$3 first=$4 second=$5
    local env=(env -u TANDARA_HOME HOME="$home")
    [ -z "$tandara_home" ] || env+=(TANDARA_HOME="$tandara_home")
    (umask "$mask"
     printf '%s\n' "$block" "$first" "$second" \
         'declare -p KEY AGAIN >/dev/null 2>&1 && echo "a variable still holds the key"' |
         "${env[@]}" timeout 20 bash 2>&1)
}

check() {  # what, first answer, second answer, expected key file content or "-" for none[, umask[, TANDARA_HOME under the home]]
    local what=$1 first=$2 second=$3 want=$4 mask=${5:-022} under=${6:-}
    local home="$work/home-$RANDOM$RANDOM" tandara_home=""
    mkdir -p "$home"
    local dir="$home/.local/share/tandara" default="$home/.local/share/tandara/database.key"
    if [ -n "$under" ]; then
        tandara_home="$home/$under"
        dir=$tandara_home
    fi
    local key="$dir/database.key" out
    out=$(paste_block "$home" "$mask" "$tandara_home" "$first" "$second")
    case $out in *'still holds the key'*) fail "$what: $out" ;; esac
    if [ "$key" != "$default" ] && [ -e "$default" ]; then
        fail "$what: database.key written into HOME, not into TANDARA_HOME"
    fi
    if [ "$want" = - ]; then
        if [ -e "$key" ]; then
            fail "$what: database.key written: $(cat "$key")"
        fi
        case $out in *'database.key not written'*) ;; *) fail "$what: no refusal said: $out" ;; esac
        return
    fi
    if [ ! -f "$key" ]; then
        fail "$what: no database.key in $dir ($out)"
        return
    fi
    local got
    got=$(cat "$key"; echo .)
    if [ "$got" != "$want"$'\n.' ]; then
        fail "$what: database.key holds [${got%.}], not [$want]"
    fi
    if [ "$(stat -c %a "$key")" != 600 ]; then
        fail "$what: database.key has mode $(stat -c %a "$key")"
    fi
}

check "a key typed twice" 'kunci panjang sekali' 'kunci panjang sekali' 'accdb=kunci panjang sekali'
check "blanks around the key are kept" '  dua  kata  ' '  dua  kata  ' 'accdb=  dua  kata  '
check "backslashes and percents are kept" 'a\b%s\n' 'a\b%s\n' 'accdb=a\b%s\n'
check "two answers that differ" 'kunci satu' 'kunci dua' -
check "a typo of a blank" 'kunci' 'kunci ' -
check "an empty key" '' '' -
check "a key written under umask 000" 'kunci' 'kunci' 'accdb=kunci' 000
check "TANDARA_HOME, a folder not made yet" 'kunci' 'kunci' 'accdb=kunci' 022 'sekolah/baru'

# What is at database.key's name, and what lies beside it.
key_state() {
    ls -A "$1"
    stat -c '%F %a %s' "$1/database.key"
    readlink "$1/database.key"
    if [ -f "$1/database.key" ] && [ ! -L "$1/database.key" ]; then cat "$1/database.key"; fi
}

# A database.key that is there, made by the command $2 in the program
# folder, stays as it was whatever it is. The block then asks nothing, so
# the answers typed after it are comments to the shell; a block that asked
# would take them for a new key.
check_kept() {
    local what=$1 make=$2 home="$work/home-$RANDOM$RANDOM"
    local dir="$home/.local/share/tandara"
    mkdir -p "$dir"
    (cd "$dir" && eval "$make") || { fail "$what: cannot make it"; return; }
    local before after out
    before=$(key_state "$dir")
    out=$(paste_block "$home" 022 "" '# kunci baru' '# kunci baru')
    after=$(key_state "$dir")
    if [ "$after" != "$before" ]; then
        fail "$what: changed from [$before] to [$after] ($out)"
    fi
    case $out in
    *'is there already: database.key not written'*) ;;
    *) fail "$what: not said that nothing was written: $out" ;;
    esac
}

check_kept "a key file there, mode 644" 'printf "accdb=kunci lama\n" > database.key && chmod 644 database.key'
check_kept "a link to nothing" 'ln -s hilang database.key'
check_kept "a folder" 'mkdir database.key'
check_kept "a FIFO" 'mkfifo database.key'

# On a terminal the key typed is not shown. It is typed only once its
# question is on the screen: read -s turns echo off before it asks, and a
# key typed earlier would be echoed by the terminal itself. Every wait ends
# after 20 s.
screen_shows() {  # file, text: waits until the text is in the file
    local i
    for ((i = 0; i < 200; i++)); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "FAIL on a terminal: [$2] never appeared" >&2
    return 1
}
printf '%s\n' "$block" > "$work/block.sh"
secret='rahasia-sekolah-42'
# Runs the block on a terminal under HOME $1, runs the command $2 in the
# program folder while the first question waits, then types the key twice.
# Prints the screen.
on_terminal() {
    local home=$1 meanwhile=$2 screen="$1.screen"
    mkdir -p "$home"
    {
        screen_shows "$screen" 'Key of the school: ' &&
            (cd "$home/.local/share/tandara" && eval "$meanwhile") >&2 &&
            printf '%s\n' "$secret" &&
            screen_shows "$screen" 'The key once more: ' && printf '%s\n' "$secret" &&
            screen_shows "$screen" 'written'
    } | env -u TANDARA_HOME HOME="$home" timeout 20 script -qec "bash '$work/block.sh'" /dev/null > "$screen" 2>&1
    tr -d '\r' < "$screen"
}
home="$work/home-terminal"
screen=$(on_terminal "$home" :)
case $screen in *"$secret"*) fail "on a terminal: the key is shown: $screen" ;; esac
if [ "$(cat "$home/.local/share/tandara/database.key" 2>/dev/null)" != "accdb=$secret" ]; then
    fail "on a terminal: the key typed was not written: $screen"
fi
# A key file that appears while the block asks is not replaced either.
home="$work/home-meanwhile"
screen=$(on_terminal "$home" 'printf "accdb=kunci lama\n" > database.key && chmod 644 database.key')
key="$home/.local/share/tandara/database.key"
if [ "$(cat "$key")" != 'accdb=kunci lama' ] || [ "$(stat -c %a "$key")" != 644 ]; then
    fail "a key file made while the block asks: replaced by [$(cat "$key")], mode $(stat -c %a "$key"): $screen"
fi
case $screen in *'database.key not written'*) ;; *) fail "a key file made while the block asks: no refusal said: $screen" ;; esac

# README's command that tells whether the school in place is encrypted.
encrypted=$(readme_block 'To tell whether the')
if [ -z "$encrypted" ]; then
    echo "README: the command telling whether a school is encrypted was not found"
    exit 1
fi
tell() {  # what, command making tandara.accdb in the current folder or "", expected output or "-" for an error
    local what=$1 make=$2 want=$3 dir="$work/school-$RANDOM$RANDOM" out err
    mkdir -p "$dir"
    if [ -n "$make" ]; then
        (cd "$dir" && eval "$make") || { fail "$what: cannot make it"; return; }
    fi
    out=$(cd "$dir" && env TANDARA_HOME="$dir" bash -c "$encrypted" 2>"$dir.err")
    err=$(cat "$dir.err")
    if [ "$want" = - ]; then
        if [ -n "$out" ] || [ -z "$err" ]; then
            fail "$what: said [$out], no error [$err]"
        fi
    elif [ "$out" != "$want" ] || [ -n "$err" ]; then
        fail "$what: said [$out] [$err], not [$want]"
    fi
}
tell "the engine's plain header" "{ printf 'SQLite format 3\\0'; head -c 4080 /dev/urandom; } > tandara.accdb" 'not encrypted'
tell "random bytes" 'head -c 4096 /dev/urandom > tandara.accdb' 'encrypted'
tell "a missing file" '' -
tell "an empty file" ': > tandara.accdb' -
exit $failed
