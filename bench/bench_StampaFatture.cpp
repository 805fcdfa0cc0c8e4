// Invoices of 20 rows printed to PDF, one PDF job each, through the form renderer (print data
// read from the firm database, layout rows, items, pages, drawn boxes) and through the plain
// letterhead renderer (print data, firm letterhead, header, rows, totals), each beside the same
// pages drawn directly with QPainter on a QPdfWriter (same texts, fonts, lines and boxes,
// recorded beforehand; same run, same resolution).
//   build/bench/bench_StampaFatture [fatture, 1000]

#include <QApplication>
#include <QTemporaryDir>

#include "bench/Banco.h"
#include "bench/PaginePdf.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "documents/StampaCartaIntestata.h"
#include "documents/StampaFattura.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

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

    DittaModuli d;
    db::Connessione& c = *d.c;
    Contesto& ctx = d.ctx;
    ctx.Opzioni.Fatturazione.StampaPrezziPerCiascunaRiga = true;
    ctx.Opzioni.Fatturazione.StampaScadenze = true;
    Prepara(c, ctx, fatture);
    const QList<QVariantList> id = c.Righe(QStringLiteral("SELECT IdDocumento FROM TestataFatture ORDER BY IdDocumento"));

    QList<qint32> documenti;
    for (const QVariantList& r : id) documenti << r[0].toInt();
    const int stampate = ConfrontaPdf(d.dir, documenti, QStringLiteral("fatture di %1 righe").arg(Righe), QStringLiteral("fattura"),
                                      [&](Stampante& s, qint32 documento) {
                                          return modStampaFattura::StampaFatturaModulo(ctx, s, documento, true);
                                      });
    return stampate == fatture ? 0 : 1;
}
