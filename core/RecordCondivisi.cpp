#include "core/RecordCondivisi.h"

DatiCliFor CliForScelto;
DatiCliFor CliForCorrente;
DatiArticoloT DatiArticolo;
DatiTestataDocumentoT DatiTestataDocumento;
