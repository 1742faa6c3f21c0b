#!/usr/bin/env bash
# Checks that the class library's folders form a one-way chain: a file in one folder includes
# only its own folder and the folders below it. Prints every include that reaches upwards and
# exits 1 if there is one. Run from anywhere: scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/../classlib"

# Bottom to top, as a newcomer reads them.
layers=(strings objects graphics timers windows app forms loader)

violations=0
for ((level = 0; level < ${#layers[@]}; level++)); do
  folder=${layers[level]}
  for ((above = level + 1; above < ${#layers[@]}; above++)); do
    upper=${layers[above]}
    while IFS= read -r hit; do
      echo "$hit  ($folder includes $upper, which lies above it)"
      violations=$((violations + 1))
    done < <(grep -Hn "^#include \"${upper}/" "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
  done
done

unknown=$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
for folder in $unknown; do
  [[ " ${layers[*]} " == *" $folder "* ]] || { echo "classlib/$folder is not in the chain"; violations=$((violations + 1)); }
done

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) against the chain ${layers[*]}"
  exit 1
fi
echo "one-way: ${layers[*]}"
