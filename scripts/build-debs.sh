#!/usr/bin/env bash
# Builds the Debian packages from this checkout's committed HEAD (or, with --worktree, from the
# working tree as it is) in build/deb, then runs lintian over them when it is installed:
#   scripts/build-debs.sh [--worktree] [--install-deps]
#   --worktree      take the working tree, changes not committed included
#   --install-deps  install the build dependencies first (apt-get build-dep, as root)
# The packages land in build/deb/*.deb; lintian's report in build/deb/lintian.log. Fails when the
# build fails or lintian reports an error.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/deb
worktree=false
install_deps=false
for arg in "$@"; do
  case $arg in
    --worktree) worktree=true ;;
    --install-deps) install_deps=true ;;
    *)
      sed -n '3,5s/^# \{0,1\}//p' "$0" >&2
      exit 2
      ;;
  esac
done

# The first line of the changelog: "lumatip (VERSION) ..."; read before dpkg-dev is installed.
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog)
upstream=${version%-*}
source=$out/lumatip-$upstream

rm -rf "$out"
mkdir -p "$source"
if $worktree; then
  # Files deleted but not yet committed are left out.
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -x -C "$source"
else
  git archive HEAD | tar -x -C "$source"
fi

if $install_deps; then
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends "./$source" >"$out/build-dep.log" 2>&1 ||
    { tail -n 20 "$out/build-dep.log" >&2; echo "build-debs: apt-get build-dep failed" >&2; exit 1; }
fi

# The tests belong to scripts/test.sh; parallel over the machine's cores unless the caller says.
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-nocheck parallel=$(nproc)}
if ! (cd "$source" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 30 "$out/build.log" >&2
  echo "build-debs: dpkg-buildpackage failed; log: $out/build.log" >&2
  exit 1
fi
ls -l "$out"/*.deb | awk '{printf "%8d  %s\n", $5, $NF}'

if command -v lintian >/dev/null; then
  changes=$(ls "$out"/lumatip_"$version"_*.changes)
  lintian --info --display-info "$changes" >"$out/lintian.log" 2>&1 || true
  echo "lintian: $(grep -c '^E:' "$out/lintian.log") errors, $(grep -c '^W:' "$out/lintian.log") warnings (log: $out/lintian.log)"
  grep -E '^[EW]:' "$out/lintian.log" || true
  if grep -q '^E:' "$out/lintian.log"; then exit 1; fi
fi
