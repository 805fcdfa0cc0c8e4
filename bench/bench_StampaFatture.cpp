// Invoices of 20 rows printed to PDF through the form renderer (print data read from the firm
// database, layout rows, items, pages, drawn boxes, one PDF job each) beside the same pages
// drawn directly with QPainter on a QPdfWriter (same texts, fonts, lines and boxes, recorded
// beforehand; same run, same resolution).
//   build/bench/bench_StampaFatture [fatture, 1000]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/Banco.h"
#include "bench/PdfDiretto.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "documents/StampaFattura.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/ui/StampanteQt.h"

namespace {

constexpr int Righe = 20;

qint32 Prepara(db::Connessione& c, Contesto& ctx, int fatture)
{
    db::Transazione t(c);
    c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, Indirizzo, cap, Citta, Provincia, PartitaIVA, "
                            "ClienteOFornitore, Annullato) VALUES ('ROSSI', 'ROSSI MARIO SRL', 'VIA ROMA 1', '20100', 'MILANO', "
                            "'MI', '01234567890', 'C', 0)"));
    const qint32 cliente = qint32(c.UltimoId());
    c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (22, 'IVA 22%', 22)"));
    c.Esegui(QStringLiteral("UPDATE KZER00 SET DatiDittaRTF = ?"),
             {QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs28\\b BIANCHI FORNITURE SPA\\par\\b0\\fs20 Via Verdi 3 - "
                             "10100 Torino\\par P.IVA 09876543210\\par}")});
    for (int n = 1; n <= fatture; ++n) {
        modDocumenti::Documento d;
        d.Tipo = TipoDocumento::Fattura;
        d.Numero = n;
        d.Data = QDate(2024, 1, 1).addDays(n % 365);
        d.IdClifor = cliente;
        d.Fattura.SpeseTrasporto = *Importo::DaTesto(QStringLiteral("10"));
        for (int i = 0; i < Righe; ++i) {
            RigaDocumento r;
            r.Codice = QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0'));
            r.Descrizione = QStringLiteral("Articolo di prova numero %1").arg(i);
            r.Quantita = decimale::Numero{i + 1, 0};
            r.Prezzo = decimale::Numero{1234 + i, 2};
            r.UM = QStringLiteral("PZ");
            r.IdTabIVA = 22;
            d.Voci << r;
        }
        modErroriCondivisione::Scrittura s(c);
        const modDocumenti::DocumentoScritto w = d.Scrivi(s, ctx);
        c.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, IdDocumento, CreatoDa) VALUES (?, ?, 'F_')"),
                 {d.Data, w.chiave.IdDocumento});
        const qint64 p = c.UltimoId();
        c.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA) VALUES (?, 1, 22, ?, ?)"),
                 {p, Importo::DaUnita(2900).PerDb(), Importo::DaUnita(638).PerDb()});
        for (int k = 1; k <= 2; ++k)
            c.Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo) VALUES (?, ?, ?)"),
                     {p, d.Data.addMonths(k), Importo::DaUnita(1769).PerDb()});
    }
    t.Conferma();
    return cliente;
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    GestoreSilenzioso silenzio;
    Messaggi::ImpostaGestore(&silenzio);
    const int fatture = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    db::Connessione c(file);
    Contesto ctx;
    ctx.PrestaConnessione(&c);
    ctx.Opzioni.MonetaDefault = ctx.Sessione.MonetaEsercizio = QStringLiteral("E");
    ctx.Opzioni.Fatturazione.StampaPrezziPerCiascunaRiga = true;
    ctx.Opzioni.Fatturazione.StampaScadenze = true;
    Prepara(c, ctx, fatture);
    const QList<QVariantList> id = c.Righe(QStringLiteral("SELECT IdDocumento FROM TestataFatture ORDER BY IdDocumento"));

    // The pages of every invoice, recorded once for the direct drawing.
    QList<StampanteRegistrata> pagine(id.size());
    for (int i = 0; i < id.size(); ++i)
        modStampaFattura::StampaFatturaModulo(ctx, pagine[i], id[i][0].toInt(), true);

    QElapsedTimer t;
    t.start();
    int stampate = 0;
    for (const QVariantList& r : id) {
        StampanteQt s(pdfdiretto::Pdf(dir.filePath(QStringLiteral("r%1.pdf").arg(r[0].toInt()))));
        stampate += modStampaFattura::StampaFatturaModulo(ctx, s, r[0].toInt(), true) == modStampaModuli::EsitoStampa::Stampato;
    }
    const double renderer = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    for (int i = 0; i < id.size(); ++i) pdfdiretto::Diretto(dir.filePath(QStringLiteral("d%1.pdf").arg(i)), pagine[i]);
    const double diretto = double(t.nsecsElapsed()) / 1e6;

    QTextStream(stdout) << fatture << " fatture di " << Righe << " righe in PDF (" << stampate << " stampate)" << Qt::endl
                        << "  renderer (dati, tracciato, pagine, riquadri): " << QString::number(renderer, 'f', 1) << " ms, "
                        << QString::number(renderer / fatture, 'f', 3) << " ms a fattura" << Qt::endl
                        << "  QPainter su QPdfWriter, stesse pagine:        " << QString::number(diretto, 'f', 1) << " ms, "
                        << QString::number(diretto / fatture, 'f', 3) << " ms a fattura" << Qt::endl
                        << "  rapporto: " << QString::number(renderer / diretto, 'f', 2) << Qt::endl;
    ctx.PrestaConnessione(nullptr);
    return stampate == fatture ? 0 : 1;
}
