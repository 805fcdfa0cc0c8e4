#pragma once
// The number counters of ProgrDocumenti (documents, VAT registers, journal print) and the save
// stamp. Documents and registrations both take their numbers here; the reads need only the
// connection, the writes run in the caller's unit of work.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/Codici.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace Contatori {

// The largest number a counter gives; the one after it is refused (TestoNumerazioneEsaurita).
constexpr qint64 NumeroMassimo = 2147483647;
inline const QString TestoNumerazioneEsaurita =
    QStringLiteral("Numerazione esaurita: il numero successivo supera il massimo consentito");

// The number after a stored counter value, computed in 64 bits: 1 when the counter row is
// missing (Null), 0 when it would pass NumeroMassimo. All counter arithmetic goes through here.
qint32 Successivo(const QVariant& progressivo);

// The last number used plus 1; 1 when the year has no counter row. Reads only.
qint32 ProssimoNumero(db::Connessione& c, int anno, const QString& codice);
// The same for a document kind; the year is the whole-number value of the text (0 when not a
// number).
qint32 ProssimoNumeroDocumento(db::Connessione& c, TipoDocumento tipo, const QString& anno);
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

// ---- writes, in the caller's unit ----
// The stored value of the counter; Null when its row is missing.
QVariant Valore(modErroriCondivisione::Scrittura& s, int anno, const QString& codice);
// How Alza moves a stored counter: a save only ever raises it; a definitive print records the
// last number it used, also below the stored one (a reprint from a number typed by hand).
enum class Verso { SoloInAlto, AncheInBasso };
// Brings the counter to `numero`, adding its row when missing; every counter write goes here.
void Alza(modErroriCondivisione::Scrittura& s, int anno, const QString& codice, qint32 numero,
          Verso verso = Verso::SoloInAlto);

// Sets the counter to `numero`, also lower, only when its row exists (a rebuild from the stored
// documents never adds counters); true when it did.
bool Imposta(modErroriCondivisione::Scrittura& s, int anno, const QString& codice, qint32 numero);

// The stamp a save writes (UltimaModifica): now to the millisecond in local time, and always
// after the stamp it replaces as text, so that two saves in the same instant are still told
// apart; in the autumn's repeated hour it is the one before + 1 ms. Past 9999-12-31
// 23:59:59.999 it stays there: the text has room for four digits of year.
QString NuovoTimbro(const QString& precedente);
// The same, `ora` standing for now (its date and time as its zone shows them).
QString NuovoTimbro(const QString& precedente, const QDateTime& ora);
// The refusal of a save whose row another user changed since it was read.
inline const QString TestoDatiModificati = QStringLiteral(
    "Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");

}  // namespace Contatori
