// Invoices of 20 rows printed to PDF, one PDF job each, through the form renderer (print data
// read from the firm database, layout rows, items, pages, drawn boxes) and through the plain
// letterhead renderer (print data, firm letterhead, header, rows, totals), each beside the same
// pages drawn directly with QPainter on a QPdfWriter (same texts, fonts, lines and boxes,
// recorded beforehand; same run, same resolution).
//   build/bench/bench_StampaFatture [fatture, 1000]

#include "bench/PaginePdf.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "documents/StampaFattura.h"
#include "platform/Database.h"

namespace {

constexpr int Righe = 20;

void Prepara(db::Connessione& c, Contesto& ctx, int fatture)
{
    ctx.Opzioni.Fatturazione.StampaPrezziPerCiascunaRiga = true;
    ctx.Opzioni.Fatturazione.StampaScadenze = true;
    db::Transazione t(c);
    c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, Indirizzo, cap, Citta, Provincia, PartitaIVA, "
                            "ClienteOFornitore, Annullato) VALUES ('ROSSI', 'ROSSI MARIO SRL', 'VIA ROMA 1', '20100', 'MILANO', "
                            "'MI', '01234567890', 'C', 0)"));
    const qint32 cliente = qint32(c.UltimoId());
    c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (22, 'IVA 22%', 22)"));
    CartaIntestataDiProva(c);
    for (int n = 1; n <= fatture; ++n) {
        modDocumenti::Documento d;
        d.Tipo = TipoDocumento::Fattura;
        d.Numero = n;
        d.Data = QDate(2024, 1, 1).addDays(n % 365);
        d.IdClifor = cliente;
        d.Fattura.SpeseTrasporto = *Importo::DaTesto(QStringLiteral("10"));
        d.Voci = generaditta::RigheDiProva(Righe);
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
}

}  // namespace

int main(int argc, char** argv)
{
    return EseguiConfrontoPdf(argc, argv, QStringLiteral("TestataFatture"), QStringLiteral("fatture di %1 righe").arg(Righe),
                              QStringLiteral("fattura"), Prepara, [](Contesto& ctx, Stampante& s, qint32 documento) {
                                  DomandeUtente domande;
                                  Esiti avvisi;
                                  return StampaFattura::StampaFatturaModulo(ctx, s, domande, avvisi, documento, true);
                              });
}
