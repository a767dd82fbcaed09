#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are missing. Once all are there it leaves a
# stamp; while the stamp is newer than packages.txt and the package database, it asks nothing
# (the check is a shell test: no process is started). A package removed since changes the
# database, so the stamp no longer stands.
set -euo pipefail
case "$0" in */*) cd "${0%/*}/.." ;; *) cd .. ;; esac
stamp=build/.packages-stamp
# The database dpkg-query reads: DPKG_ADMINDIR moves it for dpkg-query as well.
dpkg_status="${DPKG_ADMINDIR:-/var/lib/dpkg}/status"
if [ "$stamp" -nt packages.txt ] && [ "$stamp" -nt "$dpkg_status" ]; then
  exit 0
fi
mapfile -t wanted < <(grep -v '^\s*#' packages.txt | grep -v '^\s*$' | tr -d '[:blank:]')
# One query for all of them: a package dpkg does not know is left out of its answer (and
# dpkg-query then ends with status 1), so it counts as missing too; so does one removed with
# only its configuration files left ("config-files").
declare -A installed=()
while read -r name state; do
  [ "$state" = installed ] && installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A folder that cannot take the stamp only costs the query next time.
{ mkdir -p "${stamp%/*}" && touch "$stamp"; } 2>/dev/null || true
