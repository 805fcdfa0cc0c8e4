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

QVariant Testo(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }
QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }
QVariant SN(bool si) { return si ? QStringLiteral("S") : QStringLiteral("N"); }
QVariant SiNo(bool si) { return si ? 1 : 0; }
using modCliFor::Vero;
QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QDate Data(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }
QVariant Conto(const QString& codice)
{
    if (StringaVuota(codice))
        return QVariant();
    const auto l = modConti::LeggiLivelli(codice.trimmed());
    return l ? l->Codice : codice.trimmed();
}

// Each column with the field it comes from and goes to.
struct Campo {
    QLatin1String colonna;
    std::function<QVariant(const CliFor&)> valore;
    std::function<void(CliFor&, const QVariant&)> imposta;
};

#define TESTO(col, campo) Campo{C::col, [](const CliFor& r) { return Testo(r.campo); }, [](CliFor& r, const QVariant& v) { r.campo = Testo(v); }}
#define SINO(col, campo) Campo{C::col, [](const CliFor& r) { return SiNo(r.campo); }, [](CliFor& r, const QVariant& v) { r.campo = Vero(v); }}
#define SIGLA(col, campo) Campo{C::col, [](const CliFor& r) { return SN(r.campo); }, [](CliFor& r, const QVariant& v) { r.campo = Testo(v) == u"S"; }}
#define ID(col, campo) Campo{C::col, [](const CliFor& r) { return r.campo; }, [](CliFor& r, const QVariant& v) { r.campo = v; }}

const QList<Campo>& Campi()
{
    static const QList<Campo> campi = {
        TESTO(nomeAbituale, nomeAbituale), TESTO(Tipo, Tipo), TESTO(RagioneSociale1, RagioneSociale1),
        TESTO(RagioneSociale2, RagioneSociale2), TESTO(PartitaIVA, PartitaIVA), TESTO(CodiceFiscale, CodiceFiscale),
        TESTO(Indirizzo, Indirizzo), TESTO(Indirizzo2, Indirizzo2), TESTO(cap, cap), TESTO(Citta, Citta),
        TESTO(Provincia, Provincia), TESTO(E_Mail, EMail), TESTO(Telefono1, Telefono1), TESTO(Telefono2, Telefono2),
        TESTO(Fax, Fax), TESTO(BancaAppoggio, BancaAppoggio), TESTO(BancaAppoggio2, BancaAppoggio2), TESTO(Note, Note),
        TESTO(ABI, ABI), TESTO(CAB, CAB),
        Campo{C::ClienteOFornitore, [](const CliFor& r) { return QVariant(Codici::Codice(r.ClienteOFornitore)); },
              [](CliFor& r, const QVariant& v) {
                  r.ClienteOFornitore = Codici::TipoCliForDaCodice(Testo(v)).value_or(r.Registro);
              }},
        TESTO(FasciaDiPrezzo, FasciaDiPrezzo), ID(idVettore1, idVettore1), TESTO(Vettore1, Vettore1), TESTO(Vettore2, Vettore2),
        SINO(Annullato, Annullato), SINO(NoteInFattura, NoteInFattura), SINO(NoteInBolla, NoteInBolla),
        SINO(NoteInPreventivo, NoteInPreventivo), ID(idAgente, idAgente),
        Campo{C::SpeseBanca, [](const CliFor& r) { return r.SpeseBanca.PerDb(); },
              [](CliFor& r, const QVariant& v) { r.SpeseBanca = Importo::DaDb(v); }},
        Campo{C::SpeseTrasporto, [](const CliFor& r) { return r.SpeseTrasporto.PerDb(); },
              [](CliFor& r, const QVariant& v) { r.SpeseTrasporto = Importo::DaDb(v); }},
        TESTO(SLRagioneSociale1, SLRagioneSociale1), TESTO(SLRagioneSociale2, SLRagioneSociale2),
        TESTO(SLIndirizzo, SLIndirizzo), TESTO(SLIndirizzo2, SLIndirizzo2), TESTO(SLcap, SLcap), TESTO(SLCitta, SLCitta),
        TESTO(SLProvincia, SLProvincia),
        Campo{C::ScontoAbituale, [](const CliFor& r) { return QVariant(r.ScontoAbituale); },
              [](CliFor& r, const QVariant& v) { r.ScontoAbituale = v.isNull() ? 0 : v.toDouble(); }},
        Campo{C::idContoCliente, [](const CliFor& r) { return Conto(r.idContoCliente); },
              [](CliFor& r, const QVariant& v) { r.idContoCliente = Testo(v); }},
        Campo{C::idContoFornitore, [](const CliFor& r) { return Conto(r.idContoFornitore); },
              [](CliFor& r, const QVariant& v) { r.idContoFornitore = Testo(v); }},
        SIGLA(Ritenuta, Ritenuta),
        Campo{C::DNascita, [](const CliFor& r) { return Data(r.DNascita); }, [](CliFor& r, const QVariant& v) { r.DNascita = Data(v); }},
        TESTO(LNascita, LNascita), TESTO(PNascita, PNascita), TESTO(ResIndirizzo, ResIndirizzo), TESTO(ResCitta, ResCitta),
        TESTO(ResProvincia, ResProvincia), SIGLA(IgnoraInElencoCliFor, IgnoraInElencoCliFor),
        SINO(LiquidazioneIVAPerCassa, LiquidazioneIVAPerCassa), ID(idCondPag, idCondPag), ID(idTabIVA, idTabIVA),
    };
    return campi;
}

#undef TESTO
#undef SINO
#undef SIGLA
#undef ID

QStringList NomiColonne()
{
    QStringList c;
    for (const Campo& f : Campi())
        c << f.colonna;
    return c;
}

}  // namespace

CliFor CliFor::Nuovo(TipoCliFor registro)
{
    CliFor r;
    r.Registro = registro;
    r.ClienteOFornitore = registro;
    return r;
}

std::optional<CliFor> CliFor::Leggi(Contesto& c, const Chiave& chiave)
{
    const auto riga = Record::LeggiRiga(c.Db(), Tabelle::CliFor, C::idCliFor, chiave.idCliFor, NomiColonne());
    if (!riga)
        return std::nullopt;
    CliFor r = Nuovo(chiave.Registro);
    r.idCliFor = chiave.idCliFor;
    r.DaValori(*riga);
    return r;
}

CliFor CliFor::DaRiga(const db::Recordset& rs, TipoCliFor registro)
{
    CliFor r = Nuovo(registro);
    r.idCliFor = rs.Campo(C::idCliFor);
    QVariantList valori;
    for (const Campo& f : Campi())
        valori << rs.Campo(f.colonna);
    r.DaValori(valori);
    return r;
}

void CliFor::DaValori(const QVariantList& valori)
{
    for (int i = 0; i < Campi().size(); ++i)
        Campi().at(i).imposta(*this, valori.at(i));
    m_letti = valori;
}

QVariantList CliFor::Valori() const
{
    QVariantList v;
    for (const Campo& f : Campi())
        v << f.valore(*this);
    return v;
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

QString CliFor::TestoContoNonEconomico(bool cliente)
{
    return cliente ? QStringLiteral("Il conto del cliente sostituisce il conto di ricavo della vendita: deve essere un conto economico")
                   : QStringLiteral("Il conto del fornitore sostituisce il conto di costo dell'acquisto: deve essere un conto economico");
}

QString CliFor::TestoContoAssente() { return QStringLiteral("Il codice del conto non è presente in archivio"); }

Esiti CliFor::Valida(Contesto& c, Domande& domande) const
{
    Esiti e;
    const QString registro = Codici::Codice(Registro);
    if (StringaVuota(nomeAbituale)) {
        e.Rifiuta(QStringLiteral("Nome abituale mancante"), C::nomeAbituale);
    } else if (StringaVuota(RagioneSociale1)) {
        e.Rifiuta(QStringLiteral("Ragione sociale mancante"), C::RagioneSociale1);
    } else if (!StringaVuota(PartitaIVA)
               && (Aggiunta() || PartitaIVADigitata || m_letti.isEmpty() || Testo(m_letti.at(NomiColonne().indexOf(C::PartitaIVA))) != PartitaIVA)) {
        QString sql = QStringLiteral("SELECT 1 FROM CliFor WHERE PartitaIVA = ? AND ClienteOFornitore IN ('E', ?)");
        QVariantList valori{PartitaIVA, registro};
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
        if (StringaVuota(codice))
            continue;
        const auto l = modConti::LeggiLivelli(codice.trimmed());
        if (!l || l->Livelli() != 3)
            e.Rifiuta(modConti::TestoCodiceErrato(), colonna);
        else {
            const QVariant tipo = c.Db().Valore(QStringLiteral("SELECT Tipo FROM PianoConti WHERE idConto = ?"), {l->Codice});
            // The party's account replaces the first income-statement account of a sale or
            // purchase: a balance-sheet account there would leave the revenue or cost unbooked.
            if (!tipo.isValid())
                e.Rifiuta(TestoContoAssente(), colonna);
            else if (tipo.toString().trimmed() != QLatin1String("CE"))
                e.Rifiuta(TestoContoNonEconomico(colonna == C::idContoCliente), colonna);
        }
    }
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
    const QStringList colonne = NomiColonne();
    if (!Aggiunta())
        Record::VerificaNonCambiato(s, Tabelle::CliFor, C::idCliFor, idCliFor, colonne, m_letti);
    Scritto scritto;
    scritto.chiave = {Record::ScriviRiga(s, Tabelle::CliFor, C::idCliFor, idCliFor, colonne, Valori()), Registro};
    scritto.letti = *Record::LeggiRiga(s.Connessione(), Tabelle::CliFor, C::idCliFor, scritto.chiave.idCliFor, colonne);
    return scritto;
}

void CliFor::Applica(Contesto&, const Scritto& scritto)
{
    idCliFor = scritto.chiave.idCliFor;
    PartitaIVADigitata = false;
    DaValori(scritto.letti);
}
