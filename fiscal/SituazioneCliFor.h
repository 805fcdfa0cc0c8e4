#pragma once
// One line per client or supplier: the balance situation (Dare, Avere and balance of the
// party's journal rows over a period) and the yearly list (the party's registrations of a
// calendar year counted, their amounts split into taxable, VAT, exempt and excluded). Each
// reads in one snapshot and streams its rows into the report file.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "fiscal/FiltroCliFor.h"

class Contesto;
namespace modStampa { class FileStampa; }

namespace situazioneclifor {

struct OpzioniSituazione : FiltroCliFor {
    QDate DataIni, DataFin;  // as typed: the heading's period
    QString Moneta = QStringLiteral("E");  // of the accounting year: "L" lire, else euro
    bool SoloSaldoNonZero = false;
    // The rows are read from the previous accounting year's start.
    bool EsercizioPrecedente = false;
    QDate DataIniPrecedente;
};

QStringList IntestazioneSituazione(const OpzioniSituazione& o, const QString& ragioneSociale, const QDateTime& stampa,
                                   bool stampante);
void ScriviSituazioneContabileCliFor(Contesto& ctx, modStampa::FileStampa& file, const OpzioniSituazione& o);

enum class Nominativi { Tutti, ConPartitaIVA, ConCodiceFiscale };

struct OpzioniElenco {
    int Anno = 0;
    bool Clienti = true;
    Nominativi Filtro = Nominativi::Tutti;
};

QStringList IntestazioneElenco(const OpzioniElenco& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);
void ScriviElencoContabileCliFor(Contesto& ctx, modStampa::FileStampa& file, const OpzioniElenco& o);

}  // namespace situazioneclifor
