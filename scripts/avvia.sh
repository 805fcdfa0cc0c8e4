#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares a program folder with the empty firm
# template and one firm, and starts BrevixC in it.
# With BREVIX_SOLO_PREPARA=1 it stops once the folder is ready, without starting the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dipendenze.sh
# Only what is started is built, optimised with debug information, in a folder of its own:
# the program, the viewer it starts, the updater and the firm template.
export BREVIX_BUILD="${BREVIX_BUILD:-build-avvio}"
export BREVIX_BUILD_TYPE="${BREVIX_BUILD_TYPE:-RelWithDebInfo}"
bash scripts/compila.sh BrevixC Prevaro Aggiorna ModelloDatabase
SORGENTI="$PWD"
BUILD_DIR="$BREVIX_BUILD"
PROGRAMMA="${BREVIX_CARTELLA:-$HOME/Brevix}"
mkdir -p "$PROGRAMMA/MDB_Vuoto"
cp "$SORGENTI/$BUILD_DIR/MDB_Vuoto/Brevix.mdb" "$PROGRAMMA/MDB_Vuoto/Brevix.mdb"
for prog in BrevixC Prevaro Aggiorna; do
  cp "$SORGENTI/$BUILD_DIR/$prog" "$PROGRAMMA/"
done
# The software producer's fiscal code written into the tax agency's files: one value for every
# copy of the program, added to a settings file that lacks it.
PRODUTTORE="01234567897"
aggiungi_produttore() {
  if ! grep -qs '^CodiceFiscaleProduttore=' "$1"; then
    printf 'CodiceFiscaleProduttore=%s\r\n' "$PRODUTTORE" >> "$1"
  fi
}
aggiungi_produttore "$PROGRAMMA/BrevixIni.txt"
if ! ls -d "$PROGRAMMA"/AZ_* >/dev/null 2>&1; then
  mkdir -p "$PROGRAMMA/AZ_Esempio"
  cp "$PROGRAMMA/MDB_Vuoto/Brevix.mdb" "$PROGRAMMA/AZ_Esempio/Brevix.mdb"
  aggiungi_produttore "$PROGRAMMA/AZ_Esempio/BrevixIni.txt"
fi
cd "$PROGRAMMA"
echo "Program folder: $PROGRAMMA"
if [ "${BREVIX_SOLO_PREPARA:-}" = "1" ]; then
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a ./BrevixC "$@"
fi
exec ./BrevixC "$@"
