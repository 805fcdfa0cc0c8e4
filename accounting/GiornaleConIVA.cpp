#include "accounting/GiornaleConIVA.h"

#include <algorithm>

#include "core/modTesto.h"
#include "platform/Database.h"

namespace giornaleiva {

namespace {

// Rows that book something, balanced in the year's currency: no rows, rows without amounts
// and Dare apart from Avere are the refusals of the checks that follow.
bool InEsame(QList<RigaGiornale> righe, Moneta anno)
{
    if (modGiornale::ContaRigheGiornale(righe) == 0)
        return false;
    Importo dare, avere;
    for (const RigaGiornale& r : righe) {
        dare += modGiornale::Dare(r, anno);
        avere += modGiornale::Avere(r, anno);
    }
    return dare == avere && !dare.Zero();
}

QList<Importo> SaldiDeiLati(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno)
{
    QList<Importo> s;
    for (const Lato& l : atteso.Lati)
        s << Saldo(giornale, l.Conti, anno);
    return s;
}

// An amount with its side: "122,00 in dare".
QString ConLato(const Importo& saldo, Moneta anno)
{
    const QString testo = modTesto::FormattaImporto(saldo.Assoluto(), contabilita::CodiceMoneta(anno));
    if (saldo.Zero())
        return testo;
    return testo + (saldo.Segno() > 0 ? QStringLiteral(" in dare") : QStringLiteral(" in avere"));
}

// The first side the journal holds unlike the figures, as the question or the refusal names it.
std::optional<QString> LatoDiverso(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno)
{
    for (const Lato& l : atteso.Lati) {
        if ((l.Conti.isEmpty() && !l.AncheSenzaConti) || l.Saldi.isEmpty())
            continue;
        const Importo saldo = Saldo(giornale, l.Conti, anno);
        if (l.Saldi.contains(saldo))
            continue;
        const QString porta = l.Conti.isEmpty()
                                  ? QStringLiteral("manca ") + l.Nome
                                  : l.Nome + QStringLiteral(" (") + l.Conti.join(QStringLiteral(", ")) + QStringLiteral(") porta ")
                                        + ConLato(saldo, anno);
        return QStringLiteral("Nella registrazione contabile ") + porta + QStringLiteral(", ma ") + l.Figura + QStringLiteral(" è ")
               + ConLato(l.Saldi.first(), anno);
    }
    return std::nullopt;
}

// The journal's accounts among those of `sql` (one parameter before the accounts).
QStringList ContiTra(db::Connessione& c, const QString& sql, const QVariant& primo, const QList<RigaGiornale>& giornale)
{
    QStringList conti;
    for (const RigaGiornale& r : giornale)
        if (!r.idConto.trimmed().isEmpty() && !conti.contains(r.idConto.trimmed()))
            conti << r.idConto.trimmed();
    if (conti.isEmpty())
        return {};
    QStringList segnaposti;
    QVariantList valori{primo};
    for (const QString& conto : conti) {
        segnaposti << QStringLiteral("?");
        valori << conto;
    }
    QStringList trovati;
    for (const QVariantList& r : c.Righe(sql.arg(segnaposti.join(QLatin1Char(','))), valori))
        trovati << r.at(0).toString().trimmed();
    return trovati;
}

// The sides of the kind with their accounts among those of `righe` and their names, no amounts
// yet: the party's for purchases and sales, then the VAT's.
QList<Lato> LatiDelGenere(db::Connessione& c, const QString& tipoIVA, const QList<RigaGiornale>& righe, const QString& contoIvaVendite)
{
    const bool acquisto = tipoIVA == QLatin1String("A");
    QList<Lato> lati;
    if (acquisto || tipoIVA == QLatin1String("V")) {
        Lato parte;
        parte.Conti = ContiTra(c, QStringLiteral("SELECT idConto FROM PianoConti WHERE ClienteFornitore = ? AND idConto IN (%1)"),
                               acquisto ? QStringLiteral("F") : QStringLiteral("C"), righe);
        parte.Nome = acquisto ? QStringLiteral("il conto del fornitore") : QStringLiteral("il conto del cliente");
        parte.Figura = QStringLiteral("il totale");
        lati << parte;
    }
    Lato iva;
    iva.Conti = ContiTra(c,
                         QStringLiteral("SELECT DISTINCT TRIM(r.idConto) FROM ModelliRighe r JOIN ModelliTestata t ON t.idModello = r.idModello "
                                        "WHERE UPPER(TRIM(r.Tipo)) = 'IVA' AND t.TipoIVA = ? AND TRIM(r.idConto) IN (%1)"),
                         tipoIVA, righe);
    if (!acquisto && !contoIvaVendite.trimmed().isEmpty() && !iva.Conti.contains(contoIvaVendite.trimmed())
        && std::any_of(righe.cbegin(), righe.cend(), [&](const RigaGiornale& r) { return r.idConto.trimmed() == contoIvaVendite.trimmed(); }))
        iva.Conti << contoIvaVendite.trimmed();
    iva.Nome = QStringLiteral("il conto I.V.A.");
    iva.Figura = QStringLiteral("l'I.V.A. delle righe I.V.A.");
    lati << iva;
    return lati;
}

}  // namespace

bool StesseRighe(QList<RigaGiornale> a, QList<RigaGiornale> b)
{
    modGiornale::ContaRigheGiornale(a);
    modGiornale::ContaRigheGiornale(b);
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const RigaGiornale& x, const RigaGiornale& y) {
        return x.idConto.trimmed() == y.idConto.trimmed() && x.ImportoDare == y.ImportoDare && x.ImportoAvere == y.ImportoAvere
               && x.ImportoDareEuro == y.ImportoDareEuro && x.ImportoAvereEuro == y.ImportoAvereEuro && x.Descrizione == y.Descrizione
               && x.IdClifor == y.IdClifor && x.CDC.value_or(QString()).trimmed() == y.CDC.value_or(QString()).trimmed();
    });
}

QList<RigaGiornale> ConCentriETesti(const QList<RigaGiornale>& prima, QList<RigaGiornale> righe)
{
    QList<bool> presa(prima.size(), false);
    for (RigaGiornale& r : righe)
        for (qsizetype i = 0; i < prima.size(); ++i)
            if (!presa.at(i) && prima.at(i).idConto.trimmed() == r.idConto.trimmed()) {
                presa[i] = true;
                r.CDC = prima.at(i).CDC;
                r.Descrizione = prima.at(i).Descrizione;
                break;
            }
    return righe;
}

Importo Saldo(const QList<RigaGiornale>& righe, const QStringList& conti, Moneta anno)
{
    Importo t;
    for (const RigaGiornale& r : righe)
        if (conti.contains(r.idConto.trimmed()))
            t += modGiornale::Dare(r, anno) - modGiornale::Avere(r, anno);
    return t;
}

QList<Lato> LatiDelModello(db::Connessione& c, const QString& tipoIVA, const QList<RigaModello>& modello,
                           const QList<RigaGiornale>& righe, const QList<RigaGiornale>& giornale, const QString& contoIvaVendite,
                           Moneta anno)
{
    QList<Lato> lati = LatiDelGenere(c, tipoIVA, giornale + righe, contoIvaVendite);
    QStringList& iva = lati.last().Conti;
    for (qsizetype i = 0; i < modello.size() && i < righe.size(); ++i) {
        const QString conto = righe.at(i).idConto.trimmed();
        if (modello.at(i).Tipo == QLatin1String("IVA") && !conto.isEmpty() && !iva.contains(conto))
            iva << conto;
    }
    for (Lato& l : lati)
        l.Saldi = {Saldo(righe, l.Conti, anno)};
    return lati;
}

QList<Lato> LatiSenzaModello(db::Connessione& c, const QList<RigaGiornale>& giornale, const Figure& f, const QString& contoIvaVendite)
{
    const bool acquisto = f.TipoIVA == QLatin1String("A");
    // The party's side: Dare for a sale, Avere for a purchase; a credit note the other.
    const int segno = (acquisto ? -1 : 1) * (f.NotaAccredito ? -1 : 1);
    const auto lato = [segno](const Importo& v) { return segno > 0 ? v : -v; };
    QList<Lato> lati = LatiDelGenere(c, f.TipoIVA, giornale, contoIvaVendite);
    if (lati.size() > 1)
        lati.first().Saldi = {lato(f.Totale)};
    Lato& iva = lati.last();
    iva.Saldi = {-lato(f.IVA)};
    // A template of one taxable and one VAT row moves the non-deductible tax onto the cost.
    if (!f.IVAIndetraibile.Zero())
        iva.Saldi << -lato(f.IVA - f.IVAIndetraibile);
    iva.AncheSenzaConti = true;
    return lati;
}

// ---- the record's journal ----

bool Seguito::Impronta::operator==(const Impronta& altra) const
{
    if (Righe.has_value() != altra.Righe.has_value() || (Righe && !StesseRighe(*Righe, *altra.Righe)))
        return false;
    return Attesi == altra.Attesi && Lati == altra.Lati;
}

Seguito::Impronta Seguito::ImprontaDi(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno)
{
    Impronta i;
    i.Righe = atteso.Righe;
    for (const Lato& l : atteso.Lati)
        i.Attesi << l.Saldi;
    i.Lati = SaldiDeiLati(giornale, atteso, anno);
    return i;
}

bool Seguito::TenutoCosi(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno) const
{
    return m_tenuto && *m_tenuto == ImprontaDi(giornale, atteso, anno);
}

void Seguito::Proposto(const QList<RigaGiornale>& righe) { m_proposto = righe; }

void Seguito::Letto(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno)
{
    m_proposto = atteso.Righe.value_or(QList<RigaGiornale>());
    m_tenuto.reset();
    // A stored record is checked again only from what it keeps: a template changed since, or a
    // journal stored before these checks, asks nothing until its figures change.
    if (atteso.Righe ? Discorde(giornale, atteso, anno).has_value() : Difforme(giornale, atteso, anno).has_value())
        m_tenuto = ImprontaDi(giornale, atteso, anno);
}

bool Seguito::DaSeguire(const QList<RigaGiornale>& giornale, const Atteso& atteso) const
{
    // Nothing proposed yet, or rows edited by hand (every row deleted too): left as they are.
    return atteso.Righe && !m_proposto.isEmpty() && StesseRighe(giornale, m_proposto) && !StesseRighe(giornale, *atteso.Righe);
}

std::optional<QString> Seguito::Discorde(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno) const
{
    if (!atteso.Righe || !InEsame(giornale, anno) || StesseRighe(giornale, m_proposto) || TenutoCosi(giornale, atteso, anno))
        return std::nullopt;
    // Any split of a side, a cost centre or a text leave the sides as the registers have them.
    return LatoDiverso(giornale, atteso, anno);
}

void Seguito::Tieni(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno)
{
    if (Discorde(giornale, atteso, anno))
        m_tenuto = ImprontaDi(giornale, atteso, anno);
}

std::optional<QString> Seguito::Difforme(const QList<RigaGiornale>& giornale, const Atteso& atteso, Moneta anno) const
{
    if (atteso.Righe || !InEsame(giornale, anno) || TenutoCosi(giornale, atteso, anno))
        return std::nullopt;
    if (const std::optional<QString> lato = LatoDiverso(giornale, atteso, anno))
        return *lato + QStringLiteral(": correggere le righe contabili prima di proseguire.");
    return std::nullopt;
}

}  // namespace giornaleiva
