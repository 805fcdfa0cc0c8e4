/*
 * Deletes one document after the permission check and the questions, together with the links other
 * headers hold to it. EliminaDocumento is the whole path as the user sees it: it picks the
 * question through Domanda, asks about the accounting entry of an invoice, and then opens the
 * write in which Elimina works. Elimina sends invoices through Fatturazione and the other kinds
 * through modDocumenti, giving both the same function that clears the links. The questions come
 * before the write begins, so no unit of work stays open while the user decides.
 */
#include "documents/EliminazioneDocumenti.h"

#include <QDate>

#include "accounting/SaldiChiusi.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/Schema.h"
#include "core/modErroriCondivisione.h"
#include "core/modSistema.h"
#include "core/modUtenti.h"
#include "documents/Fatturazione.h"
#include "documents/modDocumenti.h"
#include "platform/Database.h"

namespace EliminazioneDocumenti {

namespace {

using T = TipoDocumento;
using modErroriCondivisione::Scrittura;

// Both kinds of invoice can have an accounting entry, so they share the questions and the way of
// deletion that the other kinds do not need.
bool Fattura(T tipo) { return tipo == T::Fattura || tipo == T::FatturaAcc; }

// The link columns other headers hold to a document of the kind, cleared by its deletion, in
// order. Generic documents keep the invoice that took them over; the headers that record an
// accompanying invoice are those whose table has the column.
QList<std::pair<const char*, const char*>> Legami(T tipo)
{
    switch (tipo) {
    case T::Fattura: return {{"TestataBolle", "idFattura"}, {"TestataPreventivi", "idFattura"}, {"TestataOrdCli", "idFattura"}};
    case T::FatturaAcc:
        return {{"TestataBolle", "idFattAcc"}, {"TestataPreventivi", "idFattAcc"}, {"TestataDocGen1", "idFattAcc"},
                {"TestataOrdCli", "idFattAcc"}};
    case T::Ddt: return {{"TestataPreventivi", "idBolla"}, {"TestataOrdCli", "idBolla"}};
    default: return {};
    }
}

void Scollega(Scrittura& s, T tipo, qint32 idDocumento)
{
    for (const auto& [tabella, colonna] : Legami(tipo)) {
        const QString t = QLatin1String(tabella), col = QLatin1String(colonna);
        // A column the schema does not have is skipped, so a pair in the list above cannot make
        // the deletion fail. Table and column names come from that fixed list; only the identifier
        // is bound.
        if (Schema::TrovaColonna(t, col))
            s.Esegui(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ?").arg(t, col), {idDocumento});
    }
}

// A final print covers the registration when its date is set and the registration is not after it.
bool Coperta(const QDate& registrazione, const QDate& stampa)
{
    // The day of the print is included: an entry of 31 March is covered by a print up to 31 March.
    // If either date is missing nothing is covered.
    return registrazione.isValid() && stampa.isValid() && registrazione <= stampa;
}

}  // namespace

QString Domanda(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento)
{
    switch (tipo) {
    case T::Ddt: return QStringLiteral("Sei sicuro di voler eliminare questo documento di trasporto ?");
    case T::Preventivo: return QStringLiteral("Sei sicuro di voler eliminare questo preventivo ?");
    case T::DocGenerico: return QStringLiteral("Sei sicuro di voler eliminare questo documento generico ?");
    case T::OrdineCliente:
    case T::OrdineFornitore: return QStringLiteral("Sei sicuro di voler eliminare questo ordine ?");
    // Invoices leave the switch, because their question depends on what has already been printed
    // for good.
    case T::Fattura:
    case T::FatturaAcc: break;
    }
    // The two kinds of invoice live in separate tables and may have equal identifiers, so the
    // entry is matched by kind as well. If there are several, the one with the lowest idPrimanota
    // decides.
    const QVariant data = ctx.Db().Valore(QStringLiteral("SELECT DataRegistrazione FROM PrimanotaDocumenti WHERE IdDocumento = ? "
                                                         "AND CreatoDa = ? ORDER BY idPrimanota LIMIT 1"),
                                          {idDocumento, documenti::Codice(tipo)});
    // Only the first ten characters are parsed, which drops a time after the date. Without an
    // entry the date stays invalid, Coperta answers no twice, and the plain question at the end is
    // used.
    const QDate registrazione = data.isNull() ? QDate() : QDate::fromString(data.toString().left(10), Qt::ISODate);
    const bool giornale = Coperta(registrazione, ctx.Sessione.UltimaStampaGiornale);
    const bool registro = Coperta(registrazione, ctx.Sessione.UltimaStampaVendite);
    // The case with both prints must be tested first, or the tests below would mention just one of
    // them.
    if (giornale && registro)
        return QStringLiteral("Per questa fattura sono già stati stampati in via definitiva sia il libro giornale che il registro "
                              "I.V.A.: sei sicuro di volerla eliminare?");
    if (registro)
        return QStringLiteral("Per questa fattura è già stato stampato in via definitiva il registro I.V.A.: sei sicuro di volerla "
                              "eliminare?");
    if (giornale)
        return QStringLiteral("Per questa fattura è già stato stampato in via definitiva il libro giornale: sei sicuro di volerla "
                              "eliminare?");
    return QStringLiteral("Sei sicuro di voler eliminare questa fattura?");
}

QString MessaggioRifiuto(TipoDocumento tipo)
{
    switch (tipo) {
    case T::Fattura: return QStringLiteral("Impossibile eliminare questa fattura.");
    case T::FatturaAcc: return QStringLiteral("Impossibile eliminare questa fattura accompagnatoria.");
    case T::Ddt: return QStringLiteral("Impossibile eliminare questo documento di trasporto.");
    case T::Preventivo: return QStringLiteral("Impossibile eliminare questo preventivo.");
    case T::DocGenerico: return QStringLiteral("Impossibile eliminare questo documento generico.");
    case T::OrdineCliente:
    case T::OrdineFornitore: return QStringLiteral("Impossibile eliminare questo ordine.");
    }
    // A kind not named above gets an empty text, so a new kind needs its own case.
    return QString();
}

void Elimina(Scrittura& s, Contesto& ctx, TipoDocumento tipo, qint32 idDocumento)
{
    // The clearing of the links is handed over instead of being run here: the deletion calls it at
    // its own point and passes it the write to use.
    const auto scollega = [tipo, idDocumento](Scrittura& w) { Scollega(w, tipo, idDocumento); };
    if (Fattura(tipo))
        Fatturazione::Elimina(s, ctx, tipo, idDocumento, scollega);
    else
        modDocumenti::CancellaDocumento(s, tipo, idDocumento, scollega);
}

Esito EliminaDocumento(Contesto& ctx, Domande& domande, Esiti& esiti, TipoDocumento tipo, qint32 idDocumento)
{
    if (!modUtenti::VerificaPermesso(ctx, TipiDocumento::Di(tipo).areaPermessi, 4, esiti))
        return Esito::NonEliminato;
    // A configured program takes the place of the whole deletion: no question is asked and nothing
    // is deleted here. Esterno lets the caller tell this from a deletion done by this code.
    if (tipo == T::Ddt && !ctx.Programmi.ProgrammaEliminazioneDdt.trimmed().isEmpty()) {
        modSistema::EseguiProgrammaDocumento(ctx.Programmi.ProgrammaEliminazioneDdt.trimmed(), idDocumento, esiti);
        return Esito::Esterno;
    }
    if (!domande.Chiedi(Domanda(ctx, tipo, idDocumento)))
        return Esito::NonEliminato;
    // The entry is looked up again by document and kind, this time for its identifier. An invoice
    // without an entry needs no second confirmation.
    if (Fattura(tipo)) {
        const QVariant registrazione = ctx.Db().Valore(
            QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ? "
                           "ORDER BY idPrimanota LIMIT 1"),
            {idDocumento, documenti::Codice(tipo)});
        if (!registrazione.isNull() && !saldichiusi::ConfermaEliminaRegistrazione(ctx.Db(), domande, registrazione.toInt()))
            return Esito::NonEliminato;
    }
    const bool eliminato = modErroriCondivisione::EseguiScrittura(
        ctx.Db(), [&](Scrittura& s) { Elimina(s, ctx, tipo, idDocumento); },
        [tipo, &esiti](const db::ErroreDb& e) {
            // Only a broken reference is handled here: another row still points to the document,
            // so the user gets the refusal for its kind and the write is given up. Other database
            // errors are returned as not handled.
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            esiti.Avvisa(MessaggioRifiuto(tipo));
            return int(modErroriCondivisione::Abbandonato);
        });
    // A write that was given up counts as not deleted, the same result as a No to one of the
    // questions.
    return eliminato ? Esito::Eliminato : Esito::NonEliminato;
}

}  // namespace EliminazioneDocumenti
