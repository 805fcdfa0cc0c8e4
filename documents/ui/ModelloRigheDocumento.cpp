/*
 * Presents a document's rows as an editable grid and writes accepted cells back into the row list.
 * A typed key passes FiltraTasto, the finished text passes Controlla, and Memorizza stores it. An
 * article found while checking a code waits in m_articolo until Memorizza applies it, so the check
 * must come right before the store. Currency, read-only state and the choice between typed prices
 * and typed amounts come from m_parametri and steer display, editing and checks alike.
 */
#include "documents/ui/ModelloRigheDocumento.h"

#include <QFont>

#include "core/Contesto.h"
#include "core/modImporti.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/modScelte.h"
#include "documents/modGrigliaRighe.h"
#include "platform/Database.h"

namespace g = modGrigliaRighe;

// Carries the row built from a found article from ControllaCodice to Memorizza.
struct ModelloRigheDocumento::ArticoloInAttesa {
    g::ArticoloRiga riga;
};

namespace {

QString CodiceMoneta(::Moneta m) { return m == ::Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }

}  // namespace

QStringList ModelloRigheDocumento::CampioniColonne()
{
    return {QStringLiteral("MMMMMMMMMMMMMMMM"), QString(),         QStringLiteral("MM"),  QStringLiteral("99999999"),
            QStringLiteral("9.999.999,99"),     QStringLiteral("99+99"), QStringLiteral("999"), QStringLiteral("99.999.999,99")};
}

ModelloRigheDocumento::ModelloRigheDocumento(Contesto& ctx, VociDocumento& voci, QObject* genitore)
    : ModelloRigheDocumento(ctx, voci, ParametriGrigliaRighe{}, genitore)
{
}

ModelloRigheDocumento::ModelloRigheDocumento(Contesto& ctx, VociDocumento& voci, const ParametriGrigliaRighe& parametri,
                                             QObject* genitore)
    : ModelloGriglia(genitore), m_ctx(ctx), m_voci(voci), m_parametri(parametri)
{
    ImpostaTitoli({QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("UM"), QStringLiteral("Quantità"),
                   QStringLiteral("Prezzo"), QStringLiteral("Sconto"), QStringLiteral("IVA"), QStringLiteral("Importo")});
    // Description search has no option value here; anything other than 1 and 3 means family
    // search.
    switch (m_ctx.Opzioni.CriterioRicercaMagazzino) {
    case 1: m_ricerca = RicercaArticoli::Codice; break;
    case 3: m_ricerca = RicercaArticoli::Barcode; break;
    default: m_ricerca = RicercaArticoli::Famiglia; break;
    }
}

void ModelloRigheDocumento::ImpostaMoneta(::Moneta moneta)
{
    // The stored rows are not converted here; only the currency used to show, measure and check
    // them changes.
    m_parametri.moneta = moneta;
    Aggiorna();
}

void ModelloRigheDocumento::ImpostaSoloLettura(bool soloLettura)
{
    // A full reset is needed because the row count changes too: the blank entry row comes or goes
    // with this flag.
    beginResetModel();
    m_parametri.soloLettura = soloLettura;
    endResetModel();
}

int ModelloRigheDocumento::LunghezzaColonna(int colonna) const
{
    return g::LunghezzaColonna(m_ctx, colonna, m_parametri.moneta, m_descrizioneEstesa);
}

void ModelloRigheDocumento::InserisciRiga(int riga)
{
    // Clamped first, so the position announced to the views is the one really used: with 3 rows, 7
    // becomes 3 and -1 becomes 0.
    const int dove = qBound(0, riga, NumeroRighe());
    beginInsertRows(QModelIndex(), dove, dove);
    g::InserisciRiga(m_voci, dove);
    endInsertRows();
    emit Modificato();
}

int ModelloRigheDocumento::rowCount(const QModelIndex& genitore) const
{
    if (genitore.isValid())
        return 0;
    // An editable grid has one row more than the document, for new entry: 3 stored rows show as 4.
    // Code indexing m_voci must therefore allow for a row that is not stored yet.
    return m_parametri.soloLettura ? NumeroRighe() : NumeroRighe() + 1;
}

Qt::ItemFlags ModelloRigheDocumento::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = ModelloGriglia::flags(indice);
    if (m_parametri.soloLettura)
        f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant ModelloRigheDocumento::data(const QModelIndex& indice, int ruolo) const
{
    // The VAT description is read from the database on request, for stored rows only; without a
    // code or a connection there is no tooltip.
    if (ruolo == Qt::ToolTipRole && indice.isValid() && indice.column() == ColIVA && indice.row() < NumeroRighe()) {
        const qint32 codice = m_voci.at(indice.row()).IdTabIVA.value_or(0);
        db::Connessione* c = m_ctx.Connessione();
        return codice != 0 && c ? QVariant(g::DescrizioneIva(*c, codice)) : QVariant();
    }
    if (ruolo == Qt::FontRole && m_carattereFisso && indice.column() <= ColUM) {
        QFont f(QStringLiteral("Courier New"), 8);
        f.setStyleHint(QFont::Monospace);
        return f;
    }
    return ModelloGriglia::data(indice, ruolo);
}

QString ModelloRigheDocumento::Mostra(int riga, int colonna) const
{
    return g::TestoCella(m_ctx, m_voci.at(riga), colonna, m_parametri.moneta, m_parametri.prezziTotali);
}

QString ModelloRigheDocumento::TestoModifica(int riga, int colonna) const
{
    // The entry row has no stored data behind it, so its editor starts empty.
    if (riga >= NumeroRighe())
        return {};
    // The price is edited as a plain number, so that an untouched price keeps its decimals.
    if (colonna == ColPrezzo && !m_parametri.prezziTotali) {
        const RigaDocumento& r = m_voci.at(riga);
        // A zero price opens an empty editor instead of a 0 to be deleted.
        return r.Prezzo.cifre == 0 ? QString() : modRigheDocumento::TestoNumero(r.Prezzo);
    }
    return ModelloGriglia::TestoModifica(riga, colonna);
}

bool ModelloRigheDocumento::AllineaADestra(int colonna) const { return colonna >= ColQuantita; }

// Price and amount exclude each other: prezziTotali decides which of the two is typed.
bool ModelloRigheDocumento::Modificabile(int colonna) const
{
    if (m_parametri.soloLettura)
        return false;
    if (colonna == ColPrezzo)
        return !m_parametri.prezziTotali;
    if (colonna == ColImporto)
        return m_parametri.prezziTotali;
    return true;
}

// Returns the key to insert, possibly changed, or 0 to drop it.
char16_t ModelloRigheDocumento::FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    const QString moneta = CodiceMoneta(m_parametri.moneta);
    // The preferred VAT code of documents fills an empty VAT cell as soon as a price is typed.
    const auto ivaPreferita = [&] {
        // A blank or non-numeric option converts to 0 and fills nothing; a VAT code already on the
        // row is kept, and the entry row is skipped.
        const int codice = m_ctx.Opzioni.CodiceIVAPreferenzialeDocumenti.trimmed().toInt();
        if (codice != 0 && riga < NumeroRighe() && m_voci.at(riga).IdTabIVA.value_or(0) == 0) {
            m_voci[riga].IdTabIVA = codice;
            emit dataChanged(index(riga, ColIVA), index(riga, ColIVA));
        }
    };
    switch (colonna) {
    case ColCodice:
        // Upper-cased while typing, as ControllaCodice does again for the whole text.
        return modTastiera::LunghezzaMassima(QChar(tasto).toUpper().unicode(), cella, LunghezzaColonna(colonna));
    case ColDescrizione: {
        const int limite = LunghezzaColonna(colonna);
        if (m_aCapo && !modTastiera::TastoControllo(tasto) && cella.testo.size() >= limite && g::PuoAndareACapo(m_voci, riga)) {
            QString dopo = cella.testo;
            // The key replaces the selection in a copy, so the text is split as it would read
            // after typing. The cell keeps the first part with the caret at its end, and the
            // signal hands the rest on for the next row. The key is already in the split text, so
            // 0 is returned to avoid inserting it twice.
            dopo.replace(cella.inizioSelezione, cella.lunghezzaSelezione, QChar(tasto));
            if (const auto a = g::ACapoAutomatico(dopo, limite)) {
                cella.testo = a->resta;
                cella.inizioSelezione = int(a->resta.size());
                cella.lunghezzaSelezione = 0;
                emit ContinuaDescrizione(riga, a->riporto);
                return 0;
            }
        }
        return modTastiera::LunghezzaMassima(tasto, cella, limite);
    }
    case ColUM: return modTastiera::LunghezzaMassima(tasto, cella, LunghezzaColonna(colonna));
    case ColQuantita: return modImporti::QuantitaKeyPress(m_ctx, tasto, cella);
    case ColPrezzo:
        ivaPreferita();
        if (m_parametri.prezziTotali)
            return 0;
        return modImporti::PrezzoNegKeyPress(m_ctx, tasto, cella, moneta);
    case ColSconto: return modTastiera::CifreEPiuGriglia(tasto, cella);
    case ColIVA: return modTastiera::Cifre(tasto, cella, LunghezzaColonna(colonna));
    case ColImporto:
        ivaPreferita();
        if (!m_parametri.prezziTotali)
            return 0;
        return modImporti::PrezzoNegKeyPress(m_ctx, tasto, cella, moneta);
    default: return tasto;
    }
}

bool ModelloRigheDocumento::Controlla(int riga, int colonna, QString& testo)
{
    // Drops an article left by an earlier check, which Memorizza could otherwise apply to the
    // wrong row.
    m_articolo.reset();
    const bool accettato = ControllaColonna(riga, colonna, testo);
    // Sent for every refusal, including an article search that ends without a choice and without a
    // message from here.
    if (!accettato)
        emit ValoreRifiutato(riga, colonna);
    return accettato;
}

bool ModelloRigheDocumento::ControllaColonna(int riga, int colonna, QString& testo)
{
    switch (colonna) {
    case ColCodice: return ControllaCodice(riga, testo);
    case ColQuantita:
        // The text's own form is checked first; only a valid one goes on to the check of the row's
        // amounts.
        if (const auto errore = g::ControllaQuantita(testo))
            return Rifiuta(*errore);
        return ControllaImporti(riga, colonna, testo);
    case ColSconto:
        if (const auto errore = g::ControllaSconto(testo))
            return Rifiuta(*errore);
        return ControllaImporti(riga, colonna, testo);
    case ColPrezzo:
    case ColImporto:
        if (const auto errore = g::ControllaPrezzo(testo, colonna))
            return Rifiuta(*errore);
        return ControllaImporti(riga, colonna, testo);
    case ColIVA: {
        // An empty or zero VAT code is accepted without asking the archive.
        if (modTesto::StringaVuota(testo))
            return true;
        const qint32 codice = testo.trimmed().toInt();
        if (codice == 0)
            return true;
        if (!g::EsisteCodiceIva(m_ctx.Db(), codice))
            return Rifiuta(QStringLiteral("Codice IVA non registrato"));
        return true;
    }
    default: return true;
    }
}

bool ModelloRigheDocumento::ControllaImporti(int riga, int colonna, const QString& testo)
{
    // The candidate text travels beside the rows because it is not stored until Memorizza.
    if (const auto errore = g::ControllaImporti(m_voci, riga, colonna, testo, m_parametri.moneta, m_parametri.prezziIvati,
                                                m_parametri.prezziTotali, modImportiRiga::AliquoteDaArchivio(m_ctx.Db())))
        return Rifiuta(*errore);
    return true;
}

// The row goes into `temporanea`, not into the model's list, so the views are told nothing here.
bool ModelloRigheDocumento::AggiungiRigaDaBarcode(const QString& barcode, const decimale::Numero& quantita,
                                                  VociDocumento& temporanea, Esiti& avvisi)
{
    const g::DocumentoRighe d{m_parametri.tipo, m_parametri.moneta, m_parametri.prezziIvati, m_parametri.idCliFor};
    return g::AggiungiRigaDaBarcode(m_ctx, d, g::LeggiParte(m_ctx.Db(), m_parametri.idCliFor), barcode, quantita, temporanea,
                                    avvisi);
}

bool ModelloRigheDocumento::ControllaCodice(int, QString& testo)
{
    // Done before the search can be skipped, so codes taken as typed are upper-cased too.
    testo = testo.toUpper();
    const QString codice = testo.trimmed();
    if (m_ctx.Impostazioni.NonCercareCodiceInRigheDocumenti || m_saltaRicerca || (m_fuoriGriglia && m_fuoriGriglia())
        || codice.isEmpty())
        return true;
    // A supplier order limits the search to its supplier and uses price band 0; other documents
    // search without a supplier and use the party's band.
    const bool acquisto = m_parametri.tipo == ::TipoDocumento::OrdineFornitore;
    const QVariant fornitore = acquisto ? QVariant(m_parametri.idCliFor) : QVariant();
    const g::DatiParte parte = g::LeggiParte(m_ctx.Db(), m_parametri.idCliFor);
    const int fascia = acquisto ? 0 : parte.fascia;
    modScelte::DatiArticolo scelto;
    switch (m_ricerca) {
    case RicercaArticoli::Barcode:
        // The barcode search is given at least band 1, so a supplier order's 0 becomes 1.
        scelto = modScelte::ScegliArticoloDaBarcode(codice, fornitore, qMax(1, fascia));
        if (!scelto)
            return Rifiuta(QStringLiteral("Codice a barre non registrato"));
        break;
    case RicercaArticoli::Famiglia:
        // Up to 5 characters may be a family or a code, longer text only a code: "ABC12" tries
        // both, "ABC123" just the code.
        scelto = codice.size() <= 5 ? modScelte::ScegliArticoloDaFamigliaOCodice(codice, fornitore, fascia)
                                    : modScelte::ScegliArticoloDaCodice(codice, fornitore, false, fascia);
        break;
    case RicercaArticoli::Descrizione: scelto = modScelte::ScegliArticoloDaDescrizione(codice, fornitore, false, fascia); break;
    case RicercaArticoli::Codice: scelto = modScelte::ScegliArticoloDaCodice(codice, fornitore, false, fascia); break;
    }
    if (!scelto)
        return false;
    // The document's row is not touched yet; only the cell text becomes the full code of the
    // chosen article.
    m_articolo = std::make_shared<ArticoloInAttesa>();
    m_articolo->riga = g::RigaDaArticolo(m_ctx, *scelto, parte, acquisto, m_parametri.prezziIvati, m_parametri.moneta);
    testo = scelto->Codice;
    if (acquisto && m_ctx.Opzioni.OrdiniFornitore.PopupGiacenza)
        modMessaggi::Messaggio(g::MessaggioGiacenza(scelto->Codice, scelto->Descrizione, scelto->Giacenza));
    return true;
}

void ModelloRigheDocumento::Memorizza(int riga, int colonna, const QString& testo)
{
    if (colonna == ColCodice && m_articolo) {
        // Moving the pointer out empties m_articolo, so the same article cannot be applied a
        // second time.
        const auto articolo = std::move(m_articolo);
        // One note line needs no row of its own, so one fewer is announced: 3 note lines on row 4
        // insert rows 5 and 6, while 0 or 1 insert none. This range must match what
        // ApplicaArticolo really adds, or the views lose step with the list.
        const int note = int(articolo->riga.righeNote.size()) - 1;
        if (note > 0) {
            beginInsertRows(QModelIndex(), riga + 1, riga + note);
            g::ApplicaArticolo(m_voci, riga, articolo->riga);
            endInsertRows();
        } else {
            g::ApplicaArticolo(m_voci, riga, articolo->riga);
        }
        emit VaiA(riga, ColQuantita);
    } else {
        g::ScriviCella(m_voci[riga], colonna, testo, m_parametri.prezziTotali);
    }
    // Taken only after the article was applied, since inserting rows can move the list's storage
    // and leave an earlier reference dangling.
    RigaDocumento& r = m_voci[riga];
    // The single VAT code fills only an empty VAT cell, and only once a price was typed.
    if (colonna == ColPrezzo && !modTesto::StringaVuota(testo) && m_ctx.CodiceIvaUnico != 0 && r.IdTabIVA.value_or(0) == 0)
        r.IdTabIVA = m_ctx.CodiceIvaUnico;
    // Runs for any non-empty code, also one stored without a search, and after the article's own
    // price was set. The invoice search returns a whole UltimoPrezzo, while the movements give
    // only its price; the final flag tells ApplicaUltimoPrezzo which source was used.
    if (colonna == ColCodice && m_ultimoPrezzo != UltimoPrezzo::Nessuno && !modTesto::StringaVuota(r.Codice)) {
        const QString monetaApp = m_ctx.Opzioni.MonetaDefault;
        g::UltimoPrezzo u;
        if (m_ultimoPrezzo == UltimoPrezzo::Fatture)
            u = g::UltimoPrezzoFatture(m_ctx.Db(), m_parametri.idCliFor, r.Codice);
        else
            u.prezzo = g::UltimoPrezzoMovimenti(m_ctx.Db(), m_parametri.idCliFor, r.Codice);
        // Stored in the firm's currency, shown in the document's as every other price.
        u.prezzo = modRigheDocumento::ConvertiInMonetaDocumento(u.prezzo, CodiceMoneta(m_parametri.moneta), monetaApp);
        g::ApplicaUltimoPrezzo(r, u, m_ultimoPrezzo == UltimoPrezzo::Fatture);
    }
    // Sent last, when the row already holds the new quantity.
    if (colonna == ColQuantita)
        emit QuantitaAccettata(riga);
}

// Changes only the list; unlike InserisciRiga it announces nothing, so the caller has to tell the
// views.
void ModelloRigheDocumento::AggiungiRiga() { m_voci.append(RigaDocumento()); }

// As with AggiungiRiga, the removal must be announced to the views by the caller.
void ModelloRigheDocumento::EliminaRiga(int riga) { g::EliminaRiga(m_voci, riga); }

