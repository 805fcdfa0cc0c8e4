/*
 * Applies the delivery note and order rules to a Documento in memory, with one database lookup for
 * the carrier. Every date typed by the user takes two paths: the raw text goes into DateDigitate
 * under its column name, and the parsed date into the field itself. ImpostaTrasporto and
 * TrasportoDi carry the transport data between the controls' form, where -1 means no destination,
 * and the record's, where that is an empty optional.
 */
#include "documents/RegoleBolleOrdini.h"

#include <QTime>

#include "core/modDate.h"
#include "core/modNumeriDocumento.h"
#include "core/modTesto.h"

namespace RegoleBolleOrdini {

namespace {

// A blank or invalid text gives a null QDate. The validity test must come before the dereference,
// since ConvertiData returns something that may be empty.
QDate DataDigitata(const QString& testo)
{
    const QString n = modDate::NormalizzaData(testo);
    if (modTesto::StringaVuota(testo) || !modDate::DataValida(n))
        return {};
    return *modDate::ConvertiData(n);
}

}  // namespace

// While adding, " --- " gives InBolla because the text is trimmed; the same text on an existing
// note gives Cerca. An unchanged blank box gives Cliente only when a client is there.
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
    // For an address in the note the id passed in is ignored. A missing client becomes -1, which
    // the next line stores as no destination.
    const qint32 id = inBolla ? (d.IdClifor ? *d.IdClifor : -1) : idDestinazione;
    d.Trasporto.idDestinazione = id > 0 ? std::optional<qint32>(id) : std::nullopt;
    d.Bolla.DestinazioneInBolla = inBolla;
    d.Bolla.Indirizzo = a;
}

IndirizzoDestinazione IndirizzoDi(const Documento& d) { return d.Bolla.Indirizzo; }

bool DestinazioneInBolla(const Documento& d) { return d.Bolla.DestinazioneInBolla; }

void ImpostaInizioTrasporto(Documento& d, const QString& data, const QString& ora)
{
    // The parsed date is null both for a blank and for a bad text, so only this raw copy can tell
    // them apart.
    d.DateDigitate.insert(QStringLiteral("DataPart"), data);
    d.Trasporto.DataPart = DataDigitata(data);
    d.Trasporto.OraPart = ora;
}

std::optional<qint32> VettoreDelCliente(db::Connessione& c, const Nominativo& cliente)
{
    return modNumeriDocumento::IdVettoreDaDescrizione(c, cliente.idVettore1, cliente.Vettore1);
}

void ImpostaTrasporto(Documento& d, const Trasporto& t)
{
    DatiTrasporto& m = d.Trasporto;
    m.idDestinazione = t.idDestinazione > 0 ? std::optional<qint32>(t.idDestinazione) : std::nullopt;
    m.Causale = t.Causale;
    m.Peso = t.Peso;
    m.NColli = t.NColli;
    m.AspBeni = t.AspBeni;
    // Goes through the shared setter so that the typed text and the parsed date change together.
    ImpostaInizioTrasporto(d, t.DataPart, t.OraPart);
    m.idVettore1 = t.idVettore1;
    m.Vettore1 = t.Vettore1;
    m.ACura = t.ACura;
    m.Porto = t.Porto;
}

Trasporto TrasportoDi(const Documento& d)
{
    const DatiTrasporto& m = d.Trasporto;
    Trasporto t;
    t.idDestinazione = m.idDestinazione.value_or(-1);
    t.Causale = m.Causale;
    t.Peso = m.Peso;
    t.NColli = m.NColli;
    t.AspBeni = m.AspBeni;
    t.DataPart = m.DataPart.isValid() ? modDate::DataInTesto(m.DataPart) : QString();
    t.OraPart = m.OraPart;
    t.idVettore1 = m.idVettore1;
    t.Vettore1 = m.Vettore1;
    t.ACura = m.ACura;
    t.Porto = m.Porto;
    return t;
}

QString OraProposta() { return QTime::currentTime().toString(QStringLiteral("hh:mm")); }

bool FatturareDaCausale(const QString& fatturareDDT) { return fatturareDDT == u"S"; }

QString RigaTotali(const Documento& d, const modImportiRiga::AliquoteIVA& aliquote)
{
    const QString moneta = Codici::Codice(d.Moneta);
    const modDocumenti::TotaliDocumento t = modDocumenti::Totali(d, aliquote);
    // The sign of the note's own currency: a lire note's amounts are lire.
    const QString segno = d.Moneta == ::Moneta::Lire ? QStringLiteral(" L. ") : QStringLiteral(" € ");
    return QStringLiteral("Imponibile") + segno + modTesto::FormattaImporto(t.NettoMerce, moneta) + QStringLiteral(" - IVA") + segno
           + modTesto::FormattaImporto(t.IVA, moneta) + QStringLiteral(" - Totale") + segno
           + modTesto::FormattaImporto(t.NettoMerce + t.IVA, moneta);
}

void ImpostaEvaso(Documento& d, bool evaso, const QString& data)
{
    // Recorded even when the order is not ticked, where the date itself is cleared.
    d.DateDigitate.insert(QStringLiteral("DataEvasione"), data);
    d.Ordine.Evaso = evaso;
    d.Ordine.DataEvasione = evaso ? DataDigitata(data) : QDate();
    if (!evaso) {
        d.Stato.idFattura.reset();
        d.Stato.idBolla.reset();
    }
}

}  // namespace RegoleBolleOrdini
