#pragma once
// The browse-window settings of a small code table, from its texts.

#include <initializer_list>

#include "masterdata/modTabelle.h"
#include "core/ui/ElencoTabella.h"

// `elimina`: the delete through the table's record.
ElencoTabella::Impostazioni ImpostazioniTabella(const QString& nome, const modTabelle::Tabella& t,
                                                decltype(ElencoTabella::Impostazioni::elimina) elimina);

class QLineEdit;
namespace db { class Recordset; }

// A text box of an edit window and the column it shows, as typed.
struct CasellaColonna {
    QLineEdit* casella;
    const char* colonna;
};
void CaselleDaRecord(const db::Recordset& rs, std::initializer_list<CasellaColonna> caselle);
void CaselleARecord(db::Recordset& rs, std::initializer_list<CasellaColonna> caselle);
