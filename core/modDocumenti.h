#pragma once
// Commercial documents on the database side: the document record (header and rows) with its
// read, validation and write, the number counters of ProgrDocumenti, deleting a document with
// its counter stepped back, and the printed mark with its stock unload.
//
// Engine operations write in the caller's unit of work and never begin or commit:
//
//     const auto salvato = modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { esito = doc.Scrivi(s); });
//     doc.Applica(esito);  // only once committed
//
// The Salva.../Cancella.../SegnaStampato... shells at the end run the interactive write
// protocol (lock waits, Retry/Annulla, messages) and are for windows and commands.

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/Record.h"
#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "documents/modRigheDocumento.h"

namespace db { class Connessione; }

namespace modDocumenti {

using documenti::TipoDocumento;
using modErroriCondivisione::Scrittura;

// ---- counters ----
// The largest number a counter gives; the one after it is refused (TestoNumerazioneEsaurita).
constexpr qint64 NumeroMassimo = 2147483647;
inline const QString TestoNumerazioneEsaurita =
    QStringLiteral("Numerazione esaurita: il numero successivo supera il massimo consentito");
// The last number used plus 1, computed in 64 bits; 1 when the year has no counter row; 0 when
// it would pass NumeroMassimo. Reads only.
qint32 ProssimoNumeroDocumento(db::Connessione& c, int anno, const QString& codice);
// The same for each kind; the year is the whole-number value of the text (0 when not a number).
qint32 ProssimoNumeroPreventivo(db::Connessione& c, const QString& anno);
qint32 ProssimoNumeroDocGenerico(db::Connessione& c, const QString& anno);
qint32 ProssimoNumeroOrdineCliente(db::Connessione& c, const QString& anno);
qint32 ProssimoNumeroOrdineFornitore(db::Connessione& c, const QString& anno);
qint32 ProssimoNumeroDdt(db::Connessione& c, const QString& anno);
qint32 ProssimoNumeroFattura(db::Connessione& c, const QString& anno);
qint32 ProssimoNumeroFatturaAcc(db::Connessione& c, const QString& anno);
// The counter code of a VAT register: the base followed by the register number unless it is 1.
QString CodiceRegistroIva(const QString& base, int registro);
qint32 ProssimoProgressivoIvaAcquisti(db::Connessione& c, int anno, int registro);
qint32 ProssimoProgressivoIvaVendite(db::Connessione& c, int anno, int registro);
qint32 ProssimoProgressivoCorrispettivi(db::Connessione& c, int anno, int registro);
qint32 ProssimoProgressivoGiornale(db::Connessione& c, int anno);

// The stamp a save writes (UltimaModifica): now to the millisecond, and always later than the
// stamp it replaces, so that two saves in the same instant are still told apart.
QString NuovoTimbro(const QString& precedente);

// True when the kind's header table holds that year and number (for delivery notes: without a
// letter after the number).
bool EsisteNumero(db::Connessione& c, TipoDocumento tipo, int anno, qint32 numero);

// The window's further writes for the document just saved, inside the same unit of work.
using AzioniUpdate = std::function<void(Scrittura& s, qint32 idDocumento)>;

// What a committed write leaves on the record.
struct DocumentoScritto {
    qint32 IdDocumento = 0;
    qint32 Numero = 0;
    QString UltimaModifica;
};

// A document: its header (the columns every kind has typed, the kind's own columns by name)
// and its rows in the document's currency.
struct Documento {
    TipoDocumento Tipo = TipoDocumento::Preventivo;
    qint32 IdDocumento = 0;      // 0 until the first save
    qint32 Numero = 0;
    QDate Data;
    QVariant IdClifor;           // Null for none
    QString Moneta = QStringLiteral("E");
    QString LetteraDopoNumero;   // delivery notes and invoices
    bool DescrizioneEstesa = false;
    bool PrezziUnitariIVACompresa = false;
    int TipoCalcoloImportoRighe = 1;
    QString Stampato;            // "S" once printed; never written by a save
    QString UltimaModifica;      // the stamp as read, the reference of the optimistic check
    qint16 AnnoLetto = 0;        // the stored year, for the year check of a change
    QVariantMap Altri;           // the kind's own columns (names of its header table)
    VociDocumento Voci;

    bool Nuovo() const { return IdDocumento == 0; }
    int Anno() const { return Data.year(); }

    // The stored document with its rows as entered (no wrapping); nothing when missing.
    static std::optional<Documento> Leggi(db::Connessione& c, TipoDocumento tipo, qint32 idDocumento);
    // The checks of a document window before a save, in order: date, year of a change, number,
    // party, rows (trailing empty rows are dropped first), number already used, numbers and
    // dates in order (a question). Stops at the first refusal.
    Esiti Valida(db::Connessione& c, Domande& domande);
    // Writes the document in the caller's unit: for a new one the counter of (year, kind) is
    // taken and moved (a typed number already used becomes the counter's next one); for a stored
    // one the stamp read must still be the stored one (3197 changed, 3167 deleted). Then header,
    // rows and the further writes. The record itself is not changed: apply the result once the
    // unit is committed.
    DocumentoScritto Scrivi(Scrittura& s, const AzioniUpdate& azioni = {}) const;
    void Applica(const DocumentoScritto& scritto);
};

// True when no document of the same year breaks the order of numbers and dates around this one.
bool NumeroDataCoerenti(db::Connessione& c, TipoDocumento tipo, const QDate& data, qint32 numero);

// Deletes the document with its rows, runs the further writes (links held by other documents)
// and sets the counter of its year to the highest number left (0 when none).
using AltreIstruzioni = std::function<void(Scrittura& s)>;
void CancellaDocumento(Scrittura& s, TipoDocumento tipo, qint32 idDocumento, const AltreIstruzioni& altre = {});

// Marks the document printed. Only when this unit set the mark (it was not printed yet) the
// rows with a code are unloaded when `scarica` says so, with reason `causale`; returns whether
// the mark was set here. `sottoScorta` tells whether an article fell below its minimum.
bool SegnaStampato(Scrittura& s, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci, bool scarica,
                   qint32 causale, bool& sottoScorta);

// ---- interactive shells (windows and commands) ----
// 1 for any error but 3022; for 3022 the kind's duplicate-number message and 2.
int MessaggioNumeroDuplicato(int numero, const QString& descrizione, TipoDocumento tipo);
// The whole save with its messages; true when committed (the record then holds the new id,
// number and stamp).
bool SalvaDocumento(db::Connessione& c, Documento& doc, const AzioniUpdate& azioni = {});
// Asks `domanda` (No the default), deletes; a document still referred to shows `messaggioInUso`.
bool CancellaDocumento(db::Connessione& c, const QString& domanda, const QString& messaggioInUso, TipoDocumento tipo,
                       qint32 idDocumento, const AltreIstruzioni& altre = {});
// The printed mark after a print job, with the below-minimum notice after the commit.
bool SegnaStampato(db::Connessione& c, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci, bool scarica,
                   qint32 causale);

inline const QString TestoDatiModificati = QStringLiteral(
    "Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");
inline const QString TestoSottoScorta = QStringLiteral("ATTENZIONE: la giacenza di uno o più articoli è inferiore alla scorta minima");

}  // namespace modDocumenti
