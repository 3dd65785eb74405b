#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded demonstration database and opens Tramelo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/compilar.sh
BUILD_DIR="${BUILD_DIR:-build}"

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
