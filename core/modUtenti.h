#pragma once
// Program users and their rights.

#include <QList>
#include <QString>
#include <array>

struct PermessiModulo {
    bool NonAccede = false;
    bool Aggiungi = false;
    bool Modifica = false;
    bool Elimina = false;
};

struct PermessiUtente {
    bool Amministratore = false;
    bool Tabelle = false;
    bool Copie = false;
    std::array<PermessiModulo, 15> Moduli{};  // areas 1 to 14; index 0 unused
};

struct UtenteProgramma {
    QString Utente;
    QString Password;
    PermessiUtente Permessi;
};


namespace modUtenti {

constexpr int NumeroAree = 14;

// Actions: 1 access, 2 add, 3 modify, 4 delete.
bool VerificaPermesso(int area, int azione);
bool VerificaAmministratore();
bool VerificaAccessoTabelle();
bool VerificaEsecuzioneCopie();

}  // namespace modUtenti

#include "core/Contesto.h"  // the context behind the names above
