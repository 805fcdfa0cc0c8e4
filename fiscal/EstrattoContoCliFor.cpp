/*
 * Writes the statements of account and the ledger cards of clients or suppliers as lines of fixed
 * columns. Both reports build their SELECT from Selezione and the FiltroCliFor pieces, then pass
 * the rows through Scrittore, which reads each into a Riga and lays it out on Colonne. The
 * statement holds a document's rows until it ends, because only its totals tell whether it is
 * printed; the cards print a row as soon as it is read. Both notice a new party or document by a
 * change of id between adjacent rows, so they depend on the ORDER BY of their queries.
 */
#include "fiscal/EstrattoContoCliFor.h"

#include <QList>

#include "accounting/modStampeContabili.h"
#include "core/Contesto.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Lettura.h"

namespace estrattoconto {

namespace {

using modStampa::Allinea;
using modStampa::ColonnaStampa;
using modStampa::Formato;

// The last column, Avere, starts at 110 and is 15 wide, so a full line ends at 110 + 15 - 1 = 124.
constexpr int Larghezza = 124;

// Positions in the SELECT list of Selezione, read by index: a column added or moved there must be
// added or moved here too. NumeroRiga is selected after ReverseCharge and has no entry, as it
// serves only the sort.
enum Campo {
    IdCliFor, Nome, DataCompetenza, DataArticolo, NDocumento, DataDocumento, DescrizioneArticolo, ProgrIVA, ContoDare,
    ContoAvere, Dare, Avere, DescrizioneRiga, IdTestata, TipoArticolo, IdPrimanota, ReverseCharge
};

// ISO text puts the year first, so dates compared as text fall in calendar order.
QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The columns of a row line, its second line and the totals.
struct Colonne {
    // Positions count from 1 with one blank between columns: Descrizione takes 45 to 74 and
    // Protocollo starts at 76. They have to agree with the column titles spelled out in
    // Intestazione.
    explicit Colonne(int decimali)
    {
        const auto importo = [&](const char* titolo, int inizio) {
            return ColonnaStampa{.Titolo = QLatin1String(titolo), .Larghezza = 15, .Allineamento = Allinea::Destra,
                                 .Tipo = Formato::ImportoNoZero, .Decimali = decimali, .Inizio = inizio};
        };
        DataComp = {.Larghezza = 10, .Inizio = 1};
        DataReg = {.Larghezza = 10, .Inizio = 12};
        Documento = {.Larghezza = 10, .Inizio = 23, .Intera = true};
        DataDoc = {.Larghezza = 10, .Inizio = 34};
        Descrizione = {.Larghezza = 30, .Inizio = 45};
        Protocollo = {.Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 76};
        Contropartita = {.Larghezza = 11, .Inizio = 82, .Intera = true};
        DareCol = importo("Dare", 94);
        AvereCol = importo("Avere", 110);
        Etichetta = {.Inizio = 45, .Intera = true};
        // 49 places from 45 end at 93, so a long row description stops just before the Dare
        // column.
        NotaRiga = {.Larghezza = 49, .Inizio = 45};
        Linea = {.Inizio = 1, .Intera = true};
        Trattini = {.Inizio = 94, .Intera = true};
    }
    ColonnaStampa DataComp, DataReg, Documento, DataDoc, Descrizione, Protocollo, Contropartita, DareCol, AvereCol, Etichetta,
        NotaRiga, Linea, Trattini;
};

// One journal row as it prints, its amounts already in the year's currency.
struct Riga {
    QString dataCompetenza, dataArticolo, nDocumento, dataDocumento, descrizione, contoDare, contoAvere, descrizioneRiga;
    qint64 progrIVA = 0;
    Importo dare, avere;
};

// Debit and credit are kept apart, not netted, because both are printed before their difference.
struct Totali {
    Importo dare, avere;
    void Aggiungi(const Importo& d, const Importo& a)
    {
        dare += d;
        avere += a;
    }
};

// Only the first ten characters count, so a time stored after the date does no harm: "2024-03-31
// 00:00:00" reads as 2024-03-31. Empty or unreadable text gives an empty cell.
QString DataTesto(const QString& iso)
{
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? modDate::DataInTesto(d) : QString();
}

// The columns every query selects, in the order of Campo.
QString Selezione(const modStampeContabili::Colonne& col, bool conReverseCharge)
{
    // The aliases are needed by the cards, whose ORDER BY follows a UNION ALL and has to name
    // result columns. When the reverse-charge test is not wanted, a constant 0 takes its place so
    // that the positions of Campo still hold.
    return QStringLiteral("SELECT CliFor.idCliFor AS idCliFor, CliFor.nomeAbituale AS nomeAbituale, "
                          "GiornaleTestata.DataCompetenza AS DataCompetenza, GiornaleTestata.DataArticolo, "
                          "PrimanotaDocumenti.NDocumento, PrimanotaDocumenti.DataDocumento AS DataDocumento, "
                          "GiornaleTestata.Descrizione, PrimanotaDocumenti.progrIVA, GiornaleTestata.ContoDare, "
                          "GiornaleTestata.ContoAvere, GiornaleRighe.%1, GiornaleRighe.%2, GiornaleRighe.Descrizione, "
                          "GiornaleTestata.idTestata AS idTestata, GiornaleTestata.Tipo, PrimanotaDocumenti.idPrimanota AS idPrimanota, ")
               .arg(col.Dare, col.Avere)
           + (conReverseCharge ? QStringLiteral("EXISTS (SELECT 1 FROM PrimanotaIVA INNER JOIN TabellaIVA ON TabellaIVA.idTabIVA = "
                                                "PrimanotaIVA.idTabIVA WHERE PrimanotaIVA.idPrimanota = PrimanotaDocumenti.idPrimanota "
                                                "AND UPPER(TabellaIVA.ReverseCharge) = 'S') ")
                               : QStringLiteral("0 "))
           + QStringLiteral(", GiornaleRighe.NumeroRiga AS NumeroRiga ");
}

// The report lines shared by the statement and the cards.
class Scrittore {
public:
    // Rows go through the Impaginatore, page breaks straight to the file beneath it. Each printing
    // method ends with ScriviRiga, so a break cannot fall inside a half-built row.
    Scrittore(modStampa::FileStampa& f, const Opzioni& o)
        : m_file(f), m_f(f), m_col(modStampeContabili::Colonne(o.Moneta).Decimali), m_decimali(modStampeContabili::Colonne(o.Moneta).Decimali)
    {
    }

    // Amounts are read as whole ten-thousandths and rounded row by row, before anything is added:
    // with two decimals 12345678 becomes 1234.5678 and then 1234.57.
    Riga Leggi(const db::Cursore& k) const
    {
        Riga r;
        r.dataCompetenza = k.Testo(DataCompetenza);
        r.dataArticolo = k.Testo(DataArticolo);
        r.nDocumento = k.Testo(NDocumento);
        r.dataDocumento = k.Testo(DataDocumento);
        r.descrizione = k.Testo(DescrizioneArticolo);
        r.progrIVA = k.Intero(ProgrIVA);
        r.contoDare = k.Testo(ContoDare);
        r.contoAvere = k.Testo(ContoAvere);
        r.descrizioneRiga = k.Testo(DescrizioneRiga);
        r.dare = Importo::DaDecimillesimi(k.Intero(Dare)).Arrotonda(m_decimali);
        r.avere = Importo::DaDecimillesimi(k.Intero(Avere)).Arrotonda(m_decimali);
        return r;
    }

    // The counter goes up at each call, so the first party has no page break before it even when
    // breaks are on.
    void ApriNominativo(const QString& nome)
    {
        if (m_nominativi++ > 0 && m_cambioPagina)
            m_file.ScriviSaltoPagina();
        Linea(QString(Larghezza, u'-'));
        Linea(nome);
        Linea(QString(nome.size(), u'-'));
    }

    void StampaRiga(const Riga& r)
    {
        modStampa::Impaginatore& f = m_f;
        f.Testo(m_col.DataComp, DataTesto(r.dataCompetenza));
        f.Testo(m_col.DataReg, DataTesto(r.dataArticolo));
        // Without a document number the document date and the protocol stay blank too. The cards
        // can meet such rows, since DaRiga also keeps articles that have no registration.
        const bool documento = !r.nDocumento.trimmed().isEmpty();
        if (documento) {
            f.Testo(m_col.Documento, r.nDocumento);
            f.Testo(m_col.DataDoc, DataTesto(r.dataDocumento));
        }
        f.Testo(m_col.Descrizione, r.descrizione);
        if (documento)
            f.Numero(m_col.Protocollo, r.progrIVA);
        // The counterpart is the account on the opposite side of the article: a row with no debit
        // is a credit row and shows ContoDare, the others show ContoAvere.
        f.Testo(m_col.Contropartita, r.dare.Zero() ? r.contoDare : r.contoAvere);
        f.Importo(m_col.DareCol, r.dare);
        f.Importo(m_col.AvereCol, r.avere);
        f.ScriviRiga();
        if (!r.descrizioneRiga.trimmed().isEmpty()) {
            f.Testo(m_col.NotaRiga, r.descrizioneRiga);
            f.ScriviRiga();
        }
    }

    // The dashes, the totals under their label and the balance on the larger side (an even
    // balance is a blank Avere cell).
    void ChiudiTotali(const QString& etichetta, const Totali& t)
    {
        // Two runs of 15 dashes and the blank between them cover 94 to 124, exactly the two amount
        // columns.
        m_f.Testo(m_col.Trattini, QStringLiteral("--------------- ---------------"));
        m_f.ScriviRiga();
        Importi(etichetta, t.dare, t.avere);
        m_f.Testo(m_col.Etichetta, QStringLiteral("Saldo"));
        // The smaller side is taken from the larger, so the balance is never negative: 500 debit
        // and 1220 credit print 720 under Avere.
        if (t.avere >= t.dare)
            m_f.Importo(m_col.AvereCol, t.avere - t.dare);
        else
            m_f.Importo(m_col.DareCol, t.dare - t.avere);
        m_f.ScriviRiga();
    }

    void Importi(const QString& etichetta, const Importo& dare, const Importo& avere)
    {
        m_f.Testo(m_col.Etichetta, etichetta);
        m_f.Importo(m_col.DareCol, dare);
        m_f.Importo(m_col.AvereCol, avere);
        m_f.ScriviRiga();
    }

    void RigaVuota() { m_f.ScriviRiga(); }
    void CambioPagina(bool si) { m_cambioPagina = si; }

private:
    void Linea(const QString& testo)
    {
        m_f.Testo(m_col.Linea, testo);
        m_f.ScriviRiga();
    }

    modStampa::FileStampa& m_file;
    modStampa::Impaginatore m_f;
    const Colonne m_col;
    const int m_decimali;
    int m_nominativi = 0;
    bool m_cambioPagina = false;
};

// CLIENTI is padded to the nine characters of FORNITORI, so the title has the same length for
// both.
QString Titolo(const QString& inizio, const Opzioni& o)
{
    return inizio + (o.Clienti ? QStringLiteral("CLIENTI  ") : QStringLiteral("FORNITORI")) + QStringLiteral(" DAL ")
           + modDate::DataInTesto(o.DataIni) + QStringLiteral(" AL ") + modDate::DataInTesto(o.DataFin);
}

QStringList Intestazione(const QString& titolo, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    QString prima = ragioneSociale;
    modStampa::AccodaInColonna(prima, modDate::DataInTesto(dataLavoro), Larghezza - 9);
    QString terza = titolo;
    if (stampante)
        terza += QString(32, u' ') + modStampa::SegnapostoPagina();
    const QString linea(Larghezza, u'-');
    return {prima, linea, terza, linea,
            QStringLiteral("Data comp. Data reg.  N. doc.    Data doc.  Descrizione                    Prot. Contropartita"
                           "          Dare           Avere"),
            linea};
}

// The reverse-charge correction of a supplier's purchase row: the VAT the transfer article
// debits the supplier with. The transfer article is the third one written after the purchase's
// own, leaving out the purchase's own payment articles, which the entry window writes before
// the reverse-charge ones.
class StornoReverseCharge {
public:
    // Articles of type 'M' of the same registration are skipped and OFFSET 2 takes the third of
    // the rest: after purchase 100 with its payment 101, the articles 102, 103 and 104 give 104.
    // Without COALESCE a NULL Tipo or idPrimanota could turn the NOT condition into NULL and drop
    // an article from the count.
    explicit StornoReverseCharge(db::Connessione& c)
        : m_giroconto(c, QStringLiteral(
                             "SELECT GiornaleRighe.ImportoDareEuro FROM GiornaleRighe WHERE GiornaleRighe.IdClifor = ? AND "
                             "GiornaleRighe.idTestata = (SELECT GiornaleTestata.idTestata FROM GiornaleTestata WHERE "
                             "GiornaleTestata.idTestata > ? AND NOT (COALESCE(GiornaleTestata.Tipo, '') = 'M' AND "
                             "COALESCE(GiornaleTestata.idPrimanota, 0) = ?) ORDER BY GiornaleTestata.idTestata LIMIT 1 OFFSET 2) "
                             "ORDER BY GiornaleRighe.NumeroRiga LIMIT 1"))
    {
    }
    // The result is zero unless the row's article is of type "D" and its registration has a
    // reverse-charge code. It is zero as well when fewer than three articles follow, or when the
    // third has no row for this supplier.
    Importo Storno(const db::Cursore& k)
    {
        if (k.Testo(TipoArticolo) != QLatin1String("D") || k.Intero(ReverseCharge) == 0)
            return Importo();
        m_giroconto.Esegui({k.Intero(IdCliFor), k.Intero(IdTestata), k.Intero(IdPrimanota)});
        Importo i;
        if (m_giroconto.Successiva())
            i = Importo::DaDecimillesimi(m_giroconto.Intero(0));
        // The same cursor is executed again for later rows, so it is closed after each use.
        m_giroconto.Chiudi();
        return i;
    }

private:
    db::Cursore m_giroconto;
};

}  // namespace

// With ten-character dates the title is 53 long, and (124 - 53) / 2 gives the 35 blanks that
// centre it.
QStringList IntestazioneEstratto(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    return Intestazione(Titolo(QString(35, u' ') + QStringLiteral("ESTRATTO CONTO "), o), ragioneSociale, dataLavoro, stampante);
}

// This title is 45 long, hence 39 blanks.
QStringList IntestazioneSchede(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    return Intestazione(Titolo(QString(39, u' ') + QStringLiteral("SCHEDE "), o), ragioneSociale, dataLavoro, stampante);
}

// Rows reach the party through DaRegistrazione alone, so articles without a registration do not
// appear. Only rows within the period count: an invoice paid after DataFin still shows as open.
void ScriviEstrattoConto(Contesto& ctx, modStampa::FileStampa& file, const Opzioni& o)
{
    db::Connessione& c = ctx.Db();
    const modStampeContabili::Colonne col(o.Moneta);
    // The correction reads ImportoDareEuro, so it is left off for a year kept in lire, and for
    // clients.
    const bool storno = !o.Clienti && o.Moneta != QLatin1String("L");
    QVariantList valori;
    // Sorting by idPrimanota before the article keeps a document's rows adjacent even when two
    // documents of a party share date and number.
    const QString sql = Selezione(col, storno) + FiltroCliFor::DaRegistrazione() + o.RigheGiornale(o.DataIni, o.DataFin, valori)
                        + QStringLiteral(" ORDER BY CliFor.nomeAbituale, CliFor.idCliFor, PrimanotaDocumenti.DataDocumento, "
                                         "PrimanotaDocumenti.NDocumento, PrimanotaDocumenti.idPrimanota, "
                                         "GiornaleTestata.DataCompetenza, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga");

    // Declared before the cursors and therefore destroyed after them, so it spans all the reading
    // done here, the reverse-charge queries included.
    db::Lettura lettura(c);
    Scrittore s(file, o);
    s.CambioPagina(o.CambioPagina);
    StornoReverseCharge rc(c);
    db::Cursore righe(c, sql);
    righe.Esegui(valori);

    // A document's rows are held until it ends: a settled one may be left out.
    QList<Riga> documento;
    Totali totDocumento, totNominativo;
    // partePrecedente is the last party printed, not the last one read; -1 stands for none yet.
    qint64 parte = 0, partePrecedente = -1, idDocumento = -1;
    QString nome;
    bool nominativoAperto = false;
    const auto chiudiNominativo = [&] {
        if (nominativoAperto)
            s.ChiudiTotali(QStringLiteral("Totali nominativo"), totNominativo);
        nominativoAperto = false;
    };
    const auto chiudiDocumento = [&] {
        if (documento.isEmpty())
            return;
        // Totals are compared exactly, after any reverse-charge correction: 1220 invoiced and 1220
        // paid is left out, 1220 invoiced and 500 paid is printed with a balance of 720.
        if (!(o.SoloNonSaldati && totDocumento.dare == totDocumento.avere)) {
            // The heading waits for the first document really printed, so a party whose documents
            // are all left out gets none. The previous party's totals must go out before
            // totNominativo is reset.
            if (parte != partePrecedente) {
                chiudiNominativo();
                s.ApriNominativo(nome);
                nominativoAperto = true;
                partePrecedente = parte;
                totNominativo = Totali();
            }
            for (const Riga& r : std::as_const(documento))
                s.StampaRiga(r);
            s.ChiudiTotali(QStringLiteral("Totali documento"), totDocumento);
            s.RigaVuota();
            // Inside the condition, so the party's totals add up just the documents printed.
            totNominativo.Aggiungi(totDocumento.dare, totDocumento.avere);
        }
        // Emptied even when the document was left out, or its rows would run into the next one.
        documento.clear();
        totDocumento = Totali();
    };
    while (righe.Successiva()) {
        const qint64 id = righe.Intero(IdPrimanota);
        if (id != idDocumento) {
            // The old document is closed before parte and nome change, because chiudiDocumento
            // still prints under them.
            chiudiDocumento();
            idDocumento = id;
            parte = righe.Intero(IdCliFor);
            nome = righe.Testo(Nome);
        }
        Riga r = s.Leggi(righe);
        // Taken off before the row is totalled and held: a credit of 1220 with a storno of 220
        // prints and counts as 1000.
        if (storno)
            r.avere -= rc.Storno(righe);
        totDocumento.Aggiungi(r.dare, r.avere);
        documento << r;
    }
    // No change of id follows the last row, so the last document is closed here. It goes before
    // the party, whose totals must include it.
    chiudiDocumento();
    chiudiNominativo();
}

void ScriviSchedeCliFor(Contesto& ctx, modStampa::FileStampa& file, const Opzioni& o)
{
    db::Connessione& c = ctx.Db();
    const modStampeContabili::Colonne col(o.Moneta);
    // Starting from the previous year also brings in parties that moved only then, so that their
    // opening balance is printed.
    const QDate dal = o.EsercizioPrecedente ? o.DataIniPrecedente : o.DataIni;
    QVariantList valori;
    // Each half of the UNION ALL has its own question marks, so the values are appended twice:
    // with no name or type limit, 3 + 3 = 6.
    const QString filtriA = o.RigheGiornale(dal, o.DataFin, valori);
    const QString filtriB = o.RigheGiornale(dal, o.DataFin, valori);
    const QString sql = Selezione(col, false) + FiltroCliFor::DaRegistrazione() + filtriA + QStringLiteral(" UNION ALL ")
                        + Selezione(col, false) + FiltroCliFor::DaRiga() + filtriB
                        + QStringLiteral(" ORDER BY nomeAbituale, idCliFor, DataCompetenza, idTestata, NumeroRiga");
    // A party's rows of a span, both ways.
    const QString somme =
        QStringLiteral("SELECT SUM(d), SUM(a) FROM (SELECT GiornaleRighe.%1 AS d, GiornaleRighe.%2 AS a %3 "
                       "PrimanotaDocumenti.IdClifor = ? AND PianoConti.ClienteFornitore = ? AND GiornaleTestata.DataCompetenza >= ? "
                       "AND GiornaleTestata.DataCompetenza < ? UNION ALL SELECT GiornaleRighe.%1, GiornaleRighe.%2 %4 "
                       "GiornaleRighe.IdClifor = ? AND PianoConti.ClienteFornitore = ? AND GiornaleTestata.DataCompetenza >= ? "
                       "AND GiornaleTestata.DataCompetenza < ?)")
            .arg(col.Dare, col.Avere, FiltroCliFor::DaRegistrazione(), FiltroCliFor::DaRiga());
    const QString tipo = o.Clienti ? QStringLiteral("C") : QStringLiteral("F");

    db::Lettura lettura(c);
    Scrittore s(file, o);
    s.CambioPagina(o.CambioPagina);
    db::Cursore aperture(c, somme);
    // Sums the span from da, included, to prima, excluded, and adds it to t, so the card's final
    // balance contains its opening lines. The query takes the same four values once for each half.
    const auto apertura = [&](const QString& etichetta, qint64 parte, const QDate& da, const QDate& prima, Totali& t) {
        aperture.Esegui({parte, tipo, Iso(da), Iso(prima), parte, tipo, Iso(da), Iso(prima)});
        Importo dare, avere;
        if (aperture.Successiva()) {
            dare = Importo::DaDecimillesimi(aperture.Intero(0)).Arrotonda(col.Decimali);
            avere = Importo::DaDecimillesimi(aperture.Intero(1)).Arrotonda(col.Decimali);
        }
        aperture.Chiudi();
        s.Importi(etichetta, dare, avere);
        t.Aggiungi(dare, avere);
    };

    db::Cursore righe(c, sql);
    righe.Esegui(valori);
    Totali tot;
    qint64 parte = -1;
    bool aperto = false;
    const QString inizio = Iso(o.DataIni);
    while (righe.Successiva()) {
        const qint64 id = righe.Intero(IdCliFor);
        if (!aperto || id != parte) {
            if (aperto)
                s.ChiudiTotali(QStringLiteral("Totali"), tot);
            // By now the finished card has printed its totals, so tot can restart from zero and
            // collect the new party's openings.
            aperto = true;
            parte = id;
            tot = Totali();
            s.ApriNominativo(righe.Testo(Nome));
            // The upper bound is excluded, hence the extra day: a year ending on 2023-12-31 is
            // summed up to, but without, 2024-01-01.
            if (o.EsercizioPrecedente)
                apertura(QStringLiteral("SALDO ESERCIZIO PRECEDENTE"), parte, o.DataIniPrecedente, o.DataFinPrecedente.addDays(1), tot);
            // A period that begins on the proposed date leaves nothing before it, so the line is
            // omitted. With a year from 2024-01-01 and a start of 2024-04-01 it sums January to
            // March.
            if (o.SaldoIniziale && o.DataIni != o.DataIniProposta)
                apertura(QStringLiteral("SALDO PARTE INIZIALE ESERCIZIO"), parte, o.DataIniProposta, o.DataIni, tot);
        }
        // Rows before the start came only for the previous year's balance.
        if (righe.Testo(DataCompetenza).left(10) < inizio)
            continue;
        // Earlier rows were skipped only after their party was opened, so a party without rows in
        // the period still gets its heading, openings and totals.
        const Riga r = s.Leggi(righe);
        tot.Aggiungi(r.dare, r.avere);
        s.StampaRiga(r);
    }
    // Closes the last card; when the query gave no rows, none was opened and nothing is written.
    if (aperto)
        s.ChiudiTotali(QStringLiteral("Totali"), tot);
}

}  // namespace estrattoconto
