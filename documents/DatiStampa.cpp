/*
 * Gathers what a document prints with, giving up at the first required record that is absent.
 * ParteInizialeStampa loads the document, then its party, then what depends on the kind. The other
 * functions serve later steps: ApplicaRitenuta interprets the flag loaded here, and
 * SostituisciCodiciFornitore rewrites the loaded rows in place.
 */
#include "documents/DatiStampa.h"

#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "platform/Database.h"

namespace DatiStampa {

namespace {

// A null id returns before any read, so callers treat an id that is not set and a record that is
// not found alike.
std::optional<CliFor> Anagrafica(Contesto& ctx, const QVariant& id)
{
    if (id.isNull())
        return std::nullopt;
    return CliFor::Leggi(ctx, {id, TipoCliFor::Cliente});
}

}  // namespace

std::optional<DatiStampaDocumento> ParteInizialeStampa(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento)
{
    db::Connessione& c = ctx.Db();
    auto doc = modDocumenti::Documento::Leggi(ctx, c, tipo, idDocumento);
    if (!doc || !doc->IdClifor)
        return std::nullopt;
    auto cliente = Anagrafica(ctx, *doc->IdClifor);
    if (!cliente)
        return std::nullopt;
    // doc and cliente are moved from here; everything below must read d.Documento instead.
    DatiStampaDocumento d{std::move(*doc), std::move(*cliente), {}, {}, {}, {}};
    if (tipo == TipoDocumento::FatturaAcc || tipo == TipoDocumento::Ddt) {
        const std::optional<qint32> destinazione = d.Documento.Trasporto.idDestinazione;
        // An unset destination becomes a null QVariant, which Anagrafica answers with nothing, so
        // the whole load fails rather than falling back to the party.
        auto dest = Anagrafica(ctx, destinazione ? QVariant(*destinazione) : QVariant());
        if (!dest)
            return std::nullopt;
        d.Destinazione = std::move(*dest);
    }
    if (d.Documento.Importi.idCondPag)
        d.DesPag = c.Valore(QStringLiteral("SELECT Descrizione FROM CondPag WHERE idCondPag = ?"),
                            {*d.Documento.Importi.idCondPag}).toString();
    // For the other kinds the flag stays empty, and ApplicaRitenuta then answers with the general
    // option.
    if (tipo == TipoDocumento::Fattura)
        d.UsaRitenutaAcconto =
            c.Valore(QStringLiteral("SELECT UsaRitenutaAcconto FROM TestataFatture WHERE IdDocumento = ?"), {idDocumento}).toString();
    const QString moneta = Codici::Codice(d.Documento.Moneta);
    d.Voci = modRigheDocumento::LeggiVoci(ctx, c, documenti::TabellaRighe(tipo), idDocumento, moneta,
                                         d.Documento.DescrizioneEstesa ? QStringLiteral("E") : QStringLiteral("N"));
    return d;
}

bool ApplicaRitenuta(const Contesto& ctx, const QString& usaRitenutaAcconto)
{
    if (usaRitenutaAcconto == u"S")
        return true;
    if (usaRitenutaAcconto == u"N")
        return false;
    return ctx.Opzioni.FattureConRitenutaAcconto;
}

bool CodiceNonStampabile(const Contesto& ctx, const QString& codice)
{
    return ctx.Impostazioni.CodiceDaNonStampareInDdt.contains(codice, Qt::CaseSensitive);
}

// Run this once per set of rows: r.Codice is overwritten, so a second pass would look up the
// supplier's code as an article code.
void SostituisciCodiciFornitore(Contesto& ctx, VociDocumento& voci, qint32 idClifor)
{
    for (RigaDocumento& r : voci) {
        if (r.Codice.trimmed().isEmpty())
            continue;
        // With several links to the same supplier, the lowest idMagazzinoFornitori wins, which
        // keeps the choice stable between prints.
        const QString codice = ctx.Db().Valore(QStringLiteral("SELECT l.CodPForn FROM Magazzino m JOIN LinkMagazzinoFornitori l "
                                                              "ON l.CodiceArticolo = m.Codice WHERE m.Codice = ? AND l.IdClifor = ? "
                                                              "ORDER BY l.idMagazzinoFornitori LIMIT 1"),
                                               {r.Codice, idClifor}).toString();
        if (!codice.trimmed().isEmpty())
            r.Codice = codice;
    }
}

}  // namespace DatiStampa
