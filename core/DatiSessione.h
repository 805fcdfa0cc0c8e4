#pragma once
// The work context chosen in the fiscal-year window.

#include <QDate>
#include <QString>

struct DatiSessioneT {
    QDate DataDiLavoro;             // null: none chosen
    int AnnoContabile = 0;          // 0: none chosen
    QDate DataIniContabile;
    QDate DataFinContabile;
    QDate UltimaStampaGiornale;
    int AnnoIVA = 0;                // 0: none chosen
    QDate DataIniIVA;
    QDate DataFinIVA;
    QDate UltimaStampaAcquisti;
    QDate UltimaStampaVendite;
    QDate UltimaStampaCorrispettivi;
    QString MonetaEsercizio;        // "L" or "E"
};

#include "core/Contesto.h"  // the context behind the names above
