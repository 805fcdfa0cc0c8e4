#include "documents/StampaFattura.h"

#include <cmath>

#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/DatiUtente.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/modNumeriDocumento.h"
#include "core/modTesto.h"
#include "documents/modImportiRiga.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace modStampaModuli;

namespace modStampaFattura {

namespace {

// An amount stored in currency `da` in the document's currency, at 1936,27 lire to the euro.
Importo InMonetaDocumento(const Importo& importo, const QString& da, const QString& documento)
{
    if (da == documento)
        return importo;
    return documento == u"L" ? importo.Per(modRigheDocumento::Cambio) : importo.Diviso(modRigheDocumento::Cambio);
}

// A rate as the summary prints it: its decimals with a comma ("22", "4,5").
QString TestoAliquota(double aliquota) { return modRigheDocumento::TestoNumero(double(float(aliquota))); }

bool Pieno(const QString& t) { return !t.trimmed().isEmpty(); }

struct RigaIva {
    int codice;
    double aliquota;
    Importo imponibile;
    Importo imposta;
    QString descrizione;
};

}  // namespace

QString DomandaAliquote(qint32 numero, int aliquote)
{
    return QStringLiteral("La fattura n. %1 ha %2 aliquote I.V.A.: il modulo ne stampa solo 4. Stampo ugualmente?")
        .arg(numero)
        .arg(aliquote);
}

FatturaComposta ComponiFattura(Contesto& ctx, const modDatiStampa::DatiStampaDocumento& dati, bool riquadri)
{
    db::Connessione& c = ctx.Db();
    const OpzioniDocumento& o = ctx.Opzioni.Fatturazione;
    const modDocumenti::Documento& doc = dati.Documento;
    const modDocumenti::DatiFattura& f = doc.Fattura;
    const QString moneta = Codici::Codice(doc.Moneta);
    const QString ditta = ctx.Opzioni.MonetaDefault;
    const int accorciare = riquadri ? o.AccorciareStampa : 0;

    Tracciato t = LeggiTracciato(c, QStringLiteral("F_"), riquadri, accorciare);
    FatturaComposta r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}, 0};
    ComposizioneModulo& m = r.Dati;

    // The rows columns, changed for this invoice.
    QList<ColonnaModulo> col = t.Colonne;
    while (col.size() < 9) col << ColonnaModulo{};
    bool scontoComposto = false;
    for (const RigaDocumento& v : dati.Voci)
        scontoComposto = scontoComposto || v.ScontoTxt.contains(u'+');
    if (riquadri && scontoComposto) {
        const int sposta[] = {1, 5, 4, 3, 5};
        for (int k = 0; k < 5; ++k) col[k].X = qint16(col[k].X - sposta[k]);
    }
    if (riquadri && doc.DescrizioneEstesa) {
        col[0].InUso = false;
        col[3].X = col[0].X;
        col[3].Y = col[0].Y;
    }
    if (!o.StampaPrezziPerCiascunaRiga)
        col[4].InUso = col[6].InUso = false;
    if (f.GestirePrezziTotali)
        col[4].InUso = false;

    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    for (const RigaDocumento& v : dati.Voci) {
        RigaStampa riga;
        m.AggiungiColonnaTesto(riga, v.Codice, col[0]);
        m.AggiungiColonnaTesto(riga, modTesto::AllineaDestra(modTesto::FormattaQuantita(ctx, decimale::ToDouble(v.Quantita)), col[1].Lung),
                               col[1]);
        m.AggiungiColonnaTesto(riga, v.UM, col[2]);
        m.AggiungiColonnaTesto(riga, v.Descrizione, col[3]);
        const double prezzo = decimale::ToDouble(v.Prezzo);
        m.AggiungiColonnaTesto(riga, prezzo == 0 ? QString() : modTesto::AllineaDestra(modTesto::FormattaPrezzo(ctx, prezzo, moneta), col[4].Lung),
                               col[4]);
        if (Pieno(v.ScontoTxt))
            m.AggiungiColonnaAllineata(riga, v.ScontoTxt, col[5]);
        else
            m.AggiungiColonnaNumero(riga, decimale::ToDouble(v.Sconto), col[5]);
        const Importo importo = modImportiRiga::ImportoRiga(v, moneta, doc.TipoCalcoloImportoRighe);
        m.AggiungiColonnaTesto(riga, importo.Zero() ? QString() : modTesto::AllineaDestra(modTesto::FormattaImporto(importo, moneta), col[6].Lung),
                               col[6]);
        m.AggiungiColonnaNumero(riga, v.IdTabIVA.value_or(0), col[7]);
        const double aliquota = v.IdTabIVA ? aliquote(*v.IdTabIVA) : 0;
        if (aliquota == std::trunc(aliquota))
            m.AggiungiColonnaNumero(riga, aliquota, col[8]);
        else
            m.AggiungiColonnaAllineata(riga, TestoAliquota(aliquota), col[8]);
        m.Righe << riga;
    }

    // Totals in the document's currency.
    const Importo totaleRighe =
        modImportiRiga::TotaleImportoRighe(dati.Voci, moneta, doc.PrezziUnitariIVACompresa, doc.TipoCalcoloImportoRighe, aliquote);
    const Importo netto = totaleRighe.Per(1 - f.ScontoAbituale / 100);
    const Importo trasporto = InMonetaDocumento(f.SpeseTrasporto, ditta, moneta);
    const Importo banca = InMonetaDocumento(f.SpeseBanca, ditta, moneta);
    const Importo bolli = InMonetaDocumento(f.SpeseBolli, ditta, moneta);
    const Importo ritenuta = InMonetaDocumento(f.ImportoRitAcc, ditta, moneta);

    // The VAT summary and due dates of the registration: VAT rows in the year's currency, due
    // dates in the firm's, both printed in the document's.
    const qint32 idPrimanota = modRigheDocumento::IdPrimanotaDocumento(c, doc.IdDocumento, QStringLiteral("F_"));
    QList<RigaIva> iva;
    QList<Scadenza> scadenze;
    if (idPrimanota >= 0) {
        qint16 registro = 0;
        const QString anno = ctx.Sessione.MonetaEsercizio.isEmpty() ? ditta : ctx.Sessione.MonetaEsercizio;
        for (const RigaIVA& ri : modRigheIVA::CaricaRigheIVA(c, idPrimanota, registro)) {
            const QList<QVariantList> codice =
                c.Righe(QStringLiteral("SELECT Aliquota, Descrizione FROM TabellaIVA WHERE idTabIVA = ?"), {ri.idTabIVA});
            iva << RigaIva{ri.idTabIVA, codice.isEmpty() ? 0.0 : codice[0][0].toDouble(),
                           InMonetaDocumento(ri.Imponibile, anno, moneta), InMonetaDocumento(ri.ImportoIVA, anno, moneta),
                           codice.isEmpty() ? QString() : codice[0][1].toString()};
        }
        scadenze = modScadenze::CaricaScadenze(c, idPrimanota);
    }
    Importo totaleIva;
    for (const RigaIva& ri : iva) totaleIva += ri.imposta;
    const Importo totale = netto + banca + trasporto + totaleIva + bolli;
    const bool applicaRitenuta = modDatiStampa::ApplicaRitenuta(ctx, dati.UsaRitenutaAcconto);
    const Importo daPagare = applicaRitenuta ? totale - ritenuta : totale;
    bool pagato = true;
    for (const Scadenza& s : scadenze) pagato = pagato && s.DataMovimento.isValid();
    r.Aliquote = int(iva.size());

    const bool conAnno = modNumeriDocumento::NumeroConAnno(ctx, doc.Numero, doc.LetteraDopoNumero, doc.Anno());
    const bool sedeLegale = Pieno(dati.Cliente("SLRagioneSociale1")) || Pieno(dati.Cliente("SLRagioneSociale2")) ||
                            Pieno(dati.Cliente("SLIndirizzo")) || Pieno(dati.Cliente("SLcap")) || Pieno(dati.Cliente("SLCitta")) ||
                            Pieno(dati.Cliente("SLProvincia"));
    auto parte = [&](const char* colonna) { return dati.Cliente(sedeLegale ? (QByteArray("SL") + colonna).constData() : colonna); };
    const bool secondaRiga = Pieno(parte("Indirizzo2"));
    const double su = secondaRiga ? -2 : 0;
    const bool b = riquadri;  // bold "with boxes"

    m.AggiungiDatoTesto(parte("RagioneSociale1"), 0, b, false, false, su);
    m.AggiungiDatoTesto(parte("RagioneSociale2"), 100, b, false, false, su);
    m.AggiungiDatoTesto(parte("Indirizzo"), 200, b, false, false, su);
    m.AggiungiDatoTesto(parte("Indirizzo2"), 250, b);
    QString citta = parte("cap");
    if (Pieno(citta))
        citta += u' ';
    citta += parte("Citta");
    if (Pieno(parte("Provincia")))
        citta += QStringLiteral(" (") + parte("Provincia") + u')';
    m.AggiungiDatoTesto(citta, 300, b, false, false, secondaRiga ? 2 : 0);
    m.AggiungiDatoTesto(dati.Cliente("Tipo"), 350, b);
    m.AggiungiDatoTesto(dati.Cliente("PartitaIVA"), 400, false);
    m.AggiungiDatoTesto(dati.Cliente("CodiceFiscale"), 500, false);
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 700, b, false, false, 0, conAnno ? -11 : 0);
    if (conAnno) {
        const RigaTracciato* riga = m.Corrente();
        const int larghezza = std::max(0, (riga ? riga->Lung : 0) - int(doc.LetteraDopoNumero.size()));
        m.AggiungiDatoTesto(modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, doc.LetteraDopoNumero, doc.Anno(), larghezza),
                            800, b, true, false, 0, -11);
    } else {
        m.AggiungiDatoNumero(QString::number(doc.Numero), 800, b, doc.LetteraDopoNumero);
    }
    m.AggiungiNumeroPagina(900);
    m.AggiungiDatoTesto(dati.DesPag, 1000, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio, 1100, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio2, 1150, false);
    m.AggiungiDatoTesto(f.ABI, 1168, false);
    m.AggiungiDatoTesto(f.CAB, 1185, false);
    const bool sconto = f.ScontoAbituale != 0;
    m.AggiungiDatoImporto(totaleRighe, 1200, false, moneta, sconto, true);
    m.AggiungiDatoImporto(f.ScontoAbituale, 1230, false, QStringLiteral("E"), sconto, true);
    m.AggiungiDatoImporto(netto, 1270, false, moneta, false, true);
    m.AggiungiDatoImporto(trasporto, 1300, false, moneta, false, true);
    m.AggiungiDatoImporto(banca, 1400, false, moneta, false, true);
    m.AggiungiDatoImporto(banca + trasporto, 1500, false, moneta, false, true);
    m.AggiungiDatoImporto(totaleIva, 1600, false, moneta, false, true);
    m.AggiungiDatoImporto(bolli, 1650, false, moneta, false, true);
    m.AggiungiDatoImporto(totaleIva + bolli, 1700, false, moneta, false, true);
    m.AggiungiDatoNumero(modRigheDocumento::TestoNumero(double(float(f.PercRitAcconto))), 1800, false);
    m.AggiungiDatoImporto(ritenuta, 1900, false, moneta, false, true);
    m.AggiungiDatoImporto(daPagare, 2000, b, moneta, false, false);
    m.AggiungiDatoImporto(totale, 2050, b, moneta, false, true);
    for (int k = 0; k < 4; ++k) {
        const int base = 2100 + 400 * k;
        if (k >= iva.size()) {
            for (int d = 0; d < 4; ++d) m.AggiungiDatoTesto(QString(), base + 100 * d, false);
            continue;
        }
        const RigaIva& ri = iva[k];
        m.AggiungiDatoNumero(QString::number(ri.codice), base, false);
        m.AggiungiDatoImporto(ri.imponibile, base + 100, false, moneta, false, false);
        m.AggiungiDatoNumero(TestoAliquota(ri.aliquota), base + 200, false);
        if (ri.aliquota == 0 && o.StampaDescrIVASeAliquota0)
            m.AggiungiDatoTesto(ri.descrizione, base + 300, false, true);
        else
            m.AggiungiDatoImporto(ri.imposta, base + 300, false, moneta, false, false);
    }
    const bool scadenzeInUso = riquadri && o.StampaScadenze;
    for (int k = 0; k < 4; ++k) {
        const bool c = k < scadenze.size();
        m.AggiungiDatoTesto(c ? modDate::DataInTesto(scadenze[k].DataScadenza) : QString(), 3700 + 200 * k, false, false, scadenzeInUso);
        m.AggiungiDatoImporto(c ? modTesto::ValoreNumero(InMonetaDocumento(scadenze[k].Importo, ditta, moneta)) : modTesto::ValoreNumero(QString()),
                              3800 + 200 * k, false, moneta, scadenzeInUso, true);
    }
    m.AggiungiDatoTesto(f.NotaAccredito ? QStringLiteral("NOTA DI ACCREDITO") : QStringLiteral("FATTURA"), 4500, false);
    m.AggiungiDatoTesto(moneta == u"L" ? QStringLiteral("LIRE") : QStringLiteral("EURO"), 4600, false);
    if (!riquadri)
        m.AggiungiDatoImporto(moneta == u"L" ? totale.Diviso(modRigheDocumento::Cambio) : totale.Per(modRigheDocumento::Cambio), 4700,
                              false, moneta == u"L" ? QStringLiteral("E") : QStringLiteral("L"), false, true);

    const OpzioniProgrammaT& op = ctx.Opzioni;
    if (riquadri && op.CarattereStampaSuCartaIntestataConRiquadri.Grassetto) {
        m.ImpostaGrassettoTestata();
        m.ImpostaGrassettoRighe();
    }
    if (!riquadri && op.CarattereNormaleModuli.Grassetto)
        m.ImpostaGrassettoTestata();
    if (!riquadri && op.CarattereCompressoModuli.Grassetto)
        m.ImpostaGrassettoRighe();

    PagineModulo& p = r.Pagine;
    p.InizioRighe = t.InizioRighe + o.MargineSuperiore;
    p.FineRighe = t.FineRighe + o.MargineSuperiore;
    p.Tipo = QStringLiteral("F_");
    p.Riquadri = riquadri;
    p.Pagato = pagato;
    p.Note = op.NoteFinaliFatture;
    p.StampaNote = true;
    p.NoteSinistro = o.MargineSinistro;
    p.NoteSuperiore = o.MargineSuperiore;

    modDisegnoModuli::ArgomentiDisegno& a = r.Disegno;
    a.X = o.MargineSinistro;
    a.Y = o.MargineSuperiore;
    a.Accorciare = accorciare;
    a.Spessore = op.SpessoreRiquadriStampaDocumenti;
    a.NotaAccredito = f.NotaAccredito;
    a.Moneta = moneta;
    a.DescrizioneEstesa = doc.DescrizioneEstesa;
    a.PartitaIva = Pieno(dati.Cliente("PartitaIVA"));
    a.CodiceFiscale = Pieno(dati.Cliente("CodiceFiscale"));
    a.StampaScadenze = o.StampaScadenze;
    a.ScontoAbituale = sconto;
    a.Ritenuta = applicaRitenuta ? f.PercRitAcconto : 0;
    a.CoordinateBancarie = Pieno(f.ABI) || Pieno(f.CAB);
    a.ScontoComposto = scontoComposto;
    a.NumeroConAnno = conAnno;
    a.RitiroMerce = o.StampaRiquadroRitiroMerce;
    return r;
}

modStampaModuli::EsitoStampa StampaFatturaModulo(Contesto& ctx, Stampante& s, qint32 idDocumento, bool riquadri)
{
    const auto dati = modDatiStampa::ParteInizialeStampa(ctx, TipoDocumento::Fattura, idDocumento);
    if (!dati) {
        modMessaggi::Messaggio(modDatiStampa::TestoAnagraficaMancante);
        s.Annulla();
        return modStampaModuli::EsitoStampa::Abbandonato;
    }
    std::optional<FatturaComposta> f;
    try {
        f.emplace(ComponiFattura(ctx, *dati, riquadri));
    } catch (const DatoModuloErrato& e) {
        modMessaggi::Messaggio(e.Testo);
        s.Annulla();
        return modStampaModuli::EsitoStampa::Abbandonato;
    }
    if (f->Aliquote > 4 && !modMessaggi::ChiediConfermaNo(DomandaAliquote(dati->Documento.Numero, f->Aliquote))) {
        s.Annulla();
        return modStampaModuli::EsitoStampa::Abbandonato;
    }
    const OpzioniDocumento& o = ctx.Opzioni.Fatturazione;
    const modDisegnoModuli::ArgomentiDisegno disegno = f->Disegno;
    const std::optional<ImmagineModulo> immagine = riquadri ? std::nullopt : LeggiImmagineModulo(ctx, QStringLiteral("F_"));
    f->Pagine.DisegnaPagina = [&ctx, &o, disegno, riquadri, immagine](Stampante& st) {
        if (o.StampareDatiDitta)
            modDatiUtente::StampaDatiUtente(ctx, st, o.MargineSinistroDatiUtente, o.MargineSuperioreDatiUtente);
        if (riquadri)
            modDisegnoModuli::DisegnaModulo(st, QStringLiteral("F_"), disegno);
        else if (immagine)
            st.Immagine(immagine->File, immagine->X, immagine->Y, immagine->Larghezza, immagine->Altezza);
    };
    return StampaDocumentoModulo(ctx, s, f->Dati, f->Pagine);
}

}  // namespace modStampaFattura
