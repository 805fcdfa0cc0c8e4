#include "fiscal/modRiBa.h"

#include <QSaveFile>
#include <algorithm>

#include "core/CampiFissi.h"
#include "core/modDate.h"
#include "core/modTesto.h"

namespace modRiBa {

namespace {

using campifissi::Allinea;

constexpr int LunghezzaRecord = 120;
// The widest amount of a receipt (13 digits) and of the file's total (15).
constexpr qint64 MassimoImporto = 9999999999999;
constexpr qint64 MassimoTotale = 999999999999999;

bool Vuoto(const QString& s) { return QStringView(s).trimmed().isEmpty(); }

// Whole lire, or euro cents; euro amounts are exact in cents, lire are rounded.
qint64 Unita(const Importo& i, Moneta m)
{
    return m == Moneta::Lire ? i.Arrotonda(0).ParteIntera() : (i.Arrotonda(2).Decimillesimi() / 100);
}

// "Fattura n. N del dd/mm/yyyy", in ASCII for the record.
QByteArray RiferimentoFattura(const RicevutaRiBa& r)
{
    return "Fattura n. " + QByteArray::number(r.numeroFattura) + " del " + modDate::DataInTesto(r.dataFattura).toLatin1();
}

const char* CodiceMoneta(Moneta m) { return m == Moneta::Lire ? "I" : "E"; }

// The records of a file appended one after the other to one buffer, field by field; each is
// checked for its length when it ends.
class Record {
public:
    explicit Record(QByteArray& dati) : m_dati(dati), m_inizio(dati.size()) {}
    Record& operator<<(const char* fisso)
    {
        m_dati.append(fisso);
        return *this;
    }
    // Printable ASCII, cut to the width and filled with blanks.
    Record& Ascii(QByteArrayView s, int larghezza)
    {
        const qsizetype n = std::min<qsizetype>(s.size(), larghezza);
        m_dati.append(s.first(n));
        m_dati.append(larghezza - n, ' ');
        return *this;
    }
    Record& Testo(const QString& s, int larghezza)
    {
        campifissi::Accoda(m_dati, s, larghezza);
        return *this;
    }
    // Right-aligned, trimmed, zero-filled.
    Record& Codice(const QString& s, int larghezza)
    {
        campifissi::Accoda(m_dati, QStringView(s).trimmed(), larghezza, Allinea::Destra, '0');
        return *this;
    }
    // A number that does not fit its field leaves it empty, which spoils the record's length
    // and so the file; amounts were refused by name before.
    Record& Numero(qint64 n, int larghezza)
    {
        if (const auto b = campifissi::Numero(n, larghezza))
            m_dati.append(*b);
        return *this;
    }
    Record& Spazi(int n)
    {
        m_dati.append(n, ' ');
        return *this;
    }
    // DDMMYY; an invalid date writes nothing, which spoils the record.
    Record& Data(const QDate& d)
    {
        if (d.isValid()) {
            const int cifre[] = {d.day(), d.month(), d.year() % 100};
            for (const int c : cifre) {
                m_dati.append(char('0' + c / 10));
                m_dati.append(char('0' + c % 10));
            }
        }
        return *this;
    }
    // Ends the record with CR LF; false when it is not exactly 120 bytes: a record of another
    // length shifts every field after it for the bank.
    bool Chiudi()
    {
        const bool giusto = m_dati.size() - m_inizio == LunghezzaRecord;
        m_dati.append("\r\n");
        return giusto;
    }

private:
    QByteArray& m_dati;
    qsizetype m_inizio;
};

Record& Testa(Record& r, const char* tipo, const Presentatore& p)
{
    return (r << " " << tipo).Testo(p.codiceAzienda, 5).Codice(p.abi, 5).Data(p.dataPresentazione).Testo(p.ragioneSociale, 26);
}

bool ScriviRicevuta(QByteArray& dati, const Presentatore& p, const RicevutaRiBa& r, int n, Moneta moneta)
{
    const QString totale = modTesto::Imp2StrNoZeroMoneta(modTesto::ValoreNumero(r.importoTotale + r.importoIVA), 13,
                                                         moneta == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"));
    const QString diImporto =
        QStringLiteral("di ") + (moneta == Moneta::Lire ? QStringLiteral("lire ") : QStringLiteral("euro ")) + totale;
    bool giusti = true;
    const auto record = [&](const char* tipo) {
        Record x(dati);
        (x << tipo).Numero(n, 7);
        return x;
    };
    {
        Record x = record(" 14");
        x.Spazi(12).Data(r.dataScadenza) << "30000";
        x.Numero(Unita(r.importo, moneta), 13) << "-";
        x.Codice(p.abi, 5).Codice(p.cab, 5).Testo(p.contoCorrente, 12).Codice(r.abi, 5).Codice(r.cab, 5).Spazi(12);
        x.Testo(p.codiceAzienda, 5) << "4";
        x.Spazi(22) << CodiceMoneta(moneta);
        giusti = x.Chiudi() && giusti;
    }
    {
        Record x = record(" 20");
        x.Testo(p.ragioneSociale, 24).Spazi(86);
        giusti = x.Chiudi() && giusti;
    }
    {
        Record x = record(" 30");
        x.Testo(r.ragioneSociale1 + QLatin1Char(' ') + r.ragioneSociale2, 60)
            .Testo(Vuoto(r.partitaIVA) ? r.codiceFiscale : r.partitaIVA, 16)
            .Spazi(34);
        giusti = x.Chiudi() && giusti;
    }
    {
        Record x = record(" 40");
        x.Testo(r.indirizzo, 30).Codice(r.cap, 5).Testo(r.citta, 22).Spazi(1).Testo(r.provincia, 2);
        x.Testo(r.bancaAppoggio + QLatin1Char(' ') + r.bancaAppoggio2, 50);
        giusti = x.Chiudi() && giusti;
    }
    {
        Record x = record(" 50");
        x.Ascii(RiferimentoFattura(r), 40)
            .Testo(diImporto, 40)
            .Spazi(30);
        giusti = x.Chiudi() && giusti;
    }
    {
        Record x = record(" 51");
        x.Numero(n, 10).Testo(p.ragioneSociale, 20).Spazi(80);
        giusti = x.Chiudi() && giusti;
    }
    {
        Record x = record(" 70");
        x.Spazi(110);
        giusti = x.Chiudi() && giusti;
    }
    return giusti;
}

// The whole file, records ended by CR LF, handed to `scrivi` a block at a time (the buffer is
// reused after each, so a file of thousands of receipts never sits whole in memory); false when
// one record is not 120 bytes or `scrivi` fails.
template <class Scrivi>
bool ScriviDischetto(const Presentatore& p, const QList<RicevutaRiBa>& ricevute, Moneta moneta, Scrivi&& scrivi)
{
    if (ricevute.size() > MassimoRicevute)
        return false;
    constexpr qsizetype Blocco = 64 * 1024;
    QByteArray dati;
    dati.reserve(Blocco + 8 * (LunghezzaRecord + 2));
    bool giusti = true;
    {
        Record x(dati);
        Testa(x, "IB", p).Spazi(68) << CodiceMoneta(moneta);
        x.Spazi(6);
        giusti = x.Chiudi();
    }
    qint64 totale = 0;
    int n = 0;
    for (const RicevutaRiBa& r : ricevute) {
        giusti = ScriviRicevuta(dati, p, r, ++n, moneta) && giusti;
        totale += Unita(r.importo, moneta);
        if (dati.size() >= Blocco) {
            if (!giusti || !scrivi(dati))
                return false;
            dati.resize(0);
        }
    }
    Record x(dati);
    Testa(x, "EF", p).Numero(n, 7).Numero(totale, 15) << "000000000000000";
    x.Numero(qint64(n) * 7 + 2, 7).Spazi(24) << CodiceMoneta(moneta);
    x.Spazi(6);
    return x.Chiudi() && giusti && scrivi(dati);
}

QList<QByteArray> SenzaFineRiga(const QByteArray& dati)
{
    QList<QByteArray> record;
    for (qsizetype i = 0; i < dati.size(); i += LunghezzaRecord + 2)
        record << dati.mid(i, LunghezzaRecord);
    return record;
}

}  // namespace

QString ControllaRicevute(const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    const QString inizio = QStringLiteral("Impossibile proseguire:\n\n");
    qint64 totale = 0;
    for (const RicevutaRiBa& r : ricevute) {
        const auto fattura = [&r] {
            return QStringLiteral("La fattura n. %1 del %2").arg(r.numeroFattura).arg(modDate::DataInTesto(r.dataFattura));
        };
        if (Vuoto(r.abi) || Vuoto(r.cab))
            return inizio + fattura() + QStringLiteral(" è priva di codice ABI o CAB.");
        // A cut bank code would send the collection to another bank.
        if (r.abi.trimmed().size() > 5 || r.cab.trimmed().size() > 5)
            return inizio + fattura() + QStringLiteral(" ha un codice ABI o CAB di più di 5 cifre.");
        if (Vuoto(r.partitaIVA) && Vuoto(r.codiceFiscale))
            return inizio + QStringLiteral("Il cliente ") + r.nomeAbituale + QStringLiteral(" è privo di partita IVA.");
        if (!r.dataScadenza.isValid())
            return inizio + fattura() + QStringLiteral(" genererebbe una RIBA priva della data di scadenza.");
        // The bank collects what the file says: a sign or a cut digit would collect another amount.
        const qint64 unita = Unita(r.importo, moneta);
        if (unita < 0)
            return inizio + fattura() + QStringLiteral(" ha una scadenza di importo negativo.");
        if (unita > MassimoImporto)
            return inizio + fattura() + QStringLiteral(" ha una scadenza di importo troppo grande.");
        totale += unita;
        if (totale > MassimoTotale)
            return inizio + fattura() + QStringLiteral(" porta il totale delle ricevute oltre il massimo consentito.");
    }
    return {};
}

QList<QByteArray> ScriviRicevutaRiBa(const Presentatore& p, const RicevutaRiBa& r, int n, Moneta moneta)
{
    QByteArray dati;
    ScriviRicevuta(dati, p, r, n, moneta);
    return SenzaFineRiga(dati);
}

QList<QByteArray> RecordDischetto(const Presentatore& p, const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    QByteArray dati;
    if (!ScriviDischetto(p, ricevute, moneta, [&dati](const QByteArray& blocco) {
            dati += blocco;
            return true;
        }))
        return {};
    return SenzaFineRiga(dati);
}

RisultatoDischetto CreaDischettoRiBa(const QString& percorso, const Presentatore& p,
                                     const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    const QString rifiuto = ControllaRicevute(ricevute, moneta);
    if (!rifiuto.isEmpty())
        return {EsitoDischetto::Rifiutato, rifiuto};

    const RisultatoDischetto errore{EsitoDischetto::ErroreScrittura,
                                    QStringLiteral("Si è verificato un errore scrivendo il dischetto.\n\n"
                                                   "Non è stato possibile portare a termine l'operazione.")};
    // A bank file cut short must never reach the bank: it is written under another name and
    // takes its own only when whole.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return errore;
    const bool scritto = ScriviDischetto(p, ricevute, moneta, [&file](const QByteArray& blocco) {
        return file.write(blocco) == blocco.size();
    });
    if (!scritto || !file.commit())
        return errore;
    return {EsitoDischetto::Creato, QStringLiteral("Il dischetto è stato creato con successo")};
}

}  // namespace modRiBa
