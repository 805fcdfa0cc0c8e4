// The invoice browse over many invoices and the save of a long quote through its window:
//   - the browse opened until its first screen is painted, and a selection by year, each
//     beside the same page query by key stepped through the SQLite C API in the same run; the
//     first screen also beside the same window opened over an empty firm;
//     the list read page by page to its end beside one query of the same rows; then the grid
//     scrolled to its end, with the process's memory before and after;
//   - a quote of many rows saved with the window's OK, beside the raw inserts of the same
//     header and rows in one durable transaction.
//   build/bench/bench_ElencoDocumenti [invoices, default 100000] [quote rows, default 500] [times, default 10]

#include "Banco.h"
#include "SqliteGrezzo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/ElencoDocumenti.h"
#include "documents/frmEditPreventivi.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"

namespace {

// Fatture deals invoices out over these parties in turn and splits them evenly over the years from
// 2016 to 2025. The selection of 2020 in main needs that year to be among them.
constexpr int Clienti = 500;
constexpr int PrimoAnno = 2016;
constexpr int Anni = 10;

void Fatture(db::Connessione& c, int quante)
{
    // One transaction spans the parties, the invoices and the VAT rate, so the setup pays for one
    // commit at Conferma instead of one per row.
    db::Transazione t(c);
    for (int i = 1; i <= Clienti; ++i)
        c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) VALUES (?, ?, 'C', 0)"),
                 {QStringLiteral("CLIENTE %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Cliente %1 S.r.l.").arg(i)});
    // With 100000 invoices each year gets 10000, so i = 45000 falls in 2020 with number 1. A count
    // that is not a multiple of ten runs past the last year: 100005 puts five invoices in 2026.
    const int perAnno = quante / Anni;
    for (int i = 0; i < quante; ++i) {
        const int anno = PrimoAnno + i / perAnno;
        const int numero = i % perAnno + 1;
        // Spreads the dates over the year in number order. With 10000 a year, number 1 adds 0 days
        // and number 10000 adds 3650000 / 10001 = 364, so a date never leaves its year.
        const QDate data = QDate(anno, 1, 1).addDays(numero * 365 / (perAnno + 1));
        // The party key is i % 500 + 1, which relies on the parties inserted above having received
        // the keys 1 to 500. One invoice in fifty has type N instead of F.
        c.Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, TipoDocumento, ImportoVoci, "
                                "ImportoIVA, ImportoTotale, UltimaModifica) VALUES (?, ?, ?, ?, 'E', ?, ?, ?, ?, '2025-01-01 00:00:00.000')"),
                 {numero, anno, data.toString(Qt::ISODate), i % Clienti + 1, i % 50 ? QStringLiteral("F") : QStringLiteral("N"),
                  100.0 + i % 1000, 22.0 + i % 220, 100.0 + i % 1000});
    }
    // Rate 22 is the one used by the quote rows, both those typed in the editor and those inserted
    // raw.
    c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (22, 'Iva 22%', 22)"));
    t.Conferma();
}

// The window shown and its visible rows painted.
void Dipingi(frmBrDocumenti& f) { DipingiUnaVolta(f.DBGrid1); }

// The invoice browse opened until its first screen is painted; the milliseconds go to `tempi`.
std::unique_ptr<frmBrDocumenti> PrimaSchermata(QList<double>& tempi)
{
    // The clock starts before the constructor, so building the window and reading its first page
    // are counted along with the painting. The window is returned alive because main goes on to
    // run the year selection in it.
    QElapsedTimer t;
    t.start();
    auto f = std::make_unique<frmBrDocumenti>(nullptr, TipoDocumento::Fattura);
    // A fixed size keeps the number of visible rows, and so the painting work, the same at each
    // opening.
    f->resize(900, 600);
    f->show();
    Dipingi(*f);
    tempi << t.nsecsElapsed() / 1e6;
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being constructed, so this call has to
    // come first.
    SenzaSchermo();
    QApplication app(argc, argv);
    const int fatture = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int righe = argc > 2 ? QByteArray(argv[2]).toInt() : 500;
    const int volte = argc > 3 ? QByteArray(argv[3]).toInt() : 10;
    GestoreSilenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    // QFile::copy carries the source's permissions over, so a read-only template would give a copy
    // that cannot be written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QTextStream out(stdout);

    Contesto contesto;
    contesto.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    contesto.Opzioni = modOpzioni::OpzioniPredefinite();
    contesto.Opzioni.InserimentiMultipli = false;
    // A fixed working date keeps the run independent of today's date and agrees with the
    // 2025-06-01 written by the raw quote insert.
    contesto.Sessione.DataDiLavoro = QDate(2025, 6, 1);
    db::Connessione& c = contesto.Db();
    Fatture(c, fatture);
    const QString fileVuota = dir.filePath(QStringLiteral("Vuota.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), fileVuota);
    QFile::setPermissions(fileVuota, QFile::ReadOwner | QFile::WriteOwner);
    db::Connessione vuota(fileVuota);
    out << c.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture")).toLongLong() << " fatture" << Qt::endl;
    sqlite3* h = c.Motore();
    // The %1 leaves room for a WHERE clause and is replaced by nothing for the unfiltered page.
    // IdDocumento settles ties between equal year and number. LIMIT 100 must stay equal to the
    // page size given to ModelloPaginato below, or the two sides read different amounts.
    const QString pagina = QStringLiteral("SELECT Anno, Numero, IdDocumento, NumeroMostrato, Data, NomeAbituale, ImportoTotale, "
                                          "NotaCredito FROM ")
                           + ElencoDocumenti::Sorgente(c, TipoDocumento::Fattura) + QStringLiteral(" %1 ORDER BY Anno DESC, Numero DESC, "
                                                                                                "IdDocumento DESC LIMIT 100");
    {
        QList<double> nostri, basi, anno, basiAnno, vuote;
        int righeLette = 0;
        for (int i = 0; i < volte; ++i) {
            // The raw page, the empty window and the full window are measured in turn within each
            // round, so a slow spell of the machine touches all three series.
            basi << PrimaPagina(h, pagina.arg(QString()));
            {
                // While this connection is lent, the same window opens over the firm without
                // invoices. The row count of zero proves that the loan took effect; otherwise the
                // run ends with 5. Passing nullptr ends the loan, which the next PrimaSchermata
                // needs in order to open over the full firm.
                contesto.PrestaConnessione(&vuota);
                std::unique_ptr<frmBrDocumenti> v = PrimaSchermata(vuote);
                if (v->Modello()->rowCount() != 0)
                    return 5;
                contesto.PrestaConnessione(nullptr);
            }
            std::unique_ptr<frmBrDocumenti> finestra = PrimaSchermata(nostri);
            frmBrDocumenti& f = *finestra;
            QElapsedTimer t;
            righeLette = f.Modello()->rowCount();

            // The raw query takes its condition and values from the same selection routine, so it
            // filters on the year that is typed into the window a few lines below.
            const ElencoDocumenti::Selezione s = ElencoDocumenti::Seleziona(QStringLiteral("2020"), false, std::nullopt);
            basiAnno << PrimaPagina(h, pagina.arg(QStringLiteral("WHERE ") + s.condizione), s.valori);
            // Restarted after the raw query, so only the click, the new reading and the painting
            // are counted.
            t.restart();
            f.txtAnno->setText(QStringLiteral("2020"));
            f.cmdSeleziona_Click();
            Dipingi(f);
            anno << t.nsecsElapsed() / 1e6;
            // The first cell must end in the selected year. Without the filter the newest year
            // would come first, so a selection that did nothing is caught here and ends the run
            // with 2.
            if (f.Modello()->index(0, 1).data().toString().right(4) != QLatin1String("2020"))
                return 2;
        }
        if (righeLette == 0)
            return 1;
        RapportoConFinestraVuota(QStringLiteral("Fatture, prima schermata mostrata"), nostri, basi, vuote);
        // The list alone: the first page read by key and the cells of a screen asked.
        const auto apri = [&] {
            // Builds a new model at each call, with nothing kept from an earlier reading. It
            // serves the cell timing below and is also handed to ConfrontaScorse as its factory.
            return std::make_unique<ModelloPaginato>(c, ElencoDocumenti::Sorgente(c, TipoDocumento::Fattura), ElencoDocumenti::Chiave(),
                                                     QList<ModelloPaginato::Colonna>{{QStringLiteral("Numero"), ElencoDocumenti::NumeroMostrato, {}},
                                                                                     {QStringLiteral("Data"), QStringLiteral("Data"), {}},
                                                                                     {QStringLiteral("Cliente"), ElencoDocumenti::NomeAbituale, {}},
                                                                                     {QStringLiteral("Importo"), QStringLiteral("ImportoTotale"), {}},
                                                                                     {QString(), ElencoDocumenti::NotaCredito, {}}},
                                                     QString(), QVariantList{}, 100, nullptr, ModelloPaginato::Verso::Decrescente);
        };
        QList<double> modello;
        for (int i = 0; i < volte; ++i) {
            QElapsedTimer t;
            t.start();
            const std::unique_ptr<ModelloPaginato> m = apri();
            // Thirty rows by five columns, 150 cells, stand for one screen; they lie within the
            // first page of 100, so no second page is needed.
            for (int r = 0; r < 30; ++r)
                for (int k = 0; k < m->columnCount(); ++k)
                    m->index(r, k).data();
            modello << t.nsecsElapsed() / 1e6;
        }
        RapportoMediane(QStringLiteral("Fatture, prima pagina letta dal modello"), modello, basi);
        RapportoMediane(QStringLiteral("Fatture, selezione di un anno mostrata"), anno, basiAnno);
        // The list read page by page to the end, beside one query of the same rows.
        ConfrontaScorse(QStringLiteral("Fatture, lette a pagine fino in fondo"), volte, h,
                        pagina.arg(QString()).chopped(QStringLiteral(" LIMIT 100").size()), {}, apri);
    }
    {
        frmBrDocumenti f(nullptr, TipoDocumento::Fattura);
        f.resize(900, 600);
        f.show();
        Dipingi(f);
        // Taken after the first painting, so the later figures show what scrolling adds and not
        // the cost of opening the window.
        const qint64 prima = MemoriaKb();
        qint64 massimo = prima;
        QElapsedTimer t;
        t.start();
        QScrollBar* barra = f.DBGrid1->verticalScrollBar();
        // Both conditions are needed. A page just loaded lengthens the bar, so its value falls
        // behind the maximum; and a bar at its maximum may still have rows to load. The loop ends
        // when nothing is left on either count.
        while (f.Modello()->canFetchMore(QModelIndex()) || barra->value() < barra->maximum()) {
            f.DBGrid1->scrollToBottom();
            Dipingi(f);
            massimo = std::max(massimo, MemoriaKb());
        }
        out << "Fatture, scorrimento fino in fondo: " << f.Modello()->rowCount() << " righe in " << t.elapsed() << " ms, memoria "
            << prima << " kB prima, " << massimo << " kB al massimo, " << MemoriaKb() << " kB in fondo, " << f.Modello()->PagineInMemoria()
            << " pagine tenute" << Qt::endl;
    }
    {
        // The rows typed in the rows editor (not timed); OK timed.
        Modale::ImpostaGestore([righe](QDialog* d) {
            // The handler answers modal dialogs in place of a user. A dialog of another type gives
            // a null pointer and is rejected at once, so the run does not wait for input.
            auto* r = dynamic_cast<frmRigheDocumenti*>(d);
            if (!r)
                return int(QDialog::Rejected);
            using M = ModelloRigheDocumento;
            M& m = r->Modello();
            for (int i = 0; i < righe; ++i) {
                // Cells go in as a user would type them, with a decimal comma in the price. The
                // raw insert stores the same row as numbers: quantity 2, price 12.34, rate 22.
                m.setData(m.index(i, M::ColDescrizione), QStringLiteral("Riga del preventivo numero %1").arg(i + 1));
                m.setData(m.index(i, M::ColQuantita), QStringLiteral("2"));
                m.setData(m.index(i, M::ColPrezzo), QStringLiteral("12,34"));
                m.setData(m.index(i, M::ColIVA), QStringLiteral("22"));
            }
            r->accept();
            return int(QDialog::Accepted);
        });
        sqlite3* raw = nullptr;
        Controlla(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), raw);
        // The window's connection has the same file open, so a lock is waited for up to five
        // seconds instead of failing immediately.
        sqlite3_busy_timeout(raw, 5000);
        QList<double> nostri, basi;
        for (int v = 0; v < volte; ++v) {
            // The window's parameters travel on this stack, so both pushes must come before Crea.
            StackParametri::Push(QStringLiteral("P_"));
            StackParametri::Push(1);
            std::unique_ptr<QDialog> w(RegistroFinestre::Crea(QStringLiteral("frmEditPreventivi")));
            // The cast is unchecked: it relies on the registry creating a frmEditPreventivi under
            // that name.
            auto* f = static_cast<frmEditPreventivi*>(w.get());
            // This is the first party made by Fatture, the one the raw insert names as IdClifor 1.
            f->txtCliente->setText(QStringLiteral("CLIENTE 0001"));
            f->CercaCliente();
            f->cmdRighe_Click();
            // cmdRighe_Click ran the handler above. If the rows did not all reach the record, the
            // save would be timed on a smaller quote, so the run stops with 3.
            if (f->Record().Voci.size() != righe)
                return 3;
            QElapsedTimer t;
            t.start();
            // click() runs the connected slots before it returns, so the whole save is inside the
            // measure and result() is already final at the check below.
            f->cmdOk->click();
            nostri << t.nsecsElapsed() / 1e6;
            if (f->result() != QDialog::Accepted)
                return 4;

            t.restart();
            // The write lock is taken at the start, and the time covers everything from here to
            // the COMMIT, including the preparation of the two statements.
            Controlla(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), raw);
            {
                // The totals are constants that fit the default of 500 rows: 500 x 2 x 12.34 =
                // 12340, and 22% of it is 2714.8. With another row count the header stays the
                // same, and only the number of rows changes the work.
                Istruzione testata(raw, "INSERT INTO TestataPreventivi (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, "
                                        "PrezziUnitariIVACompresa, TipoCalcoloImportoRighe, UltimaModifica, ImportoVoci, ImportoIVA, "
                                        "ImportoTotale, StampaNote) VALUES (?, 2025, '2025-06-01', 1, 'E', 'N', 'N', 1, "
                                        "'2025-06-01 10:00:00.000', 12340, 2714.8, 12340, 'N')");
                sqlite3_bind_int(testata.st, 1, 100000 + v);
                testata.Esegui();
                // Read before the rows go in, because each row insert moves the last rowid.
                const sqlite3_int64 id = sqlite3_last_insert_rowid(raw);
                Istruzione riga(raw, "INSERT INTO RighePreventivi (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, "
                                     "sconto, UM, idTabIVA, ScontoTxt) VALUES (?, ?, NULL, ?, 2, 12.34, 0, NULL, 22, NULL)");
                for (int i = 0; i < righe; ++i) {
                    const QByteArray descrizione = QStringLiteral("Riga del preventivo numero %1").arg(i + 1).toUtf8();
                    sqlite3_bind_int64(riga.st, 1, id);
                    sqlite3_bind_int(riga.st, 2, i + 1);
                    sqlite3_bind_text(riga.st, 3, descrizione.constData(), -1, SQLITE_TRANSIENT);
                    riga.Esegui();
                }
            }
            Controlla(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
            basi << t.nsecsElapsed() / 1e6;
        }
        // The statements on this handle ended with the block inside the loop; sqlite3_close
        // refuses a handle that still has some open.
        sqlite3_close(raw);
        RapportoMediane(QStringLiteral("Preventivo di %1 righe salvato con OK").arg(righe), nostri, basi);
    }
    return 0;
}
