/*
 * Defines the one global DatiCliFor object, alive for the whole run.
 */
#include "core/RecordCondivisi.h"

DatiCliFor CliForCorrente;
