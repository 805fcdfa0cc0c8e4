// Test helper: holds a firm database open (shared or exclusive) in a process of its own until
// its standard input closes.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "platform/Database.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QTextStream out(stdout);
    try {
        db::Connessione c(args.at(1), args.at(2) == QLatin1String("esclusivo") ? db::Connessione::Modo::Esclusivo
                                                                                  : db::Connessione::Modo::Condiviso);
        out << "pronto" << Qt::endl;
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        in.readAll();  // returns when the test closes our standard input
    } catch (const db::ErroreDb& e) {
        out << "errore " << e.numero() << Qt::endl;
        return 1;
    }
    return 0;
}
