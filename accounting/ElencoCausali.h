#pragma once
// The list of the entry templates, the fixed report "caus prim ele.rpt" of the report jobs:
// headed by the job's "NomeCliente" and the work date, one line per template by description.

#include <QString>
#include <QStringList>

class Contesto;
namespace modStampa { class FileStampa; }

namespace ElencoCausali {

// The report's file name, as its callers name it.
QString NomeReport();
// The six page-header lines.
QStringList Intestazione(Contesto& ctx, const QString& nomeCliente, bool stampante);
void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file);
// Puts the report in the table of the report jobs.
void Registra();

}  // namespace ElencoCausali
