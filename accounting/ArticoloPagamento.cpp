/*
 * Prepares, checks and completes the journal article that pays one due date. DovutoScadenza works
 * out what is still owed, with the help of the base BaseFatturaRegistrata reads from the invoice
 * header; ImportoProposto turns that into an amount in the currency MonetaArticolo picks, and
 * RigheDaModello spreads it over a template's rows. Valida then checks the edited article and may
 * change its rows and date, so it has to run before InTestata, which takes the debit total as the
 * article's amount.
 */
#include "accounting/ArticoloPagamento.h"

#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "accounting/modModelli.h"
#include "core/CampiRecord.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modEsercizi.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using contabilita::Moneta;

namespace {

const QString TestoNoSottoconto = QStringLiteral(
    " contiene un conto non accettabile. E' necessario specificare sempre dei sottoconti (xxx.xxx.xxx)");

// Text that is not a date gives a null QDate. Members of ArticoloPagamento must call it as ::Data,
// because their own field Data hides the name.
QDate Data(const QString& testo) { return modDate::ConvertiData(testo).value_or(QDate()); }

bool Lire(const QString& codice) { return codice == QLatin1String("L"); }

// Counts the rows with an amount on the side, in lire or in euro, and keeps the account of the
// first. It counts rows, not distinct accounts: two debit rows both on 100.001.001 give "DIVERSI"
// too.
QString Conto(const QList<RigaGiornale>& righe, bool dare)
{
    QString conto;
    int trovati = 0;
    for (const RigaGiornale& r : righe) {
        const bool importo = dare ? !(r.ImportoDare.Zero() && r.ImportoDareEuro.Zero())
                                  : !(r.ImportoAvere.Zero() && r.ImportoAvereEuro.Zero());
        if (importo && ++trovati == 1)
            conto = r.idConto;
    }
    return trovati > 1 ? QStringLiteral("DIVERSI") : conto;
}

// What a paid due date took in lire: its payment article's lire amount, or the due date
// converted when it has none in lire (marked paid by hand, or paid in euro).
Importo PagatoInLire(const CacheMovimentiGiornale& cache, const Scadenza& s)
{
    for (const MovimentoGiornale& m : cache.Movimenti)
        if (m.Testata.Link == s.Link && !m.Testata.Importo.Zero())
            return m.Testata.Importo;
    return modTesto::EuroInLire(s.Importo);
}

// The party's row of a registration kept in lire, in lire: its rows on the one account the
// chart marks for clients (sales) or suppliers (purchases). None for takings, or when the rows
// touch no such account or more than one.
std::optional<Importo> RigaDellaParte(db::Connessione& c, const QList<RigaGiornale>& righe, const QString& tipoIVA)
{
    const QString genere = tipoIVA == QLatin1String("V") ? QStringLiteral("C")
                           : tipoIVA == QLatin1String("A") ? QStringLiteral("F")
                                                            : QString();
    if (genere.isEmpty())
        return std::nullopt;
    QString conto;
    Importo saldo;
    for (const RigaGiornale& r : righe) {
        if (r.idConto.isEmpty() || modConti::ClienteFornitoreConto(c, r.idConto) != genere)
            continue;
        if (!conto.isEmpty() && conto != r.idConto)
            return std::nullopt;
        conto = r.idConto;
        // Debit less credit keeps the sign while adding, so a row on the opposite side lowers the
        // balance: a client debited 1,000,000 and credited 200,000 leaves 800,000. The sign goes
        // only at the end, where a supplier's -500,000 becomes 500,000.
        saldo += r.ImportoDare - r.ImportoAvere;
    }
    if (conto.isEmpty())
        return std::nullopt;
    return saldo.Assoluto();
}

// The party's row in euro as an invoice converts it: each VAT row's taxable amount and tax on
// its own, and what the row holds beyond them (charges outside the VAT rows) at once.
Importo RigaPerRighe(const QList<RigaIVA>& righeIVA, const Importo& parte)
{
    const Importo lire = modRigheIVA::CalcolaTotaliIVA(righeIVA, Moneta::Lire).Totale();
    // Converting row by row can differ by cents from converting the total, so DovutoScadenza tries
    // both. If the party's row is 1,210,000 lire and the VAT rows total 1,200,000, the 10,000 left
    // over is converted once and added.
    return modRigheIVA::TotaleRigaPerRiga(righeIVA, Moneta::Lire, Moneta::Euro) + modTesto::LireInEuro(parte - lire);
}

}  // namespace

// The ok flag carries the first failure forward: the checks that test it are skipped from then on,
// while trimming the rows and filling in lire amounts go on regardless. Righe can therefore change
// even when the result is a refusal.
Esiti ArticoloPagamento::Valida(Contesto& ctx, Domande& domande)
{
    Esiti e;
    bool ok = true;
    const auto rifiuta = [&](const QString& m, const QString& campo = QString()) {
        e.Rifiuta(m, campo);
        ok = false;
    };
    const QString data = modDate::NormalizzaData(Data.trimmed());
    if (!modDate::DataValida(data))
        rifiuta(QStringLiteral("Data non corretta"), QStringLiteral("txtData"));
    if (ok && !modDate::DataValida(modDate::NormalizzaData(DataCompetenza.trimmed())))
        rifiuta(QStringLiteral("Data di competenza non corretta"), QStringLiteral("txtDataCompetenza"));
    // Data is rewritten only when both dates are valid; DataCompetenza is checked in normalized
    // form but stays as typed.
    if (ok)
        Data = data;
    if (ok) {
        Importo dare, avere;
        for (const RigaGiornale& r : Righe) {
            dare += modGiornale::Dare(r, MonetaArticolo);
            avere += modGiornale::Avere(r, MonetaArticolo);
        }
        if (dare != avere)
            rifiuta(QStringLiteral("Il totale Dare deve essere uguale al totale Avere"));
    }
    // Whatever happened before.
    modGiornale::ContaRigheGiornale(Righe);
    if (ok && Righe.isEmpty())
        rifiuta(QStringLiteral("Non sono state memorizzate righe per questa registrazione"));
    for (int i = 0; ok && i < Righe.size(); ++i)
        if (Righe.at(i).idConto.size() <= 10)
            rifiuta(QStringLiteral("La riga numero ") + QString::number(i + 1) + TestoNoSottoconto);
    const QDate giorno = ::Data(data);
    const QDate competenza = ::Data(DataCompetenza);
    if (ok && modConti::AnnoEsercizioContabile(ctx, competenza) == -1)
        rifiuta(QStringLiteral("La data di competenza non appartiene a nessuno degli esercizi registrati"),
                QStringLiteral("txtDataCompetenza"));
    const int anno = ok ? modConti::AnnoEsercizioContabile(ctx, giorno) : -1;
    if (ok && anno == -1)
        rifiuta(QStringLiteral("La data non appartiene a nessuno degli esercizi registrati"), QStringLiteral("txtData"));
    if (ok) {
        const auto riga = ctx.Db().Righe(
            QStringLiteral("SELECT UltimaStampaGiornale, DataFin FROM EserciziContabili WHERE Anno = ?"), {anno});
        const QDate stampa = riga.isEmpty() ? QDate() : contabilita::DataDaDb(riga.first().at(0));
        const QString monetaAnno =
            riga.isEmpty() ? QString() : modEsercizi::MonetaEsercizio(contabilita::DataDaDb(riga.first().at(1)));
        // The last printed day counts as printed: with a print up to 31/03, a payment dated 31/03
        // raises the question and one dated 01/04 does not. A false answer from Chiedi stops the
        // remaining checks that depend on ok.
        if (stampa.isValid() && giorno <= stampa
            && !e.Chiedi(domande, QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data "
                                                 "specificata. Sei sicuro di voler proseguire?"),
                         QStringLiteral("txtData")))
            ok = false;
        if (ok && Lire(ctx.Opzioni.MonetaDefault) && monetaAnno == QLatin1String("E"))
            rifiuta(QStringLiteral("Impossibile proseguire: prima di effettuare registrazioni per questa data è necessario "
                                   "aver effettuato la conversione in EURO"),
                    QStringLiteral("txtData"));
    }
    // Whatever happened before: a lire year of euro archives keeps its rows in lire too.
    if (Lire(ctx.Sessione.MonetaEsercizio) && !Lire(ctx.Opzioni.MonetaDefault)) {
        Importo dare, avere;
        for (RigaGiornale& r : Righe) {
            // Only a zero lire amount is filled in, so one already present is kept and a second
            // run does not convert it again.
            if (r.ImportoAvere.Zero())
                r.ImportoAvere = modTesto::EuroInLire(r.ImportoAvereEuro);
            if (r.ImportoDare.Zero())
                r.ImportoDare = modTesto::EuroInLire(r.ImportoDareEuro);
            dare += r.ImportoDare;
            avere += r.ImportoAvere;
        }
        // Each row is converted on its own, so an article balanced in euro may not balance in
        // lire. At 1936.27 lire per euro, rounding to whole lire, a debit of 10.00 gives 19,363
        // while two credits of 5.00 give 9,681 each, 19,362 in all. The test does not look at ok,
        // so this refusal can join an earlier one.
        if (dare != avere) {
            const QString a_capo = QStringLiteral("\r\n\r\n");
            e.Rifiuta(QStringLiteral("Questi importi sono digitati in EURO ma andranno registrati contabilmente in LIRE.") + a_capo
                      + QStringLiteral("E' impossibile proseguire perché dopo la conversione in lire il totale dare è diverso "
                                       "dal totale avere.")
                      + a_capo
                      + QStringLiteral("Per risolvere il problema si consiglia di scrivere solo una riga in dare e solo una "
                                       "in avere."));
            ok = false;
        }
    }
    if (ok && ctx.Opzioni.CDC) {
        for (int i = 0; ok && i < Righe.size(); ++i) {
            const RigaGiornale& r = Righe.at(i);
            if (modConti::TipoConto(ctx.Db(), r.idConto) != QLatin1String("CE"))
                continue;
            const QString n = QString::number(i + 1);
            if (!r.CDC || r.CDC->trimmed().isEmpty())
                rifiuta(QStringLiteral("La riga numero ") + n
                        + QStringLiteral(" è priva del centro di costo. E' necessario introdurre il centro di costo prima di "
                                         "proseguire"));
            else if (!modLetture::EsisteCentroDiCosto(ctx.Db(), *r.CDC))
                rifiuta(QStringLiteral("La riga numero ") + n + QStringLiteral(" contiene un centro di costo non registrato."));
        }
    }
    return e;
}

// Expects an article that passed Valida: the debit total stands for the whole article only because
// debit and credit are equal, and the dates are parsed again from text, becoming null if they are
// not dates.
void ArticoloPagamento::InTestata(Contesto& ctx, TestataGiornale& t) const
{
    t.DataArticolo = ::Data(Data);
    t.DataCompetenza = ::Data(DataCompetenza);
    t.Descrizione = Descrizione;
    Importo totale;
    for (const RigaGiornale& r : Righe)
        totale += modGiornale::Dare(r, MonetaArticolo);
    const bool annoInLire = Lire(modConti::ValutaEsercizio(ctx, t.DataArticolo));
    const bool articoloInLire = MonetaArticolo == Moneta::Lire;
    const bool archiviInLire = Lire(ctx.Opzioni.MonetaDefault);
    // The total is in the article's currency, and this choice decides which header amounts come
    // from it. A euro article in a euro year stores euro only and clears the lire amount.
    if (!annoInLire && !articoloInLire) {
        t.ImportoEuro = totale;
        t.Importo = Importo();
    } else if (!annoInLire || archiviInLire || articoloInLire) {
        t.Importo = totale;
        t.ImportoEuro = modTesto::LireInEuro(totale);
    } else {
        // What remains is a euro article in a lire year of archives kept in euro: both amounts are
        // stored, 100.00 euro giving 193,627 lire.
        t.ImportoEuro = totale;
        t.Importo = modTesto::EuroInLire(totale);
    }
    t.idModello = idModello;
    t.ContoDare = modArticoloPagamento::ContoDare(Righe);
    t.ContoAvere = modArticoloPagamento::ContoAvere(Righe);
}

namespace modArticoloPagamento {

MonetaPagamento MonetaArticolo(Contesto& ctx, const QString& data, const QString& competenza)
{
    if (Lire(ctx.Opzioni.MonetaDefault))
        return {Moneta::Lire, false};
    const QString valutaData =
        data.trimmed().isEmpty() ? ctx.Sessione.MonetaEsercizio : modConti::ValutaEsercizio(ctx, ::Data(data));
    const bool competenzaInLire =
        !competenza.trimmed().isEmpty() && Lire(modConti::ValutaEsercizio(ctx, ::Data(competenza)));
    // The competence date counts only when the payment year is exactly "E"; with a currency that
    // is neither "L" nor "E" the article stays in euro whatever the competence.
    if (Lire(valutaData) || (valutaData == QLatin1String("E") && competenzaInLire))
        return {Moneta::Lire, true};
    return {Moneta::Euro, false};
}

Dovuto DovutoScadenza(Contesto& ctx, const Registrazione& parti, const QString& tipoIVA, int indice,
                      const std::optional<BaseDocumento>& documento)
{
    const QList<Scadenza>& scadenze = parti.ElencoScadenze;
    if (indice < 0 || indice >= scadenze.size())
        return {};
    // RestoInLire starts empty and each early return below leaves it so, which makes
    // ImportoProposto convert the due date's own amount instead.
    Dovuto d{scadenze.at(indice).Importo, std::nullopt};
    if (Lire(ctx.Opzioni.MonetaDefault))
        return d;
    Importo totale, altre;
    for (int k = 0; k < scadenze.size(); ++k) {
        const Scadenza& s = scadenze.at(k);
        totale += s.Importo;
        if (k == indice)
            continue;
        // One other due date without a payment date is enough to give up: the remainder would then
        // be shared between several, and only the last to be paid can absorb the rounding
        // differences.
        if (!s.DataMovimento.isValid())
            return d;
        altre += PagatoInLire(parti.CacheMovimentiGiornale, s);
    }
    const std::optional<Importo> parte = RigaDellaParte(ctx.Db(), parti.RigheArticolo, tipoIVA);
    if (!parte || parte->Zero())
        return d;
    // The invoice's own schedule leaves its withholding on the row.
    if (documento && totale == documento->Base) {
        // For a row of 1,220,000 lire with 200,000 withheld and 510,000 already paid, the rest is
        // 510,000.
        d.RestoInLire = *parte - documento->RitenutaInLire - altre;
        return d;
    }
    // Due dates that do not add up to the party's row as the program converts it were
    // changed by hand, or leave part of it to others (withholding, reverse charge).
    if (totale != modTesto::LireInEuro(*parte) && totale != RigaPerRighe(parti.RigheIVA, *parte))
        return d;
    // The rest takes up the rounding of the earlier payments. A row of 1,000,000 lire is 516.46
    // euro, split into two due dates of 258.23; if the first took 500,003 lire, the last gets
    // 499,997, where converting it would give 500,003 again, 6 lire too many.
    d.RestoInLire = *parte - altre;
    return d;
}

std::optional<BaseDocumento> BaseFatturaRegistrata(Contesto& ctx, const QString& creatoDa, std::optional<qint32> idDocumento)
{
    const bool fattura = creatoDa == QLatin1String("F_");
    if (!idDocumento || (!fattura && creatoDa != QLatin1String("FA")))
        return std::nullopt;
    // An accompanying invoice has no withholding.
    const QList<QVariantList> righe =
        ctx.Db().Righe(QStringLiteral("SELECT ImportoTotale, ImportoIVA, Moneta, %1 FROM %2 WHERE IdDocumento = ?")
                           .arg(fattura ? QStringLiteral("UsaRitenutaAcconto, ImportoRitAcc") : QStringLiteral("'N', 0"),
                                fattura ? QStringLiteral("TestataFatture") : QStringLiteral("TestataFattAcc")),
                       {*idDocumento});
    if (righe.isEmpty())
        return std::nullopt;
    // Both forms of the query return five columns in the same order, since the accompanying
    // invoice fills the last two with 'N' and 0, so the positions below serve either table.
    const QVariantList& r = righe.first();
    const Moneta ditta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
    const Moneta documento = Codici::MonetaInUso(r.at(2).toString());
    // The withholding as the invoice reads it: rounded once into its own currency.
    const Importo ritenuta = campi::SNDaDb(r.at(3))
                                 ? modTesto::Converti(campi::DenaroRealeDaDb(r.at(4)), ditta, documento)
                                 : Importo();
    return BaseDocumento{campi::DenaroRealeDaDb(r.at(0)) + campi::DenaroRealeDaDb(r.at(1))
                             - modTesto::Converti(ritenuta, documento, ditta),
                         modTesto::Converti(ritenuta, documento, Moneta::Lire)};
}

Importo ImportoProposto(Contesto& ctx, const Dovuto& dovuto, Moneta moneta)
{
    if (moneta != Moneta::Lire || Lire(ctx.Opzioni.MonetaDefault))
        return dovuto.Scadenza;
    // A rest of zero still counts as a rest and is proposed as zero; only a missing one leads to
    // the conversion.
    return dovuto.RestoInLire.value_or(modTesto::EuroInLire(dovuto.Scadenza));
}

QList<RigaGiornale> RigheDaModello(db::Connessione& c, qint32 idModello, const Importo& importo, Moneta moneta)
{
    QList<RigaGiornale> righe;
    // Each row that takes an amount gets the whole of it, so a template with two debit rows and
    // one credit row turns 100.00 into 200.00 against 100.00, which Valida refuses as it stands.
    // "NO" rows keep their account without an amount, and a side other than "D" goes to credit.
    for (const RigaModello& m : modModelli::LeggiRigheModello(c, idModello)) {
        RigaGiornale r;
        r.idConto = m.idConto;
        if (m.Tipo != QLatin1String("NO")) {
            if (m.DareAvere == QLatin1String("D"))
                modGiornale::ImpostaDare(r, importo, moneta);
            else
                modGiornale::ImpostaAvere(r, importo, moneta);
        }
        righe.append(r);
    }
    return righe;
}

QString ContoDare(const QList<RigaGiornale>& righe) { return Conto(righe, true); }
QString ContoAvere(const QList<RigaGiornale>& righe) { return Conto(righe, false); }

}  // namespace modArticoloPagamento
