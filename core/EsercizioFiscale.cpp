/*
 * Loads, checks, saves and deletes fiscal years; the kind in `tipo` selects the table, and "C" is
 * the accounting one, whose registrations and journal articles are tied to it by date alone. Leggi
 * keeps the row as found in m_letti, and the later steps compare what was typed with it. Valida
 * has to pass before Scrivi, which converts the dates without testing them. Scrivi repeats the
 * date checks inside the writing unit, because the data may have changed in between, and reports a
 * refusal in its result; Applica then brings the object in line with what was stored.
 */
#include "core/EsercizioFiscale.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modEsercizi.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace {

const QString ColAnno = QStringLiteral("Anno");
const QString ColDataIni = QStringLiteral("DataIni");
const QString ColDataFin = QStringLiteral("DataFin");

// Only the first ten characters count, so a stored value that also has a time still gives its day.
// Null gives an invalid date.
QDate DataDaIso(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

QVariant DataPerDb(const QString& testo)
{
    if (!modDate::DataValida(testo))
        return QVariant();
    return modDate::ConvertiData(testo)->toString(Qt::ISODate);
}

// The text must already have passed DataValida: the result of the conversion is dereferenced
// without a test.
QDate Data(const QString& testo) { return *modDate::ConvertiData(testo); }

// Registrations and journal articles belong to an accounting year by their dates: the first of
// those the old dates held that the new ones leave out, as its refusal, with the date's box.
struct Lasciata {
    QString testo;  // empty: none left out
    // The column of the date box to blame, ColDataIni or ColDataFin.
    QString campo;
};
// An empty result means that the change of dates leaves nothing out. It runs on the connection it
// is given, so Valida can use it before the save and Scrivi within it.
Lasciata DataLasciataFuori(db::Connessione& c, const QDate& vecchiaIni, const QDate& vecchiaFin, const QDate& nuovaIni,
                           const QDate& nuovaFin)
{
    // Without two valid old dates nothing belonged to the year, and with unchanged dates nothing
    // can leave it, so the query is spared.
    if (!vecchiaIni.isValid() || !vecchiaFin.isValid() || (vecchiaIni == nuovaIni && vecchiaFin == nuovaFin))
        return {};
    // The inner part collects the dates held by the old range, the outer one keeps those outside
    // the new range. If a year from 2024-01-01 to 2024-12-31 is made to start on 2024-02-01, a
    // registration of 2024-01-15 is found. The earliest date wins and, on the same day, the lowest
    // k. The values of k are cast to Fuori below, so the two must stay in step. Dates are compared
    // as ISO text, which sorts in date order.
    const QList<QVariantList> righe = c.Righe(
        QStringLiteral("SELECT d, k FROM (SELECT DataRegistrazione AS d, 0 AS k FROM PrimanotaDocumenti "
                       "WHERE DataRegistrazione BETWEEN ?1 AND ?2 "
                       "UNION ALL SELECT DataArticolo, 1 FROM GiornaleTestata WHERE DataArticolo BETWEEN ?1 AND ?2 "
                       "UNION ALL SELECT DataCompetenza, 2 FROM GiornaleTestata WHERE DataCompetenza BETWEEN ?1 AND ?2) "
                       "WHERE d < ?3 OR d > ?4 ORDER BY d, k LIMIT 1"),
        {vecchiaIni.toString(Qt::ISODate), vecchiaFin.toString(Qt::ISODate), nuovaIni.toString(Qt::ISODate),
         nuovaFin.toString(Qt::ISODate)});
    if (righe.isEmpty())
        return {};
    const QDate data = DataDaIso(righe.first().at(0));
    // The query returns only dates outside the new range, so one that is not before the new start
    // must be after the new end.
    return {EsercizioFiscale::TestoDataLasciataFuori(EsercizioFiscale::Fuori(righe.first().at(1).toInt()), data),
            data < nuovaIni ? ColDataIni : ColDataFin};
}

}  // namespace

const campi::Tabella<EsercizioFiscale>& EsercizioFiscale::Campi()
{
    using R = EsercizioFiscale;
    // A date as typed is stored as its day, or Null when it is none; stored, it shows as the
    // program writes dates.
    const auto data = [](const QString& colonna, QString R::*campo) {
        // `campo` is captured by value because the functions are kept in the static table and run
        // long after this call has ended.
        return campi::Con<R>(
            colonna, campo, [campo](const R& r) { return DataPerDb(r.*campo); },
            [campo](R& r, const QVariant& v) { r.*campo = modDate::DataInTesto(DataDaIso(v)); });
    };
    // Both tables have these columns: the kind names the table at each read and write.
    static const campi::Tabella<R> t(QString(), ColAnno,
                                     {campi::Con<R>(
                                          ColAnno, &R::Anno, [](const R& r) { return QVariant(r.Anno.trimmed().toInt()); },
                                          [](R& r, const QVariant& v) { r.Anno = modTesto::NullAStringa(v); }),
                                      data(ColDataIni, &R::DataIni), data(ColDataFin, &R::DataFin)});
    return t;
}

// Gives nothing when the year has no row. The table name is passed explicitly because Campi()
// serves both kinds and has none of its own.
std::optional<EsercizioFiscale> EsercizioFiscale::Leggi(Contesto& c, const Chiave& chiave)
{
    EsercizioFiscale r;
    r.tipo = chiave.tipo;
    const auto riga = Campi().Leggi(c.Db(), chiave.anno, r, modEsercizi::Tabella(chiave.tipo));
    if (!riga)
        return std::nullopt;
    // Kept apart from the editable fields: this is how the object still knows the year's old code
    // and dates after the user has typed new ones.
    r.m_letti = *riga;
    return r;
}

// The code the row is stored under, which differs from Anno while a change of code is waiting to
// be saved.
qint32 EsercizioFiscale::AnnoLetto() const { return Campi().Letto(m_letti, ColAnno).toInt(); }
QDate EsercizioFiscale::DataIniLetta() const { return DataDaIso(Campi().Letto(m_letti, ColDataIni)); }
QDate EsercizioFiscale::DataFinLetta() const { return DataDaIso(Campi().Letto(m_letti, ColDataFin)); }

QString EsercizioFiscale::TestoCodiceDoppio()
{
    return QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta");
}

QString EsercizioFiscale::TestoCodiceInUso()
{
    return QStringLiteral("Impossibile modificare il codice di questo esercizio: è utilizzato in altri archivi");
}

QString EsercizioFiscale::TestoDataLasciataFuori(Fuori cosa, const QDate& data)
{
    const QString giorno = modDate::DataInTesto(data);
    QString chi;
    switch (cosa) {
    case Fuori::Registrazione: chi = QStringLiteral("la registrazione del ") + giorno; break;
    case Fuori::Articolo: chi = QStringLiteral("l'articolo contabile del ") + giorno; break;
    case Fuori::Competenza: chi = QStringLiteral("l'articolo contabile di competenza del ") + giorno; break;
    }
    return QStringLiteral("Impossibile modificare le date dell'esercizio: ") + chi + QStringLiteral(" ne resterebbe fuori");
}

// Both end dates belong to the year, since BETWEEN includes them. Being asked through the caller's
// write unit, the answer holds for the save in progress rather than for an earlier check.
bool EsercizioFiscale::DataInEsercizioRegistrato(modErroriCondivisione::Scrittura& s, const QDate& data)
{
    return s.Valore(QStringLiteral("SELECT EXISTS (SELECT 1 FROM EserciziContabili WHERE ? BETWEEN DataIni AND DataFin)"),
                    {data.toString(Qt::ISODate)})
        .toBool();
}

QString EsercizioFiscale::TestoDataSenzaEsercizio(const QDate& data, DataDi quale)
{
    QString chi;
    switch (quale) {
    case DataDi::Registrazione: chi = QStringLiteral("La data di registrazione "); break;
    case DataDi::Competenza: chi = QStringLiteral("La data di competenza "); break;
    case DataDi::Pagamento: chi = QStringLiteral("La data del pagamento/incasso "); break;
    case DataDi::CompetenzaPagamento: chi = QStringLiteral("La data di competenza del pagamento/incasso "); break;
    }
    return chi + modDate::DataInTesto(data)
           + QStringLiteral(" non fa parte di alcun esercizio contabile: probabilmente l'esercizio è stato appena eliminato o "
                            "modificato da un altro utente.");
}

// Stops at the first problem and names the box it concerns. The order matters: the text checks
// come first because the database checks that follow convert the dates with Data(), which needs
// valid text.
Esiti EsercizioFiscale::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    if (modTesto::StringaVuota(Anno))
        e.Rifiuta(QStringLiteral("Codice mancante"), ColAnno);
    else if (modTesto::StringaVuota(DataIni))
        e.Rifiuta(QStringLiteral("Data iniziale mancante"), ColDataIni);
    else if (!modDate::DataValida(DataIni))
        e.Rifiuta(QStringLiteral("Data iniziale non corretta"), ColDataIni);
    else if (modTesto::StringaVuota(DataFin))
        e.Rifiuta(QStringLiteral("Data finale mancante"), ColDataFin);
    else if (!modDate::DataValida(DataFin))
        e.Rifiuta(QStringLiteral("Data finale non corretta"), ColDataFin);
    if (!e.Valido())
        return e;
    // When an existing year is edited its own row is left out of the comparison, or it would be
    // found to overlap itself; a new year has nothing to leave out.
    const QVariant escluso = Aggiunta() ? QVariant() : QVariant(AnnoLetto());
    const QString errore = modEsercizi::ControllaDateEsercizio(c.Db(), tipo, Data(DataIni), Data(DataFin), escluso);
    if (!errore.isEmpty()) {
        e.Rifiuta(errore, ColDataIni);
        return e;
    }
    // A year being added has no old dates, so nothing can be left out of it.
    if (tipo == u"C" && !Aggiunta()) {
        const Lasciata fuori = DataLasciataFuori(c.Db(), DataIniLetta(), DataFinLetta(), Data(DataIni), Data(DataFin));
        if (!fuori.testo.isEmpty()) {
            e.Rifiuta(fuori.testo, fuori.campo);
            return e;
        }
    }
    // The code is converted exactly as Campi() and Scrivi do, so the one checked is the one
    // stored. The search is made only for a new year or a changed code: a 2024 saved again as 2024
    // would find its own row, while a 2024 turned into 2025 has to find 2025 free.
    const qint32 anno = Anno.trimmed().toInt();
    if ((Aggiunta() || anno != AnnoLetto())
        && !c.Db().Righe(QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ?").arg(modEsercizi::Tabella(tipo)), {anno}).isEmpty())
        e.Rifiuta(TestoCodiceDoppio(), ColAnno);
    return e;
}

// A filled `rifiuto` in the result means the save is refused, so callers have to look at it before
// taking the year as saved.
EsercizioFiscale::Scritto EsercizioFiscale::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const QString tabella = modEsercizi::Tabella(tipo);
    const qint32 anno = Anno.trimmed().toInt();
    if (tipo == u"C" && !Aggiunta()) {
        // Another user may have posted into the year since the checks: its stored dates, read
        // in this unit, against the new ones.
        const QList<QVariantList> letto = s.Passo([&] {
            // The row is looked up under the code it was read with, as a new code has not been
            // written yet.
            return s.Connessione().Righe(QStringLiteral("SELECT DataIni, DataFin FROM EserciziContabili WHERE Anno = ?"), {AnnoLetto()});
        });
        // If the row is gone there are no stored dates to compare, and the check is skipped.
        if (!letto.isEmpty()) {
            const Lasciata fuori = s.Passo([&] {
                return DataLasciataFuori(s.Connessione(), DataDaIso(letto.first().at(0)), DataDaIso(letto.first().at(1)), Data(DataIni),
                                         Data(DataFin));
            });
            if (!fuori.testo.isEmpty()) {
                // The unit is given up before this method has written anything, and the result
                // carries the old key and the old values, matching what is still stored.
                s.Rinuncia();
                return Scritto{{tipo, AnnoLetto()}, m_letti, fuori.testo};
            }
        }
    }
    // The key is the code as read, not the one typed: turning 2024 into 2025 has to reach the row
    // still stored as 2024. Null stands for a year being added.
    auto r = Campi().Scrivi(s, *this, Aggiunta() ? QVariant() : QVariant(AnnoLetto()), m_letti, tabella);
    Scritto scritto{{tipo, anno}, std::move(r.letti), QString()};
    // The row is written: it cannot overlap itself under its new code.
    scritto.rifiuto =
        s.Passo([&] { return modEsercizi::ControllaDateEsercizio(s.Connessione(), tipo, Data(DataIni), Data(DataFin), anno); });
    // An overlap found here is reported after the row was written within the unit, unlike the
    // refusal above, which comes before.
    return scritto;
}

// To be called with the result of a successful Scrivi. The fields are filled again from the stored
// values, so the dates show in the program's own format whatever way they were typed.
void EsercizioFiscale::Applica(Contesto&, const Scritto& scritto)
{
    tipo = scritto.chiave.tipo;
    Campi().DaValori(*this, scritto.letti);
    // Without this AnnoLetto() would go on giving the old code, and a second save after a change
    // of code would look for a row that no longer has it.
    m_letti = scritto.letti;
}

// Throws the database's reference error, before deleting, if a registration date, article date or
// accrual date falls within the accounting year, end dates included. Years of the other kind go
// straight to the DELETE.
void EsercizioFiscale::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave)
{
    // Registrations and journal articles belong to an accounting year by their dates, which no
    // relation can guard: looked for here, in the unit that deletes the year.
    if (chiave.tipo == u"C" && s.Valore(QStringLiteral("SELECT EXISTS (SELECT 1 FROM EserciziContabili e JOIN PrimanotaDocumenti p "
                                                       "ON p.DataRegistrazione BETWEEN e.DataIni AND e.DataFin WHERE e.Anno = ?1) "
                                                       "OR EXISTS (SELECT 1 FROM EserciziContabili e JOIN GiornaleTestata g "
                                                       "ON g.DataArticolo BETWEEN e.DataIni AND e.DataFin WHERE e.Anno = ?1) "
                                                       "OR EXISTS (SELECT 1 FROM EserciziContabili e JOIN GiornaleTestata g "
                                                       "ON g.DataCompetenza BETWEEN e.DataIni AND e.DataFin WHERE e.Anno = ?1)"),
                                        {chiave.anno})
                                   .toBool())
        throw db::ErroreDb(db::ErrRiferimento, db::DescrizioneErrore(db::ErrRiferimento));
    // The table name is put into the text because a placeholder can stand only for a value; the
    // year itself is bound.
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE Anno = ?").arg(modEsercizi::Tabella(chiave.tipo)), {chiave.anno});
}
