/*
 * Builds the page header and the body of a period list for one kind of document. Interrogazione
 * composes a single statement from the request, and ScriviElenco walks its cursor once, placing
 * cells by character position and adding up the sums as it goes. The column enums must follow the
 * order of the SELECT, and the headings, rule length and title blanks must follow the column
 * positions, so a change to one has to be carried to the others. Party subtotals come out when the
 * party changes from one row to the next, which gathers whole parties only if the request also
 * sorts by party.
 */
#include "documents/EleBollFatt.h"

#include <QtMath>

#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"

namespace EleBollFatt {

namespace {

using modStampa::Allinea;
using modStampa::ColonnaStampa;
using modStampa::Formato;

// The fixed texts of a kind's list and the blanks that place its title on the header line.
struct Tipologia {
    TipoDocumento tipo;
    const char* titolo;
    const char* guida;
    int iniziali;        // blanks before the title's words
    const char* parole;
    int primaPagina;     // blanks before "Pag. @@@"
};

// The blanks make the printed title end exactly with the rule. For invoices 17 blanks, 19
// characters of words, 10 + 4 + 10 for the period, 17 blanks and 8 for the page marker make 85;
// for delivery notes 12 + 34 + 24 + 13 + 8 make 91. New words need their blanks counted again.
constexpr Tipologia Tipologie[] = {
    {TipoDocumento::Ddt, "Elenco documenti di trasporto", "ElencoDdt.htm", 12, "ELENCO DOCUMENTI DI TRASPORTO DAL ", 13},
    {TipoDocumento::Fattura, "Elenco fatture", "ElencoFatture.htm", 17, "ELENCO FATTURE DAL ", 17},
    {TipoDocumento::FatturaAcc, "Elenco fatture accompagnatorie", "ElencoFattAcc.htm", 9, "ELENCO FATTURE ACCOMPAGNATORIE DAL ", 9},
    {TipoDocumento::OrdineFornitore, "Elenco ordini fornitore", "ElencoOrdiniFornitore.htm", 12, "ELENCO ORDINI FORNITORE DAL ", 13},
    {TipoDocumento::Preventivo, "Elenco preventivi", "ElencoPreventivi.htm", 15, "ELENCO PREVENTIVI DAL ", 16},
    {TipoDocumento::OrdineCliente, "Elenco ordini cliente", "ElencoOrdCli.htm", 13, "ELENCO ORDINI CLIENTE DAL ", 14},
    {TipoDocumento::DocGenerico, "Elenco documenti generici", "ElencoDocumentiGenerici.htm", 11, "ELENCO DOCUMENTI GENERICI DAL ", 12},
};

const Tipologia& Di(TipoDocumento tipo)
{
    for (const Tipologia& t : Tipologie)
        if (t.tipo == tipo)
            return t;
    // A kind without an entry falls back to the invoices, which must therefore stay second in the
    // table.
    return Tipologie[1];
}

// The length is the last position used by the columns of ScriviElenco: the total starts at 73 and
// is 13 wide, so it ends at 85, and the invoice year of a delivery note ends at 91. The
// withholding column adds a blank and 13 characters, up to 99.
int LunghezzaLinea(const Richiesta& r)
{
    if (r.tipo == TipoDocumento::Ddt)
        return 91;
    int n = 85;
    if (r.tipo == TipoDocumento::Fattura && r.ritenute)
        n += 14;
    if (r.tipo == TipoDocumento::Fattura && r.condizioniPagamento)
        n += 31;
    return n;
}

QString Giorno(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The columns of a list line.
ColonnaStampa Colonna(int inizio, int larghezza, Formato formato, Allinea allinea = Allinea::Destra, int decimali = 0)
{
    ColonnaStampa c;
    c.Inizio = inizio;
    c.Larghezza = larghezza;
    c.Tipo = formato;
    c.Allineamento = allinea;
    c.Decimali = decimali;
    return c;
}

// The statement of the list: the kind's headers with the party's short name, and the billing
// invoices of delivery notes or the payment terms of invoices; every value bound.
std::pair<QString, QVariantList> Interrogazione(const Richiesta& r)
{
    const TipologiaDocumento& k = TipiDocumento::Di(r.tipo);
    const bool bolle = r.tipo == TipoDocumento::Ddt;
    const bool fatture = r.tipo == TipoDocumento::Fattura;
    // The first four columns are common to every kind and the others are appended after them; the
    // enums below number them in this same order.
    QString sql = QStringLiteral("SELECT t.Numero, t.Data, c.nomeAbituale, t.IdClifor");
    if (bolle)
        sql += QStringLiteral(", t.NColli, t.Peso, t.Causale, f.Numero, f.Anno, a.Numero, a.Anno");
    else
        sql += QStringLiteral(", t.ImportoTotale, t.ImportoIVA");
    if (fatture)
        sql += QStringLiteral(", t.TipoDocumento, t.UsaRitenutaAcconto, t.ImportoRitAcc, p.Descrizione");
    // The inner join leaves out a document whose party row is missing, while the outer joins below
    // keep delivery notes not yet billed and invoices without payment terms.
    sql += QStringLiteral(" FROM ") + k.Testata() + QStringLiteral(" t JOIN CliFor c ON c.idCliFor = t.IdClifor");
    if (bolle)
        sql += QStringLiteral(" LEFT JOIN TestataFatture f ON f.IdDocumento = t.idFattura"
                              " LEFT JOIN TestataFattAcc a ON a.IdDocumento = t.idFattAcc");
    if (fatture)
        sql += QStringLiteral(" LEFT JOIN CondPag p ON p.idCondPag = t.idCondPag");
    sql += QStringLiteral(" WHERE t.Data >= ? AND t.Data <= ?");
    // Both ends of the period are included. Values are bound by position, so each condition added
    // below must append its value at the same time.
    QVariantList valori{r.dal.toString(Qt::ISODate), r.al.toString(Qt::ISODate)};
    if (r.idCliFor) {
        sql += QStringLiteral(" AND t.IdClifor = ?");
        valori << *r.idCliFor;
    }
    if (fatture && !r.tipoCliente.isEmpty()) {
        sql += QStringLiteral(" AND c.Tipo = ?");
        valori << r.tipoCliente;
    }
    if (r.tipo == TipoDocumento::OrdineCliente && r.soloDaEvadere) {
        sql += QStringLiteral(" AND t.Evaso = ?");
        valori << QStringLiteral("N");
    }
    // ScriviElenco closes a subtotal at each change of party: sorted by date, a party that comes
    // back later gets another subtotal.
    sql += r.perCliFor ? QStringLiteral(" ORDER BY c.nomeAbituale, t.Data, t.Numero") : QStringLiteral(" ORDER BY t.Data, t.Numero");
    return {sql, valori};
}

// Columns of the cursor.
enum : int { cNumero, cData, cNome, cIdCliFor, cPrimoProprio };
// Both sets start at 4, right after the shared columns, so the same number means packages for a
// delivery note and the taxable amount for the other kinds. The columns from cTipoDocumento on
// exist only in the statement for invoices.
enum : int { cColli = cPrimoProprio, cPeso, cCausale, cNumeroFattura, cAnnoFattura, cNumeroFattAcc, cAnnoFattAcc };
enum : int { cImponibile = cPrimoProprio, cIVA, cTipoDocumento, cUsaRitenuta, cRitenuta, cCondPag };

// A number that cannot be turned into an amount counts as zero instead of stopping the list.
Importo Reale(const db::Cursore& k, int colonna) { return Importo::DaDouble(k.Reale(colonna)).value_or(Importo()); }

}  // namespace

QString Titolo(Contesto& ctx, TipoDocumento tipo)
{
    // Where the options give delivery notes another plural name, the caption uses it in lower
    // case; the printed title keeps the words of the table.
    if (tipo == TipoDocumento::Ddt && !ctx.Impostazioni.NomeSostitutivoDDTPlurale.isEmpty())
        return QStringLiteral("Elenco ") + ctx.Impostazioni.NomeSostitutivoDDTPlurale.toLower();
    return QString::fromUtf8(Di(tipo).titolo);
}

QString ArgomentoGuida(TipoDocumento tipo) { return QString::fromUtf8(Di(tipo).guida); }

QStringList Intestazione(Contesto& ctx, const Richiesta& r, bool stampante)
{
    const Tipologia& t = Di(r.tipo);
    const int lunghezza = LunghezzaLinea(r);
    const QString linea(lunghezza, u'-');
    const QString ditta = modLetture::RagioneSocialeDitta(ctx.Db());
    const QString oggi = Giorno(modDate::DataLavoro(ctx));
    // The date is pushed to the right end of the rule: with 85 characters, a name of 20 and a date
    // of 10 there are 55 blanks. A name too long for the line gives a negative count, taken as
    // none, and the date then follows it directly.
    const qsizetype spazi = lunghezza - ditta.size() - oggi.size();
    const QString prima = ditta + QString(spazi > 0 ? spazi : 0, u' ') + oggi;

    // The withholding column widens the rule to 99, so the title has its own blanks: 24 + 19 + 24
    // + 24 + 8 = 99. The payment terms column does not move the title.
    const bool conRitenute = r.tipo == TipoDocumento::Fattura && r.ritenute;
    QString titolo = QString(conRitenute ? 24 : t.iniziali, u' ') + QString::fromUtf8(t.parole) + Giorno(r.dal) +
                     QStringLiteral(" AL ") + Giorno(r.al);
    if (stampante)
        titolo += QString(conRitenute ? 24 : t.primaPagina, u' ') + modStampa::SegnapostoPagina();

    // The headings are spaced by hand to match the columns of ScriviElenco: the date starts at 8,
    // the party at 19, and "Imponibile" ends at 57 like the amounts under it.
    QString colonne;
    if (r.tipo == TipoDocumento::Ddt)
        colonne = QStringLiteral("Numero Data       Cliente                     Colli    Peso Causale                 Fattura");
    else if (r.tipo == TipoDocumento::OrdineFornitore)
        colonne = QStringLiteral("Numero Data       Fornitore                    Imponibile        I.V.A.        Totale");
    else
        colonne = QStringLiteral("Numero Data       Cliente                      Imponibile        I.V.A.        Totale");
    if (r.tipo == TipoDocumento::Fattura) {
        if (r.ritenute)
            colonne += QStringLiteral("  Rit. acconto");
        if (r.condizioniPagamento)
            colonne += QStringLiteral(" Condizioni di pagamento");
    }
    return {prima, linea, titolo, linea, colonne, linea};
}

void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file, const Richiesta& r)
{
    const bool bolle = r.tipo == TipoDocumento::Ddt;
    const bool fatture = r.tipo == TipoDocumento::Fattura;
    // The two invoice options are ignored for the other kinds, whose statements lack those
    // columns.
    const bool ritenute = fatture && r.ritenute;
    const bool condizioni = fatture && r.condizioniPagamento;
    const bool soloTotali = r.totali == Totali::Solo;
    // The party change is followed for both ways of showing subtotals; without them the rows are
    // simply listed.
    const bool rotture = r.totali != Totali::Nessuno;
    const int decimali = ctx.Opzioni.MonetaDefault == u"L" ? 0 : 2;

    // Positions count from 1 and leave a blank between neighbours: 6 characters from 1, then the
    // date from 8. Delivery notes use other columns from 45 on, in place of the amounts.
    const ColonnaStampa numero = Colonna(1, 6, Formato::Numero);
    const ColonnaStampa data = Colonna(8, 10, Formato::Data, Allinea::Sinistra);
    const ColonnaStampa nome = Colonna(19, 25, Formato::Testo, Allinea::Sinistra);
    const ColonnaStampa imponibile = Colonna(45, 13, Formato::Importo, Allinea::Destra, decimali);
    const ColonnaStampa iva = Colonna(59, 13, Formato::Importo, Allinea::Destra, decimali);
    const ColonnaStampa totale = Colonna(73, 13, Formato::Importo, Allinea::Destra, decimali);
    const ColonnaStampa ritenuta = Colonna(87, 13, Formato::Importo, Allinea::Destra, decimali);
    ColonnaStampa pagamento = Colonna(87, 0, Formato::Testo, Allinea::Sinistra);
    pagamento.Intera = true;
    const ColonnaStampa colli = Colonna(45, 7, Formato::Numero);
    const ColonnaStampa peso = Colonna(53, 7, Formato::Numero);
    const ColonnaStampa causale = Colonna(61, 20, Formato::Testo, Allinea::Sinistra);
    // The two kinds of invoice share positions 82 to 91: either five digits, "/" and the year, or
    // four digits, "A/" and the year. Number 123 of 2024 comes out as "123/2024" or "123A/2024",
    // with the years aligned.
    const ColonnaStampa fattura = Colonna(82, 5, Formato::Numero);
    const ColonnaStampa fattAcc = Colonna(82, 4, Formato::Numero);
    const ColonnaStampa barra = Colonna(87, 1, Formato::Testo, Allinea::Sinistra);
    const ColonnaStampa barraAcc = Colonna(86, 2, Formato::Testo, Allinea::Sinistra);
    const ColonnaStampa annoFattura = Colonna(88, 4, Formato::Numero);

    modStampa::Impaginatore righe(file);
    const auto testo = [&](const QString& t, int inizio) {
        ColonnaStampa c = Colonna(inizio, 0, Formato::Testo, Allinea::Sinistra);
        c.Intera = true;
        righe.Testo(c, t);
    };
    // Three runs of 13 dashes with a blank between them: written from 45, they fall under the
    // columns at 45, 59 and 73.
    const QString trattini = QStringLiteral("------------- ------------- -------------");
    const auto importi = [&](const Importo& a, const Importo& b, const Importo& rit) {
        righe.Importo(imponibile, a);
        righe.Importo(iva, b);
        righe.Importo(totale, a + b);
        if (ritenute)
            righe.Importo(ritenuta, rit);
    };

    // The first three sums belong to the current party and restart at each change; the others run
    // over the whole list. `precedente` stays false until a row has been read, so that no subtotal
    // comes out before the first one.
    Importo parteImponibile, parteIva, parteRitenuta;
    Importo totImponibile, totIva, totRitenuta;
    qint64 totColli = 0;
    double totPeso = 0;
    bool precedente = false;
    qint64 idPrecedente = 0;
    QString nomePrecedente;

    // Closes the party just ended. With all lines shown it writes dashes, the sums and an empty
    // line; with subtotals alone, one line with the name. The name comes from `nomePrecedente`
    // because the cursor may already stand on the next party.
    const auto subtotale = [&] {
        if (r.totali == Totali::Tutti) {
            testo(trattini, 45);
            if (ritenute)
                testo(QString(13, u'-'), 87);
            righe.ScriviRigaLibera();
        }
        if (soloTotali)
            righe.Testo(nome, nomePrecedente);
        importi(parteImponibile, parteIva, parteRitenuta);
        righe.ScriviRigaLibera();
        if (r.totali == Totali::Tutti)
            righe.ScriviRigaLibera();
    };

    const auto [sql, valori] = Interrogazione(r);
    db::Cursore k(ctx.Db(), sql);
    k.Esegui(valori);
    while (k.Successiva()) {
        // The change is checked before the row is added to the sums, so the row that opens a new
        // party does not end up in the subtotal of the one before.
        if (rotture) {
            const qint64 id = k.Intero(cIdCliFor);
            if (!precedente || id != idPrecedente) {
                if (precedente)
                    subtotale();
                parteImponibile = parteIva = parteRitenuta = Importo();
                idPrecedente = id;
                nomePrecedente = k.Testo(cNome);
            }
            precedente = true;
        }
        if (!soloTotali) {
            righe.Numero(numero, k.Intero(cNumero));
            righe.Data(data, k, cData);
            righe.Testo(nome, k, cNome);
        }
        if (bolle) {
            righe.Numero(colli, k.Intero(cColli));
            // Each weight is rounded only for its cell, while the sum keeps the decimals and is
            // rounded once at the end: three notes of 0.4 show 0 each and a total of 1.
            righe.Numero(peso, qRound64(k.Reale(cPeso)));
            righe.Testo(causale, k, cCausale);
            // The ordinary invoice is looked at first and the accompanying one only in its
            // absence; a note not yet billed leaves these columns blank.
            if (!k.Nullo(cNumeroFattura)) {
                righe.Numero(fattura, k.Intero(cNumeroFattura));
                righe.Testo(barra, u"/");
                righe.Numero(annoFattura, k.Intero(cAnnoFattura));
            } else if (!k.Nullo(cNumeroFattAcc)) {
                righe.Numero(fattAcc, k.Intero(cNumeroFattAcc));
                righe.Testo(barraAcc, u"A/");
                righe.Numero(annoFattura, k.Intero(cAnnoFattAcc));
            }
            totColli += k.Intero(cColli);
            totPeso += k.Reale(cPeso);
        } else {
            Importo a = Reale(k, cImponibile);
            Importo b = Reale(k, cIVA);
            // Credit notes subtract.
            if (fatture && k.TestoUtf8(cTipoDocumento) != "F") {
                a = -a;
                b = -b;
            }
            // The withholding needs both the column in the request and "S" on the invoice;
            // otherwise the cell stays blank and zero goes into the sums.
            const bool conRitenuta = ritenute && k.TestoUtf8(cUsaRitenuta) == "S";
            const Importo rit = conRitenuta ? Reale(k, cRitenuta) : Importo();
            if (!soloTotali) {
                righe.Importo(imponibile, a);
                righe.Importo(iva, b);
                righe.Importo(totale, a + b);
                if (conRitenuta)
                    righe.Importo(ritenuta, rit);
                if (condizioni && !k.Nullo(cCondPag))
                    righe.Testo(pagamento, k, cCondPag);
            }
            // The sums grow even when the single lines are not printed, since the subtotals and
            // the grand total depend on them.
            parteImponibile += a;
            parteIva += b;
            parteRitenuta += rit;
            totImponibile += a;
            totIva += b;
            totRitenuta += rit;
        }
        if (!soloTotali)
            righe.ScriviRiga();
    }
    // The last party has no following row to close it, so its subtotal is written here; a list
    // without rows has none.
    if (rotture && precedente)
        subtotale();

    // The closing sums are written even when no document was found. The dashes need a line of
    // their own, written out before the sums are placed in the same columns.
    if (bolle) {
        testo(QStringLiteral("------- -------"), 45);
        righe.ScriviRigaLibera();
        righe.Numero(colli, totColli);
        righe.Numero(peso, qRound64(totPeso));
        righe.ScriviRigaLibera();
    } else {
        testo(trattini, 45);
        if (ritenute)
            testo(QString(13, u'-'), 87);
        righe.ScriviRigaLibera();
        importi(totImponibile, totIva, totRitenuta);
        righe.ScriviRigaLibera();
    }
}

}  // namespace EleBollFatt
