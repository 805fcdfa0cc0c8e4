#pragma once
// A firm to print every kind of document from: the invoice tests' client and VAT codes, a second
// client as goods destination, a carrier, a document of any kind with two rows, the text found
// where a layout row places a datum, and a recording stand-in for the transport card.

#include <QDate>
#include <cmath>
#include <optional>

#include "DatiProva.h"
#include "FatturaDiProva.h"
#include "core/TipiDocumento.h"
#include "documents/modSchedaTrasporto.h"
#include "platform/Stampante.h"

namespace moduliprova {

using modDocumenti::Documento;
using fatturaprova::I;

// One call of the transport card step.
struct ChiamataScheda {
    qint32 idVettore;
    QString tipo;
    qint32 numero;
    QDate data;
    qint32 idCliFor;
    friend bool operator==(const ChiamataScheda&, const ChiamataScheda&) = default;
};

// Records the transport card calls while alive, in place of the card.
struct SchedaRegistrata {
    QList<ChiamataScheda> chiamate;
    modSchedaTrasporto::Chiamata prima;
    SchedaRegistrata()
    {
        prima = modSchedaTrasporto::ImpostaChiamata([this](Contesto&, Esiti&, qint32 v, const QString& t, qint32 n, const QDate& d, qint32 c) {
            chiamate << ChiamataScheda{v, t, n, d, c};
        });
    }
    ~SchedaRegistrata() { modSchedaTrasporto::ImpostaChiamata(prima); }
};

// The text printed on the last page where the layout of the firm open in `ctx` places datum
// `ordinale` of `tipo` (moved `dx` mm across and `dy` mm down), or nothing (an empty text
// draws nothing).
inline std::optional<QString> DatoStampato(Contesto& ctx, const StampanteRegistrata& s, const QString& tipo, int ordinale,
                                           bool riquadri, double dx = 0, double dy = 0)
{
    const QString set = riquadri ? QStringLiteral("2") : QString();
    const QList<QVariantList> r = ctx.Db().Righe(QStringLiteral("SELECT X%1, Y%1, InizioFine%1 FROM StampaPersonalizzata "
                                                                "WHERE TipoDocumento = ? AND TestataRighe = 'T' AND NumeroOrdine = ?")
                                                     .arg(set),
                                                 {tipo, ordinale});
    if (r.isEmpty())
        return std::nullopt;
    const OpzioniDocumento& o = ctx.Opzioni.*(TipiDocumento::DaCodice(tipo)->opzioni);
    const double accorciare = riquadri && r[0][2].toString() != u"I" ? o.AccorciareStampa : 0;
    const double y = std::nearbyint(r[0][1].toDouble() + o.MargineSuperiore - accorciare) + dy;
    const double x = std::nearbyint(r[0][0].toDouble() + o.MargineSinistro + dx);
    for (const auto& op : s.operazioni)
        if (op.tipo == StampanteRegistrata::Tipo::Testo && op.pagina == s.Pagine() && std::abs(op.y - y) < 0.6 &&
            std::abs(op.x - x) < 0.01)
            return op.testo;
    return std::nullopt;
}

struct Ditta : fatturaprova::Ditta {
    qint32 destinazione = 0;
    qint32 vettore = 0;

    Ditta()
    {
        destinazione = qint32(datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("C"),
                                                {{QStringLiteral("RagioneSociale1"), QStringLiteral("VERDI LUIGI")},
                                                 {QStringLiteral("Indirizzo"), QStringLiteral("VIA PO 2")},
                                                 {QStringLiteral("cap"), QStringLiteral("10100")},
                                                 {QStringLiteral("Citta"), QStringLiteral("TORINO")},
                                                 {QStringLiteral("Provincia"), QStringLiteral("TO")}}));
        vettore = qint32(datiprova::Inserisci(QStringLiteral("TabellaVettori"),
                                              {{QStringLiteral("Descrizione"), QStringLiteral("TRASPORTI RAPIDI SPA")},
                                               {QStringLiteral("Descrizione2"), QStringLiteral("VIA DEL PORTO 9")},
                                               {QStringLiteral("PartitaIVA"), QStringLiteral("09876543210")},
                                               {QStringLiteral("IscrizioneAlbo"), QStringLiteral("TO/1234567/X")}}));
        for (OpzioniDocumento* o : {&ctx.Opzioni.FattureAccompagnatorie, &ctx.Opzioni.Bolle, &ctx.Opzioni.Preventivi,
                                    &ctx.Opzioni.DocumentoGenerico1, &ctx.Opzioni.OrdiniCliente, &ctx.Opzioni.OrdiniFornitore}) {
            o->StampareDatiDitta = false;
            o->StampaPrezziPerCiascunaRiga = true;
        }
    }

    // Number 7 of 15/03/2024 for the client: 2 × 50,00 at 22% (code A1) and 1 × 20,00 exempt
    // (code B2).
    Documento Nuovo(TipoDocumento tipo)
    {
        Documento d = Fattura();
        d.Tipo = tipo;
        d.Fattura = {};
        if (tipo == TipoDocumento::FatturaAcc || tipo == TipoDocumento::Ddt)
            d.Trasporto.idDestinazione = qint32(destinazione);
        return d;
    }

    qint32 Scrivi(const Documento& d)
    {
        modDocumenti::DocumentoScritto scritto;
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](modErroriCondivisione::Scrittura& s) { scritto = d.Scrivi(s, ctx); }))
            return 0;
        return scritto.chiave.IdDocumento;
    }

    // Puts these layout rows of the kind in use in both sets.
    void InUso(const QString& tipo, const QList<int>& ordinali, const QString& testataRighe = QStringLiteral("T"))
    {
        for (int o : ordinali)
            c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET InUso = 'S', InUso2 = 'S' WHERE TipoDocumento = ? "
                                      "AND TestataRighe = ? AND NumeroOrdine = ?"),
                       {tipo, testataRighe, o});
    }

    // The text printed on the last page where the layout places datum `ordinale` of `tipo`
    // (moved `dx` mm across and `dy` mm down), or nothing (an empty text draws nothing).
    std::optional<QString> Dato(const StampanteRegistrata& s, const QString& tipo, int ordinale, bool riquadri, double dx = 0,
                                double dy = 0)
    {
        return DatoStampato(ctx, s, tipo, ordinale, riquadri, dx, dy);
    }
    QString Testo(const StampanteRegistrata& s, const QString& tipo, int ordinale, bool riquadri, double dx = 0, double dy = 0)
    {
        return Dato(s, tipo, ordinale, riquadri, dx, dy).value_or(QString()).trimmed();
    }
};

// The texts of every page, trimmed.
inline QStringList Testi(const StampanteRegistrata& s)
{
    QStringList t;
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo)
            t << o.testo.trimmed();
    return t;
}

}  // namespace moduliprova
