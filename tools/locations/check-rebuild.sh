#!/bin/sh
# Checks that the committed location table is what the script makes: rebuilds it in a fresh
# folder (fresh npm install of the pinned packages) and compares byte for byte. Needs npm, so it
# is not one of the CTest tests (a build and CI need neither npm nor the network).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$here/build.sh" "$out"
status=0
for pair in "Countries.tsv assets/locations/Countries.tsv" "Cities.tsv assets/locations/Cities.tsv" \
            "LocationsTable.cpp locations/LocationsTable.cpp"; do
    set -- $pair
    if cmp "$out/$1" "$root/$2"; then echo "same: $2"; else echo "DIFFERS: $2"; status=1; fi
done
exit $status
