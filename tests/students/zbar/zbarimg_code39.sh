#!/usr/bin/env bash
# Every Code 39 character, mixed codes and codes the cards refuse, drawn as on
# a card and read back by zbarimg: a drawn code reads as the code upper-cased,
# a refused one does not read at all.
# Usage: zbarimg_code39.sh <code39_png tool>
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A home of its own: what the tool's fonts or zbarimg keep for the user stays
# in the test's folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state"

# expected reading (or "!" for none) TAB code
cases="$work/cases"
{
  for c in 0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z ' ' - . '$' / + %; do
    printf 'A%s9\tA%s9\n' "$c" "$c"
    [ "$c" = ' ' ] || printf '%s\t%s\n' "$c" "$c"
  done
  printf '%s\t%s\n' \
    SIS0001 SIS0001 \
    AB12 ab12 \
    'X-Y.Z $/+%' 'x-y.z $/+%' \
    ABCDEFGHIJ0123456789 ABCDEFGHIJ0123456789 \
    '!' 'AB*12' \
    '!' 'SIS_01' \
    '!' 'JOSÉ' \
    '!' "O'B7" \
    '!' ABCDEFGHIJ0123456789ABCDE
} > "$cases"

cut -f2 "$cases" > "$work/codes"
"$tool" "$work/codes" "$work"

zbar() { zbarimg --nodbus -q --raw -Sdisable -Scode39.enable "$@" 2>/dev/null; }

# One reading per picture, in order: the pictures that must read, then those that must not.
readable=() expected=() refused=()
n=0
while IFS=$'\t' read -r want code; do
  n=$((n + 1))
  if [ "$want" = "!" ]; then refused+=("$work/$n.png"); else readable+=("$work/$n.png"); expected+=("$want"); fi
done < "$cases"

failures=0
mapfile -t got < <(zbar "${readable[@]}" || true)
if [ "${#got[@]}" -ne "${#expected[@]}" ]; then
  echo "FAIL: ${#got[@]} readings of ${#expected[@]} pictures"
  failures=$((failures + 1))
fi
for i in "${!expected[@]}"; do
  if [ "${got[$i]-}" != "${expected[$i]}" ]; then
    echo "FAIL: ${readable[$i]##*/} read as '${got[$i]-}', expected '${expected[$i]}'"
    failures=$((failures + 1))
    break  # the readings after a miss are out of step
  fi
done
set +e
none="$(zbar "${refused[@]}")"
rc=$?
set -e
if [ $rc -ne 4 ] || [ -n "$none" ]; then
  echo "FAIL: a refused code reads as '$none' (exit $rc)"
  failures=$((failures + 1))
fi

echo "$n pictures, $failures failures"
[ "$failures" -eq 0 ]
