#include "accounting/modBrogliaccio.h"

#include "accounting/RigheGiornale.h"
#include "accounting/ValoriDb.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"

namespace modBrogliaccio {

using modLibroGiornale::DataStampa;
using modLibroGiornale::ImportoColonna;
using modLibroGiornale::RigaLibro;
using modLibroGiornale::Totali;

namespace {

const QString Linea(127, QLatin1Char('-'));

void Riga(modStampa::FileStampa& f, const QString& testo, int colonna)
{
    f.Colonna(testo, colonna);
    f.ScriviRiga();
}

void ScriviTotali(modStampa::FileStampa& f, const QString& etichetta, int colonna, const Importo& dare, const Importo& avere,
                  int decimali)
{
    modLibroGiornale::RigaTotali(f, etichetta, colonna, 97, dare, avere, decimali);
}

// The day's totals line is always written, its lire line only when there are lire.
void TotaliGiorno(modStampa::FileStampa& f, const QDate& giorno, const Totali& t, int colonna, int decimali)
{
    const QString data = DataStampa(giorno);
    ScriviTotali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" ----------------"), colonna, t.Dare, t.Avere, decimali);
    if (!t.DareLire.Zero() || !t.AvereLire.Zero())
        ScriviTotali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" (LIRE) ---------"), colonna, t.DareLire,
                     t.AvereLire, 0);
}

// The VAT rows of one registration.
class RigheIVA {
public:
    RigheIVA(db::Connessione& c, int decimali)
        : m_cursore(c, QStringLiteral("SELECT PrimanotaIVA.Imponibile, PrimanotaIVA.idTabIVA, PrimanotaIVA.ImportoIVA, "
                                      "TabellaIVA.Descrizione FROM PrimanotaIVA "
                                      "INNER JOIN TabellaIVA ON TabellaIVA.idTabIVA = PrimanotaIVA.idTabIVA "
                                      "WHERE PrimanotaIVA.idPrimanota = ? ORDER BY PrimanotaIVA.nOrdine")),
          m_decimali(decimali)
    {
    }
    void Scrivi(modStampa::FileStampa& f, qint64 idPrimanota)
    {
        m_cursore.Esegui({idPrimanota});
        while (m_cursore.Successiva()) {
            f.Colonna(QStringLiteral("Imponibile"), 1);
            f.Colonna(ImportoColonna(Importo::DaDecimillesimi(m_cursore.Intero(0)), m_decimali), 12);
            f.Colonna(QStringLiteral("Cod."), 28);
            f.Colonna(modTesto::NumeroInColonna(m_cursore.Intero(1), 3), 33);
            f.Colonna(QStringLiteral("I.V.A."), 37);
            f.Colonna(ImportoColonna(Importo::DaDecimillesimi(m_cursore.Intero(2)), m_decimali), 44);
            f.Colonna(m_cursore.Testo(3), 60);
            f.ScriviRiga();
        }
    }

private:
    db::Cursore m_cursore;
    int m_decimali;
};

}  // namespace

QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, const QDate& dal, const QDate& al, bool stampante)
{
    QString ditta;
    modStampa::AccodaInColonna(ditta, ragioneSociale, 1);
    modStampa::AccodaInColonna(ditta, DataStampa(dataLavoro), 118);
    QString titolo = QString(44, QLatin1Char(' ')) + QStringLiteral("BROGLIACCIO DAL ") + DataStampa(dal) + QStringLiteral(" AL ")
                     + DataStampa(al);
    if (stampante)
        titolo += QString(35, QLatin1Char(' ')) + modStampa::SegnapostoPagina();
    return {ditta,
            Linea,
            titolo,
            Linea,
            QStringLiteral("Data reg.  Data comp.   IVA N. Doc.    Data doc.  Descrizione                                              "
                           "Dare           Avere"),
            Linea};
}

void ScriviBrogliaccio(db::Connessione& c, const OpzioniBrogliaccio& o, modStampa::FileStampa& f)
{
    const int decimali = o.Valuta.Decimali();
    QString dove;
    QVariantList valori;
    if (o.SoloQuestoUtente) {
        dove = QStringLiteral("GiornaleTestata.UltimaModifica >= ? AND GiornaleTestata.UltimaModifica < ? AND GiornaleTestata.nomeUtente = ?");
        valori << contabilita::DataDb(o.DataInsIni) << contabilita::DataDb(o.DataInsFin.addDays(1)) << o.NomeUtente;
    } else {
        dove = QStringLiteral("GiornaleTestata.DataArticolo BETWEEN ? AND ?");
        valori << contabilita::DataDb(o.DataIni) << contabilita::DataDb(o.DataFin);
    }
    if (o.SoloEsercizioPrecedente) {
        dove += QStringLiteral(" AND GiornaleTestata.DataCompetenza < ?");
        valori << contabilita::DataDb(o.Valuta.DataIniContabile);
    }
    const QString ordine = o.SoloQuestoUtente
                               ? QStringLiteral("GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga")
                               : QStringLiteral("GiornaleTestata.DataArticolo, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga");
    modLibroGiornale::LettoreRighe righe(c, dove, ordine, true, o.Valuta);
    RigheIVA iva(c, decimali);
    righe.Esegui(valori);

    Totali giorno, generali;
    QDate dataGiorno;
    qint64 articolo = 0;
    bool stampato = false;
    bool registrazione = false;
    qint64 idPrimanota = 0;
    while (righe.Successiva()) {
        const RigaLibro& r = righe.Riga();
        const bool nuovo = !stampato || r.idTestata != articolo;
        if (nuovo) {
            if (stampato && registrazione)
                iva.Scrivi(f, idPrimanota);
            if (stampato && r.DataArticolo != dataGiorno) {
                Riga(f, Linea, 1);
                TotaliGiorno(f, dataGiorno, giorno, 45, decimali);
                giorno.Azzera();
            }
            dataGiorno = r.DataArticolo;
            articolo = r.idTestata;
            registrazione = r.ConRegistrazione;
            idPrimanota = r.idPrimanota;
            stampato = true;
            Riga(f, Linea, 1);
            modLibroGiornale::RigaArticolo(f, r, 0);
        }
        const int dec = r.InLire ? 0 : decimali;
        giorno.Aggiungi(r.Dare, r.Avere, r.InLire);
        generali.Aggiungi(r.Dare, r.Avere, r.InLire);
        if (nuovo && !r.NomeCliForRegistrazione.isEmpty())
            f.Colonna(r.NomeCliForRegistrazione, 1);
        if (!r.NomeCliForRiga.isEmpty())
            f.Colonna(r.NomeCliForRiga, 1);
        if (o.CentriDiCosto)
            f.Colonna(r.CDC, 29);
        f.Colonna(r.idConto, 39);
        f.Colonna(r.DescrizioneConto.left(45), 51);
        f.Colonna(ImportoColonna(r.Dare, dec), 97);
        f.Colonna(ImportoColonna(r.Avere, dec), 113);
        f.ScriviRiga();
        if (!r.DescrizioneRiga.trimmed().isEmpty())
            Riga(f, r.DescrizioneRiga, 51);
        if (r.CDCInTabella)
            Riga(f, r.DescrizioneCDC, 51);
    }
    if (!stampato)
        return;
    if (registrazione)
        iva.Scrivi(f, idPrimanota);
    Riga(f, Linea, 1);
    TotaliGiorno(f, dataGiorno, giorno, 51, decimali);
    ScriviTotali(f, QStringLiteral("TOTALI GENERALI -----------------------------"), 51, generali.Dare, generali.Avere, decimali);
    if (!generali.DareLire.Zero() || !generali.AvereLire.Zero())
        ScriviTotali(f, QStringLiteral("TOTALI GENERALI (LIRE) ----------------------"), 51, generali.DareLire, generali.AvereLire, 0);
}

bool ScriviBrogliaccio(db::Connessione& c, const OpzioniBrogliaccio& o, const QString& percorso, const QStringList& intestazione)
{
    modStampa::FileStampa f(true);
    if (!f.ApriFileStampa(percorso))
        return false;
    for (const QString& riga : intestazione)
        Riga(f, riga, 1);
    ScriviBrogliaccio(c, o, f);
    return f.ChiudiFileStampa();
}

}  // namespace modBrogliaccio
