// What a person feels of a browse, each beside a plain Qt window of the same run:
//   1. closing a browse over 20,000 rows, left where it opened and moved before closing
//      (its place and size kept in the settings), beside a plain dialog with a grid and buttons
//      shown and closed; and, apart, the settings file's rewrite the moved one leaves to the
//      event loop;
//   2. the warehouse browse over many articles opened until its first screen is painted, beside
//      a plain Qt window with the same menus, boxes, buttons and a grid over the same first
//      page read through the SQLite C API.
//   build/bench/bench_CostiElenchi [articles, default 50000] [times, default 20]

#include "Banco.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/Registro.h"
#include "warehouse/frmBrMagazz.h"

namespace {

// The warehouse browse's controls, plain: no settings, no filters, a grid over a standard model.
class FinestraSemplice : public QDialog {
public:
    explicit FinestraSemplice(sqlite3* h)
    {
        auto* barra = new QMenuBar(this);
        for (const char* titolo : {"St&ampe", "&Ricerca", "&Azioni"}) {
            QMenu* m = barra->addMenu(QString::fromUtf8(titolo));
            for (int i = 0; i < 8; ++i)
                m->addAction(QStringLiteral("Voce %1").arg(i));
        }
        auto* griglia = new QTableView(this);
        griglia->verticalHeader()->hide();
        griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* modello = new QStandardItemModel(0, 4, this);
        modello->setHorizontalHeaderLabels({QStringLiteral("Famiglia"), QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                                            QStringLiteral("Giacenza ")});
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT Famiglia, Codice, Descrizione, Giacenza FROM Magazzino ORDER BY Famiglia, Codice LIMIT 100", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QList<QStandardItem*> riga;
            for (int k = 0; k < 4; ++k)
                riga << new QStandardItem(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k))));
            modello->appendRow(riga);
        }
        sqlite3_finalize(st);
        griglia->setModel(modello);
        griglia->resizeColumnsToContents();
        auto* filtri = new QGridLayout;
        int c = 0;
        for (const char* titolo : {"Codice", "Famiglia", "Descrizione"}) {
            filtri->addWidget(new QLabel(QString::fromUtf8(titolo), this), 0, c);
            filtri->addWidget(new QLineEdit(this), 1, c++);
        }
        filtri->addWidget(new QPushButton(QStringLiteral("Sele&ziona"), this), 1, c);
        filtri->addWidget(new QCheckBox(QStringLiteral("Solo articoli presenti"), this), 2, 0, 1, 3);
        auto* riga1 = new QHBoxLayout;
        for (const char* t : {"&Aggiungi", "&Modifica", "&Elimina", "Chiudi", "&?"})
            riga1->addWidget(new QPushButton(QString::fromUtf8(t), this));
        auto* riga2 = new QHBoxLayout;
        for (const char* t : {"&Carico", "&Scarico", "Mo&vimenti", "&Distinta"})
            riga2->addWidget(new QPushButton(QString::fromUtf8(t), this));
        auto* l = new QVBoxLayout(this);
        l->setMenuBar(barra);
        l->addWidget(griglia, 1);
        l->addLayout(filtri);
        l->addLayout(riga1);
        l->addLayout(riga2);
        griglia->setCurrentIndex(modello->index(0, 1));
        this->griglia = griglia;
    }
    QTableView* griglia;
};

double Millisecondi(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const auto [articoli, volte] = avvio.ArticoliEVolte();
    QTemporaryDir impostazioni;
    Registro::ImpostaCartella(impostazioni.path());  // the user's own settings are left alone
    QTextStream out(stdout);

    // 1. Closing.
    {
        Banco banco(20000);
        QList<double> ferma, spostata, differita, semplice;
        for (int i = 0; i < volte; ++i) {
            for (const bool sposta : {false, true}) {
                prova::frmBrProva br;
                br.show();
                QCoreApplication::processEvents();
                if (sposta)
                    br.move(br.pos() + QPoint(i % 2 ? 10 : -10, 0));
                QElapsedTimer t;
                t.start();
                br.hide();
                (sposta ? spostata : ferma) << Millisecondi(t);
                // What follows in the event loop: the settings file rewritten for the moved one.
                t.start();
                QCoreApplication::processEvents();
                if (sposta)
                    differita << Millisecondi(t);
            }
            // The same controls: a focused grid and a column of buttons.
            QDialog d;
            auto* riga = new QHBoxLayout(&d);
            auto* griglia = new QTableView(&d);
            QStandardItemModel righe(100, 2);
            griglia->setModel(&righe);
            riga->addWidget(griglia, 1);
            auto* pulsanti = new QVBoxLayout;
            for (const char* t : {"&Aggiungi", "&Modifica", "&Elimina", "Chiudi", "&?"})
                pulsanti->addWidget(new QPushButton(QString::fromUtf8(t), &d));
            riga->addLayout(pulsanti);
            d.resize(560, 360);
            d.show();
            griglia->setFocus();
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            d.hide();
            semplice << Millisecondi(t);
        }
        Riporta(QStringLiteral("Chiusura dell'elenco lasciato dove si era aperto"), ferma);
        Riporta(QStringLiteral("Chiusura dell'elenco spostato"), spostata);
        Riporta(QStringLiteral("Chiusura di una finestra Qt semplice"), semplice);
        Riporta(QStringLiteral("Dopo la chiusura dell'elenco spostato, nel ciclo degli eventi (scrittura delle impostazioni)"), differita);
        const double base = MedianaTempi(semplice);
        out << "  rapporti con la finestra semplice: fermo " << QString::number(MedianaTempi(ferma) / base, 'f', 2) << ", spostato "
            << QString::number(MedianaTempi(spostata) / base, 'f', 2) << " (obiettivo: entro 2)" << Qt::endl;
    }

    // 2. The warehouse browse's first screen.
    {
        DittaNuova ditta;
        db::Connessione& c = ditta.c;
        {
            db::Transazione tr(c);
            for (int i = 0; i < articoli; ++i)
                c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Descrizione, UM, PrezzoListino, PrezzoNetto, Giacenza, "
                                        "Ricar1, Note2Descr) VALUES (?, ?, ?, 'PZ', 10, 8, ?, 30, 0)"),
                         {QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("F%1").arg(i % 150, 3, 10, QLatin1Char('0')),
                          QStringLiteral("VITE A TESTA SVASATA %1X%2").arg(i % 97).arg(i / 97), double(i % 7)});
            tr.Conferma();
            c.Esegui(QStringLiteral("ANALYZE"));
        }
        QList<double> nostri, semplici;
        for (int i = 0; i < volte; ++i) {
            {
                QElapsedTimer t;
                t.start();
                FinestraSemplice f(c.Motore());
                semplici << MostraFinoAlDipinto(f, f.griglia, t);
            }
            QElapsedTimer t;
            t.start();
            frmBrMagazz br;
            nostri << MostraFinoAlDipinto(br, br.DBGrid1, t);
            if (br.CodiceCorrente().isEmpty())
                return 1;
        }
        Riporta(QStringLiteral("Magazzino aperto, prima schermata mostrata"), nostri);
        Riporta(QStringLiteral("Finestra Qt semplice con gli stessi controlli"), semplici);
        out << "  rapporto: " << QString::number(MedianaTempi(nostri) / MedianaTempi(semplici), 'f', 2) << " (obiettivo: entro 1,25)"
            << Qt::endl;
    }
    return 0;
}
