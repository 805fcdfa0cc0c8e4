// Delivery notes of 20 rows printed to PDF through the delivery-note form on drawn boxes (print
// data with client and destination read from the firm database, layout rows, items, pages, drawn
// boxes, one PDF job each) beside the same pages drawn directly with QPainter on a QPdfWriter
// (recorded beforehand; same run, same resolution). The notes name no carrier: the transport
// card is a job of its own, outside the note's.
//   build/bench/bench_StampaBolle [bolle, 1000]

#include "bench/PaginePdf.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "documents/StampaBolla.h"
#include "platform/Database.h"

namespace {

constexpr int Righe = 20;

void Prepara(db::Connessione& c, Contesto& ctx, int bolle)
{
    db::Transazione t(c);
    qint32 parti[2];
    for (int k = 0; k < 2; ++k) {
        c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, Indirizzo, cap, Citta, Provincia, PartitaIVA, "
                                "ClienteOFornitore, Annullato) VALUES (?, ?, 'VIA ROMA 1', '20100', 'MILANO', 'MI', '01234567890', 'C', 0)"),
                 {k ? QStringLiteral("VERDI") : QStringLiteral("ROSSI"), k ? QStringLiteral("VERDI LUIGI") : QStringLiteral("ROSSI MARIO SRL")});
        parti[k] = qint32(c.UltimoId());
    }
    c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (22, 'IVA 22%', 22)"));
    CartaIntestataDiProva(c);
    for (int n = 1; n <= bolle; ++n) {
        modDocumenti::Documento d;
        d.Tipo = TipoDocumento::Ddt;
        d.Numero = n;
        d.Data = QDate(2024, 1, 1).addDays(n % 365);
        d.IdClifor = parti[0];
        d.Trasporto.idDestinazione = qint32(parti[1]);
        d.Trasporto.ACura = QStringLiteral("M");
        d.Trasporto.Causale = QStringLiteral("VENDITA");
        d.Trasporto.AspBeni = QStringLiteral("CARTONI");
        d.Trasporto.Peso = 12.5;
        d.Bolla.UMPeso = QStringLiteral("KG");
        d.Trasporto.NColli = 3;
        d.Bolla.StampaPrezzi = true;
        d.Voci = generaditta::RigheDiProva(Righe);
        modErroriCondivisione::Scrittura s(c);
        d.Scrivi(s, ctx);
    }
    t.Conferma();
}

}  // namespace

int main(int argc, char** argv)
{
    return EseguiConfrontoPdf(argc, argv, QStringLiteral("TestataBolle"), QStringLiteral("d.d.t. di %1 righe").arg(Righe),
                              QStringLiteral("d.d.t."), Prepara, [](Contesto& ctx, Stampante& s, qint32 documento) {
                                  DomandeUtente domande;
                                  Esiti avvisi;
                                  return StampaBolla::StampaBollaModulo(ctx, s, domande, avvisi, documento, true);
                              });
}
