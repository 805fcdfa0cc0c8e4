#!/usr/bin/env bash
# Fills a program folder from a build folder: the programs, the firm template, the help pages
# and, when the folder holds no firm yet, the example firm. Never touches an existing firm.
#   bash scripts/prepara_programma.sh <build folder> <program folder>
set -euo pipefail
SORGENTI="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "$1" && pwd)"
PROGRAMMA="$2"
mkdir -p "$PROGRAMMA/MDB_Vuoto"
cp "$BUILD_DIR/MDB_Vuoto/Brevix.mdb" "$PROGRAMMA/MDB_Vuoto/Brevix.mdb"
for prog in BrevixC Prevaro Aggiorna; do
  if [ -e "$BUILD_DIR/$prog" ]; then
    cp "$BUILD_DIR/$prog" "$PROGRAMMA/"
  fi
done

# Help pages: the earlier ones are replaced whole, so a page dropped from the program goes too.
rm -rf "$PROGRAMMA/Guida"
cp -r "$SORGENTI/Guida" "$PROGRAMMA/Guida"

# The software producer's fiscal code written into the tax agency's files: one value for every
# copy of the program, added to a settings file that lacks it.
PRODUTTORE="01234567897"
aggiungi_produttore() {
  if ! grep -qs '^CodiceFiscaleProduttore=' "$1"; then
    printf 'CodiceFiscaleProduttore=%s\r\n' "$PRODUTTORE" >> "$1"
  fi
}
aggiungi_produttore "$PROGRAMMA/BrevixIni.txt"

# Example firm: made from the template by GeneraEsempio, built beside BrevixC, in a hidden
# folder that becomes AZ_Esempio only once the firm is complete; a failure leaves no firm.
if ! ls -d "$PROGRAMMA"/AZ_* >/dev/null 2>&1; then
  if [ ! -x "$BUILD_DIR/GeneraEsempio" ]; then
    echo "GeneraEsempio not found in $BUILD_DIR: build it to make the example firm" >&2
    exit 1
  fi
  ESEMPIO="$(mktemp -d "$PROGRAMMA/.AZ_Esempio.XXXXXX")"
  trap 'rm -rf "$ESEMPIO"' EXIT
  cp "$PROGRAMMA/MDB_Vuoto/Brevix.mdb" "$ESEMPIO/Brevix.mdb"
  chmod u+w "$ESEMPIO/Brevix.mdb"
  "$BUILD_DIR/GeneraEsempio" "$ESEMPIO/Brevix.mdb"
  aggiungi_produttore "$ESEMPIO/BrevixIni.txt"
  chmod "$(umask -S)" "$ESEMPIO"
  mv -T "$ESEMPIO" "$PROGRAMMA/AZ_Esempio"
  trap - EXIT
fi
