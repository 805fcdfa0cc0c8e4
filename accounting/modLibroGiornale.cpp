#include "accounting/modLibroGiornale.h"

#include "accounting/RigheGiornale.h"
#include "accounting/ValoriDb.h"
#include "core/DatiSessione.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace modLibroGiornale {

namespace {

const QString TipoContatore = QStringLiteral("STA_GIORN");

void ScriviTotali(modStampa::FileStampa& f, const QString& etichetta, const Importo& dare, const Importo& avere, int decimali)
{
    RigaTotali(f, etichetta, 57, 103, dare, avere, decimali);
}

// The day totals lines; a day whose totals are all zero writes nothing.
void TotaliGiorno(modStampa::FileStampa& f, const QDate& giorno, const Totali& t, int decimali)
{
    const QString data = DataStampa(giorno);
    if (!t.Dare.Zero() || !t.Avere.Zero())
        ScriviTotali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" ----------------"), t.Dare, t.Avere, decimali);
    if (!t.DareLire.Zero() || !t.AvereLire.Zero())
        ScriviTotali(f, QStringLiteral("TOTALI DEL GIORNO ") + data + QStringLiteral(" (LIRE) ---------"), t.DareLire, t.AvereLire, 0);
}

// The account's description, or for a client or supplier account the party's name.
QString DescrizioneRiga(const RigaLibro& r)
{
    if (r.ClienteFornitore != QLatin1String("C") && r.ClienteFornitore != QLatin1String("F"))
        return r.DescrizioneConto;
    return r.NomeCliForRiga.isEmpty() ? r.NomeCliForRegistrazione : r.NomeCliForRiga;
}

}  // namespace

ValutaEsercizio ValutaEsercizio::DaSessione(const DatiSessioneT& s)
{
    ValutaEsercizio v;
    v.Moneta = s.MonetaEsercizio.isEmpty() ? QStringLiteral("E") : s.MonetaEsercizio;
    v.DataIniContabile = s.DataIniContabile;
    return v;
}

bool ValutaEsercizio::Cambio() const
{
    return Moneta == QLatin1String("E") && DataIniContabile.isValid() && DataIniContabile.addDays(-1) < QDate(2002, 1, 1);
}

bool ValutaEsercizio::RigaInLire(const QDate& dataCompetenza) const
{
    return Cambio() && dataCompetenza.isValid() && dataCompetenza <= DataIniContabile.addDays(-1);
}

int ValutaEsercizio::Decimali() const { return Moneta == QLatin1String("L") ? 0 : 2; }

void Totali::Aggiungi(const Importo& dare, const Importo& avere, bool lire)
{
    if (lire) {
        DareLire += dare;
        AvereLire += avere;
    } else {
        Dare += dare;
        Avere += avere;
    }
}

QStringList Intestazione(const QDate& dataIni, const QDate& dataFin)
{
    const QString linea(133, QLatin1Char('-'));
    return {linea,
            QString(45, QLatin1Char(' ')) + QStringLiteral("LIBRO GIORNALE DAL ") + DataStampa(dataIni) + QStringLiteral(" AL ")
                + DataStampa(dataFin),
            linea,
            QStringLiteral("   N. Data reg.  Data comp.   IVA N. Doc.    Data doc.  Descrizione                                   "
                           "           Dare           Avere"),
            linea};
}

QString SqlLibroGiornale()
{
    return SqlRighe(QStringLiteral("GiornaleTestata.DataArticolo BETWEEN ? AND ?"),
                    QStringLiteral("GiornaleTestata.DataArticolo, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga"), false);
}

qint32 ScriviLibroGiornale(db::Connessione& c, const OpzioniLibroGiornale& o, modStampa::FileStampa& f)
{
    const int decimali = o.Valuta.Decimali();
    LettoreRighe righe(c, QStringLiteral("GiornaleTestata.DataArticolo BETWEEN ? AND ?"),
                       QStringLiteral("GiornaleTestata.DataArticolo, GiornaleTestata.idTestata, GiornaleRighe.NumeroRiga"), false,
                       o.Valuta);
    righe.Esegui({contabilita::DataDb(o.DataIni), contabilita::DataDb(o.DataFin)});

    qint32 numero = o.PrimoNumero;
    Totali giorno, progressivi;
    QDate dataGiorno;
    qint64 articolo = 0;
    bool stampato = false;
    while (righe.Successiva()) {
        const RigaLibro& r = righe.Riga();
        if (!stampato || r.idTestata != articolo) {
            if (stampato && r.DataArticolo != dataGiorno) {
                TotaliGiorno(f, dataGiorno, giorno, decimali);
                giorno.Azzera();
            }
            if (!stampato || r.DataArticolo != dataGiorno)
                dataGiorno = r.DataArticolo;
            articolo = r.idTestata;
            stampato = true;
            f.Colonna(modTesto::NumeroInColonna(qint64(numero), 5), 1);
            RigaArticolo(f, r, 6);
            ++numero;
        }
        const int dec = r.InLire ? 0 : decimali;
        giorno.Aggiungi(r.Dare, r.Avere, r.InLire);
        progressivi.Aggiungi(r.Dare, r.Avere, r.InLire);
        f.Colonna(r.idConto, 45);
        f.Colonna(DescrizioneRiga(r).left(45), 57);
        f.Colonna(ImportoColonna(r.Dare, dec), 103);
        f.Colonna(ImportoColonna(r.Avere, dec), 119);
        f.ScriviRiga();
    }
    if (stampato) {
        TotaliGiorno(f, dataGiorno, giorno, decimali);
        ScriviTotali(f, QStringLiteral("TOTALI PROGRESSIVI --------------------------"), progressivi.Dare, progressivi.Avere, decimali);
        if (!progressivi.DareLire.Zero() || !progressivi.AvereLire.Zero())
            ScriviTotali(f, QStringLiteral("TOTALI PROGRESSIVI (LIRE) -------------------"), progressivi.DareLire,
                         progressivi.AvereLire, 0);
    }
    return numero;
}

bool ScriviLibroGiornale(db::Connessione& c, const OpzioniLibroGiornale& o, const QString& percorso, bool intestazioneNelFile,
                         qint32& prossimo)
{
    modStampa::FileStampa f(intestazioneNelFile);
    if (!f.ApriFileStampa(percorso))
        return false;
    if (intestazioneNelFile) {
        for (const QString& riga : Intestazione(o.DataIni, o.DataFin)) {
            f.Colonna(riga, 1);
            f.ScriviRiga();
        }
    }
    prossimo = ScriviLibroGiornale(c, o, f);
    return f.ChiudiFileStampa();
}

QDate UltimaStampaDefinitiva(db::Connessione& c, int anno)
{
    return contabilita::DataDaDb(c.Valore(QStringLiteral("SELECT UltimaStampaGiornale FROM EserciziContabili WHERE Anno = ?"), {anno}));
}

void RegistraStampaDefinitiva(modErroriCondivisione::Scrittura& s, int anno, const QDate& dataFin, qint32 ultimoNumero)
{
    s.Esegui(QStringLiteral("UPDATE EserciziContabili SET UltimaStampaGiornale = ? WHERE Anno = ?"), {contabilita::DataDb(dataFin), anno});
    if (s.Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = ? AND TipoDocumento = ?"),
                 {ultimoNumero, anno, TipoContatore})
        == 0)
        s.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, ?)"),
                 {anno, TipoContatore, ultimoNumero});
}

DatiDittaBollato LeggiDatiDitta(db::Connessione& c)
{
    DatiDittaBollato d;
    const QList<QVariantList> righe = c.Righe(QStringLiteral(
        "SELECT RagioneSociale1, RagioneSociale2, PartitaIVA, Indirizzo, cap, Citta, Provincia, IntestazioneGiornale FROM DatiAzienda LIMIT 1"));
    if (righe.isEmpty())
        return d;
    const QVariantList& r = righe.first();
    d.RagioneSociale = r.at(0).toString().trimmed() + QLatin1Char(' ') + r.at(1).toString().trimmed();
    d.PartitaIVA = r.at(2).toString();
    d.Indirizzo = r.at(3).toString() + QLatin1Char(' ') + r.at(4).toString() + QLatin1Char(' ') + r.at(5).toString() + QStringLiteral(" (")
                  + r.at(6).toString() + QLatin1Char(')');
    d.IntestazioneGiornale = r.at(7).toString();
    return d;
}

modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& anno, qint16 pagina, qint16 posizioneY)
{
    const DatiDittaBollato d = LeggiDatiDitta(c);
    modStampa::IntestazioneRegistroT r;
    r.RagioneSociale = d.RagioneSociale;
    r.PartitaIVA = d.PartitaIVA;
    r.Indirizzo = d.Indirizzo;
    r.Intestazione = d.IntestazioneGiornale;
    r.Anno = anno;
    r.Pagina = pagina;
    r.PosizioneY = posizioneY;
    return r;
}

}  // namespace modLibroGiornale
