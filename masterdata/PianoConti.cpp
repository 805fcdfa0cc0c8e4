#include "masterdata/PianoConti.h"

#include "accounting/modConti.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "masterdata/modPianoConti.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Recordset.h"

namespace C = Colonne::PianoConti;

namespace {

QStringList NomiColonne()
{
    return {C::idConto, C::Conto, C::SConto, C::SSConto, C::Descrizione, C::ClienteFornitore, C::IgnoraInSituazioneContabile,
            C::Tipo, C::Tipo2};
}

QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }

}  // namespace

std::optional<PianoConti> PianoConti::Leggi(Contesto& c, const QString& idConto)
{
    const auto riga = Record::LeggiRiga(c.Db(), Tabelle::PianoConti, C::idConto, idConto, NomiColonne());
    if (!riga)
        return std::nullopt;
    PianoConti r;
    r.DaValori(*riga);
    return r;
}

PianoConti PianoConti::DaRiga(const db::Recordset& rs)
{
    QVariantList valori;
    for (const QString& c : NomiColonne())
        valori << rs.Campo(c);
    PianoConti r;
    r.DaValori(valori);
    return r;
}

void PianoConti::DaValori(const QVariantList& v)
{
    idConto = Testo(v.at(0));
    Descrizione = Testo(v.at(4));
    ClienteFornitore = Testo(v.at(5));
    IgnoraInSituazioneContabile = Testo(v.at(6)) == u"S";
    Tipo = Testo(v.at(7));
    Tipo2 = Testo(v.at(8));
    m_letti = v;
}

QString PianoConti::CodiceLetto() const { return m_letti.isEmpty() ? QString() : Testo(m_letti.first()); }

Esiti PianoConti::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    const modPianoConti::EsitoValidazione v = modPianoConti::ValidaConto(c.Db(), idConto, Descrizione, CodiceLetto());
    if (v.Valido())
        return e;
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
        Messaggi::ErroreInterno(QStringLiteral("Codice del conto non valido: ") + idConto);
    const QStringList colonne = NomiColonne();
    if (!Aggiunta())
        Record::VerificaNonCambiato(s, Tabelle::PianoConti, C::idConto, CodiceLetto(), colonne, m_letti);
    // A conto or sottoconto has the kind of its mastro.
    QString tipo = Tipo;
    if (l.Conto >= 0) {
        const QVariant delMastro = s.Valore(QStringLiteral("SELECT Tipo FROM PianoConti WHERE idConto = ?"), {l.Codice.left(3)});
        if (!delMastro.isNull())
            tipo = delMastro.toString();
    }
    const QVariantList valori{l.Codice,
                              l.Mastro,
                              l.Conto,
                              l.Sottoconto,
                              Descrizione,
                              ClienteFornitore.isEmpty() ? QStringLiteral("A") : ClienteFornitore,
                              IgnoraInSituazioneContabile ? QStringLiteral("S") : QStringLiteral("N"),
                              tipo,
                              Tipo2.isEmpty() ? QVariant() : QVariant(Tipo2)};
    Record::ScriviRiga(s, Tabelle::PianoConti, C::idConto, Aggiunta() ? QVariant() : QVariant(CodiceLetto()), colonne, valori);
    if (l.Conto < 0)
        modPianoConti::AggiornaTipoMastro(s, l.Codice, tipo, Tipo2);
    return {l.Codice, *Record::LeggiRiga(s.Connessione(), Tabelle::PianoConti, C::idConto, l.Codice, colonne)};
}

void PianoConti::Applica(Contesto&, const Scritto& scritto) { DaValori(scritto.letti); }

void PianoConti::Elimina(modErroriCondivisione::Scrittura& s, const Chiave& idConto)
{
    s.Esegui(QStringLiteral("DELETE FROM PianoConti WHERE idConto = ?"), {idConto});
}
