#pragma once
// The small code tables: carriers, the firm's banks, transport reasons, cost centres, and the
// two generic tables (article producers and goods appearance). Each table's texts, and the
// rules of its edit window.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Colonne.h"

namespace modTabelle {

// What the browse and edit windows of one table say and read.
struct Tabella {
    QString tabella;           // the table's name
    QString chiave;            // its key column
    QString sql;               // the browse window's rows
    QString titoloElenco;
    QString titoloAggiunta;
    QString titoloModifica;
    QString guidaElenco;       // help topics; empty for none
    QString guidaModifica;
    QString voceStampa;        // the print menu's item
    QString codiceStampa;      // pushed for the table list window
    QString domandaElimina;
    QString messaggioInUso;
    QString colonnaDescrizione;  // the grid's second column
    QString titoloDescrizione;
};

const Tabella& Vettori();
const Tabella& BancheAppoggio();
const Tabella& CausaliTrasporto();
const Tabella& CentriDiCosto();
// The generic tables by kind: "P" producers, "A" goods appearance; nothing for another kind.
std::optional<Tabella> Generica(const QString& tipo);
// The description column of a generic table of that kind.
const ColonnaDb& ColonnaDescrizione(const QString& tipo);
// The longest description of a generic table of that kind (0: no limit).
int LunghezzaDescrizione(const QString& tipo);

// The message refusing a row whose first required text is blank, or empty when the row can be
// saved: carriers "Nominativo mancante", banks "Prima riga mancante", the others
// "Descrizione mancante".
QString ValidaDescrizione(const Tabella& t, const QString& primoTesto);

// A cost centre's code as it is stored: upper case, without surrounding blanks.
QString CodiceCDC(const QString& digitato);
// Both cost-centre checks, in order: "Codice mancante", then "Descrizione mancante".
QStringList ValidaCDC(const QString& codice, const QString& descrizione);
QString TestoCodiceDoppio();
// A cost centre used by journal rows keeps its code.
QString TestoCodiceCDCInUso();

}  // namespace modTabelle
