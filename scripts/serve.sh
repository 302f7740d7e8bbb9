#!/usr/bin/env bash
# Serves a folder of static files on 127.0.0.1 and says where.
set -euo pipefail
folder="$1"
port="${2:-8080}"
echo "TRELUNAX is at http://127.0.0.1:${port}/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder"
