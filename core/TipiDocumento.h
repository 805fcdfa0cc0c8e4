#pragma once
// The one table of the seven document kinds: where each is stored, counted, configured,
// printed and guarded. The schema, the read routines and every document routine take their
// table names and codes from here.

#include <QString>
#include <array>

#include "core/Codici.h"

struct OpzioniDocumento;
struct OpzioniProgrammaT;

struct TipologiaDocumento {
    TipoDocumento tipo;
    const char* codice;          // the kind code stored in rows and counters: "P_", "D1", ...
    const char* testata;         // header table
    const char* righe;           // rows table
    const char* contatore;       // the ProgrDocumenti.TipoDocumento of its counter
    const char* sezioneOpzioni;  // section of its options in the settings store
    OpzioniDocumento OpzioniProgrammaT::*opzioni;  // the same options in OpzioniProgramma
    const char* codiceStampa;    // the StampaPersonalizzata.TipoDocumento of its print layout
    const char* titolo;          // caption of its browse window
    int areaPermessi;            // rights area of the program users
    bool conImporti;             // header with amounts and payment terms (all but delivery notes)

    QString Codice() const { return QLatin1String(codice); }
    QString Testata() const { return QLatin1String(testata); }
    QString Righe() const { return QLatin1String(righe); }
};

namespace TipiDocumento {

// The seven kinds in the order of the enum.
const std::array<TipologiaDocumento, 7>& Elenco();
const TipologiaDocumento& Di(TipoDocumento tipo);
// The kind of a stored code; nothing for any other text.
const TipologiaDocumento* DaCodice(const QString& codice);

}  // namespace TipiDocumento
