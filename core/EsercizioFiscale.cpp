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

QStringList NomiColonne() { return {ColAnno, ColDataIni, ColDataFin}; }

QDate DataDaIso(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

QVariant DataPerDb(const QString& testo)
{
    if (!modDate::DataValida(testo))
        return QVariant();
    return modDate::ConvertiData(testo)->toString(Qt::ISODate);
}

QDate Data(const QString& testo) { return *modDate::ConvertiData(testo); }

}  // namespace

std::optional<EsercizioFiscale> EsercizioFiscale::Leggi(Contesto& c, const Chiave& chiave)
{
    const auto riga = Record::LeggiRiga(c.Db(), modEsercizi::Tabella(chiave.tipo), ColAnno, chiave.anno, NomiColonne());
    if (!riga)
        return std::nullopt;
    EsercizioFiscale r;
    r.tipo = chiave.tipo;
    r.DaValori(*riga);
    return r;
}

void EsercizioFiscale::DaValori(const QVariantList& v)
{
    Anno = modTesto::NullAStringa(v.at(0));
    DataIni = modDate::DataInTesto(DataDaIso(v.at(1)));
    DataFin = modDate::DataInTesto(DataDaIso(v.at(2)));
    m_letti = v;
}

qint32 EsercizioFiscale::AnnoLetto() const { return m_letti.isEmpty() ? 0 : m_letti.at(0).toInt(); }
QDate EsercizioFiscale::DataIniLetta() const { return m_letti.isEmpty() ? QDate() : DataDaIso(m_letti.at(1)); }
QDate EsercizioFiscale::DataFinLetta() const { return m_letti.isEmpty() ? QDate() : DataDaIso(m_letti.at(2)); }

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
    const QVariantList valori{anno, DataPerDb(DataIni), DataPerDb(DataFin)};
    if (Aggiunta()) {
        Record::ScriviRiga(s, tabella, ColAnno, QVariant(), NomiColonne(), valori);
    } else {
        Record::VerificaNonCambiato(s, tabella, ColAnno, AnnoLetto(), NomiColonne(), m_letti);
        Record::ScriviRiga(s, tabella, ColAnno, AnnoLetto(), NomiColonne(), valori);
    }
    Scritto scritto{{tipo, anno}, *Record::LeggiRiga(s.Connessione(), tabella, ColAnno, anno, NomiColonne()), QString()};
    // The row is written: it cannot overlap itself under its new code.
    scritto.rifiuto =
        s.Passo([&] { return modEsercizi::ControllaDateEsercizio(s.Connessione(), tipo, Data(DataIni), Data(DataFin), anno); });
    return scritto;
}

void EsercizioFiscale::Applica(Contesto&, const Scritto& scritto)
{
    tipo = scritto.chiave.tipo;
    DaValori(scritto.letti);
}

void EsercizioFiscale::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave)
{
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE Anno = ?").arg(modEsercizi::Tabella(chiave.tipo)), {chiave.anno});
}
