#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded demonstration database and opens Tramelo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$JOBS"

BIN="$BUILD_DIR/bin"
mkdir -p "$BIN"
if [ ! -f "$BIN/tramelo.ini" ]; then
  printf '[Banco]\nTipo=sqlite\nArquivo=tramelo.db\n' > "$BIN/tramelo.ini"
fi
if [ ! -f "$BIN/tramelo.db" ]; then
  "$BIN/tramelo-servidor" criar-banco "$BIN/tramelo.db" --demo
else
  echo "Banco de demonstração: $BIN/tramelo.db"
fi
if [ -x "$BIN/tramelo" ]; then
  exec "$BIN/tramelo" "$@"
fi
