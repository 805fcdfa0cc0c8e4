// Saving one changed row of a register through the framework (validation, optimistic check,
// write, commit) and showing it again, over a table of 1,000 and of 20,000 rows.

#include "Banco.h"

#include "core/StackParametri.h"
#include "core/ui/modArchivi.h"

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    for (const int righe : {1000, 20000}) {
        Banco banco(righe);
        prova::frmBrProva br(*banco.c);
        br.Data1().Recordset().SetAbsolutePosition(righe / 2);
        StackParametri::Push(modArchivi::AzModifica);
        prova::frmEditProva f(br);
        QList<double> salva, rileggi;
        for (int i = 0; i < 200; ++i) {
            f.txtDescr->setText(QStringLiteral("modificata %1").arg(i));
            QElapsedTimer t;
            t.start();
            if (!modArchivi::SalvaRecord(f))
                return 1;
            salva << t.nsecsElapsed() / 1e6;
            t.restart();
            f.DaRecordAControls();
            rileggi << t.nsecsElapsed() / 1e6;
        }
        Riporta(QStringLiteral("SalvaRecord, tabella di %1 righe").arg(righe), salva);
        Riporta(QStringLiteral("DaRecordAControls, tabella di %1 righe").arg(righe), rileggi);
    }
    return 0;
}
