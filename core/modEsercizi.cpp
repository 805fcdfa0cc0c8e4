/*
 * Reads the VAT and accounting years from their two tables, finds the one holding a date, and
 * turns a checked choice into the session data. The Leggi functions give lists that
 * EsercizioDellaData searches, and pointers to the chosen entries go to VerificaScelta.
 * ImpostaSessione does no checks of its own, so VerificaScelta has to accept the choice first.
 * ControllaDateEsercizio serves the editing of the years themselves and asks the database
 * directly. Errors come back as texts to show, empty when there are none.
 */
#include "core/modEsercizi.h"

#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDate.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace modEsercizi {

namespace {

const QString Par = QStringLiteral("\r\n\r\n");

// NULL or text that is no ISO date gives an invalid QDate. Cutting at ten characters drops a time
// part: "2024-03-15 00:00:00" is read as "2024-03-15".
QDate Data(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace

QString Tabella(const QString& tipo)
{
    if (tipo == u"C")
        return QStringLiteral("EserciziContabili");
    if (tipo == u"I")
        return QStringLiteral("EserciziIVA");
    // No return follows, so this call must not come back: there is no table name to give for
    // another kind, lower-case "c" and "i" included.
    Messaggi::ErroreInterno(QStringLiteral("Errore parametro"));
}

QList<Esercizio> LeggiEserciziIVA(db::Connessione& c)
{
    QList<Esercizio> r;
    // The at() indexes below follow the column order of this SELECT, so change both together.
    // EsercizioDellaData counts on the descending order.
    const auto righe = c.Righe(QStringLiteral("SELECT Anno, DataIni, DataFin, UltimaStampaAcquisti, UltimaStampaVendite, "
                                              "UltimaStampaCorrispettivi FROM EserciziIVA ORDER BY Anno DESC"));
    for (const QVariantList& riga : righe) {
        Esercizio e;
        e.Anno = riga.at(0).toInt();
        e.DataIni = Data(riga.at(1));
        e.DataFin = Data(riga.at(2));
        e.UltimaStampaAcquisti = Data(riga.at(3));
        e.UltimaStampaVendite = Data(riga.at(4));
        e.UltimaStampaCorrispettivi = Data(riga.at(5));
        r << e;
    }
    return r;
}

QList<Esercizio> LeggiEserciziContabili(db::Connessione& c)
{
    QList<Esercizio> r;
    const auto righe = c.Righe(
        QStringLiteral("SELECT Anno, DataIni, DataFin, UltimaStampaGiornale FROM EserciziContabili ORDER BY Anno DESC"));
    // Only the journal's print date exists for this kind; the three VAT print dates stay invalid.
    for (const QVariantList& riga : righe) {
        Esercizio e;
        e.Anno = riga.at(0).toInt();
        e.DataIni = Data(riga.at(1));
        e.DataFin = Data(riga.at(2));
        e.UltimaStampaGiornale = Data(riga.at(3));
        r << e;
    }
    return r;
}

int EsercizioDellaData(const QList<Esercizio>& esercizi, const QDate& data)
{
    int scelto = -1;
    for (int i = 0; i < esercizi.size(); ++i) {
        const Esercizio& e = esercizi.at(i);
        // An invalid QDate compares lower than any valid one, so without the isValid tests a year
        // lacking its start would match every date up to its end. Both ends are included. The loop
        // goes on after a match: if entries 0 and 1 both hold the date, the result is 1.
        if (e.DataIni.isValid() && e.DataFin.isValid() && e.DataIni <= data && data <= e.DataFin)
            scelto = i;
    }
    return scelto;
}

QDate InizioEuro() { return QDate(2002, 1, 1); }

// Only the end date counts: a year from 01/07/2001 to 30/06/2002 is "E", one ending on 31/12/2001
// is "L".
QString MonetaEsercizio(const QDate& fine) { return fine > InizioEuro() ? QStringLiteral("E") : QStringLiteral("L"); }

QString TestoNessunEsercizio()
{
    return QStringLiteral("Impossibile proseguire: non è stato selezionato un esercizio") + Par
           + QStringLiteral("Gli esercizi si creano nella finestra \"Contabilità\", menu \"Tabelle/Esercizi contabili\" e "
                          "\"Tabelle/Esercizi I.V.A.\"; quello su cui lavorare si sceglie con \"Registrazioni/Cambio "
                          "data/esercizio\".");
}

QString TestoEserciziNonTrovati()
{
    return QStringLiteral("Non è stato possibile trovare uno o entrambi gli esercizi corrispondenti alla data di oggi.") + Par
           + QStringLiteral("Probabilmente siamo all'inizio di un nuovo anno ed è necessario aggiungerli.") + Par
           + QStringLiteral("Potete premere il pulsante ? nella finestra di scelta esercizio per ottenere informazioni su come aggiungere i nuovi esercizi.");
}

QString TestoConversioneEuro()
{
    return QStringLiteral("Prima di selezionare questo esercizio contabile è necessario effettuare la conversione a EURO.") + Par
           + QStringLiteral("Per effettuare la conversione selezionate il menu \"Opzioni/Conversione a EURO\" dal menu principale.");
}

EsitoScelta VerificaScelta(const QString& data, const Esercizio* iva, const Esercizio* contabile, const QString& monetaDefault)
{
    using C = EsitoScelta::Campo;
    if (modTesto::StringaVuota(data))
        return {QStringLiteral("Data mancante"), C::Data};
    if (!modDate::DataValida(data))
        return {QStringLiteral("Data non corretta"), C::Data};
    if (!iva)
        return {QStringLiteral("Non è stato selezionato un esercizio I.V.A."), C::EsercizioIVA};
    if (!contabile)
        return {QStringLiteral("Non è stato selezionato un esercizio contabile"), C::EsercizioContabile};
    // The result is dereferenced untested, which relies on DataValida having accepted the same
    // text above. The pointers used below were tested for null as well, so the order of the checks
    // matters.
    const QDate giorno = *modDate::ConvertiData(data);
    if (giorno < iva->DataIni || giorno > iva->DataFin)
        return {QStringLiteral("La data non fa parte dell'esercizio I.V.A. selezionato"), C::EsercizioIVA};
    if (giorno < contabile->DataIni || giorno > contabile->DataFin)
        return {QStringLiteral("La data non fa parte dell'esercizio contabile selezionato"), C::EsercizioContabile};
    // With "L" as default currency, a year ending 31/12/2002 is refused until the conversion,
    // while one ending 31/12/2001 passes. No field gets the focus, since none of them is wrong.
    if (monetaDefault == u"L" && contabile->DataFin > InizioEuro())
        return {TestoConversioneEuro(), C::Nessuno};
    return {};
}

void ImpostaSessione(Contesto& c, const QDate& data, const Esercizio& iva, const Esercizio& contabile)
{
    // Starting from a fresh object means that nothing of the previous session survives the
    // assignment below.
    DatiSessioneT s;
    s.DataDiLavoro = data;
    s.AnnoContabile = contabile.Anno;
    s.DataIniContabile = contabile.DataIni;
    s.DataFinContabile = contabile.DataFin;
    s.UltimaStampaGiornale = contabile.UltimaStampaGiornale;
    s.AnnoIVA = iva.Anno;
    s.DataIniIVA = iva.DataIni;
    s.DataFinIVA = iva.DataFin;
    s.UltimaStampaAcquisti = iva.UltimaStampaAcquisti;
    s.UltimaStampaVendite = iva.UltimaStampaVendite;
    s.UltimaStampaCorrispettivi = iva.UltimaStampaCorrispettivi;
    s.MonetaEsercizio = MonetaEsercizio(contabile.DataFin);
    c.Sessione = s;
    c.DataProposta = data;
}

QString ControllaDateEsercizio(db::Connessione& c, const QString& tipo, const QDate& inizio, const QDate& fine,
                               const QVariant& annoEscluso)
{
    if (inizio > fine)
        return QStringLiteral("La data iniziale è successiva alla data finale");
    // Two periods overlap when each starts no later than the other ends, so the end is bound first
    // and the start second. For 01/01/2024 to 31/12/2024, a year ending on 01/01/2024 already
    // counts as overlapping. The dates are compared in ISO form, whose text order is also date
    // order. A table name cannot be a bound value, hence the concatenation with one of Tabella's
    // fixed names.
    QString sql = QStringLiteral("SELECT Anno FROM ") + Tabella(tipo) + QStringLiteral(" WHERE DataIni <= ? AND DataFin >= ?");
    QVariantList valori{Iso(fine), Iso(inizio)};
    if (!annoEscluso.isNull()) {
        sql += QStringLiteral(" AND Anno <> ?");
        valori << annoEscluso;
    }
    sql += QStringLiteral(" ORDER BY Anno LIMIT 1");
    const QVariant altro = c.Valore(sql, valori);
    if (altro.isNull())
        return QString();
    return QStringLiteral("Le date di questo esercizio si sovrappongono a quelle dell'esercizio ") + altro.toString();
}

}  // namespace modEsercizi
