#pragma once
// Row amounts, discounts, VAT summary and totals of a document. Prices, quantities and
// discounts are the rows' exact decimals; every amount is computed exactly from them,
// rounded once as the document's currency and rounding mode say, and summed exactly.

#include <QList>
#include <QString>
#include <functional>

#include "core/Codici.h"
#include "documents/modRigheDocumento.h"
#include "platform/Importo.h"

namespace db { class Connessione; }

struct RigaRiepilogoIVA {
    qint16 IdTabIVA = 0;
    float Aliquota = 0;
    Importo Imponibile;
    Importo Imposta;

    friend bool operator==(const RigaRiepilogoIVA&, const RigaRiepilogoIVA&) = default;
};

// One line per VAT code, in the order the codes first appear in the rows.
using RiepilogoIVA = QList<RigaRiepilogoIVA>;

namespace modImportiRiga {

// Row-amount rounding: 0 through a whole number of cents (halves to even), 1 through the
// two-decimal format (halves away from zero). New documents take 1.
enum TipoCalcolo : int { CalcoloCentesimi = 0, CalcoloFormato = 1 };

// price × quantity (0 counts 1) × (1 − discount / 100); lire to the lira, halves to
// even; euro by the mode. Another mode is an internal error. An amount beyond the money range
// throws std::overflow_error.
Importo ImportoRiga(const RigaDocumento& riga, const QString& moneta, int tipoCalcolo);

// One percentage, or two joined by "+" (the second below the first).
bool ScontoValido(const QString& testo);
// The effective percentage of a discount: x + y − x·y/100 ("50+10" gives 55).
double ScontoComposto(const QString& testo);

// The rate of a VAT code; 0 for a code that is not in TabellaIVA.
using AliquoteIVA = std::function<float(int idTabIVA)>;
// Rates read from TabellaIVA of the connection, each code once.
AliquoteIVA AliquoteDaArchivio(db::Connessione& c);

struct ParametriRiepilogo {
    Importo spese;               // transport and packing, and bank charges unless they are VAT exempt
    QString moneta = QStringLiteral("E");
    double scontoTestata = 0;    // the header's usual discount, percent
    bool prezziIvati = false;    // row prices include VAT
    int tipoCalcolo = CalcoloFormato;
};

// Each line's taxable amount, once VAT is taken out of inclusive prices and the header discount
// applied, is a whole cent (lire: a whole lira), halves away from zero, before the charges are
// added and its tax is computed.
RiepilogoIVA CalcolaRiepilogoIVA(const VociDocumento& voci, const ParametriRiepilogo& p, const AliquoteIVA& aliquote);

// The charges of a document window: the expenses of the summary are transport and packing plus
// bank charges unless "Spese banca esenti IVA" is on.
struct SpeseDocumento {
    Importo trasportoImballo;
    Importo banca;
    Importo bolli;
};
Importo SpeseRiepilogo(const SpeseDocumento& spese, bool speseBancaEsenti);

// What the summary of a document window takes from its header: its charges (blank counts 0), the
// option "Spese banca esenti IVA", its currency and its usual discount (windows without charges
// or discount leave them 0).
struct TestataRiepilogo {
    SpeseDocumento spese;
    bool speseBancaEsenti = false;
    ::Moneta moneta = ::Moneta::Euro;
    double scontoTestata = 0;
};
RiepilogoIVA CalcolaRiepilogoIVADocumento(const VociDocumento& voci, const TestataRiepilogo& testata, bool prezziIvati,
                                          int tipoCalcolo, const AliquoteIVA& aliquote);

// The net goods: the sum of the row amounts; with VAT-inclusive prices the taxable amounts of
// the summary without charges and discount (rows without VAT code are left out).
Importo TotaleImportoRighe(const VociDocumento& voci, const QString& moneta, bool prezziIvati, int tipoCalcolo,
                           const AliquoteIVA& aliquote);
// The net goods after the header discount, as the VAT summary splits them: the discounted
// taxable amount of each VAT code, charges left out, plus the rows without a VAT code
// discounted and rounded as one (with VAT-inclusive prices those rows are not counted).
Importo NettoMerceScontata(const VociDocumento& voci, const QString& moneta, double scontoTestata, bool prezziIvati,
                           int tipoCalcolo, const AliquoteIVA& aliquote);
// An amount beyond what the program counts (about 922 thousand billion), refused where it is typed.
inline const QString TestoImportoTroppoGrande = QStringLiteral("Importo troppo grande");
// True when every row's amount, the net goods with the charges, the VAT summary and the total
// with its VAT stay within the money range.
bool ImportiNeiLimiti(const VociDocumento& voci, const ParametriRiepilogo& p, const AliquoteIVA& aliquote);

// The total of an invoice: net goods after the discount, bank, transport and stamp charges and
// the VAT of the summary.
Importo TotaleDocumento(const Importo& nettoMerce, const SpeseDocumento& spese, const RiepilogoIVA& riepilogo);

}  // namespace modImportiRiga
