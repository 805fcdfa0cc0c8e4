#pragma once
// The rows of a commercial document: the row record with exact decimal quantity, price and
// discount, reading a document's rows into it and writing them back, the lire/euro conversion
// of prices and the splitting of long descriptions.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/modErroriCondivisione.h"
#include "platform/Cursore.h"
#include "platform/Decimale.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }

// One row in memory. Numbers are exact decimals (0 when none); the price is in the
// document's currency.
struct RigaDocumento {
    QString Codice;
    QString Descrizione;
    decimale::Numero Quantita;
    decimale::Numero Prezzo;
    decimale::Numero Sconto;   // percent
    QString UM;
    std::optional<qint32> IdTabIVA;
    QString Riserva;    // never stored
    QString ScontoTxt;  // a compound discount as typed ("10+5"); empty otherwise

    // Numbers compare by value: 1,50 equals 1,5.
    friend bool operator==(const RigaDocumento& a, const RigaDocumento& b);
};

// The rows of the open document; its size is the row count.
using VociDocumento = QList<RigaDocumento>;

namespace modRigheDocumento {

// The lire/euro rate (CambioLireEuro) for prices kept as doubles.
inline constexpr double Cambio = double(CambioLireEuro.Decimillesimi()) / double(Importo::Scala);

// A price between the document's currency and the firm's (`monetaApplicazione`, "L" or "E"),
// at full precision.
double ConvertiInMonetaApplicazione(double importo, const QString& monetaDocumento, const QString& monetaApplicazione);
double ConvertiInMonetaDocumento(double importo, const QString& monetaDocumento, const QString& monetaApplicazione);

// A number of a row: the decimal comma, dots grouping thousands, blanks around; 0 for a blank
// text. A text that is not a number throws modTesto::ErroreValore.
decimale::Numero NumeroRiga(const QString& testo);
double DoubleRiga(const QString& testo);
// A stored number as a row text: up to 15 significant digits, decimal comma, no grouping.
QString TestoNumero(double valore);
// A row number as text: its own decimals, decimal comma, no grouping ("2,5", "0").
QString TestoNumero(const decimale::Numero& valore);
// A stored number as a row number, exactly as the column holds it (0 for Null): a REAL
// written from a row number reads back as that number.
decimale::Numero NumeroDaDb(const QVariant& valore);
// A double computed in binary, through its 15 significant digits (the binary noise dropped).
decimale::Numero NumeroDaDb(double valore);
bool StessoValore(const decimale::Numero& a, const decimale::Numero& b);

// The lines of a description cut at `larghezza` characters, at a blank after the tenth
// character of each line when there is one.
QStringList SpezzaDescrizione(const QString& testo, int larghezza);

void SvuotaRiga(RigaDocumento& riga);
// Drops the trailing rows without code, description, quantity and price.
void EliminaRigheVuoteFinali(VociDocumento& voci);
// Appends an empty separator row and one row per note line.
void AggiungiNoteCliente(VociDocumento& voci, const QStringList& righeNote);

// The rows of a document in its currency ("L"/"E"), in the order the context's settings ask for.
// `aCapo` is "" (rows as stored), "N" (40 characters a line) or "E" (57). Another currency or
// wrap mode is an internal error; so is a table that is not one of the seven rows tables.
VociDocumento LeggiVoci(const Contesto& ctx, db::Connessione& c, const QString& tabella, qint32 idDocumento,
                       const QString& moneta, const QString& aCapo);

// The same reading for many documents of one table, through one prepared statement.
class LettoreVoci {
public:
    LettoreVoci(const Contesto& ctx, db::Connessione& c, const QString& tabella, const QString& moneta, const QString& aCapo);
    // Appends the document's rows to `voci`.
    void Leggi(qint32 idDocumento, VociDocumento& voci);

private:
    QString m_moneta;
    QString m_monetaApplicazione;
    int m_larghezza = 1000;
    db::Cursore m_righe;
};
// Rewrites the stored rows of the document with `voci`, prices taken from the document's
// currency to the firm's: rows are overwritten in order, the surplus deleted, the rest added.
void ScriviVoci(modErroriCondivisione::Scrittura& s, const Contesto& ctx, const QString& tabella, qint32 idDocumento,
               const VociDocumento& voci, const QString& moneta);

// The VAT registration a document wrote ("F_" or "FA"), -1 when none.
qint32 IdPrimanotaDocumento(db::Connessione& c, qint32 idDocumento, const QString& creatoDa);

}  // namespace modRigheDocumento
