#pragma once
// The lists of one register of parties: the full list (three lines per party: names,
// addresses, phones, tax data; 133 columns) and the phone book (one line per party with a
// phone or fax; 88 columns). The parties come from the list's own filters, or are the rows a
// browse window shows.

#include <QString>
#include <QStringList>
#include <optional>

class Contesto;
namespace db { class Recordset; }
namespace modStampa { class FileStampa; }

namespace EleCliFor {

enum class Forma { Completo, Rubrica };

struct Richiesta {
    QString tipo = QStringLiteral("C");  // "C" clients, "F" suppliers ("E" parties are in both)
    Forma forma = Forma::Completo;
    QString nomeIniziale;  // empty: from the first
    QString nomeFinale;    // empty: to the last; else every name beginning with it too
    QString tipoCliFor;    // the parties' type begins with it; empty: any
    bool annullati = true; // cancelled parties too
    // The rows shown by a browse, in its order, in place of the filters above.
    const db::Recordset* selezionati = nullptr;
};

// The shape and kind of the codes the browse pushes ("E"/"R", "C"/"F").
std::optional<Forma> FormaDaCodice(const QString& codice);
bool TipoValido(const QString& tipo);
// The window's caption ("Elenco clienti", "Rubrica telefonica fornitori", ...).
QString Titolo(const QString& tipo, Forma forma);
QString ArgomentoGuida(Forma forma);

// The page-header lines: eight for the full list, six for the phone book.
QStringList Intestazione(Contesto& ctx, const QString& tipo, Forma forma, bool stampante);
void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file, const Richiesta& r);

}  // namespace EleCliFor
