#!/usr/bin/env bash
# Publishes an update for the boards: builds the updater's cabinet, writes the version file, signs
# both with the publisher's minisign key and lays them out as the update server serves them.
#
#   bash scripts/publish-update.sh SECRET_KEY VERSION DIR FILES...
#
#   SECRET_KEY  the publisher's minisign secret key (minisign -G made it; minisign asks for its
#               password, if it has one)
#   VERSION     the number on offer (#version=VERSION), compared with the minor part of the
#               boards' program version
#   DIR         the update server's document folder: DIR/Update/Brontix/BrontixV.inf and
#               DIR/Update/OstraUpdate/UpdateV.cab are written there, each with its .minisig
#   FILES       what the cabinet holds, named as they are to be unpacked into the program folder
#               (relative paths, such as Ostra_Update.exe or wav/Sound.wav); Ostra_Update.exe
#               among them
#
# Needs gcab and minisign. The cabinet is put in place before the version file, so that a board
# that sees the new offer finds the new cabinet.
set -euo pipefail

if (($# < 4)); then
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
key=$1
version=$2
dir=$3
shift 3

fail() {
    echo "publish-update: $*" >&2
    exit 1
}
[[ -r $key ]] || fail "cannot read the secret key $key"
[[ $version =~ ^[0-9]+$ ]] || fail "VERSION must be a decimal number, not '$version'"
updater=no
for file in "$@"; do
    [[ -f $file ]] || fail "no such file: $file"
    [[ $file != /* && $file != ..* && $file != */../* ]] ||
        fail "$file: name the files relative to where they go in the program folder"
    [[ ${file,,} == ostra_update.exe ]] && updater=yes
done
[[ $updater == yes ]] || fail "the cabinet must hold Ostra_Update.exe (the board starts it)"
command -v gcab >/dev/null || fail "gcab is missing (apt-get install gcab)"
command -v minisign >/dev/null || fail "minisign is missing (apt-get install minisign)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcab -c -z "$work/UpdateV.cab" "$@"
printf '#version=%s\r\n' "$version" >"$work/BrontixV.inf"
for file in UpdateV.cab BrontixV.inf; do
    minisign -S -s "$key" -m "$work/$file" -t "plenvo update $version: $file"
done

mkdir -p "$dir/Update/OstraUpdate" "$dir/Update/Brontix"
# Each file and its signature under temporary names first, then renamed over the old ones.
place() {
    local file=$1 folder=$2
    cp "$work/$file" "$folder/.$file.new"
    cp "$work/$file.minisig" "$folder/.$file.minisig.new"
    mv "$folder/.$file.minisig.new" "$folder/$file.minisig"
    mv "$folder/.$file.new" "$folder/$file"
}
place UpdateV.cab "$dir/Update/OstraUpdate"
place BrontixV.inf "$dir/Update/Brontix"
chmod a+r "$dir"/Update/*/*
echo "publish-update: version $version in $dir/Update (cabinet of $# files, both signed)"
