#!/bin/sh
# make_zip.sh ZIP STAMP FOLDER: the folder, by its name, into a zip whose bytes depend only on
# the files: names in byte order, every time the stamp, the modes 755 and 644 whatever the
# umask they were made with, no extra attributes.
set -eu
zip_file=$1 stamp=$2 folder=$3
rm -f "$zip_file"
cd "$(dirname "$folder")"
name=$(basename "$folder")
chmod -R u=rwX,go=rX "$name"
find "$name" -exec touch -h -d "$stamp" {} +
find "$name" | LC_ALL=C sort | TZ=UTC zip -X -q "$zip_file" -@
