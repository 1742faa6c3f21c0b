#!/usr/bin/env bash
# Builds the API reference and fails on any Doxygen warning:
#   api_docs.sh DOXYGEN DOXYFILE OUTPUT_DIR [QCH_FILE]
# Then checks that the reference has the pages a reader looks for: the Qt face with its properties
# and their resets, the component and its gradient, and the pages of docs/; and, where QCH_FILE is
# given, that Qt's help file was made.
set -euo pipefail
doxygen=$1
doxyfile=$2
out=$3
qch=${4:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
code=0
"$doxygen" "$doxyfile" >"$log" 2>&1 || code=$?
if grep -E 'warning:|error:' "$log"; then
  fail "Doxygen warned (exit code $code)"
fi
[ "$code" -eq 0 ] || fail "Doxygen ended with $code: $(cat "$log")"
echo "Doxygen: no warning"

html=$out/html
page() {
  [ -f "$html/$1" ] || fail "no page $1 in the reference"
}
page index.html
page classLumatipHints.html
page classlumatip_1_1TLumatip.html
page classlumatip_1_1TZelvarGradient.html
page md_docs_styleplugin.html
for member in showDelay resetShowDelay hintShown textColorChanged; do
  grep -q "$member" "$html/classLumatipHints.html" || fail "LumatipHints' page does not name $member"
done
# The properties are documented as properties, not only through their functions.
grep -q 'Properties' "$html/classLumatipHints.html" || fail "LumatipHints' page has no properties"
echo "pages: LumatipHints, TLumatip, TZelvarGradient and docs/"

if [ -n "$qch" ]; then
  [ -s "$qch" ] || fail "no Qt help file $qch"
  echo "Qt help file: $qch ($(stat -c %s "$qch") bytes)"
fi
echo "PASS"
