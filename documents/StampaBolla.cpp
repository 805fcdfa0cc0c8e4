#include "documents/StampaBolla.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "documents/RigheModulo.h"
#include "documents/modImportiRiga.h"
#include "documents/modSchedaTrasporto.h"
#include "platform/Stampante.h"

using namespace modStampaModuli;
using modRigheModulo::Pieno;

namespace modStampaBolla {

namespace {

const QString Tipo = QStringLiteral("B_");

// The "B_" row layout: ten columns, the quantity in code letters third.
constexpr modRigheModulo::ColonneRiga ColonneBolla = modRigheModulo::ColonneDieci;

}  // namespace

bool StampaPrezzi(const Contesto& ctx, const QVariant& stampaPrezzi)
{
    return stampaPrezzi.isNull() ? ctx.Opzioni.Bolle.StampaPrezzi : stampaPrezzi.toString() == u"S";
}

BollaComposta ComponiBolla(Contesto& ctx, const modDatiStampa::DatiStampaDocumento& dati, bool riquadri)
{
    db::Connessione& c = ctx.Db();
    const OpzioniDocumento& o = ctx.Opzioni.Bolle;
    const modDocumenti::Documento& doc = dati.Documento;
    const QString moneta = Codici::Codice(doc.Moneta);
    const int accorciare = riquadri ? o.AccorciareStampa : 0;
    auto campo = [&](const char* colonna) { return doc.Campo(QLatin1String(colonna)); };
    auto testo = [&](const char* colonna) { return campo(colonna).toString(); };
    if (doc.LetteraDopoNumero.size() > 2)
        throw DatoModuloErrato(TestoLetteraTroppoLunga);

    const bool prezzi = StampaPrezzi(ctx, campo("StampaPrezzi"));
    const Tracciato t = LeggiTracciato(c, Tipo, riquadri, accorciare);
    // With prices on plain paper the drawn form has the invoice's columns.
    const bool righeFattura = prezzi && riquadri;
    const modRigheModulo::ColonneRiga& cr = righeFattura ? modRigheModulo::ColonneNove : ColonneBolla;
    QList<ColonnaModulo> col = modRigheModulo::ColonneUsate(
        righeFattura ? LeggiTracciato(c, QStringLiteral("F_"), riquadri, accorciare).Colonne : t.Colonne, cr);
    BollaComposta r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}};
    ComposizioneModulo& m = r.Dati;

    const bool scontoComposto = riquadri && prezzi && modRigheModulo::ScontoComposto(dati.Voci);
    if (scontoComposto)
        modRigheModulo::SpostaPerScontoComposto(col, cr);
    if (riquadri && doc.DescrizioneEstesa)
        modRigheModulo::DescrizioneEstesa(col, cr, righeFattura);
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    for (const RigaDocumento& v : dati.Voci)
        if (!modDatiStampa::CodiceNonStampabile(ctx, v.Codice))
            m.Righe << modRigheModulo::RigaModulo(ctx, m, v, col, cr, moneta, doc.TipoCalcoloImportoRighe, aliquote);

    // The registered office replaces the whole party block; its second address line alone does not.
    const bool sedeLegale = Pieno(dati.Cliente("SLRagioneSociale1")) || Pieno(dati.Cliente("SLRagioneSociale2")) ||
                            Pieno(dati.Cliente("SLIndirizzo")) || Pieno(dati.Cliente("SLcap")) || Pieno(dati.Cliente("SLCitta")) ||
                            Pieno(dati.Cliente("SLProvincia"));
    auto parte = [&](const char* colonna) { return dati.Cliente(sedeLegale ? (QByteArray("SL") + colonna).constData() : colonna); };
    const double su = Pieno(parte("Indirizzo2")) ? -2 : 0;
    const bool b = riquadri;
    m.AggiungiDatoTesto(parte("RagioneSociale1"), 100, false, false, false, su);
    m.AggiungiDatoTesto(parte("RagioneSociale2"), 200, false, false, false, su);
    m.AggiungiDatoTesto(parte("Indirizzo"), 300, false, false, false, su);
    m.AggiungiDatoTesto(parte("Indirizzo2"), 350, false);
    m.AggiungiDatoTesto(modRigheModulo::CapCitta(parte("cap"), parte("Citta"), parte("Provincia")), 400, false, false, false, -su);
    m.AggiungiDatoTesto(dati.Cliente("Tipo"), 450, b);

    // The destination typed into the note, or the linked one; "IDEM" only for a linked
    // destination that is the client itself.
    const bool digitata = testo("DestinazioneInBolla") == u"S";
    const bool idem = !digitata && ctx.Impostazioni.StampaIdemInDdt && campo("idDestinazione").toInt() == doc.IdClifor.value_or(-1);
    auto destinazione = [&](const char* colonna, const char* digitato) {
        if (idem)
            return QString();
        return digitata ? testo(digitato) : dati.Destinazione(colonna);
    };
    const double suDest = Pieno(destinazione("Indirizzo2", "DDT_Indirizzo2")) ? -2 : 0;
    m.AggiungiDatoTesto(idem ? QStringLiteral("IDEM") : destinazione("RagioneSociale1", "DDT_RagioneSociale1"), 500, false, false, false, suDest);
    m.AggiungiDatoTesto(destinazione("RagioneSociale2", "DDT_RagioneSociale2"), 600, false, false, false, suDest);
    m.AggiungiDatoTesto(destinazione("Indirizzo", "DDT_Indirizzo"), 700, false, false, false, suDest);
    m.AggiungiDatoTesto(destinazione("Indirizzo2", "DDT_Indirizzo2"), 750, false);
    m.AggiungiDatoTesto(idem ? QString()
                             : modRigheModulo::CapCitta(destinazione("cap", "DDT_cap"), destinazione("Citta", "DDT_Citta"),
                                                        destinazione("Provincia", "DDT_Provincia")),
                        800, false, false, false, -suDest);
    const QString partitaIva = dati.Cliente("PartitaIVA");
    m.AggiungiDatoTesto(Pieno(partitaIva) ? partitaIva : dati.Cliente("CodiceFiscale"), 900, false);
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 1000, b);
    m.AggiungiDatoNumero(QString::number(doc.Numero), 1100, b, doc.LetteraDopoNumero);
    m.AggiungiNumeroPagina(1200);
    const QString aCura = testo("ACura");
    const bool vettore = aCura == u"V";
    m.AggiungiDatoTesto(aCura == u"M" ? QStringLiteral("X") : QString(), 1300, false);
    m.AggiungiDatoTesto(aCura == u"D" ? QStringLiteral("X") : QString(), 1400, false);
    m.AggiungiDatoTesto(vettore ? QStringLiteral("X") : QString(), 1500, false);
    QString chi;
    if (aCura == u"M")
        chi = QStringLiteral("MITTENTE");
    else if (aCura == u"D")
        chi = QStringLiteral("DESTINATARIO");
    else if (vettore)
        chi = QStringLiteral("VETTORE");
    m.AggiungiDatoTesto(chi, 1600, false);
    m.AggiungiDatoTesto(testo("Causale"), 1700, false);
    m.AggiungiDatoTesto(testo("Porto"), 1750, false);
    m.AggiungiDatoTesto(modDate::DataInTesto(campo("DataPart").toDate()), 1800, false);
    m.AggiungiDatoTesto(testo("OraPart"), 1900, false);
    m.AggiungiDatoTesto(vettore ? testo("Vettore1") : QString(), 2000, false);
    m.AggiungiDatoTesto(vettore ? testo("Vettore2") : QString(), 2100, false);
    m.AggiungiDatoTesto(testo("AspBeni"), 2200, false);
    const double peso = campo("Peso").toDouble();
    if (peso == 0)
        m.AggiungiDatoTesto(QString(), 2300, false);
    else
        m.AggiungiDatoNumero(modRigheDocumento::TestoNumero(peso), 2300, false, QString(), testo("UMPeso") + u' ');
    const int colli = campo("NColli").toInt();
    if (colli == 0)
        m.AggiungiDatoTesto(QString(), 2400, false);
    else
        m.AggiungiDatoNumero(QString::number(colli), 2400, false);
    m.AggiungiDatoTesto(testo("Note1"), 2430, false);
    m.AggiungiDatoTesto(testo("Note2"), 2460, false);
    m.AggiungiDatoTesto(QStringLiteral("DOC. TRASPORTO"), 2500, false);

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
    p.Note = op.NoteFinaliBolle;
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
    a.PartitaIva = Pieno(partitaIva);
    a.ScontoComposto = scontoComposto;
    a.PrezziDdt = prezzi;
    return r;
}

EsitoStampa StampaBollaModulo(Contesto& ctx, Stampante& s, qint32 idDocumento, bool riquadri)
{
    const auto dati = modDatiStampa::ParteInizialeStampa(ctx, TipoDocumento::Ddt, idDocumento);
    if (!dati)
        return modRigheModulo::Abbandona(s, modDatiStampa::TestoAnagraficaMancante);
    std::optional<BollaComposta> b;
    try {
        b.emplace(ComponiBolla(ctx, *dati, riquadri));
    } catch (const DatoModuloErrato& e) {
        return modRigheModulo::Abbandona(s, e.Testo);
    }
    b->Pagine.DisegnaPagina = modRigheModulo::SfondoPagina(ctx, ctx.Opzioni.Bolle, Tipo, b->Disegno, riquadri);
    const EsitoStampa esito = StampaDocumentoModulo(ctx, s, b->Dati, b->Pagine);
    const modDocumenti::Documento& doc = dati->Documento;
    const QVariant vettore = doc.Campo(QStringLiteral("idVettore1"));
    if (esito == EsitoStampa::Stampato && !vettore.isNull())
        modSchedaTrasporto::ChiamaSchedaTrasporto(ctx, vettore.toInt(), Tipo, doc.Numero, doc.Data, doc.IdClifor.value_or(0));
    return esito;
}

}  // namespace modStampaBolla
