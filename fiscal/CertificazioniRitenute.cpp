/*
 * Works out what suppliers flagged for withholding were paid in one year and draws a one-page
 * certificate for each on its own print job. Stampa drives the run: it loads the firm's data once,
 * then takes each supplier through CalcolaCertificazione, the question about unpaid documents if
 * needed, a new job and StampaCertificazione. A supplier with no counted registration is passed
 * over silently, and one not paid in full gets no certificate whatever the answer. The run ends at
 * the first "No", missing job, refused font or printer failure. The withholding account is kept in
 * the firm's row by the last two functions.
 */
#include "fiscal/CertificazioniRitenute.h"

#include "core/CampiRecord.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Lettura.h"
#include "platform/Stampante.h"

namespace certificazioniritenute {

namespace {

bool Vuoto(const QString& s) { return s.trimmed().isEmpty(); }

// The registrations that count for the year, with their VAT, due dates and withholding.
const QString SqlRegistrazioni = QStringLiteral(
    "SELECT * FROM (SELECT d.idPrimanota, d.ImportoTotale, d.ImpNonSoggRitenuta, COALESCE(d.NotaAccredito, 'N') = 'S', "
    "(SELECT COALESCE(SUM(v.ImportoIVA), 0) FROM PrimanotaIVA v WHERE v.idPrimanota = d.idPrimanota), "
    "(SELECT COUNT(*) FROM PrimanotaMovimenti m WHERE m.idPrimanota = d.idPrimanota) AS scadenze, "
    "(SELECT COUNT(*) FROM PrimanotaMovimenti m WHERE m.idPrimanota = d.idPrimanota "
    "AND m.DataMovimento >= printf('%04d-01-01', ?1) AND m.DataMovimento < printf('%04d-01-01', ?1 + 1)) AS pagate, "
    "(SELECT COALESCE(SUM(r.ImportoAvereEuro - r.ImportoDareEuro), 0) FROM GiornaleTestata g JOIN GiornaleRighe r "
    "ON r.idTestata = g.idTestata WHERE g.idPrimanota = d.idPrimanota AND g.Tipo = 'M' AND r.idConto = ?2), "
    "d.NotaAccredito = 'S' AND d.DataRegistrazione >= printf('%04d-01-01', ?1) "
    "AND d.DataRegistrazione < printf('%04d-01-01', ?1 + 1) AS notaAnno "
    "FROM PrimanotaDocumenti d WHERE d.TipoIVA = 'A' AND d.IdClifor = ?3) "
    "WHERE pagate > 0 OR (notaAnno AND scadenze = 0) ORDER BY idPrimanota");

// Amounts are laid out in 15 characters; the columns of the figures table in StampaCertificazione
// start 19 apart, which leaves 4 blanks between them.
QString Importo15(const Importo& i, int decimali) { return modTesto::ImportoInColonna(modTesto::ValoreNumero(i), 15, decimali); }

}  // namespace

QList<Fornitore> Fornitori(Contesto& c, std::optional<qint32> idFornitore)
{
    QString sql = QStringLiteral(
        "SELECT idCliFor, nomeAbituale, RagioneSociale1, RagioneSociale2, Indirizzo, cap, Citta, Provincia, CodiceFiscale, "
        "PartitaIVA, DNascita, LNascita, PNascita, ResCitta, ResProvincia, ResIndirizzo FROM CliFor WHERE Ritenuta = 'S'");
    QVariantList valori;
    // The id narrows the flagged suppliers and does not replace the flag: an id whose supplier
    // lacks Ritenuta = 'S' gives an empty list.
    if (idFornitore) {
        sql += QStringLiteral(" AND idCliFor = ?");
        valori << *idFornitore;
    }
    sql += QStringLiteral(" ORDER BY nomeAbituale");
    QList<Fornitore> l;
    for (const QVariantList& r : c.Db().Righe(sql, valori)) {
        Fornitore f;
        f.id = r.at(0).toInt();
        // The nine pointers follow the order of SELECT columns 1 to 9, so NomeAbituale takes
        // column 1 and PartitaIVA column 9. A column added or moved in the query must be moved
        // here too, and in the fixed indexes 10 to 15 below.
        QString* testi[] = {&f.NomeAbituale, &f.RagioneSociale1, &f.RagioneSociale2, &f.Indirizzo, &f.cap,
                            &f.Citta,        &f.Provincia,       &f.CodiceFiscale,   &f.PartitaIVA};
        for (int i = 0; i < 9; ++i)
            *testi[i] = r.at(1 + i).toString();
        f.DNascita = campi::DataDaDb(r.at(10));
        f.LNascita = r.at(11).toString();
        f.PNascita = r.at(12).toString();
        f.ResCitta = r.at(13).toString();
        f.ResProvincia = r.at(14).toString();
        f.ResIndirizzo = r.at(15).toString();
        l << f;
    }
    return l;
}

Calcolo CalcolaCertificazione(Contesto& c, qint32 idFornitore, int anno, const QString& conto)
{
    Calcolo x;
    db::Cursore k(c.Db(), SqlRegistrazioni);
    // The values bind by number: ?1 the year, ?2 the account, ?3 the supplier. A blank account is
    // bound as NULL, and since idConto = NULL is true for no row in SQL, the withheld sum falls
    // back to 0 through COALESCE.
    k.Esegui({anno, Vuoto(conto) ? QVariant() : QVariant(conto), idFornitore});
    while (k.Successiva()) {
        x.registrazioni = true;
        const Importo totale = Importo::DaDecimillesimi(k.Intero(1));
        const Importo nonSoggetto = Importo::DaDecimillesimi(k.Intero(2));
        const bool nota = k.Intero(3) != 0;
        const Importo iva = Importo::DaDecimillesimi(k.Intero(4));
        const qint64 scadenze = k.Intero(5);
        const qint64 pagate = k.Intero(6);
        // A credit note's total is stored positive: it takes back what its invoice gave.
        const int segno = nota ? -1 : 1;
        // The total, its VAT and the part not subject take the sign; the tax does not, because the
        // query already sums credit less debit. An invoice of 1220 with 220 VAT gives G 1000, and
        // a note of 122 with 22 VAT then brings it to 900.
        x.importi.G += (totale - iva) * segno;
        x.importi.S += nonSoggetto * segno;
        x.importi.W += Importo::DaDecimillesimi(k.Intero(7));
        // A note without due dates of its own reduced an invoice's: it has nothing to pay.
        const bool senzaScadenze = nota && scadenze == 0;
        // Each due date must fall in the year: with 3 due dates and 2 of them in it, the whole
        // supplier becomes unpaid, although the full amounts were added above. Nothing sets the
        // flag back to true, so one such registration is enough.
        if (!senzaScadenze && (scadenze == 0 || pagate != scadenze))
            x.pagato = false;
    }
    return x;
}

QString DomandaNonPagato(const QString& nomeAbituale)
{
    // When this is asked the supplier has already been refused a certificate; the answer only
    // tells Stampa whether to go on with the next ones.
    return QStringLiteral("Per il fornitore ") + nomeAbituale
           + QStringLiteral(" sono registrate delle fatture che non sono state pagate interamente nell'anno di stampa.\r\n\r\n"
                            "Non è possibile stampare la certificazione per questo fornitore.\r\n\r\n"
                            "Vuoi continuare a stampare i prossimi fornitori?");
}

Sostituto LeggiSostituto(Contesto& c)
{
    // The lowest idDatiAzienda stands for the firm, the same row that ScriviContoRDA updates.
    // Without a row the texts are blank and the payer's lines at the foot of the certificate stay
    // empty.
    const QList<QVariantList> r = c.Db().Righe(QStringLiteral(
        "SELECT RagioneSociale1, RagioneSociale2, Indirizzo, Citta, Provincia FROM DatiAzienda ORDER BY idDatiAzienda LIMIT 1"));
    if (r.isEmpty())
        return {};
    const QVariantList& v = r.first();
    return {v.at(0).toString(), v.at(1).toString(), v.at(2).toString(), v.at(3).toString(), v.at(4).toString()};
}

bool StampaCertificazione(Stampante& s, const Fornitore& f, const Importi& i, const Sostituto& ditta, const Opzioni& o, Esiti& avvisi)
{
    // A refused font makes the caller return false at once; what was already drawn is left for
    // Stampa to cancel along with the job.
    const auto carattere = [&s, &avvisi](qint16 punti) {
        CarattereStampa c;
        c.Nome = QStringLiteral("Courier New");
        c.Punti = punti;
        return modStampa::ImpostaFontStampante(s, c, avvisi);
    };
    if (!carattere(9))
        return false;
    modStampa::RigaStampante riga(s);
    s.ImpostaY(o.margineSuperiore);
    // Each line starts anew at the left margin and takes pairs of column and text; an empty list
    // still prints, which is how vuote moves down the page. No line has a vertical position of its
    // own, so adding or removing one shifts all that follow.
    const auto linea = [&](std::initializer_list<std::pair<int, QString>> parti) {
        riga.IniziaRiga(qint16(o.margineSinistro));
        for (const auto& [colonna, testo] : parti)
            riga.ColonnaRiga(testo, colonna);
        riga.StampaRiga();
    };
    const auto vuote = [&](int n) {
        for (int k = 0; k < n; ++k)
            linea({});
    };
    const auto testo = [&](const QString& t) { linea({{1, t}}); };
    // A blank province yields nothing at all, neither brackets nor leading text; "RM" with a blank
    // in front gives " (RM)".
    const auto provincia = [](const QString& p, const QString& prima) { return Vuoto(p) ? QString() : prima + QLatin1Char('(') + p + QLatin1Char(')'); };

    vuote(6);
    linea({{50, f.RagioneSociale1}});
    linea({{50, f.RagioneSociale2}});
    linea({{50, f.Indirizzo}});
    linea({{50, (Vuoto(f.cap) ? QString() : f.cap + QLatin1Char(' ')) + f.Citta + provincia(f.Provincia, QStringLiteral(" "))}});
    vuote(6);
    testo(QStringLiteral("                CERTIFICAZIONE DEI COMPENSI E DELLE PROVVIGIONI"));
    testo(QStringLiteral("                       ASSOGGETTATI A RITENUTA D'ACCONTO"));
    vuote(2);
    testo(QStringLiteral("                           ANNO DI EROGAZIONE ") + QString::number(o.anno));
    vuote(3);
    testo(QStringLiteral("Percipiente: ") + f.RagioneSociale1.trimmed() + QLatin1Char(' ') + f.RagioneSociale2.trimmed());
    testo(QStringLiteral("Codice fiscale: ") + (Vuoto(f.CodiceFiscale) ? f.PartitaIVA : f.CodiceFiscale));
    linea({{1, QStringLiteral("Data di nascita:")},
           {18, modDate::DataInTesto(f.DNascita)},
           {30, QStringLiteral("Comune di nascita:") + f.LNascita + provincia(f.PNascita, QString())}});
    linea({{1, QStringLiteral("Comune di residenza:")}, {22, f.ResCitta + provincia(f.ResProvincia, QString())}});
    testo(QStringLiteral("Via e numero civico: ") + f.ResIndirizzo);
    vuote(1);
    testo(QStringLiteral("Per gli adempimenti previsti dalle vigenti norme tributarie si attesta che"));
    testo(QStringLiteral("nel corso dell'anno di erogazione sono stati corrisposti i seguenti compensi"));
    testo(QStringLiteral("assoggettati a ritenuta d'acconto:"));
    vuote(1);
    // The table reaches column 91 (77 + 15 - 1) and is drawn at 8 points; the text after it
    // returns to 9 only because the font is set again below.
    if (!carattere(8))
        return false;
    testo(QStringLiteral("    TOTALE LORDO       NON SOGGETTO  IMPONIB. SOGGETTO            IMPORTO      IMPORTO NETTO"));
    testo(QStringLiteral("    AL NETTO IVA         A RITENUTA         A RITENUTA           RITENUTA        CORRISPOSTO"));
    vuote(1);
    // Two columns are derived here: with G 1000, S 200 and W 160 the line reads 1000, 200, 800,
    // 160 and 840.
    linea({{1, Importo15(i.G, o.decimali)},
           {20, Importo15(i.S, o.decimali)},
           {39, Importo15(i.G - i.S, o.decimali)},
           {58, Importo15(i.W, o.decimali)},
           {77, Importo15(i.G - i.W, o.decimali)}});
    if (!carattere(9))
        return false;
    vuote(2);
    testo(QStringLiteral("Le cifre globali suesposte corrispondono alle singole registrazioni"));
    testo(QStringLiteral("risultanti nel conto individuale intestato al percipiente."));
    testo(QStringLiteral("L'importo delle ritenute è stato versato"));
    testo(QStringLiteral("in conformità alle disposizioni in materia."));
    vuote(2);
    testo(o.luogo.trimmed() + QStringLiteral(", ") + modDate::DataInTesto(o.data));
    vuote(6);
    linea({{50, ditta.RagioneSociale1}});
    linea({{50, ditta.RagioneSociale2}});
    linea({{50, ditta.Indirizzo}});
    linea({{50, ditta.Citta + provincia(ditta.Provincia, QString())}});
    return true;
}

Esito Stampa(Contesto& c, const Opzioni& o, Domande& domande, const FabbricaLavoro& lavoro)
{
    Esito e;
    const Sostituto ditta = LeggiSostituto(c);
    for (const Fornitore& f : Fornitori(c, o.idFornitore)) {
        Calcolo x;
        {
            // The read scope closes before the question and the printing, so it is not held while
            // the user decides or the printer works.
            db::Lettura lettura(c.Db());
            x = CalcolaCertificazione(c, f.id, o.anno, o.conto);
        }
        if (!x.registrazioni)
            continue;
        if (!x.pagato) {
            if (!domande.ChiediSi(DomandaNonPagato(f.NomeAbituale))) {
                e.interrotto = true;
                break;
            }
            continue;
        }
        // The job is requested only when there is something to print, so a skipped supplier leaves
        // no empty job behind.
        std::unique_ptr<Stampante> s = lavoro(QStringLiteral("Certificazione ") + f.NomeAbituale);
        if (!s) {
            e.interrotto = true;
            break;
        }
        // A complete page ends with Fine; a refused font or an ErroreStampante, including one
        // thrown by Fine itself, ends with Annulla. The count below goes up only after Fine has
        // returned.
        try {
            if (!StampaCertificazione(*s, f, x.importi, ditta, o, e.avvisi)) {
                s->Annulla();
                e.interrotto = true;
                break;
            }
            s->Fine();
        } catch (const ErroreStampante& errore) {
            s->Annulla();
            e.erroreStampa = QString::fromStdString(errore.what());
            break;
        }
        ++e.stampati;
    }
    return e;
}

QString LeggiContoRDA(Contesto& c)
{
    return c.Db().Valore(QStringLiteral("SELECT idContoRDA FROM DatiAzienda ORDER BY idDatiAzienda LIMIT 1")).toString();
}

void ScriviContoRDA(modErroriCondivisione::Scrittura& s, const QString& conto)
{
    // The lowest id matches the row that LeggiContoRDA reads; on an empty table the update touches
    // no row.
    s.Esegui(QStringLiteral("UPDATE DatiAzienda SET idContoRDA = ? WHERE idDatiAzienda = (SELECT MIN(idDatiAzienda) FROM DatiAzienda)"),
             {conto});
}

}  // namespace certificazioniritenute
