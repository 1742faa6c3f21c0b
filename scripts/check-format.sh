#!/usr/bin/env bash
# Checks that every C++ source and header of the tree is laid out as .clang-format says
# (clang-format --dry-run --Werror). Prints each line that differs and exits 1 if there is one;
# exits 77 (a skip to ctest) where clang-format is missing or of another major version, whose
# layout of the same file differs. Fix the tree with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

# The clang-format that the tree is laid out with: Debian 12's.
formatter_major=14

if ! command -v clang-format >/dev/null; then
  echo "SKIP: clang-format is not installed (scripts/setup.sh installs it)"
  exit 77
fi
major=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [ "$major" != "$formatter_major" ]; then
  echo "SKIP: clang-format $major lays some lines out unlike clang-format $formatter_major, which the tree follows"
  exit 77
fi

# The committed files where there is a git checkout, else every source below the top folder.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep 'error:' "$report" || true
  echo "$(grep 'error:' "$report" | cut -d: -f1 | sort -u | wc -l) file(s) differ from .clang-format; fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i"
  exit 1
fi
echo "${#files[@]} files follow .clang-format"
