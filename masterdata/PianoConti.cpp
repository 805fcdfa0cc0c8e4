/*
 * Maps an account of the chart to its table row and carries the rules that tie its levels
 * together. Campi describes the columns for reading and writing, and m_letti keeps the row as it
 * was read, which tells a new account from an existing one and gives the old code when the code
 * has been changed. The expected order is Leggi or DaRiga, then Valida, Scrivi inside the caller's
 * unit, and Applica once that unit is committed.
 */
#include "masterdata/PianoConti.h"

#include "accounting/modConti.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "masterdata/modPianoConti.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace C = Colonne::PianoConti;

namespace {

QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }

// A level of the code as the chart stores it.
template <class L>
QVariant Livello(const PianoConti& r, L livello)
{
    // The level is chosen by a pointer to member, so the three computed columns share one way of
    // splitting the code.
    return QVariant(modConti::ScomponiCodiceConto(r.idConto).*livello);
}

}  // namespace

const campi::Tabella<PianoConti>& PianoConti::Campi()
{
    using R = PianoConti;
    using namespace campi;
    // Built once, at the first call. The code must stay the first column, because CodiceLetto
    // takes the first of the values read. It is written in its split and normalised form, so the
    // stored text can differ from what was typed.
    static const Tabella<R> t(
        Tabelle::PianoConti, C::idConto,
        {Con<R>(
             C::idConto, &R::idConto, [](const R& r) { return QVariant(modConti::ScomponiCodiceConto(r.idConto).Codice); },
             [](R& r, const QVariant& v) { r.idConto = Testo(v); }),
         Calcolata<R>(C::Conto, [](const R& r) { return Livello(r, &DatiCodiceConto::Mastro); }),
         Calcolata<R>(C::SConto, [](const R& r) { return Livello(r, &DatiCodiceConto::Conto); }),
         Calcolata<R>(C::SSConto, [](const R& r) { return Livello(r, &DatiCodiceConto::Sottoconto); }),
         Con<R>(
             C::Descrizione, &R::Descrizione, [](const R& r) { return QVariant(r.Descrizione); },
             [](R& r, const QVariant& v) { r.Descrizione = Testo(v); }),
         Con<R>(
             C::ClienteFornitore, &R::ClienteFornitore,
             [](const R& r) { return QVariant(r.ClienteFornitore.isEmpty() ? QStringLiteral("A") : r.ClienteFornitore); },
             [](R& r, const QVariant& v) { r.ClienteFornitore = Testo(v); }),
         SN(C::IgnoraInSituazioneContabile, &R::IgnoraInSituazioneContabile),
         Con<R>(
             C::Tipo, &R::Tipo, [](const R& r) { return QVariant(r.Tipo); }, [](R& r, const QVariant& v) { r.Tipo = Testo(v); }),
         TestoONull(C::Tipo2, &R::Tipo2)});
    return t;
}

std::optional<PianoConti> PianoConti::Leggi(Contesto& c, const QString& idConto)
{
    PianoConti r;
    const auto riga = Campi().Leggi(c.Db(), idConto, r);
    if (!riga)
        return std::nullopt;
    r.m_letti = *riga;
    return r;
}

PianoConti PianoConti::DaRiga(const db::Recordset& rs)
{
    QVariantList valori;
    // Gathers the values in the order of Campi().Colonne(), the order DaValori is given them in,
    // so that m_letti has the same form as after Leggi.
    for (const QString& c : Campi().Colonne())
        valori << rs.Campo(c);
    PianoConti r;
    Campi().DaValori(r, valori);
    r.m_letti = valori;
    return r;
}

QString PianoConti::CodiceLetto() const { return m_letti.isEmpty() ? QString() : Testo(m_letti.first()); }

Esiti PianoConti::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    const modPianoConti::EsitoValidazione v = modPianoConti::ValidaConto(c.Db(), idConto, Descrizione, CodiceLetto());
    if (v.Valido())
        return e;
    // The refusal points at the code unless the description is blank while a code is present; with
    // both blank the code comes first.
    QString campo = C::idConto;
    if (modTesto::StringaVuota(Descrizione) && !modTesto::StringaVuota(idConto))
        campo = C::Descrizione;
    e.Rifiuta(v.messaggio, campo);
    return e;
}

PianoConti::Scritto PianoConti::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const DatiCodiceConto l = modConti::ScomponiCodiceConto(idConto);
    if (!l.Valido)
        modMessaggi::ErroreInterno(QStringLiteral("Codice del conto non valido: ") + idConto);
    // A conto or sottoconto has the kind of its mastro.
    PianoConti scritto = *this;
    // A level below zero means the code has no such part, so the account is a mastro. For
    // "002.012" the first three characters, "002", find the mastro; if it yields no kind, the
    // record's own is kept.
    if (l.Conto >= 0) {
        const QVariant delMastro = s.Valore(QStringLiteral("SELECT Tipo FROM PianoConti WHERE idConto = ?"), {l.Codice.left(3)});
        if (!delMastro.isNull())
            scritto.Tipo = delMastro.toString();
    }
    // The row is looked up by the code it was read with, so a changed code alters that row instead
    // of adding another.
    auto r = Campi().Scrivi(s, scritto, Aggiunta() ? QVariant() : QVariant(CodiceLetto()), m_letti);
    // Done after the mastro's own row has been written, and in the same unit.
    if (l.Conto < 0)
        modPianoConti::AggiornaTipoMastro(s, l.Codice, scritto.Tipo, Tipo2);
    return {r.chiave.toString(), std::move(r.letti)};
}

void PianoConti::Applica(Contesto&, const Scritto& scritto)
{
    // The record is left alone by Scrivi, so it still holds its earlier state if the unit is not
    // committed.
    Campi().DaValori(*this, scritto.letti);
    m_letti = scritto.letti;
}

void PianoConti::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& idConto)
{
    s.Esegui(QStringLiteral("DELETE FROM PianoConti WHERE idConto = ?"), {idConto});
}
