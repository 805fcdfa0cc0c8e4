#include "documents/RegoleBolleOrdini.h"

#include <QTime>

#include "core/modDate.h"
#include "core/modTesto.h"

namespace regoledocumenti {

namespace {

QVariant DataDigitata(const QString& testo)
{
    const QString n = modDate::NormalizzaData(testo);
    if (modTesto::StringaVuota(testo) || !modDate::DataValida(n))
        return {};
    return modDate::ConvertiData(n)->toString(Qt::ISODate);
}

}  // namespace

Destinazione DopoDestinazione(bool aggiunta, const QString& testo, bool cambiata, bool conCliente)
{
    const bool vuota = modTesto::StringaVuota(testo);
    if (cambiata) {
        if (vuota)
            return Destinazione::Niente;
        if (aggiunta && testo.trimmed() == DestinazioneNellaBolla)
            return Destinazione::InBolla;
        return Destinazione::Cerca;
    }
    return vuota && conCliente ? Destinazione::Cliente : Destinazione::Niente;
}

void ImpostaDestinazione(Documento& d, qint32 idDestinazione, bool inBolla, const IndirizzoDestinazione& a)
{
    const qint32 id = inBolla ? (d.IdClifor ? *d.IdClifor : -1) : idDestinazione;
    d.Imposta(QStringLiteral("idDestinazione"), id > 0 ? QVariant(id) : QVariant());
    d.Imposta(QStringLiteral("DestinazioneInBolla"), inBolla ? QStringLiteral("S") : QStringLiteral("N"));
    d.Imposta(QStringLiteral("DDT_RagioneSociale1"), a.RagioneSociale1);
    d.Imposta(QStringLiteral("DDT_RagioneSociale2"), a.RagioneSociale2);
    d.Imposta(QStringLiteral("DDT_Indirizzo"), a.Indirizzo);
    d.Imposta(QStringLiteral("DDT_Indirizzo2"), a.Indirizzo2);
    d.Imposta(QStringLiteral("DDT_cap"), a.Cap);
    d.Imposta(QStringLiteral("DDT_Citta"), a.Citta);
    d.Imposta(QStringLiteral("DDT_Provincia"), a.Provincia);
}

IndirizzoDestinazione IndirizzoDi(const Documento& d)
{
    const auto t = [&d](const char* c) { return d.Campo(QLatin1String(c)).toString(); };
    return {t("DDT_RagioneSociale1"), t("DDT_RagioneSociale2"), t("DDT_Indirizzo"), t("DDT_Indirizzo2"),
            t("DDT_cap"),             t("DDT_Citta"),           t("DDT_Provincia")};
}

bool DestinazioneInBolla(const Documento& d) { return d.Campo(QStringLiteral("DestinazioneInBolla")).toString() == u"S"; }

void ImpostaInizioTrasporto(Documento& d, const QString& data, const QString& ora)
{
    d.DateDigitate.insert(QStringLiteral("DataPart"), data);
    d.Imposta(QStringLiteral("DataPart"), DataDigitata(data));
    d.Imposta(QStringLiteral("OraPart"), ora);
}

QString OraProposta() { return QTime::currentTime().toString(QStringLiteral("hh:mm")); }

bool FatturareDaCausale(const QString& fatturareDDT) { return fatturareDDT == u"S"; }

QString RigaTotali(const Documento& d, const modImportiRiga::AliquoteIVA& aliquote)
{
    const QString moneta = Codici::Codice(d.Moneta);
    const Importo imponibile =
        modImportiRiga::TotaleImportoRighe(d.Voci, moneta, d.PrezziUnitariIVACompresa, d.TipoCalcoloImportoRighe, aliquote);
    modImportiRiga::ParametriRiepilogo p;
    p.moneta = moneta;
    p.prezziIvati = d.PrezziUnitariIVACompresa;
    p.tipoCalcolo = d.TipoCalcoloImportoRighe;
    Importo iva;
    for (const RigaRiepilogoIVA& r : modImportiRiga::CalcolaRiepilogoIVA(d.Voci, p, aliquote))
        iva = iva + r.Imposta;
    return QStringLiteral("Imponibile € ") + modTesto::FormattaImporto(imponibile, moneta) + QStringLiteral(" - IVA € ")
           + modTesto::FormattaImporto(iva, moneta) + QStringLiteral(" - Totale € ")
           + modTesto::FormattaImporto(imponibile + iva, moneta);
}

void ImpostaEvaso(Documento& d, bool evaso, const QString& data)
{
    d.DateDigitate.insert(QStringLiteral("DataEvasione"), data);
    d.Imposta(QStringLiteral("Evaso"), evaso ? QStringLiteral("S") : QStringLiteral("N"));
    d.Imposta(QStringLiteral("DataEvasione"), evaso ? DataDigitata(data) : QVariant());
    if (!evaso) {
        d.Imposta(QStringLiteral("idFattura"), QVariant());
        d.Imposta(QStringLiteral("idBolla"), QVariant());
    }
}

}  // namespace regoledocumenti
