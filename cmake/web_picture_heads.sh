#!/bin/sh
# web_picture_heads.sh STAGED_PICTURES SITE_PICTURES: copies the whole
# colouring pictures into the site and leaves in the staged package only
# each one's head (its PNG signature and size, the first 33 bytes).
set -eu
mkdir -p "$2"
for f in "$1"/*.png; do
  cp "$f" "$2"/
  truncate -s 33 "$f"
done
