#include "documents/Fatturazione.h"

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/modDatiAzienda.h"
#include "core/modMessaggi.h"
#include "core/modNumeriDocumento.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace Fatturazione {

namespace {

using modDocumenti::Documento;
using modErroriCondivisione::Scrittura;

bool Fattura(TipoDocumento t) { return t == TipoDocumento::Fattura || t == TipoDocumento::FatturaAcc; }

Moneta MonetaAnno(const Contesto& ctx) { return Codici::MonetaDaDb(ctx.Sessione.MonetaEsercizio); }
Moneta MonetaDitta(const Contesto& ctx) { return Codici::MonetaDaDb(ctx.Opzioni.MonetaDefault); }

Importo Converti(const Importo& importo, Moneta da, Moneta a)
{
    if (da == a)
        return importo;
    return da == Moneta::Lire ? modTesto::LireInEuro(importo) : modTesto::EuroInLire(importo);
}

bool Uguale(const QString& a, const char* b) { return a == QLatin1String(b); }

}  // namespace

QList<RigaGiornale> RigheArticolo(Contesto& ctx, const QList<RigaModello>& modello, const QString& contoCliente,
                                  const TotaliArticolo& t, const QString& contoSpeseBanca, const QString& contoSpeseTrasporto)
{
    QList<RigaModello> righe = modello;
    if (!contoCliente.isEmpty())
        for (RigaModello& m : righe)
            if (modConti::TipoConto(m.idConto) == QLatin1String("CE")) {
                m.idConto = contoCliente;
                break;
            }
    int nImp = 0, nIva = 0;
    for (const RigaModello& m : righe) {
        nImp += Uguale(m.Tipo, "IMP");
        nIva += Uguale(m.Tipo, "IVA");
    }
    const bool sposta = nImp == 1 && nIva == 1 && !t.IVAIndetraibile.Zero();
    const bool rigaBanca = t.SpeseBanca > Importo() && !contoSpeseBanca.trimmed().isEmpty();
    const bool rigaTrasporto = t.SpeseTrasporto > Importo() && !contoSpeseTrasporto.trimmed().isEmpty();
    const Moneta moneta = MonetaAnno(ctx);

    QList<RigaGiornale> articolo;
    bool dareImponibile = false;
    auto aggiungi = [&](const QString& conto, const std::optional<Importo>& importo, bool dare) {
        RigaGiornale r;
        r.idConto = conto;
        if (importo) {
            if (dare)
                modGiornale::ImpostaDare(r, *importo, moneta);
            else
                modGiornale::ImpostaAvere(r, *importo, moneta);
        }
        articolo.append(r);
    };
    for (const RigaModello& m : righe) {
        const bool dare = Uguale(m.DareAvere, "D");
        if (Uguale(m.Tipo, "NO")) {
            aggiungi(m.idConto, std::nullopt, dare);
        } else if (Uguale(m.Tipo, "IMP")) {
            Importo importo = t.Imponibile;
            if (sposta)
                importo += t.IVAIndetraibile;
            if (rigaBanca)
                importo -= t.SpeseBanca;
            if (rigaTrasporto)
                importo -= t.SpeseTrasporto;
            dareImponibile = dare;
            aggiungi(m.idConto, importo, dare);
        } else if (Uguale(m.Tipo, "IVA")) {
            aggiungi(m.idConto, sposta ? t.IVA - t.IVAIndetraibile : t.IVA, dare);
        } else if (Uguale(m.Tipo, "TOT")) {
            aggiungi(m.idConto, t.Imponibile + t.IVA, dare);
        } else {
            modMessaggi::ErroreInterno(QStringLiteral("Errore tipo modello"));
        }
    }
    if (rigaBanca)
        aggiungi(contoSpeseBanca, t.SpeseBanca, dareImponibile);
    if (rigaTrasporto)
        aggiungi(contoSpeseTrasporto, t.SpeseTrasporto, dareImponibile);
    for (qsizetype i = 0; i < articolo.size(); ++i)
        articolo[i].NumeroRiga = qint16(i + 1);
    return articolo;
}

RegistrazioneIVA RegistrazioneFattura(Contesto& ctx, const Documento& doc, const RiepilogoIVA& riepilogo,
                                      const DatiRegistrazione& dati)
{
    if (!Fattura(doc.Tipo))
        modMessaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    db::Connessione& c = ctx.Db();
    const modDatiAzienda::DatiAzienda azienda = modDatiAzienda::DatiAzienda::Leggi(ctx).value_or(modDatiAzienda::DatiAzienda{});
    const Moneta anno = MonetaAnno(ctx);
    const Moneta ditta = MonetaDitta(ctx);

    RegistrazioneIVA r;
    r.Azione = AzioneRegistrazione::AggiuntaEsterna;
    r.TipoIVA = QStringLiteral("V");
    r.CreatoDa = documenti::Codice(doc.Tipo);
    r.NotaAccredito = doc.Fattura.NotaAccredito;
    r.IdDocumento = doc.IdDocumento;
    r.DataRegistrazione = r.DataDocumento = doc.Data;
    r.NDocumento = modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, QString(), doc.Data.year(), 0);
    r.NRegistroIVA = dati.NRegistroIVA;
    r.Parti.NRegistroIVA = dati.NRegistroIVA;
    r.progrIVA = dati.progrIVA ? *dati.progrIVA
                               : Contatori::ProssimoProgressivoIvaVendite(c, ctx.Sessione.AnnoIVA, dati.NRegistroIVA);
    r.IdCliForDocumento = doc.IdClifor.value_or(-1);
    r.idCondPag = doc.Importi.idCondPag;
    r.ComunicazioneIVA = dati.ComunicazioneIVA;
    r.ArticoloModificato = true;

    const QVariant modello = doc.Fattura.NotaAccredito ? azienda.ModelloNotaAccredito : azienda.ModelloFatturazione;
    if (!modello.isNull() && r.Parti.UsaModello(c, modello.toInt())) {
        r.idModello = modello.toInt();
        r.Scadenze = r.Parti.ModelloInUso.Scadenze == QLatin1String("S");
        r.Descrizione = r.Parti.ModelloInUso.Descrizione;
    }
    if (dati.Descrizione)
        r.Descrizione = *dati.Descrizione;

    // VAT rows: the summary in the year's currency; exempt bank charges on their own code.
    for (const RigaRiepilogoIVA& l : riepilogo) {
        RigaIVA v = modRigheIVA::InizializzaRigaIVA();
        v.idTabIVA = l.IdTabIVA;
        v.Imponibile = Converti(l.Imponibile, doc.Moneta, anno);
        v.ImportoIVA = Converti(l.Imposta, doc.Moneta, anno);
        v.PercDetr = modRigheIVA::LeggiCodiceIva(c, l.IdTabIVA).PercDetr;
        r.Parti.RigheIVA.append(v);
    }
    const Importo banca = Converti(doc.Fattura.SpeseBanca, ditta, anno);
    const OpzioniDocumento& opzioni = ctx.Opzioni.*documenti::Dati(doc.Tipo).opzioni;
    if (opzioni.SpeseBancaEsentiIVA && !azienda.CodIVASpBancEsenti.isNull() && !banca.Zero()) {
        const qint32 codice = azienda.CodIVASpBancEsenti.toInt();
        auto it = std::find_if(r.Parti.RigheIVA.rbegin(), r.Parti.RigheIVA.rend(), [&](const RigaIVA& v) { return v.idTabIVA == codice; });
        if (it != r.Parti.RigheIVA.rend()) {
            it->Imponibile += banca;
        } else {
            RigaIVA v = modRigheIVA::InizializzaRigaIVA();
            v.idTabIVA = codice;
            v.Imponibile = banca;
            v.PercDetr = modRigheIVA::LeggiCodiceIva(c, codice).PercDetr;
            r.Parti.RigheIVA.append(v);
        }
    }
    const modRigheIVA::TotaliIVA iva = modRigheIVA::CalcolaTotaliIVA(r.Parti.RigheIVA, anno);
    r.ImportoTotale = Converti(iva.Totale(), anno, ditta);

    // Due dates on the document total (goods, charges and VAT) less the withholding.
    Importo imposta;
    for (const RigaRiepilogoIVA& l : riepilogo)
        imposta += l.Imposta;
    const Importo imponibile = doc.Importi.ImportoVoci + doc.Fattura.SpeseBanca + doc.Fattura.SpeseTrasporto + doc.Fattura.SpeseBolli;
    Importo base = imponibile + Converti(imposta, doc.Moneta, ditta);
    if (doc.Fattura.UsaRitenutaAcconto)
        base -= doc.Fattura.ImportoRitAcc;
    if (!r.idCondPag
        || !modScadenze::CalcolaScadenze(c, r.Parti.ElencoScadenze, base, *r.idCondPag, doc.Data, ditta, ditta)) {
        Scadenza unica;
        unica.Importo = base.Arrotonda(contabilita::DecimaliMoneta(ditta));
        unica.Link = modScadenze::NuovoLinkScadenza(r.Parti.ElencoScadenze);
        r.Parti.ElencoScadenze = {unica};
    }

    // The journal article from the template.
    if (r.Parti.ModelloInUso.Trovato) {
        r.Parti.RigheModello = modModelli::LeggiRigheModello(c, *r.idModello);
        const QString contoCliente =
            r.IdCliForDocumento > 0
                ? c.Valore(QStringLiteral("SELECT idContoCliente FROM CliFor WHERE idCliFor = ?"), {r.IdCliForDocumento}).toString().trimmed()
                : QString();
        TotaliArticolo t;
        t.Imponibile = Converti(imponibile, ditta, anno);
        t.IVA = iva.TotIVA;
        t.IVAIndetraibile = iva.TotIVAIndetraibile;
        t.SpeseBanca = banca;
        t.SpeseTrasporto = Converti(doc.Fattura.SpeseTrasporto, ditta, anno);
        r.Parti.RigheArticolo =
            RigheArticolo(ctx, r.Parti.RigheModello, contoCliente, t, azienda.ContoSpeseBancarie, azienda.ContoSpeseTrasporto);
    }
    return r;
}

namespace {

std::optional<qint32> RegistrazioneDi(Scrittura& s, TipoDocumento tipo, qint32 idDocumento)
{
    const QVariant v = s.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ? "
                                               "ORDER BY idPrimanota LIMIT 1"),
                                {idDocumento, documenti::Codice(tipo)});
    return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt());
}

// A change keeps what the registration was issued with, and its payments.
void TieniRegistrazione(RegistrazioneIVA& r, const RegistrazioneIVA& memorizzata, const DatiRegistrazione& dati)
{
    r.Azione = AzioneRegistrazione::ModificaEsterna;
    r.idPrimanota = memorizzata.idPrimanota;
    r.UltimaModifica = memorizzata.UltimaModifica;
    r.NDocumento = memorizzata.NDocumento;
    r.NRegistroIVA = memorizzata.NRegistroIVA;
    r.Parti.NRegistroIVA = memorizzata.NRegistroIVA.value_or(1);
    r.idModello = memorizzata.idModello;
    r.NotaAccredito = memorizzata.NotaAccredito;
    r.CreatoDa = memorizzata.CreatoDa;
    r.TipoIVA = memorizzata.TipoIVA;
    r.Scadenze = memorizzata.Scadenze;
    r.IdDocumento = memorizzata.IdDocumento;
    if (!dati.progrIVA)
        r.progrIVA = memorizzata.progrIVA;
    r.Parti.TestataArticolo = memorizzata.Parti.TestataArticolo;
    r.Parti.CacheMovimentiGiornale = memorizzata.Parti.CacheMovimentiGiornale;
    // Due dates already paid are not computed again.
    const bool pagate = std::any_of(memorizzata.Parti.ElencoScadenze.cbegin(), memorizzata.Parti.ElencoScadenze.cend(),
                                    [](const Scadenza& s) { return s.DataMovimento.isValid(); });
    if (pagate)
        r.Parti.ElencoScadenze = memorizzata.Parti.ElencoScadenze;
}

}  // namespace

FatturaScritta Registra(Scrittura& s, Contesto& ctx, const Documento& doc, const RiepilogoIVA& riepilogo,
                        const DatiRegistrazione& dati)
{
    if (!Fattura(doc.Tipo))
        modMessaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    FatturaScritta f;
    f.documento = doc.Scrivi(s, ctx, dati.azioni);
    Documento scritto = doc;
    scritto.Applica(ctx, f.documento);
    RegistrazioneIVA r = RegistrazioneFattura(ctx, scritto, riepilogo, dati);
    if (!doc.Nuovo())
        if (const std::optional<qint32> id = RegistrazioneDi(s, doc.Tipo, doc.IdDocumento)) {
            const std::optional<RegistrazioneIVA> memorizzata = RegistrazioneIVA::Leggi(ctx, *id);
            if (memorizzata)
                TieniRegistrazione(r, *memorizzata, dati);
        }
    f.registrazione = r.Scrivi(s, ctx);
    if (f.registrazione.Rifiuto)
        return f;
    Importo imposta;
    for (const RigaRiepilogoIVA& l : riepilogo)
        imposta += l.Imposta;
    s.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ImportoIVA = ? WHERE idPrimanota = ?"),
             {Converti(imposta, doc.Moneta, MonetaDitta(ctx)).PerDb(), f.registrazione.chiave});
    return f;
}

void Elimina(Scrittura& s, Contesto&, TipoDocumento tipo, qint32 idDocumento, const modDocumenti::AltreIstruzioni& altre)
{
    if (!Fattura(tipo))
        modMessaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    if (const std::optional<qint32> id = RegistrazioneDi(s, tipo, idDocumento))
        RegistrazioneIVA::Elimina(s, *id);
    modDocumenti::CancellaDocumento(s, tipo, idDocumento, altre);
}

}  // namespace Fatturazione
