#include "accounting/modSchedeConti.h"

#include "accounting/modStampeContabili.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/TracciatoStampa.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Lettura.h"

#include <QElapsedTimer>
#include <memory>

namespace modSchedeConti {

namespace {

using modStampa::FileStampa;
using modStampeContabili::Colonne;

const QString Trattini = QStringLiteral("--------------- ---------------");

enum Campo {
    idConto, TipoConto, DataCompetenza, DataArticolo, NDocumento, DataDocumento, DescrizioneArticolo, ProgrIVA,
    ContoDare, ContoAvere, Dare, Avere, DescrizioneRiga, NomeRegistrazione, NomeRiga, IdTestata, IdRiga
};

// How long one read of a card may last before its rows go on in a new one: well within the
// lock wait, so that another user's save made meanwhile waits and goes through.
constexpr qint64 MillisecondiPerLettura = 1000;
int righePerLettura = 0;  // 0: no limit but the time

struct Totali {
    Importo Dare;
    Importo Avere;
    void Azzera() { Dare = Avere = Importo(); }
    void Aggiungi(const Importo& d, const Importo& a)
    {
        Dare += d;
        Avere += a;
    }
};

QDate Data(const QString& testo) { return QDate::fromString(testo.left(10), Qt::ISODate); }

// Blank as QString::trimmed sees it: ASCII blanks are judged here, other text by QString.
bool Vuoto(const db::Cursore& k, int campo)
{
    const QByteArrayView t = k.TestoUtf8(campo);
    bool ascii = true;
    for (char c : t) {
        if (uchar(c) >= 0x80)
            ascii = false;
        else if (c != ' ' && (c < '\t' || c > '\r'))
            return false;
    }
    return ascii || k.Testo(campo).trimmed().isEmpty();
}

// The card's columns, the running balance and the party when asked for.
struct ColonneScheda {
    explicit ColonneScheda(const Opzioni& o)
    {
        using modStampa::Allinea;
        using modStampa::Formato;
        const int decimali = Colonne(o.Moneta).Decimali;
        t.Aggiungi({.Titolo = QStringLiteral("Data comp."), .Larghezza = 10, .Tipo = Formato::Data, .Campo = DataCompetenza});
        t.Aggiungi({.Titolo = QStringLiteral("Data reg."), .Larghezza = 10, .Tipo = Formato::Data, .Campo = DataArticolo});
        t.Aggiungi({.Titolo = QStringLiteral("N. doc."), .Larghezza = 10, .Intera = true, .Campo = NDocumento});
        t.Aggiungi({.Titolo = QStringLiteral("Data doc."), .Larghezza = 10, .Tipo = Formato::Data, .Campo = DataDocumento});
        Descrizione = t.Aggiungi({.Titolo = QStringLiteral("Descrizione"), .Larghezza = 30, .Campo = DescrizioneArticolo});
        t.Aggiungi({.Titolo = QStringLiteral("Prot."), .Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero,
                    .Campo = ProgrIVA});
        Contropartita = t.Aggiungi({.Titolo = QStringLiteral("Contropartita"), .Larghezza = 11, .Intera = true});
        Dare = t.Aggiungi({.Titolo = QStringLiteral("Dare"), .Larghezza = 15, .Allineamento = Allinea::Destra,
                           .Tipo = Formato::ImportoNoZero, .Decimali = decimali});
        Avere = t.Aggiungi({.Titolo = QStringLiteral("Avere"), .Larghezza = 15, .Allineamento = Allinea::Destra,
                            .Tipo = Formato::ImportoNoZero, .Decimali = decimali});
        if (o.SaldoRiga)
            Saldo = t.Aggiungi({.Titolo = QStringLiteral("Saldo"), .Larghezza = 15, .Allineamento = Allinea::Destra,
                                .Tipo = Formato::ImportoNoZero, .Decimali = decimali});
        if (o.StampaCliFor)
            CliFor = t.Aggiungi({.Titolo = QStringLiteral("Cliente/Fornitore"), .Larghezza = 25, .Intera = true});
        Etichetta = {.Inizio = t[Descrizione].Inizio, .Intera = true};
        Somme = {.Inizio = t[Dare].Inizio, .Intera = true};
        NotaRiga = {.Larghezza = 49, .Inizio = t[Descrizione].Inizio};
    }
    modStampa::Tracciato t;
    int Descrizione, Contropartita, Dare, Avere, Saldo = -1, CliFor = -1;
    // Labels of the totals, the dashes above the sums, the row's own description below it.
    modStampa::ColonnaStampa Etichetta, Somme, NotaRiga;
};

bool PerCentro(const Opzioni& o) { return !o.CDCIni.trimmed().isEmpty() || !o.CDCFin.trimmed().isEmpty(); }

QString SqlRighe(const Opzioni& o, bool seguito)
{
    const Colonne col(o.Moneta);
    QString sql = QStringLiteral(
                      "SELECT GiornaleRighe.idConto, PianoConti.Tipo AS TipoConto, GiornaleTestata.DataCompetenza, "
                      "GiornaleTestata.DataArticolo, PrimanotaDocumenti.NDocumento, PrimanotaDocumenti.DataDocumento, "
                      "GiornaleTestata.Descrizione, PrimanotaDocumenti.progrIVA, GiornaleTestata.ContoDare, "
                      "GiornaleTestata.ContoAvere, GiornaleRighe.%1, GiornaleRighe.%2, GiornaleRighe.Descrizione, "
                      "CliForRegistrazione.nomeAbituale, CliForRiga.nomeAbituale, GiornaleTestata.idTestata, GiornaleRighe.idRiga "
                      "FROM %3 "
                      "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto "
                      "LEFT JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idPrimanota = GiornaleTestata.idPrimanota "
                      "LEFT JOIN CliFor AS CliForRegistrazione ON CliForRegistrazione.idCliFor = PrimanotaDocumenti.IdClifor "
                      "LEFT JOIN CliFor AS CliForRiga ON CliForRiga.idCliFor = GiornaleRighe.IdClifor "
                      "WHERE GiornaleTestata.DataCompetenza BETWEEN ? AND ?")
                      .arg(col.Dare, col.Avere,
                           // A card starts from its account's rows, sorted by date; one that goes on
                           // (a long one) walks the articles from the date it reached, already in order,
                           // rather than sorting what is left of its rows again.
                           seguito ? QStringLiteral("GiornaleTestata CROSS JOIN GiornaleRighe ON GiornaleRighe.idTestata = "
                                                    "GiornaleTestata.idTestata")
                                   : QStringLiteral("GiornaleRighe INNER JOIN GiornaleTestata ON GiornaleTestata.idTestata = "
                                                    "GiornaleRighe.idTestata"));
    if (PerCentro(o))
        sql += QStringLiteral(" AND GiornaleRighe.CDC = ?");
    sql += QStringLiteral(" AND GiornaleRighe.idConto = ?");
    // A card going on in a new read starts after its last row printed.
    if (seguito)
        sql += QStringLiteral(" AND GiornaleTestata.DataCompetenza >= ? AND (GiornaleTestata.DataCompetenza > ? OR "
                              "(GiornaleTestata.DataCompetenza = ? AND (GiornaleTestata.idTestata > ? OR "
                              "(GiornaleTestata.idTestata = ? AND GiornaleRighe.idRiga > ?))))");
    sql += QStringLiteral(" ORDER BY GiornaleTestata.DataCompetenza, GiornaleTestata.idTestata, GiornaleRighe.idRiga");
    return sql;
}

}  // namespace

QString SqlSchede(const Opzioni& o) { return SqlRighe(o, false); }

namespace {

// The accounts of the range, in the order of their cards.
QStringList ContiScelti(db::Connessione& c, const Opzioni& o)
{
    QString sql = QStringLiteral("SELECT idConto FROM PianoConti WHERE 1 = 1");
    QVariantList v;
    if (!o.ContoIni.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND idConto >= ?");
        v << o.ContoIni.trimmed();
    }
    if (!o.ContoFin.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND idConto <= ?");
        v << o.ContoFin.trimmed();
    }
    QStringList conti;
    for (const QVariantList& r : c.Righe(sql + QStringLiteral(" ORDER BY idConto"), v))
        conti << r.value(0).toString();
    return conti;
}

// The rows of the selection card by card, each card in reads of its own: a card's balances
// brought forward and its first rows come from one read, and a card whose printing outlasts one
// read goes on in a new read from the row after the last printed. Another user's save waits for
// one read at most, never for the whole print; every total printed is the sum of the rows
// printed above it.
class RighePerScheda {
public:
    RighePerScheda(db::Connessione& c, const Opzioni& o)
        : m_c(c), m_righe(c, SqlRighe(o, false)), m_seguito(c, SqlRighe(o, true)), m_conti(ContiScelti(c, o))
    {
    }
    void Esegui(const QVariantList& valori)
    {
        m_valori = valori;
        m_prossimo = 0;
        m_corrente = nullptr;
    }
    bool Successiva()
    {
        for (;;) {
            if (m_corrente && FineLettura())
                Prosegui();
            if (m_corrente && m_corrente->Successiva()) {
                ++m_righeLette;
                return true;
            }
            m_corrente = nullptr;
            m_lettura.reset();
            if (m_prossimo >= m_conti.size())
                return false;
            m_conto = m_conti.at(m_prossimo++);
            Apri(m_righe, m_valori + QVariantList{m_conto});
        }
    }
    const db::Cursore& Riga() const { return *m_corrente; }

private:
    void Apri(db::Cursore& cursore, const QVariantList& valori)
    {
        m_lettura.reset();
        m_lettura = std::make_unique<db::Lettura>(m_c);
        m_orologio.start();
        m_righeLette = 0;
        cursore.Esegui(valori);
        m_corrente = &cursore;
    }
    bool FineLettura() const
    {
        if (m_righeLette == 0)
            return false;
        return (righePerLettura > 0 && m_righeLette >= righePerLettura) || m_orologio.hasExpired(MillisecondiPerLettura);
    }
    // The card goes on after the row just printed, in a new read.
    void Prosegui()
    {
        const db::Cursore& r = *m_corrente;
        const QVariant data = r.Valore(DataCompetenza);
        const QVariantList dopo = {data, data, data, r.Intero(IdTestata), r.Intero(IdTestata), r.Intero(IdRiga)};
        m_corrente->Chiudi();
        Apri(m_seguito, m_valori + QVariantList{m_conto} + dopo);
    }

    db::Connessione& m_c;
    db::Cursore m_righe;
    db::Cursore m_seguito;
    db::Cursore* m_corrente = nullptr;
    QStringList m_conti;
    QVariantList m_valori;
    QString m_conto;
    qsizetype m_prossimo = 0;
    int m_righeLette = 0;
    QElapsedTimer m_orologio;
    std::unique_ptr<db::Lettura> m_lettura;
};

class Scrittore {
public:
    Scrittore(db::Connessione& c, FileStampa& f, const Opzioni& o)
        : m_c(c), m_o(o), m_col(o), m_file(f), m_f(f), m_selezione(c, o)
    {
    }

    // The cards of one selection, all of them or a cost centre's block (its title before the
    // first row, after a page break with `salto`, and its totals at the end); false when the
    // selection had no rows.
    bool Schede(const modStampeContabili::CentroDiCosto* centro, bool salto)
    {
        const bool cambioPagina = centro ? false : m_o.CambioPagina;
        QVariantList v = {m_o.EsercizioPrecedente ? m_o.DataIniPrecedente : m_o.DataIni, m_o.DataFin};
        if (centro)
            v << centro->Codice;
        m_selezione.Esegui(v);
        m_conto.clear();
        m_testoConto.clear();
        m_testoData.clear();
        m_giorno = QDate(1980, 1, 1);
        m_righeGiorno = 0;
        m_centro.Azzera();
        bool trovate = false;
        QDate data;
        while (m_selezione.Successiva()) {
            if (!trovate && centro) {
                if (salto)
                    m_file.ScriviSaltoPagina();
                modStampeContabili::TitoloCentro(m_file, *centro);
                m_file.ScriviRiga();
            }
            // The date and the account are read again only when their text changes.
            const QByteArrayView testoData = Righe().TestoUtf8(DataCompetenza);
            if (!trovate || testoData != m_testoData) {
                data = Data(Righe().Testo(DataCompetenza));
                m_testoData = testoData.toByteArray();
            }
            trovate = true;
            const bool nelPeriodo = data >= m_o.DataIni;
            if (m_o.TotaliGiornalieri && nelPeriodo && data != m_giorno) {
                FineGiorno();
                m_giorno = data;
            }
            const QByteArrayView conto = Righe().TestoUtf8(idConto);
            if (m_conto.isEmpty() || conto != m_testoConto) {
                const QString codice = Righe().Testo(idConto);
                if (codice != m_conto) {
                    if (!m_conto.isEmpty())
                        ChiudiScheda(cambioPagina, data);
                    ApriScheda(codice, Righe().Testo(TipoConto));
                }
                m_testoConto = conto.toByteArray();
            }
            if (nelPeriodo)
                Riga();
        }
        if (!trovate)
            return false;
        ChiudiScheda(false, QDate());
        if (centro)
            TotaliCentro();
        return true;
    }

private:
    void Linea(const QString& testo)
    {
        m_f.Testo({.Inizio = 1, .Intera = true}, testo);
        m_f.ScriviRiga();
    }

    void LineaSomme()
    {
        m_f.Testo(m_col.Somme, Trattini);
        m_f.ScriviRiga();
    }

    void TotaliCentro()
    {
        LineaSomme();
        Totale(QStringLiteral("Totali CDC"), m_centro);
        Saldo(m_centro);
    }

    void Importi(const Importo& dare, const Importo& avere)
    {
        m_f.Importo(m_col.t[m_col.Dare], dare);
        m_f.Importo(m_col.t[m_col.Avere], avere);
    }

    void Totale(const QString& etichetta, const Totali& t)
    {
        m_f.Testo(m_col.Etichetta, etichetta);
        Importi(t.Dare, t.Avere);
        m_f.ScriviRiga();
    }

    // The balance on the side that prevails; an even card shows a blank Avere.
    void Saldo(const Totali& t)
    {
        m_f.Testo(m_col.Etichetta, QStringLiteral("Saldo"));
        if (t.Avere >= t.Dare)
            m_f.Importo(m_col.t[m_col.Avere], t.Avere - t.Dare);
        else
            m_f.Importo(m_col.t[m_col.Dare], t.Dare - t.Avere);
        m_f.ScriviRiga();
    }

    // Ends the current day: its totals when it had more than one row, a blank line when any.
    void FineGiorno()
    {
        if (m_righeGiorno > 1) {
            LineaSomme();
            Totale(QStringLiteral("Totali giorno"), m_giornoTot);
        }
        if (m_righeGiorno > 0)
            m_f.ScriviRiga();
        m_giornoTot.Azzera();
        m_righeGiorno = 0;
    }

    void ChiudiScheda(bool cambioPagina, const QDate& prossimo)
    {
        if (m_o.TotaliGiornalieri) {
            FineGiorno();
            m_giorno = prossimo;
        }
        LineaSomme();
        Totale(QStringLiteral("Totali"), m_scheda);
        Saldo(m_scheda);
        if (cambioPagina)
            m_file.ScriviSaltoPagina();
    }

    void ApriScheda(const QString& conto, const QString& tipo)
    {
        m_conto = conto;
        Linea(QString(124, u'-'));
        const QString titolo = conto + QStringLiteral(" - ") + modStampeContabili::DescrizioneLivelliConto(m_c, conto);
        Linea(titolo);
        Linea(QString(titolo.size(), u'-'));
        m_scheda.Azzera();
        if (m_o.EsercizioPrecedente && tipo == QLatin1String("SP"))
            Apertura(QStringLiteral("SALDO ESERCIZIO PRECEDENTE"), m_o.DataIniPrecedente, m_o.DataFinPrecedente.addDays(1));
        if (m_o.SaldoIniziale && m_o.DataIni != m_o.DataIniProposta)
            Apertura(QStringLiteral("SALDO PARTE INIZIALE ESERCIZIO"), m_o.DataIniProposta, m_o.DataIni);
    }

    // An opening balance: the account's rows from `dal` up to the day before `prima`, whatever
    // their cost centre.
    void Apertura(const QString& etichetta, const QDate& dal, const QDate& prima)
    {
        const Colonne col(m_o.Moneta);
        const QList<QVariantList> r = m_c.Righe(
            QStringLiteral("SELECT Sum(GiornaleRighe.%1), Sum(GiornaleRighe.%2) FROM GiornaleTestata INNER JOIN GiornaleRighe "
                           "ON GiornaleRighe.idTestata = GiornaleTestata.idTestata WHERE GiornaleRighe.idConto = ? "
                           "AND GiornaleTestata.DataCompetenza >= ? AND GiornaleTestata.DataCompetenza < ?")
                .arg(col.Dare, col.Avere),
            {m_conto, dal, prima});
        const Importo dare = r.isEmpty() ? Importo() : Importo::DaDb(r.first().value(0));
        const Importo avere = r.isEmpty() ? Importo() : Importo::DaDb(r.first().value(1));
        m_scheda.Aggiungi(dare, avere);
        m_centro.Aggiungi(dare, avere);
        m_f.Testo(m_col.Etichetta, etichetta);
        Importi(dare, avere);
        if (m_o.SaldoRiga)
            m_f.Importo(m_col.t[m_col.Saldo], m_scheda.Dare - m_scheda.Avere);
        m_f.ScriviRiga();
    }

    void Riga()
    {
        const modStampa::Tracciato& t = m_col.t;
        const Importo dare = Importo::DaDecimillesimi(Righe().Intero(Dare)).Arrotonda(t[m_col.Dare].Decimali);
        const Importo avere = Importo::DaDecimillesimi(Righe().Intero(Avere)).Arrotonda(t[m_col.Dare].Decimali);
        m_scheda.Aggiungi(dare, avere);
        m_giornoTot.Aggiungi(dare, avere);
        m_centro.Aggiungi(dare, avere);

        m_f.CampiDalCursore(t, Righe());  // up to the description and the VAT protocol
        m_f.Testo(t[m_col.Contropartita], Righe(), dare.Zero() ? ContoDare : ContoAvere);
        Importi(dare, avere);
        if (m_o.SaldoRiga)
            m_f.Importo(t[m_col.Saldo], m_scheda.Dare - m_scheda.Avere);
        if (m_o.StampaCliFor)
            m_f.Testo(t[m_col.CliFor], Righe(), Righe().TestoUtf8(NomeRegistrazione).isEmpty() ? NomeRiga : NomeRegistrazione);
        m_f.ScriviRiga();
        ++m_righeGiorno;
        if (!Vuoto(Righe(), DescrizioneRiga)) {
            m_f.Testo(m_col.NotaRiga, Righe(), DescrizioneRiga);
            m_f.ScriviRiga();
        }
    }

    db::Connessione& m_c;
    const Opzioni& m_o;
    const ColonneScheda m_col;
    FileStampa& m_file;
    modStampa::Impaginatore m_f;
    RighePerScheda m_selezione;
    // The current row.
    const db::Cursore& Righe() const { return m_selezione.Riga(); }
    QString m_conto;
    QByteArray m_testoConto;  // the account and the date as last read
    QByteArray m_testoData;
    QDate m_giorno;
    int m_righeGiorno = 0;
    Totali m_scheda;
    Totali m_giornoTot;
    Totali m_centro;
};

}  // namespace

QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    const ColonneScheda col(o);
    QString prima = ragioneSociale;
    modStampa::AccodaInColonna(prima, modDate::DataInTesto(dataLavoro), 124 - 10 + 1);
    const QString linea = col.t.Linea();
    QString titolo = QString(39, u' ') + QStringLiteral("SCHEDE CONTABILI DAL ") + modDate::DataInTesto(o.DataIni)
                     + QStringLiteral(" AL ") + modDate::DataInTesto(o.DataFin);
    if (stampante)
        titolo += QString(32, u' ') + modStampa::SegnapostoPagina();
    return {prima, linea, titolo, linea, modStampa::RigaTitoli({&col.t}), linea};
}

Esito ScriviSchedeConti(db::Connessione& c, FileStampa& file, const Opzioni& o)
{
    Scrittore s(c, file, o);
    if (!PerCentro(o)) {
        s.Schede(nullptr, false);
        return Esito::Scritto;
    }
    const QList<modStampeContabili::CentroDiCosto> centri = modStampeContabili::CentriDiCosto(c, o.CDCIni, o.CDCFin);
    if (centri.isEmpty())
        return Esito::NessunCentroDiCosto;
    bool primo = true;
    for (const modStampeContabili::CentroDiCosto& centro : centri)
        if (s.Schede(&centro, primo ? false : o.CambioPagina))
            primo = false;
    return Esito::Scritto;
}

int ImpostaRighePerLettura(int righe)
{
    const int prima = righePerLettura;
    righePerLettura = righe;
    return prima;
}

}  // namespace modSchedeConti
