/*
 * Turns the texts of a hand-typed stock movement into a booking. Valida judges the texts,
 * Movimento converts them into the arguments of the stock routine, and Registra passes these on
 * inside the caller's write unit. Movimento refuses nothing itself, so Valida has to run before
 * Registra. Valori and Ripristina save and restore part of the same values through numbered slots.
 */
#include "warehouse/modCaricoScarico.h"

#include <QDate>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Decimale.h"
#include "warehouse/Articolo.h"
#include "warehouse/modValoriMagazzino.h"

namespace modCaricoScarico {

namespace {

// The number a box shows ("1.234,50" -> 1234,5); what is not a number counts as 0.
decimale::Numero NumeroOZero(const QString& testo) { return modValoriMagazzino::Decimale(testo); }

// The whole part of the number a box shows.
qint64 Intero(const QString& testo)
{
    // Integer division drops the decimals towards zero: "12,7" is held as 127 with scale 1, and
    // 127 / 10 gives 12.
    const decimale::Numero n = NumeroOZero(testo);
    return qint64(n.cifre / decimale::Potenza10(n.scala));
}

// A typed date "dd/mm/yyyy"; invalid for a blank or unreadable text.
QDate Data(const QString& testo) { return QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy")); }


}  // namespace

// A refusal ends the checks, so the user gets one message at a time. The quantity is judged before
// the dates.
Esiti CaricoScarico::Valida(Domande& domande) const
{
    Esiti e;
    if (CodArt.isEmpty()) {
        e.Rifiuta(QStringLiteral("E' necessario specificare un articolo"), QStringLiteral("txtCodice"));
        return e;
    }
    if (!articoloValido) {
        e.Rifiuta(QString());
        return e;
    }
    if (Quantita.isEmpty()) {
        e.Rifiuta(QStringLiteral("Quantità mancante"), QStringLiteral("txtQMov"));
        return e;
    }
    const QString q = Quantita.trimmed();
    // The test counts characters, not magnitude: "999999" has six and passes, while "1234567" and
    // "100,000" have seven and raise the question. When Chiedi returns false, the date checks do
    // not run.
    if (q.size() > 6
        && !e.Chiedi(domande,
                     QStringLiteral("E' stata digitata una quantità molto grande (") + q
                         + QStringLiteral("): sei sicuro che il valore digitato sia corretto?\n\n"
                                          "Premere SI per proseguire, premere NO per modificare la quantità"),
                     QStringLiteral("txtQMov"), Predefinita::Si))
        return e;
    if (modTesto::StringaVuota(DataMovimento)) {
        e.Rifiuta(QStringLiteral("Data movimento mancante"), QStringLiteral("txtDataMov"));
        return e;
    }
    if (!modDate::DataValida(DataMovimento)) {
        e.Rifiuta(QStringLiteral("Data movimento non corretta"), QStringLiteral("txtDataMov"));
        return e;
    }
    // The document date is optional: a blank one passes here and becomes an invalid QDate in
    // Movimento.
    if (!modTesto::StringaVuota(DataDocumento) && !modDate::DataValida(DataDocumento))
        e.Rifiuta(QStringLiteral("Data documento non corretta"), QStringLiteral("txtDataDoc"));
    return e;
}

modMagazzino::MovimentoMagazzino CaricoScarico::Movimento(const QString& dataLavoro) const
{
    modMagazzino::MovimentoMagazzino m;
    m.Codice = CodArt;
    m.Quantita = modTesto::ValoreDecimale(Quantita);
    // A blank party and the default text "-1" both end up as -1.
    m.IdClifor = IdCliFor.trimmed().isEmpty() ? -1 : qint32(Intero(IdCliFor));
    m.NDocumento = NDocumento;
    m.DataDocumento = Data(DataDocumento);
    m.DataRegistrazione = Data(dataLavoro);
    m.DataMovimento = Data(DataMovimento);
    // The direction of the movement travels in the reason code alone; the quantity keeps the sign
    // it was typed with.
    m.idCausale = carico ? CausaleCarico : CausaleScarico;
    m.PrezzoListino = NumeroOZero(PrezzoListino);
    m.Sc1 = NumeroOZero(Sc1);
    m.Sc2 = NumeroOZero(Sc2);
    m.Sc3 = NumeroOZero(Sc3);
    m.PrezzoNetto = NumeroOZero(PrezzoNetto);
    m.AggiornaCostiPrezzi = AggiornaCostiPrezzi;
    m.NonAggiornareSconti = false;
    return m;
}

// The slot numbers must match those read by Ripristina. Slot 5 holds the search flag as "1" or
// "0".
modNumeriDocumento::ValoriCondivisi CaricoScarico::Valori() const
{
    modNumeriDocumento::ValoriCondivisi v;
    v[1] = DataMovimento;
    v[2] = IdCliFor;
    v[3] = NomeCliFor;
    v[4] = NDocumento;
    v[5] = CodPForn ? QStringLiteral("1") : QStringLiteral("0");
    v[6] = DataDocumento;
    return v;
}

// Leaves article, quantity, prices and discounts as they are. `carico` must be set before the
// call, because the search flag restored at the end depends on it.
void CaricoScarico::Ripristina(const modNumeriDocumento::ValoriCondivisi& v, const QString& dataLavoro)
{
    IdCliFor = v[2].isEmpty() ? QStringLiteral("-1") : v[2];
    NomeCliFor = v[3];
    NDocumento = v[4];
    DataMovimento = v[1].isEmpty() ? dataLavoro : v[1];
    DataDocumento = v[6].isEmpty() ? dataLavoro : v[6];
    // An empty slot reads as 0, hence false.
    CodPForn = carico && NumeroOZero(v[5]).cifre != 0;
}

bool Registra(modErroriCondivisione::Scrittura& s, Contesto& c, const CaricoScarico& m, const QString& dataLavoro, Esiti& avvisi)
{
    bool sottoScorta = false;
    // MovimentaMagazzino receives the flag as an argument, and its final value becomes the result.
    modMagazzino::MovimentaMagazzino(s, c, m.Movimento(dataLavoro), sottoScorta, avvisi);
    return sottoScorta;
}

QString CalcolaNetto(Contesto& c, const QString& listino, const QString& sc1, const QString& sc2, const QString& sc3)
{
    // Blank discounts enter the calculation as 0.
    const decimale::Numero netto =
        Articolo::CostoNetto(c, NumeroOZero(listino), NumeroOZero(sc1), NumeroOZero(sc2), NumeroOZero(sc3));
    return modTesto::FormattaPrezzo(c, netto, c.Opzioni.MonetaDefault);
}

QString TestoSottoScorta() { return QStringLiteral("ATTENZIONE: la giacenza di uno o più articoli è sotto la scorta minima"); }

}  // namespace modCaricoScarico
