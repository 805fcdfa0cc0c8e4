#include "warehouse/Articolo.h"

#include <QHash>
#include <QSet>
#include <functional>

#include "accounting/ValoriDb.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Decimale.h"
#include "warehouse/modMagazzino.h"

namespace C = Colonne::Magazzino;
namespace L = Colonne::LinkMagazzinoFornitori;
using contabilita::DataDaDb;
using contabilita::DataDb;
using contabilita::DataOraDaDb;
using contabilita::DataOraDb;
using modTesto::StringaVuota;

namespace {

QVariant Testo(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }
QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }
double Numero(const QVariant& v) { return v.isNull() ? 0 : v.toDouble(); }
QVariant Id(const QVariant& v) { return v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toLongLong()); }

// Each column the article window writes, with the field it comes from and goes to.
struct Campo {
    QLatin1String colonna;
    std::function<QVariant(const Articolo&)> valore;
    std::function<void(Articolo&, const QVariant&)> imposta;
};

#define TESTO(col) Campo{C::col, [](const Articolo& a) { return Testo(a.col); }, [](Articolo& a, const QVariant& v) { a.col = Testo(v); }}
#define NUMERO(col) Campo{C::col, [](const Articolo& a) { return QVariant(a.col); }, [](Articolo& a, const QVariant& v) { a.col = Numero(v); }}
#define ID(col) Campo{C::col, [](const Articolo& a) { return Id(a.col); }, [](Articolo& a, const QVariant& v) { a.col = Id(v); }}
#define RICARICO(col, i) Campo{C::col, [](const Articolo& a) { return QVariant(a.Ricar[i]); }, [](Articolo& a, const QVariant& v) { a.Ricar[i] = Numero(v); }}

const QList<Campo>& Campi()
{
    static const QList<Campo> campi = {
        TESTO(Codice), TESTO(Famiglia), TESTO(UM), TESTO(Descrizione),
        Campo{C::Barcode, [](const Articolo& a) { return modTesto::StringaANull(a.Barcode.trimmed()); },
              [](Articolo& a, const QVariant& v) { a.Barcode = Testo(v); }},
        TESTO(Collocazione), NUMERO(PrezzoListino),
        // What Scrivi stores is the reference purchase cost of the links as they are now.
        Campo{C::PrezzoNetto, [](const Articolo& a) { return QVariant(a.CostoRiferimento()); },
              [](Articolo& a, const QVariant& v) { a.PrezzoNetto = Numero(v); }},
        ID(idTabIVA), ID(idProduttore), NUMERO(ScortaMinima), NUMERO(QRiordino), NUMERO(Qconfezione), NUMERO(QImpegnata),
        TESTO(Note),
        Campo{C::Note2Descr, [](const Articolo& a) { return QVariant(a.Note2Descr ? 1 : 0); },
              [](Articolo& a, const QVariant& v) { a.Note2Descr = v.toInt() != 0; }},
        RICARICO(Ricar1, 0), RICARICO(Ricar2, 1), RICARICO(Ricar3, 2), RICARICO(Ricar4, 3), NUMERO(provvigione),
        Campo{C::UltimaModifica, [](const Articolo& a) { return DataOraDb(a.UltimaModifica); },
              [](Articolo& a, const QVariant& v) { a.UltimaModifica = DataOraDaDb(v); }},
    };
    return campi;
}

#undef TESTO
#undef NUMERO
#undef ID
#undef RICARICO

QStringList NomiColonne()
{
    QStringList c;
    for (const Campo& f : Campi())
        c << f.colonna;
    return c;
}

QList<RigaFornitoreArticolo> LeggiFornitori(db::Connessione& c, const QString& codice)
{
    const auto righe = c.Righe(QStringLiteral("SELECT l.idMagazzinoFornitori, l.IdClifor, l.CodiceArticolo, c.nomeAbituale, "
                                              "l.Preferenziale, l.Sc1, l.Sc2, l.Sc3, l.PrezzoNetto, l.CodPForn, l.UltimoCarico "
                                              "FROM LinkMagazzinoFornitori l LEFT JOIN CliFor c ON c.idCliFor = l.IdClifor "
                                              "WHERE l.CodiceArticolo = ? ORDER BY l.Preferenziale DESC, c.nomeAbituale, "
                                              "l.idMagazzinoFornitori"),
                               {codice});
    QList<RigaFornitoreArticolo> fornitori;
    for (const QVariantList& r : righe) {
        RigaFornitoreArticolo f;
        f.idMagazzinoFornitori = r.at(0);
        f.IdClifor = r.at(1).isNull() ? -1 : r.at(1).toInt();
        f.CodiceArticolo = Testo(r.at(2));
        f.NomeAbituale = Testo(r.at(3));
        f.Preferenziale = Testo(r.at(4)) == u"S" ? QStringLiteral("S") : QStringLiteral("N");
        f.Sc1 = Numero(r.at(5));
        f.Sc2 = Numero(r.at(6));
        f.Sc3 = Numero(r.at(7));
        f.PrezzoNetto = Numero(r.at(8));
        f.CodPForn = Testo(r.at(9));
        f.UltimoCarico = DataDaDb(r.at(10));
        fornitori << f;
    }
    return fornitori;
}

bool Preferito(const RigaFornitoreArticolo& f) { return f.Preferenziale == u"S"; }

}  // namespace

Articolo Articolo::Nuovo() { return Articolo(); }

std::optional<Articolo> Articolo::Leggi(Contesto& c, const QString& codice) { return Leggi(c.Db(), codice); }

std::optional<Articolo> Articolo::Leggi(db::Connessione& c, const QString& codice)
{
    QStringList colonne = NomiColonne();
    colonne << C::Giacenza;
    const auto riga = Record::LeggiRiga(c, Tabelle::Magazzino, C::Codice, codice, colonne);
    if (!riga)
        return std::nullopt;
    Articolo a;
    QVariantList letti = *riga;
    a.Giacenza = Numero(letti.takeLast());
    for (int i = 0; i < Campi().size(); ++i)
        Campi().at(i).imposta(a, letti.at(i));
    a.m_letti = letti;
    a.m_codiceLetto = a.Codice;
    a.Fornitori = LeggiFornitori(c, a.Codice);
    return a;
}

double Articolo::CostoRiferimento(const QList<RigaFornitoreArticolo>& fornitori, double prezzoListino)
{
    if (fornitori.size() == 1)
        return fornitori.first().PrezzoNetto;
    for (const RigaFornitoreArticolo& f : fornitori)
        if (Preferito(f))
            return f.PrezzoNetto;
    return prezzoListino;
}

double Articolo::CostoNetto(Contesto& c, double prezzoListino, double sc1, double sc2, double sc3)
{
    using decimale::Numero;
    auto numero = [](double v) { return decimale::DaDouble(v).value_or(Numero{}); };
    // a·b exactly; factors beyond 38 digits first lose what lies past the 18th decimal.
    auto per = [](const Numero& a, const Numero& b) {
        try {
            return modMagazzino::Prodotto(a, b);
        } catch (const std::overflow_error&) {
            auto corto = [](const Numero& n) {
                return Numero{decimale::Riscala(n, 18, decimale::Regola::MetaLontanoDaZero).value_or(0), 18};
            };
            return modMagazzino::Prodotto(corto(a), corto(b));
        }
    };
    Numero netto = numero(prezzoListino);
    for (const double sconto : {sc1, sc2, sc3}) {
        const Numero s = numero(sconto);
        // (100 - s) / 100
        netto = per(netto, Numero{decimale::Potenza10(s.scala + 2) - s.cifre, s.scala + 2});
    }
    const int decimali = c.Opzioni.MonetaDefault == u"L" ? 2 : c.Decimali.Costi;
    const auto r = decimale::Riscala(netto, decimali, decimale::Regola::MetaLontanoDaZero);
    return r ? decimale::ToDouble(Numero{*r, decimali}) : decimale::ToDouble(netto);
}

QString Articolo::TestoCodiceMancante() { return QStringLiteral("Codice mancante"); }
QString Articolo::TestoDescrizioneMancante() { return QStringLiteral("Descrizione mancante"); }
QString Articolo::TestoIvaMancante() { return QStringLiteral("Codice I.V.A. mancante"); }
QString Articolo::TestoCodiceGiaRegistrato() { return QStringLiteral("Codice articolo già registrato"); }
QString Articolo::TestoBarcodeGiaRegistrato() { return QStringLiteral("Codice a barre già registrato"); }

QString Articolo::TestoCodPFornGiaRegistrato(int riga)
{
    return QStringLiteral("Il codice presso fornitore per il fornitore numero ") + QString::number(riga)
           + QStringLiteral(" è già stato registrato per questo fornitore");
}

QString Articolo::TestoFornitoreMancante(int riga)
{
    return QStringLiteral("Manca il fornitore nella riga ") + QString::number(riga)
           + QStringLiteral(". E' necessario specificarlo o eliminare la riga. Per informazioni su come eliminare la riga "
                            "consultare la guida (pulsante ?).");
}

QString Articolo::TestoFornitoreRipetuto(int riga) { return QStringLiteral("Fornitore ripetuto nella riga ") + QString::number(riga); }

QString Articolo::TestoPiuPreferenziali()
{
    return QStringLiteral("Più di un fornitore è indicato come preferenziale: è necessario indicarne uno solo");
}

QString Articolo::TestoNessunPreferenziale()
{
    return QStringLiteral("E' necessario specificare un fornitore preferenziale (\"S\" nella colonna \"Prefer.\")");
}

Esiti Articolo::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    db::Connessione& d = c.Db();
    if (StringaVuota(Codice)) {
        e.Rifiuta(TestoCodiceMancante(), C::Codice);
        return e;
    }
    if (StringaVuota(Descrizione)) {
        e.Rifiuta(TestoDescrizioneMancante(), C::Descrizione);
        return e;
    }
    if (Id(idTabIVA).isNull()) {
        e.Rifiuta(TestoIvaMancante(), C::idTabIVA);
        return e;
    }
    if (Aggiunta()) {
        if (d.Valore(QStringLiteral("SELECT 1 FROM Magazzino WHERE Codice = ?"), {Codice}).isValid()) {
            e.Rifiuta(TestoCodiceGiaRegistrato(), C::Codice);
            return e;
        }
        if (!StringaVuota(Barcode)
            && d.Valore(QStringLiteral("SELECT 1 FROM Magazzino WHERE Barcode = ?"), {Barcode.trimmed()}).isValid()) {
            e.Rifiuta(TestoBarcodeGiaRegistrato(), C::Barcode);
            return e;
        }
    }
    QSet<qint32> visti;
    for (int i = 0; i < Fornitori.size(); ++i) {
        const RigaFornitoreArticolo& f = Fornitori.at(i);
        const int riga = i + 1;
        if (Aggiunta() && f.IdClifor != -1 && !StringaVuota(f.CodPForn)
            && d.Valore(QStringLiteral("SELECT 1 FROM LinkMagazzinoFornitori WHERE IdClifor = ? AND CodPForn = ?"),
                        {f.IdClifor, f.CodPForn.trimmed()})
                   .isValid()) {
            e.Rifiuta(TestoCodPFornGiaRegistrato(riga), QStringLiteral("Fornitori"));
            return e;
        }
        if (f.IdClifor == -1) {
            e.Rifiuta(TestoFornitoreMancante(riga), QStringLiteral("Fornitori"));
            return e;
        }
        // Two links to one supplier would leave the stock loads two rows to choose from.
        if (visti.contains(f.IdClifor)) {
            e.Rifiuta(TestoFornitoreRipetuto(riga), QStringLiteral("Fornitori"));
            return e;
        }
        visti.insert(f.IdClifor);
    }
    const auto preferiti = std::count_if(Fornitori.cbegin(), Fornitori.cend(), Preferito);
    if (preferiti > 1)
        e.Rifiuta(TestoPiuPreferenziali(), QStringLiteral("Fornitori"));
    else if (Fornitori.size() > 1 && preferiti == 0)
        e.Rifiuta(TestoNessunPreferenziale(), QStringLiteral("Fornitori"));
    return e;
}

Articolo::Scritto Articolo::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const QStringList colonne = NomiColonne();
    // The values written: the only link is the preferred one, whatever it was marked.
    Articolo scritto = *this;
    if (scritto.Fornitori.size() == 1)
        scritto.Fornitori.first().Preferenziale = QStringLiteral("S");
    scritto.UltimaModifica = contabilita::Adesso();
    QVariantList v;
    for (const Campo& f : Campi())
        v << f.valore(scritto);
    if (Aggiunta()) {
        Record::ScriviRiga(s, Tabelle::Magazzino, C::Codice, QVariant(), colonne, v);
    } else {
        Record::VerificaNonCambiato(s, Tabelle::Magazzino, C::Codice, m_codiceLetto, colonne, m_letti);
        // The links and the bills of materials follow the code through the schema's relations;
        // the stock journal is carried here, in the same unit.
        Record::ScriviRiga(s, Tabelle::Magazzino, C::Codice, m_codiceLetto, colonne, v);
        if (Codice != m_codiceLetto)
            s.Esegui(QStringLiteral("UPDATE GiornaleMagazzino SET Codice = ? WHERE Codice = ?"), {Codice, m_codiceLetto});
    }

    // The links are written anew; a stored link keeps its id and the last load date a stock
    // load may have set meanwhile.
    QHash<qint64, QVariant> ultimiCarichi;
    for (const QVariantList& r : s.Passo([&] {
             return s.Connessione().Righe(
                 QStringLiteral("SELECT idMagazzinoFornitori, UltimoCarico FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"),
                 {Codice});
         }))
        ultimiCarichi.insert(r.at(0).toLongLong(), r.at(1));
    s.Esegui(QStringLiteral("DELETE FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"), {Codice});
    for (const RigaFornitoreArticolo& f : std::as_const(scritto.Fornitori)) {
        QVariant id;
        QVariant ultimo = DataDb(f.UltimoCarico);
        if (!f.idMagazzinoFornitori.isNull() && ultimiCarichi.contains(f.idMagazzinoFornitori.toLongLong())) {
            id = f.idMagazzinoFornitori.toLongLong();
            ultimo = ultimiCarichi.value(id.toLongLong());
        }
        s.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (idMagazzinoFornitori, CodiceArticolo, IdClifor, "
                                "Preferenziale, Sc1, Sc2, Sc3, PrezzoNetto, CodPForn, UltimoCarico) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, Codice, f.IdClifor, f.Preferenziale == u"S" ? QStringLiteral("S") : QStringLiteral("N"), f.Sc1, f.Sc2,
                  f.Sc3, f.PrezzoNetto, modTesto::StringaANull(f.CodPForn.trimmed()), ultimo});
    }

    return {Codice, *Leggi(s.Connessione(), Codice)};
}

void Articolo::Applica(Contesto&, const Scritto& scritto) { *this = scritto.letto; }

double Articolo::CostoDistinta(db::Connessione& c, const QString& codice)
{
    return Numero(c.Valore(QStringLiteral("SELECT SUM(d.quantita * m.PrezzoNetto) FROM DistinteMagazzino d "
                                          "JOIN Magazzino m ON m.Codice = d.CodFiglio WHERE d.CodPadre = ?"),
                           {codice}));
}

namespace modPrezziArticolo {

namespace {

QString CodiceIva(Contesto& c, const QVariant& idTabIVA)
{
    if (!c.Opzioni.PrezziArticoliIVACompresa || Id(idTabIVA).isNull())
        return QString();
    return QString::number(idTabIVA.toLongLong());
}

}  // namespace

QString TestoRicaricoEccessivo() { return QStringLiteral("Ricarico eccessivo: verificare il prezzo digitato"); }
QString TestoRicaricoNegativo() { return QStringLiteral("Ricarico non corretto (negativo): verificare il prezzo digitato"); }
QString TestoScontoEccessivo() { return QStringLiteral("Sconto eccessivo: verificare il prezzo digitato"); }
QString TestoCostoZero()
{
    return QStringLiteral("Costo di acquisto mancante: impossibile calcolare il ricarico dal prezzo digitato");
}
QString TestoListinoZero()
{
    return QStringLiteral("Costo listino mancante: impossibile calcolare lo sconto dal prezzo digitato");
}

QString PrezzoFascia(Contesto& c, double ricarico, double costoRiferimento, double prezzoListino, const QVariant& idTabIVA)
{
    return modLetture::CalcolaPrezzoVendita(c, ricarico, costoRiferimento, prezzoListino, CodiceIva(c, idTabIVA), true);
}

RicaricoDaPrezzo RicaricoDaPrezzoDigitato(Contesto& c, const QString& prezzo, double costoRiferimento, double prezzoListino,
                                          const QVariant& idTabIVA)
{
    RicaricoDaPrezzo r;
    double netto;
    try {
        netto = modTesto::ValoreDouble(prezzo);
    } catch (const modTesto::ErroreValore&) {
        return r;
    }
    const bool sconto = c.Opzioni.LogicaCalcoloPrezzoDiVendita == u"S";
    // Only the mark-up is stored: a price with no cost under it to give one would be shown and
    // lost, so it is refused. A price of 0 is the one such a band shows anyway.
    const double base = sconto ? prezzoListino : costoRiferimento;
    if (base == 0) {
        if (netto != 0) {
            r.esito = RicaricoDaPrezzo::Esito::Rifiutato;
            r.messaggio = sconto ? TestoListinoZero() : TestoCostoZero();
        }
        return r;
    }
    const QString iva = CodiceIva(c, idTabIVA);
    if (!iva.isEmpty())
        netto /= (100 + modLetture::AliquotaIva(c.Db(), iva)) / 100;
    if (sconto) {
        r.ricarico = (prezzoListino - netto) / prezzoListino * 100;
        if (r.ricarico > 999) {
            r.esito = RicaricoDaPrezzo::Esito::Rifiutato;
            r.messaggio = TestoScontoEccessivo();
            return r;
        }
    } else {
        r.ricarico = (netto / costoRiferimento - 1) * 100;
        if (r.ricarico > 999 || r.ricarico < 0) {
            r.esito = RicaricoDaPrezzo::Esito::Rifiutato;
            r.messaggio = r.ricarico > 999 ? TestoRicaricoEccessivo() : TestoRicaricoNegativo();
            return r;
        }
    }
    r.esito = RicaricoDaPrezzo::Esito::Calcolato;
    return r;
}

}  // namespace modPrezziArticolo
