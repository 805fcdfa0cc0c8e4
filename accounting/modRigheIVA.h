#pragma once
// VAT rows of a registration (PrimanotaIVA): one row per VAT code with the taxable amount and
// the tax, in the order entered, all in the registration's VAT register; and the tax rules the
// VAT grid applies when an amount is typed.
//
// Rounding: the tax of a taxable amount goes to the cent halves away from zero (in lire up to
// the next lira); the tax split out of a gross amount is rounded up and the taxable amount
// takes the rest, so that the two add up to the gross amount exactly.

#include <QList>

#include "accounting/ContestoContabile.h"
#include "platform/Importo.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

struct RigaIVA {
    qint32 idRegistrazione = -1;  // the stored row as read; -1 for one added in memory
    qint32 idPrimanota = -1;      // the registration as read
    qint32 idTabIVA = -1;         // VAT code; -1 when none is chosen
    ::Importo Imponibile;
    ::Importo ImportoIVA;
    double PercDetr = -1;         // deductible percentage of the code; -1 when unknown; not stored
};

namespace modRigheIVA {

// The VAT rows of a registration in their order, each with the deductible percentage of its
// code. The register number stored on the rows is put in `nRegistroIVA` (left as it is when
// there are none).
QList<RigaIVA> CaricaRigheIVA(db::Connessione& c, qint32 idPrimanota, qint16& nRegistroIVA);
// Makes the stored VAT rows of the registration equal to the list, all in one register;
// stored rows are rewritten in place in their order.
void SalvaRigheIVA(modErroriCondivisione::Scrittura& s, qint32 idPrimanota, qint16 nRegistroIVA, const QList<RigaIVA>& righe);

// A new, empty VAT row.
RigaIVA InizializzaRigaIVA();
// Appends an empty row; returns its position counted from 0.
int AggiungiRigaIVA(QList<RigaIVA>& righe);

// The rate and the deductible percentage of a VAT code: rate 0 and percentage -1 when the
// code does not exist.
struct DatiCodiceIva {
    double Aliquota = 0;
    double PercDetr = -1;
};
DatiCodiceIva LeggiCodiceIva(db::Connessione& c, qint32 idTabIVA);

// A taxable amount typed in a row: its tax is computed when the row has a code and no tax
// yet (a tax already entered is never recomputed). True when the tax was set.
bool ImpostaDaImponibileRiga(db::Connessione& c, RigaIVA& riga, contabilita::Moneta monetaDefault);
// A gross amount typed in a row with a code: taxable amount and tax both replaced by its
// split. False (row unchanged) without a code.
bool ScorporaLordoRiga(db::Connessione& c, RigaIVA& riga, const Importo& lordo, contabilita::Moneta monetaDefault);

// The part of a row's tax that cannot be deducted, rounded to the currency's decimals halves
// away from zero. A row whose percentage is unknown (no code chosen) counts as deductible.
Importo IvaIndetraibile(const RigaIVA& riga, contabilita::Moneta moneta);

struct TotaliIVA {
    Importo TotImponibile;
    Importo TotIVA;
    Importo TotIVAIndetraibile;
    Importo Totale() const { return TotImponibile + TotIVA; }
};
TotaliIVA CalcolaTotaliIVA(const QList<RigaIVA>& righe, contabilita::Moneta moneta);
// The rows' taxable amounts and tax from `da` into `a`, each converted on its own and summed, as
// an invoice posts its lines into the other currency.
Importo TotaleRigaPerRiga(const QList<RigaIVA>& righe, contabilita::Moneta da, contabilita::Moneta a);
// Whether `totale`, in `a`, is the rows of `da` as an invoice posts them: each row converted on
// its own (`rigaPerRiga`, TotaleRigaPerRiga), or with exempt bank charges converted apart from
// the row without VAT they joined, which moves that row by one unit of `a` (a lira, a cent).
bool PostatoRigaPerRiga(const Importo& totale, const Importo& rigaPerRiga, bool rigaSenzaIVA, contabilita::Moneta a);
bool PostatoRigaPerRiga(const QList<RigaIVA>& righe, contabilita::Moneta da, contabilita::Moneta a, const Importo& totale);

}  // namespace modRigheIVA
