#include "documents/StampaFatturaAcc.h"

#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/modNumeriDocumento.h"
#include "documents/RigheModulo.h"
#include "documents/StampaFattura.h"
#include "documents/modImportiRiga.h"
#include "documents/modSchedaTrasporto.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace modStampaModuli;
using modRigheModulo::InMonetaDocumento;
using modRigheModulo::Pieno;

namespace modStampaFatturaAcc {

namespace {

const QString Tipo = QStringLiteral("FA");

QString Segno(bool vero) { return vero ? QStringLiteral("X") : QString(); }

}  // namespace

FatturaAccComposta ComponiFatturaAcc(Contesto& ctx, const modDatiStampa::DatiStampaDocumento& dati, bool riquadri)
{
    db::Connessione& c = ctx.Db();
    const OpzioniDocumento& o = ctx.Opzioni.FattureAccompagnatorie;
    const modDocumenti::Documento& doc = dati.Documento;
    const modDocumenti::DatiFattura& f = doc.Fattura;
    const QString moneta = Codici::Codice(doc.Moneta);
    const QString ditta = ctx.Opzioni.MonetaDefault;
    const int accorciare = riquadri ? o.AccorciareStampa : 0;
    auto campo = [&](const char* colonna) { return doc.Campo(QLatin1String(colonna)); };

    Tracciato t = LeggiTracciato(c, Tipo, riquadri, accorciare);
    FatturaAccComposta r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}, 0};
    ComposizioneModulo& m = r.Dati;

    modRigheModulo::ColonneRiga cr = modRigheModulo::ColonneDieci;
    cr.prezzoEntroLunghezza = true;
    QList<ColonnaModulo> col = modRigheModulo::ColonneUsate(t.Colonne, cr);
    const bool scontoComposto = modRigheModulo::ScontoComposto(dati.Voci);
    if (riquadri && scontoComposto)
        modRigheModulo::SpostaPerScontoComposto(col, cr);
    if (riquadri && doc.DescrizioneEstesa)
        modRigheModulo::DescrizioneEstesa(col, cr, true);
    if (!o.StampaPrezziPerCiascunaRiga)
        col[cr.prezzo].InUso = col[cr.importo].InUso = false;
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    for (const RigaDocumento& v : dati.Voci)
        m.Righe << modRigheModulo::RigaModulo(ctx, m, v, col, cr, moneta, doc.TipoCalcoloImportoRighe, aliquote);

    // Totals: the VAT summary is the rows', whatever the stored registration says.
    const Importo totaleRighe =
        modImportiRiga::TotaleImportoRighe(dati.Voci, moneta, doc.PrezziUnitariIVACompresa, doc.TipoCalcoloImportoRighe, aliquote);
    const Importo netto = totaleRighe.Per(1 - f.ScontoAbituale / 100);
    const Importo trasporto = InMonetaDocumento(f.SpeseTrasporto, ditta, moneta);
    const Importo banca = InMonetaDocumento(f.SpeseBanca, ditta, moneta);
    modImportiRiga::ParametriRiepilogo pr;
    pr.spese = ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA ? trasporto : trasporto + banca;
    pr.moneta = moneta;
    pr.scontoTestata = f.ScontoAbituale;
    pr.prezziIvati = doc.PrezziUnitariIVACompresa;
    pr.tipoCalcolo = doc.TipoCalcoloImportoRighe;
    const RiepilogoIVA riepilogo = modImportiRiga::CalcolaRiepilogoIVA(dati.Voci, pr, aliquote);
    Importo iva;
    for (const RigaRiepilogoIVA& l : riepilogo) iva += l.Imposta;
    const Importo totale = netto + banca + trasporto + iva;
    r.Aliquote = int(riepilogo.size());
    const qint32 idPrimanota = modRigheDocumento::IdPrimanotaDocumento(c, doc.IdDocumento, Tipo);
    const QList<Scadenza> scadenze = idPrimanota >= 0 ? modScadenze::CaricaScadenze(c, idPrimanota) : QList<Scadenza>{};

    const bool conAnno = modNumeriDocumento::NumeroConAnno(ctx, doc.Numero, QString(), doc.Anno());
    const bool sedeLegale = Pieno(dati.Cliente("SLRagioneSociale1")) || Pieno(dati.Cliente("SLRagioneSociale2")) ||
                            Pieno(dati.Cliente("SLIndirizzo")) || Pieno(dati.Cliente("SLcap")) || Pieno(dati.Cliente("SLCitta")) ||
                            Pieno(dati.Cliente("SLProvincia"));
    auto parte = [&](const char* colonna) { return dati.Cliente(sedeLegale ? (QByteArray("SL") + colonna).constData() : colonna); };
    const double su = Pieno(parte("Indirizzo2")) ? -1.5 : 0;
    m.AggiungiDatoTesto(parte("RagioneSociale1"), 0, false, false, false, su);
    m.AggiungiDatoTesto(parte("RagioneSociale2"), 100, false, false, false, su);
    m.AggiungiDatoTesto(parte("Indirizzo"), 200, false, false, false, su);
    m.AggiungiDatoTesto(parte("Indirizzo2"), 250, false);
    m.AggiungiDatoTesto(modRigheModulo::CapCitta(parte("cap"), parte("Citta"), parte("Provincia")), 300, false, false, false,
                        su == 0 ? 0 : 2.5);

    const bool idem = ctx.Impostazioni.StampaIdemInDdt && campo("idDestinazione").toInt() == doc.IdClifor.value_or(-1);
    const double suDest = Pieno(dati.Destinazione("Indirizzo2")) ? -1.5 : 0;
    auto destinazione = [&](const char* colonna) { return idem ? QString() : dati.Destinazione(colonna); };
    m.AggiungiDatoTesto(idem ? QStringLiteral("IDEM") : dati.Destinazione("RagioneSociale1"), 400, false, false, false, suDest);
    m.AggiungiDatoTesto(destinazione("RagioneSociale2"), 450, false, false, false, suDest);
    m.AggiungiDatoTesto(destinazione("Indirizzo"), 500, false, false, false, suDest);
    m.AggiungiDatoTesto(destinazione("Indirizzo2"), 525, false);
    m.AggiungiDatoTesto(idem ? QString() : modRigheModulo::CapCitta(dati.Destinazione("cap"), dati.Destinazione("Citta"), dati.Destinazione("Provincia")),
                        550, false, false, false, suDest == 0 ? 0 : 2.5);
    m.AggiungiDatoTesto(dati.Cliente("PartitaIVA"), 680, false);
    m.AggiungiDatoTesto(dati.Cliente("CodiceFiscale"), 690, false);

    const bool b = riquadri;  // bold "with boxes"
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 700, b, false, false, 0, conAnno ? -6 : 0);
    if (conAnno) {
        const RigaTracciato* riga = m.Corrente();
        m.AggiungiDatoTesto(modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, QString(), doc.Anno(), riga ? riga->Lung : 0), 800,
                            b, true, false, 0, -6);
    } else {
        m.AggiungiDatoNumero(QString::number(doc.Numero), 800, b);
    }
    m.AggiungiNumeroPagina(900);
    m.AggiungiDatoTesto(dati.DesPag, 1000, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio, 1100, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio2, 1150, false);
    const bool sconto = f.ScontoAbituale != 0;
    m.AggiungiDatoImporto(totaleRighe, 1200, false, moneta, sconto, true);
    m.AggiungiDatoImporto(f.ScontoAbituale, 1230, false, QStringLiteral("E"), sconto, true);
    m.AggiungiDatoImporto(netto, 1270, false, moneta, false, true);
    m.AggiungiDatoImporto(trasporto, 1300, false, moneta, false, true);
    m.AggiungiDatoImporto(banca, 1400, false, moneta, false, true);
    m.AggiungiDatoImporto(banca + trasporto, 1500, false, moneta, false, true);
    m.AggiungiDatoImporto(iva, 1600, false, moneta, false, true);
    m.AggiungiDatoImporto(iva, 1700, false, moneta, false, true);
    m.AggiungiDatoImporto(totale, 2000, b, moneta, false, true);
    for (int k = 0; k < 4; ++k) {
        const int base = 2100 + 400 * k;
        if (k >= riepilogo.size()) {
            for (int d = 0; d < 4; ++d) m.AggiungiDatoTesto(QString(), base + 100 * d, false);
            continue;
        }
        const RigaRiepilogoIVA& l = riepilogo[k];
        m.AggiungiDatoNumero(QString::number(l.IdTabIVA), base, false);
        m.AggiungiDatoImporto(l.Imponibile, base + 100, false, moneta, false, true);
        m.AggiungiDatoNumero(modRigheModulo::TestoAliquota(l.Aliquota), base + 200, false);
        if (l.Aliquota == 0)
            m.AggiungiDatoTesto(c.Valore(QStringLiteral("SELECT Descrizione FROM TabellaIVA WHERE idTabIVA = ?"), {l.IdTabIVA}).toString(),
                                base + 300, false, true);
        else
            m.AggiungiDatoImporto(l.Imposta, base + 300, false, moneta, false, true);
    }
    for (int k = 0; k < 4; ++k) {
        const bool s = k < scadenze.size();
        m.AggiungiDatoTesto(s ? modDate::DataInTesto(scadenze[k].DataScadenza) : QString(), 3700 + 200 * k, false);
        m.AggiungiDatoImporto(s ? modTesto::ValoreNumero(InMonetaDocumento(scadenze[k].Importo, ditta, moneta)) : modTesto::ValoreNumero(QString()),
                              3800 + 200 * k, false, moneta, false, true);
    }
    const QString aCura = campo("ACura").toString();
    const bool vettore = aCura == u"V";
    m.AggiungiDatoTesto(Segno(aCura == u"M"), 4500, false);
    m.AggiungiDatoTesto(Segno(aCura == u"D"), 4600, false);
    m.AggiungiDatoTesto(Segno(vettore), 4700, false);
    QString chi;
    if (aCura == u"M")
        chi = QStringLiteral("MITTENTE");
    else if (aCura == u"D")
        chi = QStringLiteral("DESTINATARIO");
    else if (vettore)
        chi = QStringLiteral("VETTORE");
    m.AggiungiDatoTesto(chi, 4800, false);
    m.AggiungiDatoTesto(campo("Causale").toString(), 4900, false);
    m.AggiungiDatoTesto(campo("Porto").toString(), 5000, false);
    m.AggiungiDatoTesto(modDate::DataInTesto(campo("DataPart").toDate()), 5100, false);
    m.AggiungiDatoTesto(campo("OraPart").toString(), 5200, false);
    m.AggiungiDatoTesto(vettore ? campo("Vettore1").toString() : QString(), 5300, false);
    m.AggiungiDatoTesto(vettore ? campo("Vettore2").toString() : QString(), 5400, false);
    m.AggiungiDatoTesto(campo("AspBeni").toString(), 5500, false);
    const double peso = campo("Peso").toDouble();
    if (peso == 0)
        m.AggiungiDatoTesto(QString(), 5600, false);
    else
        m.AggiungiDatoNumero(modRigheDocumento::TestoNumero(peso), 5600, false);
    const int colli = campo("NColli").toInt();
    if (colli == 0)
        m.AggiungiDatoTesto(QString(), 5700, false);
    else
        m.AggiungiDatoNumero(QString::number(colli), 5700, false);
    m.AggiungiDatoTesto(QStringLiteral("FATT. ACC."), 5800, false);
    m.AggiungiDatoTesto(moneta == u"L" ? QStringLiteral("LIRE") : QStringLiteral("EURO"), 5900, false);
    if (!riquadri)
        m.AggiungiDatoImporto(moneta == u"L" ? totale.Diviso(modRigheDocumento::Cambio) : totale.Per(modRigheDocumento::Cambio), 6000,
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
    p.Tipo = Tipo;
    p.Riquadri = riquadri;
    p.Note = op.NoteFinaliFattureAccompagnatorie;
    p.StampaNote = true;
    p.NoteSinistro = o.MargineSinistro;
    p.NoteSuperiore = o.MargineSuperiore;

    modDisegnoModuli::ArgomentiDisegno& a = r.Disegno;
    a.X = o.MargineSinistro;
    a.Y = o.MargineSuperiore;
    a.Accorciare = accorciare;
    a.Spessore = op.SpessoreRiquadriStampaDocumenti;
    a.Moneta = moneta;
    a.DescrizioneEstesa = doc.DescrizioneEstesa;
    a.PartitaIva = Pieno(dati.Cliente("PartitaIVA"));
    a.CodiceFiscale = Pieno(dati.Cliente("CodiceFiscale"));
    a.ScontoAbituale = sconto;
    a.ScontoComposto = scontoComposto;
    a.NumeroConAnno = conAnno;
    a.Titolo = o.PersonalizzaScritta ? o.TestoPersonalizzatoScritta : QStringLiteral("FATTURA ACCOMPAGNATORIA");
    return r;
}

EsitoStampa StampaFatturaModulo(Contesto& ctx, Stampante& s, qint32 idDocumento, bool riquadri)
{
    const auto dati = modDatiStampa::ParteInizialeStampa(ctx, TipoDocumento::FatturaAcc, idDocumento);
    if (!dati)
        return modRigheModulo::Abbandona(s, modDatiStampa::TestoAnagraficaMancante);
    std::optional<FatturaAccComposta> f;
    try {
        f.emplace(ComponiFatturaAcc(ctx, *dati, riquadri));
    } catch (const DatoModuloErrato& e) {
        return modRigheModulo::Abbandona(s, e.Testo);
    }
    const modDocumenti::Documento& doc = dati->Documento;
    if (f->Aliquote > 4 && !modMessaggi::ChiediConfermaNo(modStampaFattura::DomandaAliquote(doc.Numero, f->Aliquote)))
        return modRigheModulo::Abbandona(s, QString());
    f->Pagine.DisegnaPagina = modRigheModulo::SfondoPagina(ctx, ctx.Opzioni.FattureAccompagnatorie, Tipo, f->Disegno, riquadri);
    const EsitoStampa esito = StampaDocumentoModulo(ctx, s, f->Dati, f->Pagine);
    const QVariant vettore = doc.Campo(QStringLiteral("idVettore1"));
    if (esito == EsitoStampa::Stampato && !vettore.isNull())
        modSchedaTrasporto::ChiamaSchedaTrasporto(ctx, vettore.toInt(), Tipo, doc.Numero, doc.Data, doc.IdClifor.value_or(0));
    return esito;
}

}  // namespace modStampaFatturaAcc
