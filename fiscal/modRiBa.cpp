#include "fiscal/modRiBa.h"

#include <QSaveFile>
#include <QStringEncoder>

#include "core/modTesto.h"

namespace modRiBa {

namespace {

constexpr int LunghezzaRecord = 120;

bool Vuoto(const QString& s) { return s.trimmed().isEmpty(); }

// Left-aligned text: cut to the width, so that no value can lengthen its record.
QString Testo(const QString& s, int larghezza) { return s.left(larghezza).leftJustified(larghezza, QLatin1Char(' ')); }

// Right-aligned code: trimmed, zero-filled. Bank codes longer than the field are refused
// before writing; other codes are cut to it.
QString Codice(const QString& s, int larghezza)
{
    return s.trimmed().left(larghezza).rightJustified(larghezza, QLatin1Char('0'));
}

QString Numero(qint64 n, int larghezza) { return QString::number(n).rightJustified(larghezza, QLatin1Char('0')); }

QString Data(const QDate& d) { return d.toString(QStringLiteral("ddMMyy")); }

QString Spazi(int n) { return QString(n, QLatin1Char(' ')); }

QString CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QStringLiteral("I") : QStringLiteral("E"); }

// Whole lire, or euro cents; euro amounts are exact in cents, lire are rounded.
qint64 Unita(const Importo& i, Moneta m)
{
    return m == Moneta::Lire ? i.Arrotonda(0).ParteIntera() : (i.Arrotonda(2).Decimillesimi() / 100);
}

QString DataFattura(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString RecordTesta(const QString& tipo, const Presentatore& p)
{
    return QStringLiteral(" ") + tipo + Testo(p.codiceAzienda, 5) + Codice(p.abi, 5) + Data(p.dataPresentazione) +
           Testo(p.ragioneSociale, 26);
}

}  // namespace

QString ControllaRicevute(const QList<RicevutaRiBa>& ricevute)
{
    const QString inizio = QStringLiteral("Impossibile proseguire:\n\n");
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
    }
    return {};
}

QStringList ScriviRicevutaRiBa(const Presentatore& p, const RicevutaRiBa& r, int n, Moneta moneta)
{
    const QString num = Numero(n, 7);
    const QString ragione = (r.ragioneSociale1 + QLatin1Char(' ') + r.ragioneSociale2).left(60);
    const QString banca = (r.bancaAppoggio + QLatin1Char(' ') + r.bancaAppoggio2).left(50);
    const QString totale = modTesto::Imp2StrNoZeroMoneta(modTesto::ValoreNumero(r.importoTotale + r.importoIVA), 13,
                                               moneta == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"));
    const QString diImporto =
        QStringLiteral("di ") + (moneta == Moneta::Lire ? QStringLiteral("lire ") : QStringLiteral("euro ")) + totale;
    return {
        QStringLiteral(" 14") + num + Spazi(12) + Data(r.dataScadenza) + QStringLiteral("30000") +
            Numero(Unita(r.importo, moneta), 13) + QStringLiteral("-") + Codice(p.abi, 5) + Codice(p.cab, 5) +
            Testo(p.contoCorrente, 12) + Codice(r.abi, 5) + Codice(r.cab, 5) + Spazi(12) +
            Testo(p.codiceAzienda, 5) + QStringLiteral("4") + Spazi(22) + CodiceMoneta(moneta),
        QStringLiteral(" 20") + num + Testo(p.ragioneSociale, 24) + Spazi(86),
        QStringLiteral(" 30") + num + Testo(ragione, 60) +
            Testo(Vuoto(r.partitaIVA) ? r.codiceFiscale : r.partitaIVA, 16) + Spazi(34),
        QStringLiteral(" 40") + num + Testo(r.indirizzo, 30) + Codice(r.cap, 5) + Testo(r.citta.left(22), 23) +
            Testo(r.provincia, 2) + Testo(banca, 50),
        QStringLiteral(" 50") + num +
            Testo(QStringLiteral("Fattura n. %1 del %2").arg(r.numeroFattura).arg(DataFattura(r.dataFattura)), 40) +
            Testo(diImporto, 40) + Spazi(30),
        QStringLiteral(" 51") + num + Numero(n, 10) + Testo(p.ragioneSociale, 20) + Spazi(80),
        QStringLiteral(" 70") + num + Spazi(110),
    };
}

QStringList RecordDischetto(const Presentatore& p, const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    if (ricevute.size() > MassimoRicevute)
        return {};
    QStringList record;
    record.reserve(ricevute.size() * 7 + 2);
    record << RecordTesta(QStringLiteral("IB"), p) + Spazi(68) + CodiceMoneta(moneta) + Spazi(6);
    qint64 totale = 0;
    int n = 0;
    for (const RicevutaRiBa& r : ricevute) {
        ++n;
        record << ScriviRicevutaRiBa(p, r, n, moneta);
        totale += Unita(r.importo, moneta);
    }
    record << RecordTesta(QStringLiteral("EF"), p) + Numero(n, 7) + Numero(totale, 15) +
                  QStringLiteral("000000000000000") + Numero(qint64(n) * 7 + 2, 7) + Spazi(24) +
                  CodiceMoneta(moneta) + Spazi(6);
    for (const QString& r : record)
        Q_ASSERT(r.size() == LunghezzaRecord);
    return record;
}

RisultatoDischetto CreaDischettoRiBa(const QString& percorso, const Presentatore& p,
                                     const QList<RicevutaRiBa>& ricevute, Moneta moneta)
{
    const QString rifiuto = ControllaRicevute(ricevute);
    if (!rifiuto.isEmpty())
        return {EsitoDischetto::Rifiutato, rifiuto};

    const RisultatoDischetto errore{EsitoDischetto::ErroreScrittura,
                                    QStringLiteral("Si è verificato un errore scrivendo il dischetto.\n\n"
                                                   "Non è stato possibile portare a termine l'operazione.")};
    const QStringList record = RecordDischetto(p, ricevute, moneta);
    if (record.isEmpty())
        return errore;

    // A bank file cut short must never reach the bank: the file appears whole or not at all.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return errore;
    QStringEncoder ansi("windows-1252");
    QByteArray dati;
    dati.reserve(record.size() * (LunghezzaRecord + 2));
    for (const QString& r : record) {
        dati += ansi.encode(r);
        dati += "\r\n";
    }
    if (file.write(dati) != dati.size() || !file.commit())
        return errore;
    return {EsitoDischetto::Creato, QStringLiteral("Il dischetto è stato creato con successo")};
}

}  // namespace modRiBa
