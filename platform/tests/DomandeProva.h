#pragma once
// Questions answered from a script (none left: No), each one kept.

#include <QList>
#include <QStringList>

#include "core/Record.h"

class DomandeProva : public Domande {
public:
    QList<bool> risposte;
    QStringList chieste;
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return !risposte.isEmpty() && risposte.takeFirst();
    }
};
