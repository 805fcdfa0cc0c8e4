/*
 * Turns the description of a code table into browse-window settings, and copies texts between the
 * boxes of an edit window and a record, in both directions by the same kind of box and column
 * pairs.
 */
#include "masterdata/ui/TabelleCodici.h"

#include <QLineEdit>

#include "platform/Recordset.h"

ElencoTabella::Impostazioni ImpostazioniTabella(const QString& nome, const modTabelle::Tabella& t,
                                                decltype(ElencoTabella::Impostazioni::elimina) elimina)
{
    ElencoTabella::Impostazioni i;
    i.nome = nome;
    i.titolo = t.titoloElenco;
    i.tabella = t.tabella;
    i.sql = t.sql;
    i.colonne = {{QStringLiteral("Codice"), t.chiave, {}}, {t.titoloDescrizione, t.colonnaDescrizione, {}}};
    i.guida = t.guidaElenco;
    i.voceStampa = t.voceStampa;
    // The same print window for each table set up here; codiceStampa goes with it to tell them
    // apart.
    i.finestraStampa = QStringLiteral("frmEleTabelle");
    i.codiceStampa = t.codiceStampa;
    i.domandaElimina = t.domandaElimina;
    i.messaggioInUso = t.messaggioInUso;
    i.elimina = std::move(elimina);
    return i;
}

void CaselleDaRecord(const db::Recordset& rs, std::initializer_list<CasellaColonna> caselle)
{
    for (const CasellaColonna& c : caselle)
        c.casella->setText(rs.Campo(QLatin1String(c.colonna)).toString());
}

// Texts go in exactly as they stand in the boxes; trimming or checking is up to the caller.
void CaselleARecord(db::Recordset& rs, std::initializer_list<CasellaColonna> caselle)
{
    for (const CasellaColonna& c : caselle)
        rs.Imposta(QLatin1String(c.colonna), c.casella->text());
}
