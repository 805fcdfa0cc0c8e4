/*
 * Gives the carriers, banks, transport reasons, cost centres and generic tables their column maps
 * and checks as typed records. The records with a table of their own name it in Campi, while
 * VoceTabella serves many tables and finds the name from its type at each operation. Most checks
 * come down to the description; cost centres add their code, which the user chooses and which must
 * be unique.
 */
#include "masterdata/Tabelle.h"

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "masterdata/modTabelle.h"
#include "platform/Database.h"

namespace {

// ValidaDescrizione answers with the reason for refusal, and an empty text means the description
// is accepted. The field is passed along so that the refusal names the right column.
Esiti SoloDescrizione(const modTabelle::Tabella& t, const QString& testo, const QString& campo)
{
    Esiti e;
    const QString rifiuto = modTabelle::ValidaDescrizione(t, testo);
    if (!rifiuto.isEmpty())
        e.Rifiuta(rifiuto, campo);
    return e;
}

}  // namespace

namespace modTabelle {

void EliminaDaTabella(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave, const QVariant& chiave)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be names the program itself supplies. The key's value is bound.
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabella, colonnaChiave), {chiave});
}

}  // namespace modTabelle

// ---- Carriers ----

namespace CV = Colonne::TabellaVettori;

const campi::Tabella<Vettore>& Vettore::Campi()
{
    using R = Vettore;
    // The map is built at the first call and shared by all carriers. The number is declared as a
    // counter, unlike the text columns.
    static const campi::Tabella<R> t(Tabelle::TabellaVettori, CV::idRecord,
                                     {campi::Contatore(CV::idRecord, &R::idRecord), campi::Testo(CV::Descrizione, &R::Descrizione),
                                      campi::Testo(CV::Descrizione2, &R::Descrizione2), campi::Testo(CV::Descrizione3, &R::Descrizione3),
                                      campi::Testo(CV::Descrizione4, &R::Descrizione4), campi::Testo(CV::PartitaIVA, &R::PartitaIVA),
                                      campi::Testo(CV::IscrizioneAlbo, &R::IscrizioneAlbo)});
    return t;
}

// The check covers the first description; the other three, the VAT number and the register entry
// are not examined here.
Esiti Vettore::Valida(Contesto&, Domande&) const { return SoloDescrizione(modTabelle::Vettori(), Descrizione, CV::Descrizione); }

// ---- Banks ----

namespace CB = Colonne::BancheAppoggio;

const campi::Tabella<BancaAppoggio>& BancaAppoggio::Campi()
{
    using R = BancaAppoggio;
    // The table's columns BancaAppoggio and BancaAppoggio2 are held in the members Descrizione and
    // Descrizione2.
    static const campi::Tabella<R> t(Tabelle::BancheAppoggio, CB::idBanca,
                                     {campi::Contatore(CB::idBanca, &R::idBanca), campi::Testo(CB::BancaAppoggio, &R::Descrizione),
                                      campi::Testo(CB::BancaAppoggio2, &R::Descrizione2), campi::Testo(CB::ABI, &R::ABI),
                                      campi::Testo(CB::CAB, &R::CAB)});
    return t;
}

Esiti BancaAppoggio::Valida(Contesto&, Domande&) const
{
    return SoloDescrizione(modTabelle::BancheAppoggio(), Descrizione, CB::BancaAppoggio);
}

// ---- Transport reasons ----

namespace CT = Colonne::TabellaCausaliTrasporto;

const campi::Tabella<CausaleTrasporto>& CausaleTrasporto::Campi()
{
    using R = CausaleTrasporto;
    static const campi::Tabella<R> t(Tabelle::TabellaCausaliTrasporto, CT::idRecord,
                                     {campi::Contatore(CT::idRecord, &R::idRecord), campi::Testo(CT::Descrizione, &R::Descrizione),
                                      campi::SN(CT::FatturareDDT, &R::FatturareDDT)});
    return t;
}

Esiti CausaleTrasporto::Valida(Contesto&, Domande&) const
{
    return SoloDescrizione(modTabelle::CausaliTrasporto(), Descrizione, CT::Descrizione);
}

// ---- Cost centres ----

namespace CC = Colonne::TabellaCDC;

const campi::Tabella<CentroDiCosto>& CentroDiCosto::Campi()
{
    using R = CentroDiCosto;
    // The code is stored in upper case, without surrounding blanks.
    static const campi::Tabella<R> t(Tabelle::TabellaCDC, CC::CDC,
                                     {campi::Con<R>(
                                          CC::CDC, &R::CDC, [](const R& r) { return QVariant(modTabelle::CodiceCDC(r.CDC)); },
                                          [](R& r, const QVariant& v) { r.CDC = campi::TestoDaDb(v); }),
                                      campi::Testo(CC::Descrizione, &R::Descrizione)});
    return t;
}

Esiti CentroDiCosto::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    const QStringList rifiuti = modTabelle::ValidaCDC(CDC, Descrizione);
    const QString codice = modTabelle::CodiceCDC(CDC);
    // The refusals all go to one field: the code when it is blank once normalised, otherwise the
    // description.
    for (const QString& m : rifiuti)
        e.Rifiuta(m, codice.isEmpty() ? CC::CDC : CC::Descrizione);
    // The search for a duplicate needs a usable code, so it is not made after a refusal.
    if (!rifiuti.isEmpty())
        return e;
    // Both sides are compared in stored form. A centre read as "MI" and retyped as " mi " is still
    // the same code, so its own row is not taken for a duplicate.
    const bool nuovoCodice = Aggiunta() || codice != campi::TestoDaDb(ChiaveLetta());
    if (nuovoCodice && !c.Db().Righe(QStringLiteral("SELECT 1 FROM TabellaCDC WHERE CDC = ?"), {codice}).isEmpty())
        e.Rifiuta(modTabelle::TestoCodiceDoppio(), CC::CDC);
    return e;
}

// ---- Generic tables ----

namespace {
const QString IdRecord = QStringLiteral("idRecord");
const QString DescrizioneVoce = QStringLiteral("Descrizione");

// An unknown type is raised as an internal error and not as a refusal, since it does not depend on
// the description the user types.
modTabelle::Tabella TabellaDi(const QString& tipo)
{
    const std::optional<modTabelle::Tabella> t = modTabelle::Generica(tipo);
    if (!t)
        modMessaggi::ErroreInterno(QStringLiteral("Errore tipo tabella"));
    return *t;
}
}  // namespace

const campi::Tabella<VoceTabella>& VoceTabella::Campi()
{
    // Each generic table has these columns: the table is named at each read and write.
    static const campi::Tabella<VoceTabella> t(QString(), IdRecord,
                                               {campi::Contatore(IdRecord, &VoceTabella::idRecord),
                                                campi::Testo(DescrizioneVoce, &VoceTabella::Descrizione)});
    return t;
}

std::optional<VoceTabella> VoceTabella::Leggi(Contesto& c, const Chiave& chiave)
{
    VoceTabella r;
    // The type is no column of the table, so it is taken from the key; Valida and Scrivi need it
    // later to find the table again.
    r.tipo = chiave.tipo;
    // The table's name goes in as the last argument because the shared map was built with an empty
    // one.
    const auto riga = Campi().Leggi(c.Db(), chiave.id, r, TabellaDi(chiave.tipo).tabella);
    if (!riga)
        return std::nullopt;
    r.m_letti = *riga;
    return r;
}

Esiti VoceTabella::Valida(Contesto&, Domande&) const
{
    const modTabelle::Tabella t = TabellaDi(tipo);
    Esiti e = SoloDescrizione(t, Descrizione, DescrizioneVoce);
    // The length is tested once the description has passed the first check, so the user gets one
    // refusal at a time. It is looked up by table and column.
    if (e.Valido())
        if (const auto lungo = Record::TestoTroppoLungo(t.tabella, DescrizioneVoce, Descrizione, QStringLiteral("Descrizione")))
            e.Rifiuta(*lungo, DescrizioneVoce);
    return e;
}

VoceTabella::Scritto VoceTabella::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const auto r = Campi().Scrivi(s, *this, ChiaveLetta(), m_letti, TabellaDi(tipo).tabella);
    // The number alone does not identify an entry, since different generic tables can use the same
    // one; the key therefore pairs it with the type.
    return {{tipo, r.chiave.toInt()}, r.letti};
}

void VoceTabella::Applica(Contesto&, const Scritto& scritto)
{
    // Takes over the stored values, while the type stays as it was. Renewing m_letti as well makes
    // the next Scrivi start from the row as it now stands.
    Campi().DaValori(*this, scritto.letti);
    m_letti = scritto.letti;
}

void VoceTabella::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave)
{
    // The type in the key picks the table, and the number is passed on as the bound value.
    modTabelle::EliminaDaTabella(s, TabellaDi(chiave.tipo).tabella, IdRecord, chiave.id);
}
