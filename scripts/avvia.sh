#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares a program folder (programs, empty firm
# template, help pages and, in a folder with no firm, the example firm) and starts BrevixC in it.
# With BREVIX_SOLO_PREPARA=1 it stops once the folder is ready, without starting the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dipendenze.sh
# Only what is started is built, optimised with debug information, in a folder of its own:
# the program, the viewer it starts, the updater, the firm template and the example firm's maker.
export BREVIX_BUILD="${BREVIX_BUILD:-build-avvio}"
export BREVIX_BUILD_TYPE="${BREVIX_BUILD_TYPE:-RelWithDebInfo}"
if [ ! -x "$BREVIX_BUILD/BrevixC" ]; then
  echo "Building BrevixC, Prevaro and Aggiorna for the first time: about a quarter of an hour on 2 quiet cores, up to an hour on a busy machine."
fi
bash scripts/compila.sh BrevixC Prevaro Aggiorna ModelloDatabase GeneraEsempio
PROGRAMMA="${BREVIX_CARTELLA:-$HOME/Brevix}"
bash scripts/prepara_programma.sh "$BREVIX_BUILD" "$PROGRAMMA"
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
