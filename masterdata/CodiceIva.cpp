/*
 * Turns a VAT code's typed texts into column values and back, checks them, and keeps the rate,
 * percentage and flags fixed once documents use the code. Campi() does the conversion for reads,
 * writes and the rebuilt copy of the row as read, so they all follow the same rules.
 * ColonnaFissaCambiata compares the record with that copy; Valida asks it before the write and
 * Scrivi asks it again inside the unit. Valida has to pass before Scrivi, because the table writes
 * a text it cannot read as 0.
 */
#include "masterdata/CodiceIva.h"

#include <utility>

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "masterdata/Tabelle.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Database.h"

namespace C = Colonne::TabellaIVA;

// A new record writes the code typed in idTabIVA, while a stored one writes the key it was read
// with, so editing the text cannot renumber the row.
const campi::Tabella<CodiceIva>& CodiceIva::Campi()
{
    using R = CodiceIva;
    // The checks have read every box already.
    static const campi::Tabella<R> t(
        Tabelle::TabellaIVA, C::idTabIVA,
        {campi::Con<R>(
             C::idTabIVA, &R::idTabIVA,
             [](const R& r) { return QVariant(r.Aggiunta() ? modCodiciIva::LeggiCodice(r.idTabIVA).value_or(0) : r.ChiaveLetta().toInt()); },
             [](R& r, const QVariant& v) { r.idTabIVA = campi::TestoDaDb(v); }),
         campi::Testo(C::Descrizione, &R::Descrizione),
         campi::Con<R>(
             C::Aliquota, &R::Aliquota, [](const R& r) { return QVariant(modCodiciIva::LeggiAliquota(r.Aliquota).value_or(0)); },
             [](R& r, const QVariant& v) { r.Aliquota = modCodiciIva::TestoAliquota(v); }),
         campi::Con<R>(
             C::PercDetr, &R::PercDetr, [](const R& r) { return QVariant(modCodiciIva::LeggiPercDetr(r.PercDetr).value_or(0)); },
             [](R& r, const QVariant& v) { r.PercDetr = campi::TestoDaDb(v); }),
         campi::SN(C::Esente, &R::Esente), campi::SN(C::NonImponibile, &R::NonImponibile),
         campi::SN(C::EsclusoFuoriCampo, &R::EsclusoFuoriCampo), campi::SN(C::NonEsposta, &R::NonEsposta),
         campi::SN(C::IgnoraInElencoCliFor, &R::IgnoraInElencoCliFor), campi::SN(C::ReverseCharge, &R::ReverseCharge)});
    return t;
}

void CodiceIva::Completa()
{
    // Only blank text is filled in. Unreadable text stays as typed, so that Valida can still
    // refuse it.
    if (modTesto::StringaVuota(Aliquota))
        Aliquota = QStringLiteral("0");
    if (modTesto::StringaVuota(PercDetr))
        PercDetr = QStringLiteral("0");
}

std::optional<QString> CodiceIva::ColonnaFissaCambiata() const
{
    // A new code has no row as read to compare with.
    if (Aggiunta())
        return std::nullopt;
    CodiceIva letto;
    // The values as read pass through the same setters as a database read, so letto holds the
    // texts a stored row would show.
    Campi().DaValori(letto, m_letti);
    // As the checks read them: "22" and "22,00" are one rate, a blank percentage is 0.
    const std::pair<QString, bool> colonne[] = {
        {C::Aliquota, modCodiciIva::LeggiAliquota(Aliquota) != modCodiciIva::LeggiAliquota(letto.Aliquota)},
        {C::PercDetr, modCodiciIva::LeggiPercDetr(PercDetr) != modCodiciIva::LeggiPercDetr(letto.PercDetr)},
        {C::Esente, Esente != letto.Esente},
        {C::NonImponibile, NonImponibile != letto.NonImponibile},
        {C::EsclusoFuoriCampo, EsclusoFuoriCampo != letto.EsclusoFuoriCampo},
        {C::NonEsposta, NonEsposta != letto.NonEsposta},
        {C::IgnoraInElencoCliFor, IgnoraInElencoCliFor != letto.IgnoraInElencoCliFor},
        {C::ReverseCharge, ReverseCharge != letto.ReverseCharge}};
    // The array order decides which column is named: with both the rate and Esente changed, the
    // answer is Aliquota.
    for (const auto& [colonna, cambiata] : colonne)
        if (cambiata)
            return colonna;
    return std::nullopt;
}

modCodiciIva::ValoriFissi CodiceIva::Fissi() const
{
    // The values are positional and the six flags are all bool, so two swapped flags would still
    // compile.
    return {modCodiciIva::LeggiAliquota(Aliquota), modCodiciIva::LeggiPercDetr(PercDetr), Esente, NonImponibile,
            EsclusoFuoriCampo, NonEsposta, IgnoraInElencoCliFor, ReverseCharge};
}

std::optional<modCodiciIva::ValoriFissi> CodiceIva::LeggiFissi(db::Connessione& c, qint32 codice)
{
    CodiceIva r;
    // A stored code takes the same path as an edited one, column to text to parsed value, so the
    // two results can be compared.
    if (!Campi().Leggi(c, codice, r))
        return std::nullopt;
    return r.Fissi();
}

Esiti CodiceIva::Valida(Contesto& c, Domande&) const
{
    // ReverseCharge is not handed over, so it takes no part in this check.
    modCodiciIva::Nature n;
    n.Esente = Esente;
    n.NonImponibile = NonImponibile;
    n.EsclusoFuoriCampo = EsclusoFuoriCampo;
    n.NonEsposta = NonEsposta;
    n.IgnoraInElencoCliFor = IgnoraInElencoCliFor;
    const modCodiciIva::EsitoValidazione v = modCodiciIva::ValidaCodiceIva(idTabIVA, Descrizione, Aliquota, PercDetr, n);
    Esiti e;
    // The two lists run in parallel: campi.at(i) is the column that messaggi.at(i) is about.
    for (int i = 0; i < v.messaggi.size(); ++i)
        e.Rifiuta(v.messaggi.at(i), v.campi.at(i));
    // The code is dereferenced without a test, so this must wait until the checks have accepted
    // it. A stored code is left out because the query would find its own row.
    if (e.Valido() && Aggiunta()
        && !c.Db().Righe(QStringLiteral("SELECT 1 FROM TabellaIVA WHERE idTabIVA = ?"), {*modCodiciIva::LeggiCodice(idTabIVA)}).isEmpty())
        e.Rifiuta(modCodiciIva::TestoCodiceDoppio(), C::idTabIVA);
    // An unreadable rate would also count as changed, so the check below only sees values that
    // passed.
    if (!e.Valido())
        return e;
    // A booked document is computed again from its code: a new rate needs a new code.
    if (const auto colonna = ColonnaFissaCambiata(); colonna && modCodiciIva::UsatoDaDocumenti(c.Db(), ChiaveLetta().toInt()))
        e.Rifiuta(modCodiciIva::TestoCodiceUsato(), *colonna);
    return e;
}

CodiceIva::Scritto CodiceIva::Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const
{
    Scritto scritto;
    // Another user may have saved a document on the code since the checks ran.
    if (ColonnaFissaCambiata()
        && s.Passo([&] { return modCodiciIva::UsatoDaDocumenti(s.Connessione(), ChiaveLetta().toInt()); })) {
        // The unit is given up before returning. The rest of scritto keeps its defaults, so the
        // caller must look at rifiuto before using it.
        s.Rinuncia();
        scritto.rifiuto = modCodiciIva::TestoCodiceUsato();
        return scritto;
    }
    // Only the base part is assigned, which leaves rifiuto empty after a write that went through.
    static_cast<Record::RigaScritta<qint32>&>(scritto) = RigaTabella::Scrivi(s, c);
    return scritto;
}
