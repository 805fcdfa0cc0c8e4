// Build step: writes the empty firm database from the schema description.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "core/modModello.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "uso: CreaModello <file di destinazione>\n";
        return 2;
    }
    QString errore;
    if (!modModello::CreaDatabaseVuoto(args.at(1), &errore)) {
        err << "CreaModello: " << errore << "\n";
        return 1;
    }
    return 0;
}
