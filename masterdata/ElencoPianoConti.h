#pragma once
// The chart-of-accounts list: one line per account by code, with its kind and whether it is
// the clients' or suppliers' account, 85 columns wide.

#include <QStringList>

class Contesto;
namespace modStampa { class FileStampa; }

namespace ElencoPianoConti {

// The five page-header lines: rule, title ("Pag. @@@" for the printer), rule, headings, rule.
QStringList Intestazione(bool stampante);
// The accounts, read in one snapshot through a cursor.
void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file);

}  // namespace ElencoPianoConti
