/*
 * Loads, checks and stores a client or supplier record through one column table. Leggi and DaRiga
 * both start from Nuovo and keep the values read in m_letti; Valida compares against them and
 * Scrivi passes them on with the record. Scrivi changes nothing in memory: Applica afterwards
 * takes over the key and the stored values. Registro has to be set before values are loaded,
 * because the table falls back on it.
 */
#include "masterdata/CliFor.h"

#include <functional>

#include "accounting/modConti.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "masterdata/modCliFor.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace C = Colonne::CliFor;
using modTesto::StringaVuota;

namespace {

// A blank code becomes NULL. A readable one takes the spelling LeggiLivelli gives it; an
// unreadable one stays as its trimmed text, which Valida refuses.
QVariant Conto(const QString& codice)
{
    if (StringaVuota(codice))
        return QVariant();
    const auto l = modConti::LeggiLivelli(codice.trimmed());
    return l ? l->Codice : codice.trimmed();
}

}  // namespace

const campi::Tabella<CliFor>& CliFor::Campi()
{
    using R = CliFor;
    using namespace campi;
    // Built once, on the first call. Three entries convert by hand: ClienteOFornitore reads an
    // unknown code as r.Registro, and the two account codes go through Conto when written but come
    // back as stored.
    static const Tabella<R> t(
        Tabelle::CliFor, C::idCliFor,
        {Testo(C::nomeAbituale, &R::nomeAbituale), Testo(C::Tipo, &R::Tipo), Testo(C::RagioneSociale1, &R::RagioneSociale1),
         Testo(C::RagioneSociale2, &R::RagioneSociale2), Testo(C::PartitaIVA, &R::PartitaIVA), Testo(C::CodiceFiscale, &R::CodiceFiscale),
         Testo(C::Indirizzo, &R::Indirizzo), Testo(C::Indirizzo2, &R::Indirizzo2), Testo(C::cap, &R::cap), Testo(C::Citta, &R::Citta),
         Testo(C::Provincia, &R::Provincia), Testo(C::E_Mail, &R::EMail), Testo(C::Telefono1, &R::Telefono1),
         Testo(C::Telefono2, &R::Telefono2), Testo(C::Fax, &R::Fax), Testo(C::BancaAppoggio, &R::BancaAppoggio),
         Testo(C::BancaAppoggio2, &R::BancaAppoggio2), Testo(C::Note, &R::Note), Testo(C::ABI, &R::ABI), Testo(C::CAB, &R::CAB),
         Con<R>(
             C::ClienteOFornitore, &R::ClienteOFornitore, [](const R& r) { return QVariant(Codici::Codice(r.ClienteOFornitore)); },
             [](R& r, const QVariant& v) { r.ClienteOFornitore = Codici::TipoCliForDaCodice(TestoDaDb(v)).value_or(r.Registro); }),
         Testo(C::FasciaDiPrezzo, &R::FasciaDiPrezzo), Id(C::idVettore1, &R::idVettore1), Testo(C::Vettore1, &R::Vettore1),
         Testo(C::Vettore2, &R::Vettore2), SiNo(C::Annullato, &R::Annullato), SiNo(C::NoteInFattura, &R::NoteInFattura),
         SiNo(C::NoteInBolla, &R::NoteInBolla), SiNo(C::NoteInPreventivo, &R::NoteInPreventivo), Id(C::idAgente, &R::idAgente),
         Denaro(C::SpeseBanca, &R::SpeseBanca), Denaro(C::SpeseTrasporto, &R::SpeseTrasporto),
         Testo(C::SLRagioneSociale1, &R::SLRagioneSociale1), Testo(C::SLRagioneSociale2, &R::SLRagioneSociale2),
         Testo(C::SLIndirizzo, &R::SLIndirizzo), Testo(C::SLIndirizzo2, &R::SLIndirizzo2), Testo(C::SLcap, &R::SLcap),
         Testo(C::SLCitta, &R::SLCitta), Testo(C::SLProvincia, &R::SLProvincia), Reale(C::ScontoAbituale, &R::ScontoAbituale),
         // An account code is stored as the chart writes it.
         Con<R>(
             C::idContoCliente, &R::idContoCliente, [](const R& r) { return Conto(r.idContoCliente); },
             [](R& r, const QVariant& v) { r.idContoCliente = TestoDaDb(v); }),
         Con<R>(
             C::idContoFornitore, &R::idContoFornitore, [](const R& r) { return Conto(r.idContoFornitore); },
             [](R& r, const QVariant& v) { r.idContoFornitore = TestoDaDb(v); }),
         SN(C::Ritenuta, &R::Ritenuta), Data(C::DNascita, &R::DNascita), Testo(C::LNascita, &R::LNascita),
         Testo(C::PNascita, &R::PNascita), Testo(C::ResIndirizzo, &R::ResIndirizzo), Testo(C::ResCitta, &R::ResCitta),
         Testo(C::ResProvincia, &R::ResProvincia), SN(C::IgnoraInElencoCliFor, &R::IgnoraInElencoCliFor),
         SiNo(C::LiquidazioneIVAPerCassa, &R::LiquidazioneIVAPerCassa), Id(C::idCondPag, &R::idCondPag), Id(C::idTabIVA, &R::idTabIVA)});
    return t;
}

CliFor CliFor::Nuovo(TipoCliFor registro)
{
    CliFor r;
    r.Registro = registro;
    // The party type starts as the register; loading may replace it, while Registro stays.
    r.ClienteOFornitore = registro;
    return r;
}

std::optional<CliFor> CliFor::Leggi(Contesto& c, const Chiave& chiave)
{
    CliFor r = Nuovo(chiave.Registro);
    const auto riga = Campi().Leggi(c.Db(), chiave.idCliFor, r);
    if (!riga)
        return std::nullopt;
    r.idCliFor = chiave.idCliFor;
    r.m_letti = *riga;
    return r;
}

CliFor CliFor::DaRiga(const db::Recordset& rs, TipoCliFor registro)
{
    CliFor r = Nuovo(registro);
    r.idCliFor = rs.Campo(C::idCliFor);
    QVariantList valori;
    // DaValori takes a bare list without names, so the values follow the order of Colonne(). The
    // recordset has to carry every one of these columns besides idCliFor.
    for (const QString& colonna : Campi().Colonne())
        valori << rs.Campo(colonna);
    Campi().DaValori(r, valori);
    r.m_letti = valori;
    return r;
}

QString CliFor::TestoPartitaIvaDoppia()
{
    return QStringLiteral("Negli archivi è già presente un altro nominativo con questa partita IVA: sei sicuro di voler proseguire?");
}

QString CliFor::TestoRitenutaIncompleta()
{
    return QStringLiteral("I dati relativi alla certificazione delle ritenuta d'acconto non sono completi: sei sicuro di voler "
                          "proseguire?");
}

// Valida passes true for the column idContoCliente; the text then speaks of revenue instead of
// cost.
QString CliFor::TestoContoNonEconomico(bool cliente)
{
    return cliente ? QStringLiteral("Il conto del cliente sostituisce il conto di ricavo della vendita: deve essere un conto economico")
                   : QStringLiteral("Il conto del fornitore sostituisce il conto di costo dell'acquisto: deve essere un conto economico");
}

QString CliFor::TestoContoAssente() { return QStringLiteral("Il codice del conto non è presente in archivio"); }

// Gathers several outcomes in one pass: at most one from the names and the VAT number, one for
// each account, then the withholding question if nothing was refused.
Esiti CliFor::Valida(Contesto& c, Domande& domande) const
{
    Esiti e;
    const QString registro = Codici::Codice(Registro);
    // These tests form one chain: a missing usual name hides a missing company name, and the VAT
    // search runs only with both filled.
    if (StringaVuota(nomeAbituale)) {
        e.Rifiuta(QStringLiteral("Nome abituale mancante"), C::nomeAbituale);
    } else if (StringaVuota(RagioneSociale1)) {
        e.Rifiuta(QStringLiteral("Ragione sociale mancante"), C::RagioneSociale1);
    } else if (!StringaVuota(PartitaIVA)
               && (Aggiunta() || PartitaIVADigitata || m_letti.isEmpty() || campi::TestoDaDb(Campi().Letto(m_letti, C::PartitaIVA)) != PartitaIVA)) {
        // A stored record gets here only when PartitaIVADigitata is set, no read values are held
        // or the number differs from the one read, so a duplicate already accepted is not asked
        // about at every save.
        QString sql = QStringLiteral("SELECT 1 FROM CliFor WHERE PartitaIVA = ? AND ClienteOFornitore IN ('E', ?)");
        QVariantList valori{PartitaIVA, registro};
        // Without this a stored party would find its own row and count as its own duplicate.
        if (!Aggiunta()) {
            sql += QStringLiteral(" AND idCliFor <> ?");
            valori << idCliFor;
        }
        if (c.Db().Valore(sql + QStringLiteral(" LIMIT 1"), valori).isValid())
            e.Chiedi(domande, TestoPartitaIvaDoppia(), C::PartitaIVA);
    }
    // Both account codes are checked whatever came before: a code the chart does not hold
    // would be saved as the party's account.
    for (const auto& [codice, colonna] : {std::pair{idContoCliente, C::idContoCliente}, std::pair{idContoFornitore, C::idContoFornitore}}) {
        // A blank account is allowed; Conto stores it as NULL.
        if (StringaVuota(codice))
            continue;
        const auto l = modConti::LeggiLivelli(codice.trimmed());
        // Only a code of exactly three levels will do: one that reads with two is refused like one
        // that cannot be read.
        if (!l || l->Livelli() != 3)
            e.Rifiuta(modConti::TestoCodiceErrato(), colonna);
        else {
            // The search uses l->Codice, the same form Conto writes, so the account checked is the
            // account stored.
            const QVariant tipo = c.Db().Valore(QStringLiteral("SELECT Tipo FROM PianoConti WHERE idConto = ?"), {l->Codice});
            // The party's account replaces the first income-statement account of a sale or
            // purchase: a balance-sheet account there would leave the revenue or cost unbooked.
            if (!tipo.isValid())
                e.Rifiuta(TestoContoAssente(), colonna);
            else if (tipo.toString().trimmed() != QLatin1String("CE"))
                e.Rifiuta(TestoContoNonEconomico(colonna == C::idContoCliente), colonna);
        }
    }
    // A refused record ends here, so no withholding question is asked for a save that cannot go
    // ahead.
    if (!e.Valido())
        return e;
    if (Ritenuta) {
        const bool incompleti = !DNascita.isValid() || StringaVuota(LNascita) || StringaVuota(PNascita) || StringaVuota(ResIndirizzo)
                                || StringaVuota(ResCitta) || StringaVuota(ResProvincia);
        if (incompleti)
            e.Chiedi(domande, TestoRitenutaIncompleta());
    }
    return e;
}

CliFor::Scritto CliFor::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    // The key returned pairs the row's id with Registro, not with ClienteOFornitore, which may
    // differ from it in a loaded record.
    auto r = Campi().Scrivi(s, *this, idCliFor, m_letti);
    return {{r.chiave, Registro}, std::move(r.letti)};
}

void CliFor::Applica(Contesto&, const Scritto& scritto)
{
    idCliFor = scritto.chiave.idCliFor;
    // With the flag cleared, the next Valida goes by the comparison with m_letti.
    PartitaIVADigitata = false;
    // The fields are refilled from the values the write gave back, and m_letti takes the same
    // list, so fields and read values agree again for the next check or save.
    Campi().DaValori(*this, scritto.letti);
    m_letti = scritto.letti;
}
