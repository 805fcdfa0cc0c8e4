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

QDate DataDaIso(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

QVariant DataPerDb(const QString& testo)
{
    if (!modDate::DataValida(testo))
        return QVariant();
    return modDate::ConvertiData(testo)->toString(Qt::ISODate);
}

QDate Data(const QString& testo) { return *modDate::ConvertiData(testo); }

}  // namespace

const campi::Tabella<EsercizioFiscale>& EsercizioFiscale::Campi()
{
    using R = EsercizioFiscale;
    // A date as typed is stored as its day, or Null when it is none; stored, it shows as the
    // program writes dates.
    const auto data = [](const QString& colonna, QString R::*campo) {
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

std::optional<EsercizioFiscale> EsercizioFiscale::Leggi(Contesto& c, const Chiave& chiave)
{
    EsercizioFiscale r;
    r.tipo = chiave.tipo;
    const auto riga = Campi().Leggi(c.Db(), chiave.anno, r, modEsercizi::Tabella(chiave.tipo));
    if (!riga)
        return std::nullopt;
    r.m_letti = *riga;
    return r;
}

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
    const QVariant escluso = Aggiunta() ? QVariant() : QVariant(AnnoLetto());
    const QString errore = modEsercizi::ControllaDateEsercizio(c.Db(), tipo, Data(DataIni), Data(DataFin), escluso);
    if (!errore.isEmpty()) {
        e.Rifiuta(errore, ColDataIni);
        return e;
    }
    const qint32 anno = Anno.trimmed().toInt();
    if ((Aggiunta() || anno != AnnoLetto())
        && !c.Db().Righe(QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ?").arg(modEsercizi::Tabella(tipo)), {anno}).isEmpty())
        e.Rifiuta(TestoCodiceDoppio(), ColAnno);
    return e;
}

EsercizioFiscale::Scritto EsercizioFiscale::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const QString tabella = modEsercizi::Tabella(tipo);
    const qint32 anno = Anno.trimmed().toInt();
    auto r = Campi().Scrivi(s, *this, Aggiunta() ? QVariant() : QVariant(AnnoLetto()), m_letti, tabella);
    Scritto scritto{{tipo, anno}, std::move(r.letti), QString()};
    // The row is written: it cannot overlap itself under its new code.
    scritto.rifiuto =
        s.Passo([&] { return modEsercizi::ControllaDateEsercizio(s.Connessione(), tipo, Data(DataIni), Data(DataFin), anno); });
    return scritto;
}

void EsercizioFiscale::Applica(Contesto&, const Scritto& scritto)
{
    tipo = scritto.chiave.tipo;
    Campi().DaValori(*this, scritto.letti);
    m_letti = scritto.letti;
}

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
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE Anno = ?").arg(modEsercizi::Tabella(chiave.tipo)), {chiave.anno});
}
