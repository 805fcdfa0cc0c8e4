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

// Shortcuts the document routines use, over the same table.
namespace documenti {

using ::TipoDocumento;
using DatiTipoDocumento = TipologiaDocumento;

inline const TipologiaDocumento& Dati(TipoDocumento t) { return TipiDocumento::Di(t); }
inline QString Codice(TipoDocumento t) { return Dati(t).Codice(); }
inline QString TabellaTestata(TipoDocumento t) { return Dati(t).Testata(); }
inline QString TabellaRighe(TipoDocumento t) { return Dati(t).Righe(); }
inline const TipologiaDocumento* TipoDaCodice(const QString& codice) { return TipiDocumento::DaCodice(codice); }

// The kind whose rows table this is (names compared ignoring case); nothing for any other.
inline const TipologiaDocumento* TipoDaTabellaRighe(const QString& tabella)
{
    for (const TipologiaDocumento& d : TipiDocumento::Elenco())
        if (tabella.compare(d.Righe(), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

}  // namespace documenti
