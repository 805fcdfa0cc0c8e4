/*
 * Opens, fills, checks and stores one journal article without VAT rows. Nuovo or Leggi supplies
 * the article, ApplicaModello can fill one that has no rows yet, Valida goes over what was typed,
 * and Scrivi writes it inside the write the caller has open. m_letti holds the header columns as
 * last read, and Scrivi compares the stored row with them to notice a change made meanwhile.
 * Scrivi leaves the object untouched, so Applica must follow a successful save to take over the
 * key and the values the next save is compared with.
 */
#include "accounting/ArticoloSenzaIVA.h"

#include "accounting/SaldiChiusi.h"
#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "accounting/modModelli.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/EsercizioFiscale.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using contabilita::Moneta;

namespace {

// A date kept as typed: stored as a date, read back as "dd/mm/yyyy".
campi::Voce<ArticoloSenzaIVA> Data(campi::NomeColonna colonna, QString ArticoloSenzaIVA::*m)
{
    // Text that is not a date is turned into a null date rather than raising an error, so Valida
    // has to reject it beforehand.
    return campi::Con<ArticoloSenzaIVA>(
        std::move(colonna), m, [m](const ArticoloSenzaIVA& a) { return contabilita::DataDb(modDate::ConvertiData(a.*m).value_or(QDate())); },
        [m](ArticoloSenzaIVA& a, const QVariant& v) { a.*m = modDate::DataInTesto(contabilita::DataDaDb(v)); });
}

// A column the header's writer derives from the rows: only compared.
campi::Voce<ArticoloSenzaIVA> Derivata(campi::NomeColonna colonna) { return {std::move(colonna), {}, {}, {}}; }

Moneta MonetaSessione(Contesto& c) { return c.Sessione.MonetaEsercizio == QLatin1String("L") ? Moneta::Lire : Moneta::Euro; }

QString Riga(int n) { return QStringLiteral("La riga numero ") + QString::number(n); }

// The account of the only row with an amount on that side, "DIVERSI" for several, empty for none.
QString ContoLato(const QList<RigaGiornale>& righe, bool dare)
{
    QString conto;
    int quante = 0;
    for (const RigaGiornale& r : righe) {
        const bool importo = dare ? (!r.ImportoDare.Zero() || !r.ImportoDareEuro.Zero())
                                  : (!r.ImportoAvere.Zero() || !r.ImportoAvereEuro.Zero());
        if (importo && ++quante == 1)
            conto = r.idConto;
    }
    return quante > 1 ? QStringLiteral("DIVERSI") : conto;
}

}  // namespace

const campi::Tabella<ArticoloSenzaIVA>& ArticoloSenzaIVA::Campi()
{
    namespace C = Colonne::GiornaleTestata;
    using R = ArticoloSenzaIVA;
    // Built once, on the first call, and shared by reading, by the comparison before a write and
    // by the reading back after it, so the three go by the same columns.
    static const campi::Tabella<R> t(Tabelle::GiornaleTestata, C::idTestata,
                                     {Data(C::DataArticolo, &R::TestoData), Data(C::DataCompetenza, &R::TestoCompetenza),
                                      campi::Testo(C::Descrizione, &R::Descrizione), Derivata(C::ContoDare), Derivata(C::ContoAvere),
                                      Derivata(C::Importo), Derivata(C::ImportoEuro), campi::Id(C::idPrimanota, &R::idPrimanota),
                                      campi::Id(C::idModello, &R::idModello), Derivata(C::UltimaModifica)});
    return t;
}

// Opens on c.DataProposta, which Applica sets to the date of the last article saved, with the
// competence on the same day.
ArticoloSenzaIVA ArticoloSenzaIVA::Nuovo(Contesto& c)
{
    ArticoloSenzaIVA a;
    a.TestoData = modDate::DataInTesto(c.DataProposta);
    a.TestoCompetenza = a.TestoData;
    a.MonetaArticolo = MonetaSessione(c);
    return a;
}

std::optional<ArticoloSenzaIVA> ArticoloSenzaIVA::Leggi(Contesto& c, qint32 id)
{
    ArticoloSenzaIVA a;
    const auto letti = Campi().Leggi(c.Db(), id, a);
    if (!letti)
        return std::nullopt;
    a.m_letti = *letti;
    a.idTestata = id;
    a.MonetaArticolo = MonetaPerCompetenza(c, a.TestoCompetenza);
    a.Righe = modGiornale::LeggiRigheGiornale(c.Db(), id);
    return a;
}

// A lire session always gives lire. A euro session gives lire only when the competence date falls
// in a lire year, so an article registered in a euro January for a lire December is typed in lire.
// Text that is not a date leaves the session's currency.
Moneta ArticoloSenzaIVA::MonetaPerCompetenza(Contesto& c, const QString& testoCompetenza)
{
    const Moneta anno = MonetaSessione(c);
    if (anno == Moneta::Euro) {
        const auto data = modDate::ConvertiData(testoCompetenza);
        if (data && modConti::ValutaEsercizio(c, *data) == QLatin1String("L"))
            return Moneta::Lire;
    }
    return anno;
}

// Gives zero without rows, so an empty article balances and Valida needs a separate test for it.
Importo ArticoloSenzaIVA::TotaleDare() const
{
    Importo t;
    for (const RigaGiornale& r : Righe)
        t += modGiornale::Dare(r, MonetaArticolo);
    return t;
}

Importo ArticoloSenzaIVA::TotaleAvere() const
{
    Importo t;
    for (const RigaGiornale& r : Righe)
        t += modGiornale::Avere(r, MonetaArticolo);
    return t;
}

// Returns false and changes nothing when the amount is zero or rows exist already, so a template
// cannot overwrite typed rows. A description already typed is kept too.
bool ArticoloSenzaIVA::ApplicaModello(Contesto& c, qint32 id, const QString& descrizioneModello, const Importo& importo)
{
    if (importo.Zero() || !Righe.isEmpty())
        return false;
    if (modTesto::StringaVuota(Descrizione))
        Descrizione = descrizioneModello;
    for (const RigaModello& m : modModelli::LeggiRigheModello(c.Db(), id)) {
        RigaGiornale r;
        r.idConto = m.idConto;
        if (m.Tipo != QLatin1String("NO")) {
            if (m.DareAvere == QLatin1String("D"))
                modGiornale::ImpostaDare(r, importo, MonetaArticolo);
            else
                modGiornale::ImpostaAvere(r, importo, MonetaArticolo);
        }
        Righe << r;
    }
    return true;
}

// Returns at the first refusal, so nothing after it runs. The tests on the date texts must stay
// ahead of the conversions, which are dereferenced without a further check.
Esiti ArticoloSenzaIVA::Valida(Contesto& c, Domande& domande)
{
    Esiti e;
    // Trailing empty rows go whatever the other checks say.
    modGiornale::ContaRigheGiornale(Righe);

    if (modTesto::StringaVuota(TestoData)) {
        e.Rifiuta(QStringLiteral("Data registrazione mancante"), QStringLiteral("DataArticolo"));
        return e;
    }
    if (!modDate::DataValida(TestoData)) {
        e.Rifiuta(QStringLiteral("Data registrazione non corretta"), QStringLiteral("DataArticolo"));
        return e;
    }
    if (modTesto::StringaVuota(TestoCompetenza)) {
        e.Rifiuta(QStringLiteral("Data competenza mancante"), QStringLiteral("DataCompetenza"));
        return e;
    }
    if (!modDate::DataValida(TestoCompetenza)) {
        e.Rifiuta(QStringLiteral("Data competenza non corretta"), QStringLiteral("DataCompetenza"));
        return e;
    }
    TestoData = modDate::NormalizzaData(TestoData);
    const QDate data = *modDate::ConvertiData(TestoData);
    const QDate competenza = *modDate::ConvertiData(TestoCompetenza);

    // Both ends of the year are included. The registration date must fall in the year selected in
    // the session, while the competence may fall in another registered year.
    if (!(c.Sessione.DataIniContabile <= data && data <= c.Sessione.DataFinContabile)) {
        e.Rifiuta(QStringLiteral("La data non fa parte dell'esercizio contabile selezionato (") + QString::number(c.Sessione.AnnoContabile)
                      + QLatin1Char(')'),
                  QStringLiteral("DataArticolo"));
        return e;
    }
    if (TotaleDare() != TotaleAvere()) {
        e.Rifiuta(QStringLiteral("Il totale Dare deve essere uguale al totale Avere"), QStringLiteral("Righe"));
        return e;
    }
    if (Righe.isEmpty()) {
        e.Rifiuta(QStringLiteral("Non sono state memorizzate righe per questa registrazione"), QStringLiteral("Righe"));
        return e;
    }
    // A full sub-account such as 100.001.001 has 11 characters, so 10 or fewer means a higher
    // level of the chart or a missing account.
    for (int i = 0; i < Righe.size(); ++i)
        if (Righe.at(i).idConto.trimmed().size() <= 10) {
            e.Rifiuta(Riga(i + 1) + QStringLiteral(" contiene un conto non accettabile. E' necessario specificare sempre dei sottoconti (xxx.xxx.xxx)"),
                      QStringLiteral("Righe"));
            return e;
        }
    for (int i = 0; i < Righe.size(); ++i) {
        const QString tipo = modConti::ClienteFornitoreConto(c.Db(), Righe.at(i).idConto);
        if ((tipo == QLatin1String("C") || tipo == QLatin1String("F")) && !Righe.at(i).IdClifor) {
            e.Rifiuta(Riga(i + 1) + QStringLiteral(" contiene un conto relativo a clienti o fornitori ma non è stato introdotto il "
                                                   "corrispondente nominativo. E' necessario introdurre il nominativo prima di proseguire"),
                      QStringLiteral("Righe"));
            return e;
        }
    }
    // The last printed day is included, and a session without a print date skips the question.
    // When Chiedi returns false the method ends here and the later checks do not run.
    if (c.Sessione.UltimaStampaGiornale.isValid() && data <= c.Sessione.UltimaStampaGiornale
        && !e.Chiedi(domande,
                     QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data specificata. "
                                    "Sei sicuro di voler proseguire?"),
                     QStringLiteral("DataArticolo")))
        return e;
    // TestoCompetenza has not been rewritten, so it is normalized before comparing. When it equals
    // the registration date no lookup is needed, as that date has already been found inside the
    // session's year.
    if (modDate::NormalizzaData(TestoCompetenza) != TestoData && modConti::AnnoEsercizioContabile(c, competenza) == -1) {
        e.Rifiuta(QStringLiteral("Non è stato possibile trovare un esercizio registrato per la data di competenza"),
                  QStringLiteral("DataCompetenza"));
        return e;
    }
    if (c.Opzioni.CDC) {
        for (int i = 0; i < Righe.size(); ++i) {
            if (modConti::TipoConto(c.Db(), Righe.at(i).idConto) != QLatin1String("CE"))
                continue;
            const QString cdc = Righe.at(i).CDC.value_or(QString());
            if (modTesto::StringaVuota(cdc)) {
                e.Rifiuta(Riga(i + 1) + QStringLiteral(" è priva del centro di costo. E' necessario introdurre il centro di costo prima di proseguire"),
                          QStringLiteral("Righe"));
                return e;
            }
            if (!modLetture::EsisteCentroDiCosto(c.Db(), cdc)) {
                e.Rifiuta(Riga(i + 1) + QStringLiteral(" contiene un centro di costo non registrato."), QStringLiteral("Righe"));
                return e;
            }
        }
    }
    saldichiusi::Variazione variazione;
    // For a stored article the old version is taken out before the new rows go in, so Conferma
    // receives both halves of the edit; a new article only adds its rows.
    if (idTestata)
        variazione.Togli(*idTestata);
    variazione.Metti(competenza, Righe);
    saldichiusi::Conferma(c.Db(), domande, e, variazione, QStringLiteral("DataCompetenza"));
    return e;
}

TestataGiornale ArticoloSenzaIVA::Testata(Contesto& c) const
{
    TestataGiornale t;
    t.idTestata = idTestata;
    t.DataArticolo = modDate::ConvertiData(TestoData).value_or(QDate());
    t.DataCompetenza = modDate::ConvertiData(TestoCompetenza).value_or(QDate());
    t.Descrizione = Descrizione;
    const Importo totale = TotaleDare();
    // A lire session stores lire only, a euro article in a euro session euro only, and a lire
    // article in a euro session both: 1,000,000 lire is stored with 516.46 euro.
    if (MonetaSessione(c) == Moneta::Lire) {
        t.Importo = totale;
    } else if (MonetaArticolo == Moneta::Euro) {
        t.ImportoEuro = totale;
    } else {
        t.Importo = totale;
        t.ImportoEuro = modTesto::LireInEuro(totale);
    }
    t.idModello = idModello;
    t.ContoDare = ContoLato(Righe, true);
    t.ContoAvere = ContoLato(Righe, false);
    t.Tipo = QStringLiteral("D");
    return t;
}

ArticoloSenzaIVA::Scritto ArticoloSenzaIVA::Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const
{
    // Both stay null for a new article, so a valid date differs from them and has its year
    // checked.
    QDate dataMemorizzata, competenzaMemorizzata;
    if (idTestata) {
        Campi().VerificaNonCambiato(s, *idTestata, m_letti);
        const QList<QVariantList> date = s.Passo([&] {
            return s.Connessione().Righe(
                QStringLiteral("SELECT DataArticolo, DataCompetenza FROM GiornaleTestata WHERE idTestata = ?"), {*idTestata});
        });
        if (!date.isEmpty()) {
            dataMemorizzata = contabilita::DataDaDb(date.first().at(0));
            competenzaMemorizzata = contabilita::DataDaDb(date.first().at(1));
        }
    }
    // Both dates put the article in a year: the checks went by the years as they were, which
    // another user may have deleted or narrowed since. A stored article left on a date stays
    // where it is, even in a file whose year went before years in use were kept.
    const auto senzaEsercizio = [&](const QDate& giorno, const QDate& memorizzato) {
        // The dates are compared first, so an unchanged one skips the lookup: correcting only the
        // description of an article stored on 15/03 passes here even if its year is gone, while
        // moving it to 16/03 needs a registered year.
        return giorno != memorizzato && !EsercizioFiscale::DataInEsercizioRegistrato(s, giorno);
    };
    const auto rifiuta = [&](const QDate& giorno, EsercizioFiscale::DataDi quale, const QString& campo) {
        // Gives up the write before returning, and hands back a Scritto with the reason and the
        // field but no key set, which the caller must tell apart from a saved one.
        s.Rinuncia();
        Scritto rifiutato;
        rifiutato.Rifiuto = EsercizioFiscale::TestoDataSenzaEsercizio(giorno, quale);
        rifiutato.CampoRifiuto = campo;
        return rifiutato;
    };
    const QDate data = modDate::ConvertiData(TestoData).value_or(QDate());
    if (senzaEsercizio(data, dataMemorizzata))
        return rifiuta(data, EsercizioFiscale::DataDi::Registrazione, QStringLiteral("DataArticolo"));
    const QDate competenza = modDate::ConvertiData(TestoCompetenza).value_or(QDate());
    if (senzaEsercizio(competenza, competenzaMemorizzata))
        return rifiuta(competenza, EsercizioFiscale::DataDi::Competenza, QStringLiteral("DataCompetenza"));
    const qint32 id = modGiornale::ScriviArticoloGiornale(s, contabilita::ContestoDi(c), Testata(c), Righe);
    Scritto scritto;
    scritto.chiave = id;
    // The stored row has columns this object keeps no field for, such as amounts and accounts, so
    // the reference for the next save has to be read back. It stays empty if the row is not found,
    // and Applica then keeps the earlier one.
    scritto.letti = Campi().LeggiRiga(s.Connessione(), id).value_or(QVariantList());
    return scritto;
}

// Call it only with a Scritto that has no Rifiuto, as a refused one carries no key.
void ArticoloSenzaIVA::Applica(Contesto& c, const Scritto& scritto)
{
    // The stored copy becomes the reference of the next save.
    idTestata = scritto.chiave;
    if (!scritto.letti.isEmpty())
        m_letti = scritto.letti;
    if (const auto data = modDate::ConvertiData(TestoData))
        c.DataProposta = *data;
}

void ArticoloSenzaIVA::Elimina(modErroriCondivisione::Scrittura& s, qint32 id)
{
    // An article with an idPrimanota cannot be deleted from here: the method throws the database
    // layer's reference error before it deletes anything. The value is read through s, the same
    // write that does the deletion.
    const QVariant primanota =
        s.Valore(QStringLiteral("SELECT idPrimanota FROM GiornaleTestata WHERE idTestata = ?"), {id});
    if (!primanota.isNull())
        throw db::ErroreDb(db::ErrRiferimento, db::DescrizioneErrore(db::ErrRiferimento));
    modGiornale::EliminaArticoloGiornale(s, id);
}
