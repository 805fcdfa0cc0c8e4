#include "masterdata/Tabelle.h"

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "masterdata/modTabelle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace {

QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }
// A blank box is stored as an empty text, not as Null.
QVariant PerDb(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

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

namespace CV = Colonne::TabellaVettori;

QString Vettore::Tabella() { return Tabelle::TabellaVettori; }

QStringList Vettore::NomiColonne()
{
    return {CV::idRecord, CV::Descrizione, CV::Descrizione2, CV::Descrizione3, CV::Descrizione4, CV::PartitaIVA, CV::IscrizioneAlbo};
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
}

QVariantList Vettore::Valori() const
{
    return {idRecord,           PerDb(Descrizione), PerDb(Descrizione2), PerDb(Descrizione3), PerDb(Descrizione4),
            PerDb(PartitaIVA), PerDb(IscrizioneAlbo)};
}

Esiti Vettore::Valida(Contesto&, Domande&) const { return SoloDescrizione(modTabelle::Vettori(), Descrizione, CV::Descrizione); }

// ---- Banks ----

namespace CB = Colonne::BancheAppoggio;

QString BancaAppoggio::Tabella() { return Tabelle::BancheAppoggio; }

QStringList BancaAppoggio::NomiColonne() { return {CB::idBanca, CB::BancaAppoggio, CB::BancaAppoggio2, CB::ABI, CB::CAB}; }

void BancaAppoggio::DaValori(const QVariantList& v)
{
    idBanca = v.at(0).toInt();
    Descrizione = Testo(v.at(1));
    Descrizione2 = Testo(v.at(2));
    ABI = Testo(v.at(3));
    CAB = Testo(v.at(4));
}

QVariantList BancaAppoggio::Valori() const { return {idBanca, PerDb(Descrizione), PerDb(Descrizione2), PerDb(ABI), PerDb(CAB)}; }

Esiti BancaAppoggio::Valida(Contesto&, Domande&) const
{
    return SoloDescrizione(modTabelle::BancheAppoggio(), Descrizione, CB::BancaAppoggio);
}

// ---- Transport reasons ----

namespace CT = Colonne::TabellaCausaliTrasporto;

QString CausaleTrasporto::Tabella() { return Tabelle::TabellaCausaliTrasporto; }

QStringList CausaleTrasporto::NomiColonne() { return {CT::idRecord, CT::Descrizione, CT::FatturareDDT}; }

void CausaleTrasporto::DaValori(const QVariantList& v)
{
    idRecord = v.at(0).toInt();
    Descrizione = Testo(v.at(1));
    FatturareDDT = Testo(v.at(2)) == u"S";
}

QVariantList CausaleTrasporto::Valori() const
{
    return {idRecord, PerDb(Descrizione), FatturareDDT ? QStringLiteral("S") : QStringLiteral("N")};
}

Esiti CausaleTrasporto::Valida(Contesto&, Domande&) const
{
    return SoloDescrizione(modTabelle::CausaliTrasporto(), Descrizione, CT::Descrizione);
}

// ---- Cost centres ----

namespace CC = Colonne::TabellaCDC;

QString CentroDiCosto::Tabella() { return Tabelle::TabellaCDC; }

QStringList CentroDiCosto::NomiColonne() { return {CC::CDC, CC::Descrizione}; }

void CentroDiCosto::DaValori(const QVariantList& v)
{
    CDC = Testo(v.at(0));
    Descrizione = Testo(v.at(1));
}

QVariantList CentroDiCosto::Valori() const { return {modTabelle::CodiceCDC(CDC), PerDb(Descrizione)}; }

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

// ---- Generic tables ----

namespace {
const QString IdRecord = QStringLiteral("idRecord");
const QString DescrizioneVoce = QStringLiteral("Descrizione");

modTabelle::Tabella TabellaDi(const QString& tipo)
{
    const std::optional<modTabelle::Tabella> t = modTabelle::Generica(tipo);
    if (!t)
        Messaggi::ErroreInterno(QStringLiteral("Errore tipo tabella"));
    return *t;
}
}  // namespace

std::optional<VoceTabella> VoceTabella::Leggi(Contesto& c, const Chiave& chiave)
{
    const auto riga = Record::LeggiRiga(c.Db(), TabellaDi(chiave.tipo).tabella, IdRecord, chiave.id, {IdRecord, DescrizioneVoce});
    if (!riga)
        return std::nullopt;
    VoceTabella r;
    r.tipo = chiave.tipo;
    r.DaValori(*riga);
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
