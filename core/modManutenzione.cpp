#include "core/modManutenzione.h"

#include <QDir>
#include <QFileInfo>

#include "core/Contatori.h"
#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "core/modCopie.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modEsercizi.h"
#include "core/modSistema.h"
#include "core/modTesto.h"
#include "platform/CopiaDatabase.h"
#include "platform/Database.h"

namespace modManutenzione {

namespace {

QVariant Giorno(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

const QString kOrfaniDove = QStringLiteral(
    "FROM GiornaleTestata WHERE Tipo = 'M' AND DataCompetenza >= ? AND DataCompetenza <= ? "
    "AND NOT EXISTS (SELECT 1 FROM PrimanotaMovimenti m WHERE m.idPrimanota = GiornaleTestata.idPrimanota "
    "AND m.LinkGiornaleTestata = GiornaleTestata.LinkPrimanotaMovimenti)");

// Why the unit must not be committed, empty when it may: the file's own check, then the
// relations the run broke.
QString Controlli(db::Connessione& c, const QList<modDatabase::Orfani>& prima)
{
    const QStringList integrita = db::Integrita(c, 10);
    if (!integrita.isEmpty())
        return integrita.join(QStringLiteral("; "));
    const QStringList nuovi = modDatabase::NuoviOrfani(prima, modDatabase::OrfaniRelazioni(c));
    if (!nuovi.isEmpty())
        return QStringLiteral("righe senza la riga a cui si riferiscono: ") + nuovi.join(QStringLiteral("; "));
    return QString();
}

// A link column set to Null where its document is gone.
void TogliLegame(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonna, const QString& documenti)
{
    s.Esegui(QStringLiteral("UPDATE \"%1\" SET \"%2\" = NULL WHERE \"%2\" IS NOT NULL AND NOT EXISTS "
                            "(SELECT 1 FROM \"%3\" d WHERE d.idDocumento = \"%1\".\"%2\")")
                 .arg(tabella, colonna, documenti));
}

// Whether an invoice's bank charges were left out of its VAT summary as exempt, as an SQL truth
// value over its header `testata`: the flag kept with it, and for one stored before it was
// kept where the flag does not decide its figures (EsentiDeiDocumenti), the firm's option. The
// one place the conversion reads it.
QString SpeseBancaEsenti(const Contesto& ctx, const QString& testata)
{
    return QStringLiteral("CASE %1.SpeseBancaEsenti WHEN 'S' THEN 1 WHEN 'N' THEN 0 ELSE %2 END")
        .arg(testata, ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA ? QStringLiteral("1") : QStringLiteral("0"));
}

LetturaEsenti& Lettura()
{
    static LetturaEsenti lettura;
    return lettura;
}

// An invoice stored before its flag or exempt code was kept gets those its figures are computed
// with, where they can decide them: bank charges. The statements read them from its header.
void EsentiDeiDocumenti(modErroriCondivisione::Scrittura& s, Contesto& ctx)
{
    const LetturaEsenti& leggi = Lettura();
    if (!leggi)
        return;
    for (const TipoDocumento tipo : {TipoDocumento::Fattura, TipoDocumento::FatturaAcc}) {
        const TipologiaDocumento& k = TipiDocumento::Di(tipo);
        // From the registrations, each with its first: the registrations have no index by document.
        const QList<QVariantList> ids = s.Passo([&] {
            return s.Connessione().Righe(
                QStringLiteral("SELECT t.IdDocumento, MIN(p.idPrimanota) FROM PrimanotaDocumenti p JOIN \"%1\" t ON t.IdDocumento = "
                               "p.IdDocumento WHERE p.CreatoDa = '%2' AND (t.SpeseBancaEsenti IS NULL OR (t.SpeseBancaEsenti = 'S' "
                               "AND t.CodIVASpeseEsenti IS NULL)) AND IFNULL(t.SpeseBanca, 0) <> 0 GROUP BY t.IdDocumento")
                    .arg(k.Testata(), QLatin1String(k.codice)));
        });
        for (const QVariantList& r : ids) {
            const qint32 id = r.at(0).toInt();
            // Written while the firm kept lire, as the statements read it too.
            s.Esegui(QStringLiteral("UPDATE \"%1\" SET Moneta = 'L' WHERE IdDocumento = ? AND Moneta IS NULL").arg(k.Testata()), {id});
            const EsentiLetti letti = leggi(ctx, tipo, id, r.at(1).toInt());
            s.Esegui(QStringLiteral("UPDATE \"%1\" SET SpeseBancaEsenti = ?, CodIVASpeseEsenti = ? WHERE IdDocumento = ?").arg(k.Testata()),
                     {letti.esenti ? QStringLiteral("S") : QStringLiteral("N"), letti.esenti ? letti.codice : 0, id});
        }
    }
}

}  // namespace

void ImpostaLetturaEsenti(LetturaEsenti lettura) { Lettura() = std::move(lettura); }

std::optional<QString> ApriEsclusivo(Contesto& c)
{
    c.ImpostaConnessione(nullptr);
    try {
        c.ImpostaConnessione(std::make_unique<db::Connessione>(modDatabase::NomeFileDatabase(c), db::Connessione::Modo::Esclusivo));
    } catch (const db::ErroreDb& e) {
        if (e.numero() == db::ErrUsoEsclusivo)
            return TestoAltriUtenti;
        return e.descrizione();
    }
    return std::nullopt;
}

qint64 MovimentiOrfani(db::Connessione& c, const QDate& inizio, const QDate& fine)
{
    return c.Valore(QStringLiteral("SELECT COUNT(*) ") + kOrfaniDove, {Giorno(inizio), Giorno(fine)}).toLongLong();
}

void Riordina(modErroriCondivisione::Scrittura& s, Contesto& c, Domande& d, const Opzioni& o,
              const QList<modDatabase::Orfani>& prima, Esiti& esiti, const std::function<void(const QString&)>& stato)
{
    const auto mostra = [&](const QString& t) {
        if (stato)
            stato(t);
    };
    if (o.eliminaFino.isValid()) {
        mostra(QStringLiteral("Eliminazione movimenti di magazzino in corso, attendere..."));
        s.Esegui(QStringLiteral("DELETE FROM GiornaleMagazzino WHERE DataMovimento <= ?"), {Giorno(o.eliminaFino)});
    }
    mostra(QStringLiteral("Verifica contatori documenti in corso, attendere..."));
    const int anno = modDate::DataLavoro(c).year();

    // The document counters: the largest number of the year; invoices go back to 0 without
    // documents, the other kinds keep their value.
    static const TipoDocumento ordine[] = {TipoDocumento::Preventivo, TipoDocumento::OrdineCliente, TipoDocumento::DocGenerico,
                                           TipoDocumento::Ddt,        TipoDocumento::Fattura,       TipoDocumento::FatturaAcc,
                                           TipoDocumento::OrdineFornitore};
    for (TipoDocumento t : ordine) {
        const TipologiaDocumento& k = TipiDocumento::Di(t);
        const QVariant massimo = s.Valore(QStringLiteral("SELECT MAX(Numero) FROM \"%1\" WHERE Anno = ?").arg(k.Testata()), {anno});
        const bool azzera = t == TipoDocumento::Fattura || t == TipoDocumento::FatturaAcc;
        if (massimo.isNull() && !azzera)
            continue;
        Contatori::Imposta(s, anno, QLatin1String(k.contatore), massimo.isNull() ? 0 : massimo.toInt());
    }
    // The VAT registers' counters: every register, purchases, sales and receipts.
    const int registri = std::max<int>(1, c.Opzioni.NRegistriIVA);
    for (int n = 1; n <= registri; ++n)
        for (const auto& [base, tipo] : {std::pair{"IVA_ACQ", "A"}, std::pair{"IVA_VEND", "V"}, std::pair{"IVA_CORR", "C"}}) {
            const QVariant massimo =
                s.Valore(QStringLiteral("SELECT MAX(ProgrIVA) FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND TipoIVA = ? AND NRegistroIVA = ?"),
                         {anno, QLatin1String(tipo), n});
            Contatori::Imposta(s, anno, Contatori::CodiceRegistroIva(QLatin1String(base), n), massimo.isNull() ? 0 : massimo.toInt());
        }

    const QDate inizio = c.Sessione.DataIniContabile, fine = c.Sessione.DataFinContabile;
    if (MovimentiOrfani(s.Connessione(), inizio, fine) > 0
        && esiti.Chiedi(d, QStringLiteral("Sono state individuate delle registrazioni non corrette nell'esercizio corrente. Si tratta di "
                                          "registrazioni di pagamenti o incassi non collegabili a nessuna registrazione IVA.\n\n"
                                          "E' possibile eliminare queste registrazioni per ripristinare l'integrità degli archivi, oppure è "
                                          "possibile evitare di eliminarle per procedere a controlli ed eliminarle in seguito.\n\n"
                                          "Vuoi eliminare queste registrazioni non corrette?")))
        s.Esegui(QStringLiteral("DELETE ") + kOrfaniDove, {Giorno(inizio), Giorno(fine)});

    const QString fatture = TipiDocumento::Di(TipoDocumento::Fattura).Testata();
    const QString fattAcc = TipiDocumento::Di(TipoDocumento::FatturaAcc).Testata();
    const QString bolle = TipiDocumento::Di(TipoDocumento::Ddt).Testata();
    const QString preventivi = TipiDocumento::Di(TipoDocumento::Preventivo).Testata();
    const QString ordini = TipiDocumento::Di(TipoDocumento::OrdineCliente).Testata();
    const QString generici = TipiDocumento::Di(TipoDocumento::DocGenerico).Testata();
    TogliLegame(s, bolle, QStringLiteral("idFattura"), fatture);
    TogliLegame(s, preventivi, QStringLiteral("idFattura"), fatture);
    TogliLegame(s, generici, QStringLiteral("idFattura"), fatture);
    TogliLegame(s, ordini, QStringLiteral("idFattura"), fatture);
    TogliLegame(s, bolle, QStringLiteral("idFattAcc"), fattAcc);
    TogliLegame(s, preventivi, QStringLiteral("idOrdCli"), ordini);
    TogliLegame(s, preventivi, QStringLiteral("idBolla"), bolle);
    TogliLegame(s, ordini, QStringLiteral("idBolla"), bolle);
    TogliLegame(s, preventivi, QStringLiteral("idFattAcc"), fattAcc);
    TogliLegame(s, ordini, QStringLiteral("idFattAcc"), fattAcc);
    TogliLegame(s, generici, QStringLiteral("idFattAcc"), fattAcc);

    const QString problemi = Controlli(s.Connessione(), prima);
    if (!problemi.isEmpty()) {
        esiti.Rifiuta(QStringLiteral("Si è verificato un errore durante la manutenzione: gli archivi non sono stati modificati\n\n") + problemi);
        s.Rinuncia();
    }
}

std::optional<QString> Compatta(Contesto& c)
{
    // What killed backups and restores left takes the room the compaction needs.
    modCopie::TogliAvanzi(c);
    db::Connessione& db = c.Db();
    if (!db::Integrita(db, 1).isEmpty())
        return db::TestoDanneggiato(db.File());
    const qint64 dimensione = QFileInfo(db.File()).size();
    if (modSistema::SpazioLiberoDisco(QFileInfo(db.File()).absolutePath()) < dimensione)
        return QStringLiteral("Spazio su disco insufficiente per la compattazione degli archivi");
    db.Esegui(QStringLiteral("VACUUM"));
    return std::nullopt;
}

QStringList IstruzioniEuro(const Contesto& ctx)
{
    QStringList sql;
    // Currency columns hold ten-thousandths: euro cents rounded half away from zero, as
    // modTesto::LireInEuro does, in whole numbers (lire x 100 / the rate in ten-thousandths).
    const auto inEuro = [](const QString& col) {
        const qint64 cambio = CambioLireEuro.Decimillesimi();
        return QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 * 200 + %2) / %3 ELSE -((-%1 * 200 + %2) / %3) END) * 100")
            .arg(col)
            .arg(cambio)
            .arg(2 * cambio);
    };
    // Prices divided, not rounded: their columns hold decimals and a price keeps its precision.
    const auto dividi = [&](const QString& tabella, const QStringList& colonne) {
        QStringList insieme;
        for (const QString& col : colonne)
            insieme << QStringLiteral("\"%1\" = \"%1\" / %2").arg(col, modTesto::CambioSql());
        sql << QStringLiteral("UPDATE \"%1\" SET ").arg(tabella) + insieme.join(QStringLiteral(", "));
    };
    // A euro document's row prices, kept in lire, were read to 15 significant digits of the
    // quotient (2,171 and not 2,1709999999999994): they keep that figure; a lire document's are
    // divided, and read multiplied back they give its lire.
    const auto righe = [&](const TipologiaDocumento& k) {
        sql << QStringLiteral("UPDATE \"%1\" SET Prezzo = CASE WHEN Prezzo IS NOT NULL AND (SELECT t.Moneta FROM \"%2\" t WHERE "
                              "t.IdDocumento = \"%1\".idDocumento) = 'E' THEN CAST(printf('%.15g', Prezzo / %3) AS REAL) "
                              "ELSE Prezzo / %3 END")
                   .arg(k.Righe(), k.Testata(), modTesto::CambioSql());
    };
    // A header's amounts: a euro document showed each converted to the cent, and now stores that
    // cent; a lire document's are divided, not rounded, so that they show the same lire.
    const auto testata = [&](const QString& tabella, const QStringList& colonne) {
        QStringList insieme;
        for (const QString& col : colonne) {
            const QString v = QStringLiteral("\"%1\"").arg(col);
            insieme << QStringLiteral("%1 = CASE WHEN Moneta = 'E' THEN %2 / 10000.0 ELSE %1 / %3 END")
                           .arg(v, inEuro(QStringLiteral("CAST(round(%1 * 10000) AS INTEGER)").arg(v)), modTesto::CambioSql());
        }
        sql << QStringLiteral("UPDATE \"%1\" SET ").arg(tabella) + insieme.join(QStringLiteral(", "));
    };
    // An invoice of a lire year has, as the euro firm computes it whenever it opens the invoice,
    // its header's taxable total and VAT and the base of its due dates: in lire, its VAT lines
    // (the registration's rows) converted one by one with what lies outside them once, exempt
    // bank charges apart from the row they joined; in euro, its own figures, which its header in
    // lire gives back to the cent. Kept here before the headers and due dates change.
    const QString lire = QStringLiteral("CAST(round(IFNULL(%1, 0) * 10000) AS INTEGER)");
    // Ten-thousandths of lire to the lira, halves away from zero.
    const auto lira = [](const QString& v) {
        return QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 + 5000) / 10000 ELSE -((-%1 + 5000) / 10000) END) * 10000").arg(v);
    };
    const QString euro = QStringLiteral("date('%1')").arg(modEsercizi::InizioEuro().toString(Qt::ISODate));
    const QString annoInLire =
        QStringLiteral("COALESCE((SELECT MAX(date(e.DataFin)) FROM EserciziContabili e WHERE date(e.DataIni) <= date(p.DataRegistrazione) "
                       "AND date(p.DataRegistrazione) <= date(e.DataFin)), date(p.DataRegistrazione)) <= %1")
            .arg(euro);
    sql << QStringLiteral("DROP TABLE IF EXISTS temp.FattureInLire");
    sql << QStringLiteral("CREATE TEMP TABLE FattureInLire (CreatoDa TEXT, IdDocumento INTEGER, idPrimanota INTEGER, "
                          "Imponibile INTEGER, IVA INTEGER, Ritenuta INTEGER, BaseLire INTEGER, Ultima INTEGER, "
                          "PRIMARY KEY (CreatoDa, IdDocumento))");
    for (const TipoDocumento tipo : {TipoDocumento::Fattura, TipoDocumento::FatturaAcc}) {
        const TipologiaDocumento& k = TipiDocumento::Di(tipo);
        const QString ritenuta = tipo == TipoDocumento::Fattura
                                     ? QStringLiteral("CASE WHEN t.UsaRitenutaAcconto = 'S' THEN %1 ELSE 0 END")
                                           .arg(lire.arg(QStringLiteral("t.ImportoRitAcc")))
                                     : QStringLiteral("0");
        const QString imponibile = lire.arg(QStringLiteral("t.ImportoTotale"));
        const QString iva = lire.arg(QStringLiteral("t.ImportoIVA"));
        // The row the exempt bank charges joined: the last of the invoice's exempt code (the
        // firm's for one stored before the code was kept).
        const QString rigaBanca =
            QStringLiteral("CASE WHEN %1 THEN (SELECT j.idRegistrazione FROM PrimanotaIVA j WHERE j.idPrimanota = p.idPrimanota AND "
                           "j.idTabIVA = COALESCE(t.CodIVASpeseEsenti, (SELECT CodIVASpBancEsenti FROM DatiAzienda LIMIT 1)) "
                           "ORDER BY j.nOrdine DESC, "
                           "j.idRegistrazione DESC LIMIT 1) END")
                .arg(SpeseBancaEsenti(ctx, QStringLiteral("t")));
        const QString banca = QStringLiteral("CASE WHEN i.idRegistrazione = %1 THEN %2 ELSE 0 END")
                                  .arg(rigaBanca, lire.arg(QStringLiteral("t.SpeseBanca")));
        // The due dates' base in lire, as they were computed while the firm kept lire.
        const QString baseLire = QStringLiteral("%1 + %2 - %3").arg(imponibile, iva, lira(u'(' + ritenuta + u')'));
        const QString da = QStringLiteral("FROM \"%1\" t JOIN PrimanotaDocumenti p ON p.IdDocumento = t.IdDocumento AND p.CreatoDa = '%2' "
                                          "JOIN PrimanotaIVA i ON i.idPrimanota = p.idPrimanota ")
                               .arg(k.Testata(), QLatin1String(k.codice));
        // Rows whose VAT is not the header's were edited by hand: such an invoice keeps its
        // figures divided.
        const QString unica = QStringLiteral("GROUP BY t.IdDocumento HAVING COUNT(DISTINCT p.idPrimanota) = 1 AND SUM(i.ImportoIVA) = %1")
                                  .arg(iva);
        const QString colonne = QStringLiteral("INSERT INTO temp.FattureInLire (CreatoDa, IdDocumento, idPrimanota, Imponibile, IVA, "
                                               "Ritenuta, BaseLire) SELECT '%1', t.IdDocumento, MIN(p.idPrimanota), ")
                                    .arg(QLatin1String(k.codice));
        sql << colonne
                   + QStringLiteral("SUM(%1) + %2 + MAX(%3) * %4, SUM(%5), %6, %7 ")
                         .arg(inEuro(QStringLiteral("(i.Imponibile - %1)").arg(banca)),
                              inEuro(u'(' + imponibile + QStringLiteral(" - SUM(i.Imponibile))")),
                              QStringLiteral("CASE WHEN i.idRegistrazione = %1 THEN 1 ELSE 0 END").arg(rigaBanca),
                              inEuro(lire.arg(QStringLiteral("t.SpeseBanca"))), inEuro(QStringLiteral("i.ImportoIVA")),
                              inEuro(u'(' + ritenuta + u')'), baseLire)
                   + da + QStringLiteral("WHERE IFNULL(t.Moneta, 'L') <> 'E' AND %1 ").arg(annoInLire) + unica;
        sql << colonne
                   + QStringLiteral("%1, %2, %3, %4 ")
                         .arg(inEuro(imponibile), inEuro(iva), inEuro(u'(' + ritenuta + u')'), baseLire)
                   + da + QStringLiteral("WHERE t.Moneta = 'E' AND %1 ").arg(annoInLire) + unica;
    }
    // The due date that takes the cents the conversion moves: the last one not yet paid, and
    // only when the due dates added up to the invoice in lire (a schedule edited by hand stays as
    // converted). A schedule wholly paid stays as it was collected.
    sql << QStringLiteral("UPDATE temp.FattureInLire SET Ultima = (SELECT m.idMovimento FROM PrimanotaMovimenti m WHERE m.idPrimanota = "
                          "FattureInLire.idPrimanota AND m.DataMovimento IS NULL ORDER BY m.DataScadenza DESC, m.idMovimento DESC LIMIT 1) "
                          "WHERE BaseLire = (SELECT SUM(m.Importo) FROM PrimanotaMovimenti m WHERE m.idPrimanota = FattureInLire.idPrimanota)");
    // Each due date finds its invoice by it: without the index that is one scan of the table per due date.
    sql << QStringLiteral("CREATE INDEX temp.FattureInLireUltima ON FattureInLire (Ultima)");

    dividi(QStringLiteral("GiornaleMagazzino"), {QStringLiteral("PrezzoNetto")});
    dividi(QStringLiteral("LinkMagazzinoFornitori"), {QStringLiteral("PrezzoNetto")});
    dividi(QStringLiteral("Magazzino"), {QStringLiteral("PrezzoListino"), QStringLiteral("PrezzoNetto")});
    // Every kind's prices and header amounts are read as the firm's currency: a kind left in
    // lire would be read as euro afterwards, customer orders and generic documents included.
    const QStringList totali = {QStringLiteral("ImportoVoci"), QStringLiteral("ImportoTotale"), QStringLiteral("ImportoIVA")};
    const QStringList spese = {QStringLiteral("SpeseTrasporto"), QStringLiteral("SpeseBanca"), QStringLiteral("SpeseBolli"),
                               QStringLiteral("ImportoRitAcc")};
    for (const TipologiaDocumento& k : TipiDocumento::Elenco()) {
        righe(k);
        const bool fattura = k.tipo == TipoDocumento::Fattura || k.tipo == TipoDocumento::FatturaAcc;
        if (k.conImporti)
            testata(k.Testata(), fattura ? totali + spese : totali);
        if (fattura)
            sql << QStringLiteral("UPDATE \"%1\" SET ImportoIVA = (SELECT f.IVA FROM temp.FattureInLire f WHERE f.CreatoDa = '%2' AND "
                                  "f.IdDocumento = \"%1\".IdDocumento) / 10000.0, ImportoTotale = (SELECT f.Imponibile FROM "
                                  "temp.FattureInLire f WHERE f.CreatoDa = '%2' AND f.IdDocumento = \"%1\".IdDocumento) / 10000.0 "
                                  "WHERE IdDocumento IN (SELECT IdDocumento FROM temp.FattureInLire WHERE CreatoDa = '%2')")
                       .arg(k.Testata(), QLatin1String(k.codice));
        // A header without a currency was written while the firm kept lire: it stays a lire
        // document rather than take the euro the update would give it.
        sql << QStringLiteral("UPDATE \"%1\" SET Moneta = 'L' WHERE Moneta IS NULL").arg(k.Testata());
    }
    sql << QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'E'");

    sql << QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = ") + inEuro(QStringLiteral("Importo"))
               + QStringLiteral(" WHERE Importo IS NOT NULL");
    sql << QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = Importo + (SELECT f.Imponibile + f.IVA - f.Ritenuta FROM "
                          "temp.FattureInLire f WHERE f.Ultima = PrimanotaMovimenti.idMovimento) - (SELECT SUM(m.Importo) FROM "
                          "PrimanotaMovimenti m WHERE m.idPrimanota = PrimanotaMovimenti.idPrimanota) "
                          "WHERE idMovimento IN (SELECT Ultima FROM temp.FattureInLire)");
    sql << QStringLiteral("DROP TABLE temp.FattureInLire");
    sql << QStringLiteral("UPDATE GiornaleRighe SET ImportoDareEuro = ") + inEuro(QStringLiteral("ImportoDare"))
               + QStringLiteral(" WHERE ImportoDare IS NOT NULL AND ImportoDare <> 0");
    sql << QStringLiteral("UPDATE GiornaleRighe SET ImportoAvereEuro = ") + inEuro(QStringLiteral("ImportoAvere"))
               + QStringLiteral(" WHERE ImportoAvere IS NOT NULL AND ImportoAvere <> 0");
    // A client's charges go into its next invoices as the firm's currency.
    for (const QString& col : {QStringLiteral("SpeseBanca"), QStringLiteral("SpeseTrasporto")})
        sql << QStringLiteral("UPDATE CliFor SET %1 = ").arg(col) + inEuro(col) + QStringLiteral(" WHERE %1 IS NOT NULL").arg(col);
    return sql;
}

void ConvertiInEuro(modErroriCondivisione::Scrittura& s, Contesto& ctx, const QList<modDatabase::Orfani>& prima, Esiti& esiti)
{
    // The file held alone may not be the one whose currency was read when the work was asked.
    if (s.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString() == u"E") {
        esiti.Rifiuta(TestoGiaInEuro);
        s.Rinuncia();
        return;
    }
    EsentiDeiDocumenti(s, ctx);
    for (const QString& sql : IstruzioniEuro(ctx))
        s.Esegui(sql);
    const QString problemi = Controlli(s.Connessione(), prima);
    if (!problemi.isEmpty()) {
        esiti.Rifiuta(QStringLiteral("Si è verificato un errore durante la conversione: gli archivi non sono stati modificati\n\n") + problemi);
        s.Rinuncia();
    }
}

}  // namespace modManutenzione
