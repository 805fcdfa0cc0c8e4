// Opening a browse window over 20,000 rows until its first screen of the grid is painted,
// beside the browse's query read whole through the SQLite C API on the same connection.

#include "Banco.h"

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    Banco banco(20000);
    QList<double> apri, primaSchermata, ultimaRiga, query;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        prova::frmBrProva br;
        apri << t.nsecsElapsed() / 1e6;
        br.resize(600, 500);
        br.show();
        QCoreApplication::processEvents();
        br.DBGrid1->viewport()->grab();  // paints the visible rows
        primaSchermata << t.nsecsElapsed() / 1e6;
        t.restart();
        br.Data1().Recordset().MoveLast();
        br.Data1().Aggiorna();
        br.DBGrid1->viewport()->grab();
        ultimaRiga << t.nsecsElapsed() / 1e6;
        if (br.DBGrid1->model()->rowCount() != 20000)
            return 1;
        query << PrimaPagina(banco.c->Motore(), QStringLiteral("SELECT * FROM Prova ORDER BY Codice"));
    }
    Riporta(QStringLiteral("Lettura delle 20.000 righe e finestra creata"), apri);
    Riporta(QStringLiteral("Prima schermata della griglia mostrata"), primaSchermata);
    Riporta(QStringLiteral("Spostamento all'ultima riga e ridisegno"), ultimaRiga);
    RapportoMediane(QStringLiteral("Lettura delle 20.000 righe e finestra creata"), apri, query);
    return 0;
}
