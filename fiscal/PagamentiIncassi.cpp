/*
 * Registers in one go the payments or collections of several open due dates. ScadenzeAperte and
 * ModelliPerLato supply the choices, Pagamenti::Valida checks them and asks for confirmation, and
 * RegistraPagamentiIncassi writes one journal article for each due date and marks it paid. The
 * registration reads the template again and tests the date again before its first write, because
 * the database may have changed since the checks. Refusals come before any writing; a conflict
 * found later is thrown.
 */
#include "fiscal/PagamentiIncassi.h"

#include "accounting/ContestoContabile.h"
#include "accounting/SaldiChiusi.h"
#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"
#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/EsercizioFiscale.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace pagamenti {

namespace {

QString Lettera(Lato lato) { return lato == Lato::Acquisti ? QStringLiteral("A") : QStringLiteral("V"); }

// The payment article of one due date: every template row carries the whole amount on its
// side, a "NO" row none.
void CostruisciArticolo(const ScadenzaAperta& sc, const Pagamenti& p, const QDate& data,
                        const QList<RigaModello>& righeModello, contabilita::Moneta monetaEsercizio,
                        TestataGiornale& t, QList<RigaGiornale>& righe)
{
    // The caller reuses t and righe for each due date, so both are rebuilt from scratch and
    // nothing carries over from the previous article.
    righe.clear();
    QStringList dare, avere;
    for (const RigaModello& rm : righeModello) {
        RigaGiornale r;
        r.idConto = rm.idConto;
        if (rm.Tipo != QLatin1String("NO")) {
            if (rm.DareAvere == QLatin1String("D"))
                modGiornale::ImpostaDare(r, sc.importo, monetaEsercizio);
            else
                modGiornale::ImpostaAvere(r, sc.importo, monetaEsercizio);
        }
        // Either currency field may hold the amount, so both are tested. A "NO" row stays in the
        // article with no amount, but its account is not considered for the heading.
        if (!r.ImportoDare.Zero() || !r.ImportoDareEuro.Zero())
            dare << r.idConto;
        if (!r.ImportoAvere.Zero() || !r.ImportoAvereEuro.Zero())
            avere << r.idConto;
        r.NumeroRiga = qint16(righe.size() + 1);
        righe << r;
    }
    // The heading has room for one account a side: no rows give an empty string, one row its
    // account, more rows "DIVERSI". Rows are counted, not distinct accounts.
    const auto conto = [](const QStringList& conti) {
        return conti.isEmpty() ? QString() : conti.size() == 1 ? conti.first() : QStringLiteral("DIVERSI");
    };
    t = TestataGiornale();
    t.DataArticolo = data;
    t.DataCompetenza = data;
    t.idModello = p.modello->idModello;
    t.Descrizione = p.descrizione;
    t.ContoDare = conto(dare);
    t.ContoAvere = conto(avere);
    if (monetaEsercizio == Moneta::Euro) {
        t.ImportoEuro = sc.importo;
    } else {
        // In a lire year the heading carries both the lire amount and its euro conversion; in a
        // euro year just ImportoEuro is set.
        t.Importo = sc.importo;
        t.ImportoEuro = modConti::LireInEuro(sc.importo);
    }
    // Type "M" together with idPrimanota ties the payment to its registration. The statement of
    // account groups by that id, and its reverse-charge search uses both to skip payments.
    t.Tipo = QStringLiteral("M");
    t.idPrimanota = sc.idPrimanota;
    t.Link = sc.Link;
}

}  // namespace

QList<ScadenzaAperta> ScadenzeAperte(db::Connessione& c, Lato lato, std::optional<qint32> idCliFor)
{
    // A due date is open as long as its DataMovimento is NULL, the same test the registration
    // repeats when it marks it paid.
    QString sql = QStringLiteral(
        "SELECT m.idMovimento, m.idPrimanota, m.DataScadenza, m.Importo, d.NDocumento, d.DataDocumento, "
        "f.nomeAbituale, m.LinkGiornaleTestata FROM PrimanotaMovimenti m "
        "JOIN PrimanotaDocumenti d ON d.idPrimanota = m.idPrimanota JOIN CliFor f ON f.idCliFor = d.IdClifor "
        "WHERE m.DataMovimento IS NULL AND d.TipoIVA = ?");
    QVariantList valori{Lettera(lato)};
    if (idCliFor) {
        sql += QStringLiteral(" AND d.IdClifor = ? ORDER BY m.DataScadenza, m.idMovimento");
        valori << *idCliFor;
    } else {
        // Across all parties the name follows the date in the sort; idMovimento settles ties in
        // both cases, so the order is stable.
        sql += QStringLiteral(" ORDER BY m.DataScadenza, f.nomeAbituale, m.idMovimento");
    }
    QList<ScadenzaAperta> elenco;
    for (const QVariantList& r : c.Righe(sql, valori)) {
        ScadenzaAperta s;
        s.idMovimento = r[0].toInt();
        s.idPrimanota = r[1].toInt();
        s.DataScadenza = contabilita::DataDaDb(r[2]);
        s.importo = Importo::DaDb(r[3]);
        s.NDocumento = r[4].toString();
        s.DataDocumento = contabilita::DataDaDb(r[5]);
        s.NomeAbituale = r[6].toString();
        s.Link = qint16(r[7].toInt());
        elenco << s;
    }
    return elenco;
}

QList<VoceModello> ModelliPerLato(db::Connessione& c, Lato lato)
{
    const QString base = QStringLiteral("SELECT idModello, Descrizione FROM ModelliTestata WHERE TipoIVA = 'N'");
    QList<QVariantList> righe =
        c.Righe(base + QStringLiteral(" AND TipoIVARiferimento = ? ORDER BY Descrizione"), {Lettera(lato)});
    // When no template is tied to this side, all those with TipoIVA 'N' are offered instead of an
    // empty list.
    if (righe.isEmpty())
        righe = c.Righe(base + QStringLiteral(" ORDER BY Descrizione"));
    QList<VoceModello> voci;
    for (const QVariantList& r : righe)
        voci << VoceModello{r[0].toInt(), r[1].toString().trimmed()};
    return voci;
}

Importo TotaleScadenze(const QList<ScadenzaAperta>& scadenze)
{
    Importo totale;
    for (const ScadenzaAperta& s : scadenze)
        totale += s.importo;
    return totale;
}

// The checks run one at a time and the first refusal returns, so the user sees one message. The
// order matters: modello is dereferenced in the final question and ConvertiData in the year check,
// both after the tests that guard them.
Esiti Pagamenti::Valida(Contesto& c, Domande& domande) const
{
    Esiti e;
    if (selezionate.isEmpty()) {
        e.Rifiuta(QStringLiteral("Non è stata selezionata nessuna scadenza"), QStringLiteral("Scadenze"));
        return e;
    }
    if (!modello) {
        e.Rifiuta(QStringLiteral("Non è stato selezionato nessun modello"), QStringLiteral("Modello"));
        return e;
    }
    if (!modDate::DataValida(data)) {
        e.Rifiuta(QStringLiteral("La data non è corretta"), QStringLiteral("Data"));
        return e;
    }
    if (const auto fuori = modConti::DataFuoriEsercizioContabile(c, *modDate::ConvertiData(data), QStringLiteral("data"))) {
        e.Rifiuta(*fuori, QStringLiteral("Data"));
        return e;
    }
    // The year's currency must match the default one; a lire year is refused once the default has
    // moved on to the euro.
    if (c.Opzioni.MonetaDefault != c.Sessione.MonetaEsercizio) {
        e.Rifiuta(QStringLiteral("Si sta tentando di utilizzare questo comando in un esercizio gestito in lire ma è già "
                                 "stato effettuato il passaggio all'EURO: non è possibile proseguire.\r\n\r\n"
                                 "Sarà necessario registrare i pagamenti/incassi uno per volta dalla gestione delle "
                                 "registrazioni con I.V.A."));
        return e;
    }
    if (descrizione.trimmed().isEmpty()) {
        e.Rifiuta(QStringLiteral("Descrizione articolo mancante"), QStringLiteral("Descrizione"));
        return e;
    }
    // Questions come after the plain checks, so nothing is asked about data that would be refused
    // anyway.
    if (!saldichiusi::ConfermaData(c.Db(), domande, e, *modDate::ConvertiData(data), QStringLiteral("Data")))
        return e;
    const QString quante = selezionate.size() == 1
                               ? QStringLiteral("per la scadenza selezionata")
                               : QStringLiteral("per le %1 scadenze selezionate").arg(selezionate.size());
    e.Chiedi(domande,
             QStringLiteral("Procedo a registrare il pagamento o l'incasso ") + quante +
                 QStringLiteral(" utilizzando il modello contabile ") + modello->descrizione + QStringLiteral("?"));
    return e;
}

// Everything is written through s, which the caller owns. The date must be convertible, as Valida
// requires, because it is dereferenced without another test.
EsitoPagamenti RegistraPagamentiIncassi(modErroriCondivisione::Scrittura& s, Contesto& c, const Pagamenti& p)
{
    EsitoPagamenti esito;
    // Gives up the write through Rinuncia before reporting; it is used only while nothing has been
    // written yet.
    const auto rifiuta = [&](const QString& testo, const QString& campo) {
        s.Rinuncia();
        esito.Rifiuto = testo;
        esito.CampoRifiuto = campo;
        return esito;
    };
    db::Connessione& db = s.Connessione();
    TestataModello modello;
    // With no template chosen the id is 0, and the test below refuses it whatever the read finds.
    modello.idModello = p.modello ? p.modello->idModello : 0;
    s.Passo([&] { modModelli::LeggiModello(db, modello); });
    if (!p.modello || !modello.Trovato)
        return rifiuta(TestoModelloNonTrovato, QStringLiteral("Modello"));
    const QDate data = *modDate::ConvertiData(p.data);
    // The articles belong to the accounting year of their date: the checks went by the selected
    // year, which another user may have deleted or narrowed since.
    if (!EsercizioFiscale::DataInEsercizioRegistrato(s, data))
        return rifiuta(EsercizioFiscale::TestoDataSenzaEsercizio(data, EsercizioFiscale::DataDi::Pagamento), QStringLiteral("Data"));
    // Read once and used for all the due dates, so their articles follow the same template rows.
    const QList<RigaModello> righeModello = s.Passo([&] { return modModelli::LeggiRigheModello(db, modello.idModello); });
    const contabilita::ContestoContabile ctx = contabilita::ContestoDi(c);
    const contabilita::Moneta monetaEsercizio =
        c.Sessione.MonetaEsercizio == QLatin1String("L") ? Moneta::Lire : Moneta::Euro;

    TestataGiornale t;
    QList<RigaGiornale> righe;
    for (const ScadenzaAperta& sc : p.selezionate) {
        CostruisciArticolo(sc, p, data, righeModello, monetaEsercizio, t, righe);
        modGiornale::ScriviArticoloGiornale(s, ctx, t, righe);
        // Paid only while still open: a due date another user paid or removed meanwhile must
        // not be paid twice.
        if (s.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataMovimento = ? "
                                    "WHERE idMovimento = ? AND DataMovimento IS NULL"),
                     {contabilita::DataDb(data), sc.idMovimento}) != 1) {
            // Tells the two conflicts apart: a row still there was paid meanwhile and gives 3197,
            // a row gone gives 3167. The article has already been written by now, so this throws
            // instead of returning a refusal.
            const bool esiste =
                s.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE idMovimento = ?"), {sc.idMovimento})
                    .toInt() > 0;
            throw db::ErroreDb(esiste ? 3197 : 3167, QStringLiteral("PrimanotaMovimenti"));
        }
        // Counted after the update, or the due date just paid would still look open. With two due
        // dates of one document selected, the first pass counts 1 and leaves Saldato alone, the
        // second counts 0 and sets it to 'S'.
        if (s.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE idPrimanota = ? AND DataMovimento IS NULL"),
                     {sc.idPrimanota})
                .toInt() == 0)
            s.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET Saldato = 'S' WHERE idPrimanota = ?"), {sc.idPrimanota});
        modScadenze::TimbraRegistrazioneDellaScadenza(s, sc.idMovimento);
    }
    // Reached only when each due date was written and marked; no refusal has been set.
    return esito;
}

}  // namespace pagamenti
