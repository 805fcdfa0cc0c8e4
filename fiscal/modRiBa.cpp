#include "fiscal/modRiBa.h"

#include <QSaveFile>

#include "core/CampiFissi.h"
#include "core/modTesto.h"

namespace modRiBa {

namespace {

using campifissi::Codice;
using campifissi::Testo;

constexpr int LunghezzaRecord = 120;
// The widest amount of a receipt (13 digits) and of the file's total (15).
constexpr qint64 MassimoImporto = 9999999999999;
constexpr qint64 MassimoTotale = 999999999999999;

bool Vuoto(const QString& s) { return s.trimmed().isEmpty(); }

// A number that does not fit its field spoils the record's length, which the file's check
// then refuses; amounts were refused by name before.
QByteArray Numero(qint64 n, int larghezza) { return campifissi::Numero(n, larghezza).value_or(QByteArray()); }

QByteArray Data(const QDate& d) { return d.toString(QStringLiteral("ddMMyy")).toLatin1(); }

QByteArray Spazi(int n) { return QByteArray(n, ' '); }

QByteArray CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QByteArrayLiteral("I") : QByteArrayLiteral("E"); }

// Whole lire, or euro cents; euro amounts are exact in cents, lire are rounded.
qint64 Unita(const Importo& i, Moneta m)
{
    return m == Moneta::Lire ? i.Arrotonda(0).ParteIntera() : (i.Arrotonda(2).Decimillesimi() / 100);
}

QString DataFattura(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QByteArray RecordTesta(const char* tipo, const Presentatore& p)
{
    return QByteArrayLiteral(" ") + tipo + Testo(p.codiceAzienda, 5) + Codice(p.abi, 5) + Data(p.dataPresentazione) +
           Testo(p.ragioneSociale, 26);
}

}  // namespace

QString ControllaRicevute(const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    const QString inizio = QStringLiteral("Impossibile proseguire:\n\n");
    qint64 totale = 0;
    for (const RicevutaRiBa& r : ricevute) {
        const QString fattura =
            QStringLiteral("La fattura n. %1 del %2").arg(r.numeroFattura).arg(DataFattura(r.dataFattura));
        if (Vuoto(r.abi) || Vuoto(r.cab))
            return inizio + fattura + QStringLiteral(" è priva di codice ABI o CAB.");
        // A cut bank code would send the collection to another bank.
        if (r.abi.trimmed().size() > 5 || r.cab.trimmed().size() > 5)
            return inizio + fattura + QStringLiteral(" ha un codice ABI o CAB di più di 5 cifre.");
        if (Vuoto(r.partitaIVA) && Vuoto(r.codiceFiscale))
            return inizio + QStringLiteral("Il cliente ") + r.nomeAbituale + QStringLiteral(" è privo di partita IVA.");
        if (!r.dataScadenza.isValid())
            return inizio + fattura + QStringLiteral(" genererebbe una RIBA priva della data di scadenza.");
        // The bank collects what the file says: a sign or a cut digit would collect another amount.
        const qint64 unita = Unita(r.importo, moneta);
        if (unita < 0)
            return inizio + fattura + QStringLiteral(" ha una scadenza di importo negativo.");
        if (unita > MassimoImporto)
            return inizio + fattura + QStringLiteral(" ha una scadenza di importo troppo grande.");
        totale += unita;
        if (totale > MassimoTotale)
            return inizio + fattura + QStringLiteral(" porta il totale delle ricevute oltre il massimo consentito.");
    }
    return {};
}

QList<QByteArray> ScriviRicevutaRiBa(const Presentatore& p, const RicevutaRiBa& r, int n, Moneta moneta)
{
    const QByteArray num = Numero(n, 7);
    const QString ragione = r.ragioneSociale1 + QLatin1Char(' ') + r.ragioneSociale2;
    const QString banca = r.bancaAppoggio + QLatin1Char(' ') + r.bancaAppoggio2;
    const QString totale = modTesto::Imp2StrNoZeroMoneta(modTesto::ValoreNumero(r.importoTotale + r.importoIVA), 13,
                                               moneta == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"));
    const QString diImporto =
        QStringLiteral("di ") + (moneta == Moneta::Lire ? QStringLiteral("lire ") : QStringLiteral("euro ")) + totale;
    return {
        QByteArrayLiteral(" 14") + num + Spazi(12) + Data(r.dataScadenza) + QByteArrayLiteral("30000") +
            Numero(Unita(r.importo, moneta), 13) + QByteArrayLiteral("-") + Codice(p.abi, 5) + Codice(p.cab, 5) +
            Testo(p.contoCorrente, 12) + Codice(r.abi, 5) + Codice(r.cab, 5) + Spazi(12) +
            Testo(p.codiceAzienda, 5) + QByteArrayLiteral("4") + Spazi(22) + CodiceMoneta(moneta),
        QByteArrayLiteral(" 20") + num + Testo(p.ragioneSociale, 24) + Spazi(86),
        QByteArrayLiteral(" 30") + num + Testo(ragione, 60) +
            Testo(Vuoto(r.partitaIVA) ? r.codiceFiscale : r.partitaIVA, 16) + Spazi(34),
        QByteArrayLiteral(" 40") + num + Testo(r.indirizzo, 30) + Codice(r.cap, 5) +
            Testo(r.citta, 22) + Spazi(1) + Testo(r.provincia, 2) + Testo(banca, 50),
        QByteArrayLiteral(" 50") + num +
            Testo(QStringLiteral("Fattura n. %1 del %2").arg(r.numeroFattura).arg(DataFattura(r.dataFattura)), 40) +
            Testo(diImporto, 40) + Spazi(30),
        QByteArrayLiteral(" 51") + num + Numero(n, 10) + Testo(p.ragioneSociale, 20) + Spazi(80),
        QByteArrayLiteral(" 70") + num + Spazi(110),
    };
}

QList<QByteArray> RecordDischetto(const Presentatore& p, const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    if (ricevute.size() > MassimoRicevute)
        return {};
    QList<QByteArray> record;
    record.reserve(ricevute.size() * 7 + 2);
    record << RecordTesta("IB", p) + Spazi(68) + CodiceMoneta(moneta) + Spazi(6);
    qint64 totale = 0;
    int n = 0;
    for (const RicevutaRiBa& r : ricevute) {
        ++n;
        record << ScriviRicevutaRiBa(p, r, n, moneta);
        totale += Unita(r.importo, moneta);
    }
    record << RecordTesta("EF", p) + Numero(n, 7) + Numero(totale, 15) + QByteArrayLiteral("000000000000000") +
                  Numero(qint64(n) * 7 + 2, 7) + Spazi(24) + CodiceMoneta(moneta) + Spazi(6);
    // A record of another length shifts every field after it for the bank.
    for (const QByteArray& r : record)
        if (r.size() != LunghezzaRecord)
            return {};
    return record;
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
    const QList<QByteArray> record = RecordDischetto(p, ricevute, moneta);
    if (record.isEmpty())
        return errore;
    QByteArray dati;
    dati.reserve(record.size() * (LunghezzaRecord + 2));
    for (const QByteArray& r : record) {
        dati += r;
        dati += "\r\n";
    }

    // A bank file cut short must never reach the bank: it is written under another name and
    // takes its own only when whole.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return errore;
    if (file.write(dati) != dati.size() || !file.commit())
        return errore;
    return {EsitoDischetto::Creato, QStringLiteral("Il dischetto è stato creato con successo")};
}

}  // namespace modRiBa
