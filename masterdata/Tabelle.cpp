#include "masterdata/Tabelle.h"

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "masterdata/modTabelle.h"
#include "platform/Database.h"

namespace {

QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }
// A blank box is stored as an empty text, not as Null.
QVariant PerDb(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

template <class R>
std::optional<R> LeggiDa(Contesto& c, const QString& tabella, const QStringList& colonne, const QVariant& chiave)
{
    const auto riga = Record::LeggiRiga(c.Db(), tabella, colonne.first(), chiave, colonne);
    if (!riga)
        return std::nullopt;
    R r;
    r.Applica(c, {{}, *riga});
    return r;
}

Esiti SoloDescrizione(const modTabelle::Tabella& t, const QString& testo, const QString& campo)
{
    Esiti e;
    const QString rifiuto = modTabelle::ValidaDescrizione(t, testo);
    if (!rifiuto.isEmpty())
        e.Rifiuta(rifiuto, campo);
    return e;
}

template <class K>
Record::RigaScritta<K> Scritta(Record::RigaScritta<QVariant> r)
{
    return {r.chiave.value<K>(), std::move(r.letti)};
}

}  // namespace

namespace modTabelle {

Record::RigaScritta<QVariant> ScriviTabella(modErroriCondivisione::Scrittura& s, const QString& tabella, const QStringList& colonne,
                                            const QVariantList& letti, const QVariantList& valori, bool contatore)
{
    // A counter is never written: the table gives it to a new row and it never changes.
    const QStringList scritte = contatore ? colonne.mid(1) : colonne;
    const QVariantList daScrivere = contatore ? valori.mid(1) : valori;
    QVariant chiave;
    if (letti.isEmpty()) {
        chiave = Record::ScriviRiga(s, tabella, colonne.first(), QVariant(), scritte, daScrivere);
        if (!contatore)
            chiave = valori.first();
    } else {
        Record::VerificaNonCambiato(s, tabella, colonne.first(), letti.first(), colonne, letti);
        Record::ScriviRiga(s, tabella, colonne.first(), letti.first(), scritte, daScrivere);
        chiave = contatore ? letti.first() : valori.first();
    }
    return {chiave, *Record::LeggiRiga(s.Connessione(), tabella, colonne.first(), chiave, colonne)};
}

void EliminaDaTabella(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave, const QVariant& chiave)
{
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabella, colonnaChiave), {chiave});
}

}  // namespace modTabelle

// ---- Carriers ----

namespace {
namespace CV = Colonne::TabellaVettori;
QStringList ColonneVettori()
{
    return {CV::idRecord, CV::Descrizione, CV::Descrizione2, CV::Descrizione3, CV::Descrizione4, CV::PartitaIVA, CV::IscrizioneAlbo};
}
}  // namespace

std::optional<Vettore> Vettore::Leggi(Contesto& c, const Chiave& id)
{
    return LeggiDa<Vettore>(c, Tabelle::TabellaVettori, ColonneVettori(), id);
}

void Vettore::DaValori(const QVariantList& v)
{
    idRecord = v.at(0).toInt();
    Descrizione = Testo(v.at(1));
    Descrizione2 = Testo(v.at(2));
    Descrizione3 = Testo(v.at(3));
    Descrizione4 = Testo(v.at(4));
    PartitaIVA = Testo(v.at(5));
    IscrizioneAlbo = Testo(v.at(6));
    m_letti = v;
}

Esiti Vettore::Valida(Contesto&, Domande&) const { return SoloDescrizione(modTabelle::Vettori(), Descrizione, CV::Descrizione); }

Vettore::Scritto Vettore::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    return Scritta<Chiave>(modTabelle::ScriviTabella(
        s, Tabelle::TabellaVettori, ColonneVettori(), m_letti,
        {idRecord, PerDb(Descrizione), PerDb(Descrizione2), PerDb(Descrizione3), PerDb(Descrizione4), PerDb(PartitaIVA),
         PerDb(IscrizioneAlbo)},
        true));
}

void Vettore::Applica(Contesto&, const Scritto& scritto) { DaValori(scritto.letti); }

void Vettore::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id)
{
    modTabelle::EliminaDaTabella(s, Tabelle::TabellaVettori, CV::idRecord, id);
}

// ---- Banks ----

namespace {
namespace CB = Colonne::BancheAppoggio;
QStringList ColonneBanche() { return {CB::idBanca, CB::BancaAppoggio, CB::BancaAppoggio2, CB::ABI, CB::CAB}; }
}  // namespace

std::optional<BancaAppoggio> BancaAppoggio::Leggi(Contesto& c, const Chiave& id)
{
    return LeggiDa<BancaAppoggio>(c, Tabelle::BancheAppoggio, ColonneBanche(), id);
}

void BancaAppoggio::DaValori(const QVariantList& v)
{
    idBanca = v.at(0).toInt();
    Descrizione = Testo(v.at(1));
    Descrizione2 = Testo(v.at(2));
    ABI = Testo(v.at(3));
    CAB = Testo(v.at(4));
    m_letti = v;
}

Esiti BancaAppoggio::Valida(Contesto&, Domande&) const
{
    return SoloDescrizione(modTabelle::BancheAppoggio(), Descrizione, CB::BancaAppoggio);
}

BancaAppoggio::Scritto BancaAppoggio::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    return Scritta<Chiave>(modTabelle::ScriviTabella(s, Tabelle::BancheAppoggio, ColonneBanche(), m_letti,
                                                     {idBanca, PerDb(Descrizione), PerDb(Descrizione2), PerDb(ABI), PerDb(CAB)}, true));
}

void BancaAppoggio::Applica(Contesto&, const Scritto& scritto) { DaValori(scritto.letti); }

void BancaAppoggio::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id)
{
    modTabelle::EliminaDaTabella(s, Tabelle::BancheAppoggio, CB::idBanca, id);
}

// ---- Transport reasons ----

namespace {
namespace CT = Colonne::TabellaCausaliTrasporto;
QStringList ColonneCausali() { return {CT::idRecord, CT::Descrizione, CT::FatturareDDT}; }
}  // namespace

std::optional<CausaleTrasporto> CausaleTrasporto::Leggi(Contesto& c, const Chiave& id)
{
    return LeggiDa<CausaleTrasporto>(c, Tabelle::TabellaCausaliTrasporto, ColonneCausali(), id);
}

void CausaleTrasporto::DaValori(const QVariantList& v)
{
    idRecord = v.at(0).toInt();
    Descrizione = Testo(v.at(1));
    FatturareDDT = Testo(v.at(2)) == u"S";
    m_letti = v;
}

Esiti CausaleTrasporto::Valida(Contesto&, Domande&) const
{
    return SoloDescrizione(modTabelle::CausaliTrasporto(), Descrizione, CT::Descrizione);
}

CausaleTrasporto::Scritto CausaleTrasporto::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    return Scritta<Chiave>(modTabelle::ScriviTabella(
        s, Tabelle::TabellaCausaliTrasporto, ColonneCausali(), m_letti,
        {idRecord, PerDb(Descrizione), FatturareDDT ? QStringLiteral("S") : QStringLiteral("N")}, true));
}

void CausaleTrasporto::Applica(Contesto&, const Scritto& scritto) { DaValori(scritto.letti); }

void CausaleTrasporto::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id)
{
    modTabelle::EliminaDaTabella(s, Tabelle::TabellaCausaliTrasporto, CT::idRecord, id);
}

// ---- Cost centres ----

namespace {
namespace CC = Colonne::TabellaCDC;
QStringList ColonneCDC() { return {CC::CDC, CC::Descrizione}; }
}  // namespace

std::optional<CentroDiCosto> CentroDiCosto::Leggi(Contesto& c, const Chiave& codice)
{
    return LeggiDa<CentroDiCosto>(c, Tabelle::TabellaCDC, ColonneCDC(), codice);
}

void CentroDiCosto::DaValori(const QVariantList& v)
{
    CDC = Testo(v.at(0));
    Descrizione = Testo(v.at(1));
    m_letti = v;
}

Esiti CentroDiCosto::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    const QStringList rifiuti = modTabelle::ValidaCDC(CDC, Descrizione);
    const QString codice = modTabelle::CodiceCDC(CDC);
    for (const QString& m : rifiuti)
        e.Rifiuta(m, codice.isEmpty() ? CC::CDC : CC::Descrizione);
    if (!rifiuti.isEmpty())
        return e;
    const bool nuovoCodice = Aggiunta() || codice != Testo(ChiaveLetta());
    if (nuovoCodice && !c.Db().Righe(QStringLiteral("SELECT 1 FROM TabellaCDC WHERE CDC = ?"), {codice}).isEmpty())
        e.Rifiuta(modTabelle::TestoCodiceDoppio(), CC::CDC);
    return e;
}

CentroDiCosto::Scritto CentroDiCosto::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    return Scritta<Chiave>(
        modTabelle::ScriviTabella(s, Tabelle::TabellaCDC, ColonneCDC(), m_letti, {modTabelle::CodiceCDC(CDC), PerDb(Descrizione)}, false));
}

void CentroDiCosto::Applica(Contesto&, const Scritto& scritto) { DaValori(scritto.letti); }

void CentroDiCosto::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& codice)
{
    modTabelle::EliminaDaTabella(s, Tabelle::TabellaCDC, CC::CDC, codice);
}

// ---- Generic tables ----

namespace {
const QString IdRecord = QStringLiteral("idRecord");
const QString DescrizioneVoce = QStringLiteral("Descrizione");

modTabelle::Tabella TabellaDi(const QString& tipo)
{
    const std::optional<modTabelle::Tabella> t = modTabelle::Generica(tipo);
    if (!t)
        modMessaggi::ErroreInterno(QStringLiteral("Errore tipo tabella"));
    return *t;
}
}  // namespace

std::optional<VoceTabella> VoceTabella::Leggi(Contesto& c, const Chiave& chiave)
{
    auto r = LeggiDa<VoceTabella>(c, TabellaDi(chiave.tipo).tabella, {IdRecord, DescrizioneVoce}, chiave.id);
    if (r)
        r->tipo = chiave.tipo;
    return r;
}

void VoceTabella::DaValori(const QVariantList& v)
{
    idRecord = v.at(0).toInt();
    Descrizione = Testo(v.at(1));
    m_letti = v;
}

Esiti VoceTabella::Valida(Contesto&, Domande&) const
{
    const modTabelle::Tabella t = TabellaDi(tipo);
    Esiti e = SoloDescrizione(t, Descrizione, DescrizioneVoce);
    if (e.Valido())
        if (const auto lungo = Record::TestoTroppoLungo(t.tabella, DescrizioneVoce, Descrizione, QStringLiteral("Descrizione")))
            e.Rifiuta(*lungo, DescrizioneVoce);
    return e;
}

VoceTabella::Scritto VoceTabella::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const auto r = modTabelle::ScriviTabella(s, TabellaDi(tipo).tabella, {IdRecord, DescrizioneVoce}, m_letti,
                                             {idRecord, PerDb(Descrizione)}, true);
    return {{tipo, r.chiave.toInt()}, r.letti};
}

void VoceTabella::Applica(Contesto&, const Scritto& scritto) { DaValori(scritto.letti); }

void VoceTabella::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave)
{
    modTabelle::EliminaDaTabella(s, TabellaDi(chiave.tipo).tabella, IdRecord, chiave.id);
}
