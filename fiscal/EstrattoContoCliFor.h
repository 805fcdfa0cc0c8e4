#pragma once
// The statements of account and the ledger cards of clients or suppliers: party by party, the
// journal rows on client or supplier accounts in a period. The statement groups them by
// document (a registration with VAT and its payment articles) with the document's and the
// party's totals and balances; the cards list every row of the party in date order after the
// opening balances. Each reads in one snapshot and streams its rows into the report file.

#include <QDate>
#include <QString>
#include <QStringList>

#include "fiscal/FiltroCliFor.h"

class Contesto;
namespace modStampa { class FileStampa; }

namespace estrattoconto {

struct Opzioni : FiltroCliFor {
    QDate DataIni, DataFin;  // competence dates, both included
    QString Moneta = QStringLiteral("E");  // of the accounting year: "L" lire, else euro
    bool CambioPagina = false;             // a page break between parties
    // Statement: settled documents left out.
    bool SoloNonSaldati = false;
    // Cards: the opening lines.
    bool EsercizioPrecedente = false;
    QDate DataIniPrecedente, DataFinPrecedente;
    bool SaldoIniziale = true;
    QDate DataIniProposta;  // the start the window proposed (the accounting year's)
};

// The six heading lines of the statement or of the cards; for the printer the title carries
// the page-number slot.
QStringList IntestazioneEstratto(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);
QStringList IntestazioneSchede(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);

void ScriviEstrattoConto(Contesto& ctx, modStampa::FileStampa& file, const Opzioni& o);
void ScriviSchedeCliFor(Contesto& ctx, modStampa::FileStampa& file, const Opzioni& o);

}  // namespace estrattoconto
