#include "documents/RegoleBolleOrdini.h"

#include <QTime>

#include "core/modDate.h"
#include "core/modNumeriDocumento.h"
#include "core/modTesto.h"

namespace RegoleBolleOrdini {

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

std::optional<qint32> VettoreDelCliente(db::Connessione& c, const Nominativo& cliente)
{
    return modNumeriDocumento::IdVettoreDaDescrizione(c, cliente.idVettore1, cliente.Vettore1);
}

void ImpostaTrasporto(Documento& d, const Trasporto& t)
{
    d.Imposta(QStringLiteral("idDestinazione"), t.idDestinazione > 0 ? QVariant(t.idDestinazione) : QVariant());
    d.Imposta(QStringLiteral("Causale"), t.Causale);
    d.Imposta(QStringLiteral("Peso"), t.Peso);
    d.Imposta(QStringLiteral("NColli"), t.NColli);
    d.Imposta(QStringLiteral("AspBeni"), t.AspBeni);
    ImpostaInizioTrasporto(d, t.DataPart, t.OraPart);
    d.Imposta(QStringLiteral("idVettore1"), t.idVettore1 ? QVariant(*t.idVettore1) : QVariant());
    d.Imposta(QStringLiteral("Vettore1"), t.Vettore1);
    d.Imposta(QStringLiteral("ACura"), t.ACura);
    d.Imposta(QStringLiteral("Porto"), t.Porto);
}

Trasporto TrasportoDi(const Documento& d)
{
    const auto testo = [&d](const char* c) { return d.Campo(QLatin1String(c)).toString(); };
    const QVariant destinazione = d.Campo(QStringLiteral("idDestinazione"));
    const QVariant vettore = d.Campo(QStringLiteral("idVettore1"));
    const QVariant partenza = d.Campo(QStringLiteral("DataPart"));
    Trasporto t;
    t.idDestinazione = destinazione.isNull() ? -1 : destinazione.toInt();
    t.Causale = testo("Causale");
    t.Peso = d.Campo(QStringLiteral("Peso")).toDouble();
    t.NColli = d.Campo(QStringLiteral("NColli")).toInt();
    t.AspBeni = testo("AspBeni");
    t.DataPart = partenza.isNull() ? QString() : modDate::DataInTesto(QDate::fromString(partenza.toString().left(10), Qt::ISODate));
    t.OraPart = testo("OraPart");
    t.idVettore1 = vettore.isNull() ? std::nullopt : std::optional<qint32>(vettore.toInt());
    t.Vettore1 = testo("Vettore1");
    t.ACura = testo("ACura");
    t.Porto = testo("Porto");
    return t;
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

}  // namespace RegoleBolleOrdini
