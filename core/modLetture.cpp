/*
 * Answers keyed questions about parties, articles, VAT codes, cost centres and VAT progressives,
 * and fills the party and article records from their rows. Small private helpers first turn typed
 * codes into numeric keys and column values into text, flags, dates or exact decimals. The article
 * loader combines the Magazzino row with a supplier link, then derives three selling prices
 * through band price, VAT and rounding, all in exact decimals. A row that is not there comes back
 * as an empty, zero, false, -1 or NonTrovato result, not as an exception. A price too large to
 * compute does throw, and PrezzoDiArticolo turns that into a refusal naming the article.
 */
#include "core/modLetture.h"

#include <optional>
#include <stdexcept>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/RifiutoOperazione.h"
#include "core/modOpzioni.h"
#include "core/modRicerche.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Decimale.h"

using modTesto::NullAStringa;

namespace modLetture {

namespace {

constexpr int LunghezzaRigaNote = 40;
// Stands in UltimoCarico until a supplier link with a load date replaces it.
const QString Mancante = QStringLiteral("(mancante)");

// The numeric key a text stands for; nothing when it is not a whole number.
std::optional<qint64> Chiave(const QString& testo)
{
    // Blanks around the digits are accepted, so " 12 " gives 12; an empty text, "12a" or "1,5"
    // gives nothing, and the callers then skip the query.
    bool ok = false;
    const qint64 n = testo.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Null, 0 and text that is not a number all read as false, so a flag column must hold a non-zero
// number to count as set.
bool SiNo(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

// A number read leniently: blank, Null or unreadable count as 0.
double Numero(const QVariant& v)
{
    try {
        return modTesto::ValoreDouble(v);
    } catch (const modTesto::ErroreValore&) {
        return 0;
    }
}

// The exact value of a stored number or of a text typed the Italian way; blank, Null or
// unreadable values count as 0.
decimale::Numero Esatto(const QVariant& v)
{
    // The type decides the reading: text is parsed the Italian way, with the comma as decimal
    // sign, while anything else is taken as a stored number. Prices that CaricaArticolo has
    // already copied into the record are text and take the second path; the mark-up goes in as the
    // column gave it.
    if (v.typeId() != QMetaType::QString)
        return decimale::DaDb(v);
    try {
        return modTesto::ValoreDecimale(v.toString());
    } catch (const modTesto::ErroreValore&) {
        return {};
    }
}

// Only the first ten characters are read as a date, so "2024-03-05 00:00:00" becomes "05/03/2024".
// Text that is not an ISO date is passed through unchanged instead of being lost.
QString DataTesto(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

// Existence is judged by a non-Null value, so the query must select a constant such as 1;
// selecting a nullable column would make a row that exists look missing.
bool Esiste(db::Connessione& c, const QString& sql, const QVariantList& valori) { return !c.Valore(sql, valori).isNull(); }

QVariant RigaIva(db::Connessione& c, const QString& colonna, const QString& codice)
{
    // Null comes back both for a code that is not registered and for a registered one whose column
    // is Null. A caller that must tell the two apart has to ask EsisteIva as well.
    const auto k = Chiave(codice);
    if (!k)
        return QVariant();
    // colonna comes from this file's fixed names.
    return c.Valore(QStringLiteral("SELECT %1 FROM TabellaIVA WHERE idTabIVA = ?").arg(colonna), {*k});
}

bool EsisteIva(db::Connessione& c, const QString& codice)
{
    const auto k = Chiave(codice);
    return k && Esiste(c, QStringLiteral("SELECT 1 FROM TabellaIVA WHERE idTabIVA = ?"), {*k});
}

}  // namespace

// ---- parties and firm ----

QStringList RigheNote(const QVariant& note, int massimo)
{
    // Walks the text once, one line per turn. "ab\r\ncd\r\n\r\nef" gives "ab" and "cd": after "cd"
    // the next line starts directly at a line end, so the loop stops and "ef" is not reached. A
    // note that opens with an empty line gives no lines at all.
    QStringList righe;
    const QString testo = note.isNull() ? QString() : note.toString();
    qsizetype pos = 0;
    while (righe.size() < massimo && pos < testo.size()) {
        qsizetype fine = pos;
        while (fine < testo.size() && testo.at(fine) != u'\r' && testo.at(fine) != u'\n')
            ++fine;
        if (fine == pos)
            break;  // an empty line ends the notes
        // What lies past the 40th character is dropped, not wrapped to a new line; pos still moves
        // to the real end of the line, so the rest does not show up as a line of its own.
        righe << testo.mid(pos, qMin<qsizetype>(fine - pos, LunghezzaRigaNote));
        pos = fine;
        // CR and LF are each optional but taken in this order, so CR LF, a lone LF and a lone CR
        // all count as one line end. Skipping only one character of a CR LF pair would leave an
        // apparent empty line and cut the notes short.
        if (pos < testo.size() && testo.at(pos) == u'\r')
            ++pos;
        if (pos < testo.size() && testo.at(pos) == u'\n')
            ++pos;
    }
    return righe;
}

Nominativo CaricaCliFor(const db::Recordset& rs)
{
    const auto testo = [&rs](const char* campo) { return NullAStringa(rs.Campo(QLatin1String(campo))); };
    // Keeps a Null key apart from key 0: Null becomes an empty optional, which a plain toInt would
    // turn into 0.
    const auto id = [&rs](const char* campo) {
        const QVariant v = rs.Campo(QLatin1String(campo));
        return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt());
    };
    Nominativo d;
    // A type code that is not recognised loads the party as a customer.
    d.ClienteOFornitore = Codici::TipoCliForDaCodice(testo("ClienteOFornitore")).value_or(TipoCliFor::Cliente);
    d.idCliFor = rs.Campo(QStringLiteral("idCliFor")).toInt();
    d.nomeAbituale = testo("nomeAbituale");
    d.FasciaDiPrezzo = testo("FasciaDiPrezzo");
    d.idCondPag = id("idCondPag");
    d.BancaAppoggio = testo("BancaAppoggio");
    d.BancaAppoggio2 = testo("BancaAppoggio2");
    d.ABI = testo("ABI");
    d.CAB = testo("CAB");
    d.Vettore1 = testo("Vettore1");
    d.Vettore2 = testo("Vettore2");
    d.idVettore1 = id("idVettore1");
    d.PartitaIVA = testo("PartitaIVA");
    d.CodiceFiscale = testo("CodiceFiscale");
    d.idContoCliente = testo("idContoCliente");
    d.idContoFornitore = testo("idContoFornitore");
    d.Ritenuta = testo("Ritenuta") == u"S";
    d.idTabIVA = id("idTabIVA");
    // The usual discount to two decimals, halves away from zero, as the stored double reads.
    const double sconto = Numero(rs.Campo(QStringLiteral("ScontoAbituale")));
    // A discount of 0, or one that cannot be converted or rescaled, leaves the field at its
    // initial value. Otherwise the digits are stored with scale 2: 7.5 becomes 750 with scale 2.
    if (const auto n = sconto != 0 ? decimale::DaDouble(sconto) : std::nullopt)
        if (const auto cifre = decimale::Riscala(*n, 2, decimale::Regola::MetaLontanoDaZero))
            d.ScontoAbituale = decimale::Numero{*cifre, 2};
    d.NoteInFattura = SiNo(rs.Campo(QStringLiteral("NoteInFattura")));
    d.NoteInBolla = SiNo(rs.Campo(QStringLiteral("NoteInBolla")));
    d.NoteInPreventivo = SiNo(rs.Campo(QStringLiteral("NoteInPreventivo")));
    d.idAgente = id("idAgente");
    d.SpeseBanca = Importo::DaDb(rs.Campo(QStringLiteral("SpeseBanca")));
    d.SpeseTrasporto = Importo::DaDb(rs.Campo(QStringLiteral("SpeseTrasporto")));
    d.LiquidazioneIVAPerCassa = SiNo(rs.Campo(QStringLiteral("LiquidazioneIVAPerCassa")));
    // The note lines are split only when at least one kind of document prints them; with all three
    // flags off the list stays empty even if the party has a note.
    if (d.NoteInFattura || d.NoteInBolla || d.NoteInPreventivo)
        d.RigheNote = RigheNote(rs.Campo(QStringLiteral("Note")), 18);
    return d;
}

std::optional<Nominativo> LeggiCliFor(Contesto& c, qint32 id)
{
    const db::Recordset rs = db::Recordset::Apri(c.Db(), QStringLiteral("SELECT * FROM CliFor WHERE idCliFor = ?"), {id});
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return CaricaCliFor(rs);
}

QString NomeCliFor(db::Connessione& c, const QVariant& id)
{
    if (id.isNull())
        return QString();
    return NullAStringa(c.Valore(QStringLiteral("SELECT nomeAbituale FROM CliFor WHERE idCliFor = ?"), {id}));
}

QString RagioneSocialeDitta(db::Connessione& c)
{
    const auto righe = c.Righe(QStringLiteral("SELECT RagioneSociale1, RagioneSociale2 FROM DatiAzienda LIMIT 1"));
    if (righe.isEmpty())
        return QString();
    return NullAStringa(righe.first().at(0)).trimmed() + u' ' + NullAStringa(righe.first().at(1)).trimmed();
}

// ---- articles ----

void CaricaArticolo(Contesto& c, const db::Recordset& rs, DatiArticoloT& d, const QVariant& idFornitore)
{
    // The record may still hold the previous article, so supplier fields are reset to defaults
    // before the link is looked up. FasciaDiPrezzo is an input here: the caller must have set it,
    // because it selects the mark-up column and is not changed.
    const auto testo = [&rs](const char* campo) { return NullAStringa(rs.Campo(QLatin1String(campo))); };
    const QString codice = testo("Codice");
    d.IdFornitore = idFornitore;
    d.Sc1 = d.Sc2 = d.Sc3 = QStringLiteral("0");
    // Without a link the supplier's code of the previous article must not stay behind.
    d.CodPForn.clear();
    d.PrezzoNetto = testo("PrezzoNetto");
    d.UltimoCarico = Mancante;
    if (!idFornitore.isNull()) {
        // An article can have several links to the same supplier; the ordering makes the one with
        // the lowest idMagazzinoFornitori win each time.
        const auto link = c.Db().Righe(QStringLiteral("SELECT PrezzoNetto, CodPForn, Sc1, Sc2, Sc3, UltimoCarico "
                                                      "FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ? AND IdClifor = ? "
                                                      "ORDER BY idMagazzinoFornitori LIMIT 1"),
                                       {codice, idFornitore});
        if (!link.isEmpty()) {
            const QVariantList& l = link.first();
            // A link that exists takes the place of the article's own net price entirely. If its
            // price is Null the text becomes empty, and the price computation counts that as 0.
            d.PrezzoNetto = NullAStringa(l.at(0));
            d.CodPForn = NullAStringa(l.at(1));
            d.Sc1 = NullAStringa(l.at(2));
            d.Sc2 = NullAStringa(l.at(3));
            d.Sc3 = NullAStringa(l.at(4));
            if (!l.at(5).isNull())
                d.UltimoCarico = DataTesto(l.at(5));
        }
    }
    d.Famiglia = testo("Famiglia");
    d.Codice = codice;
    d.Descrizione = testo("Descrizione");
    d.idTabIVA = testo("idTabIVA");
    d.UM = testo("UM");
    d.PrezzoListino = testo("PrezzoListino");
    d.Barcode = testo("Barcode");
    d.Giacenza = testo("Giacenza");
    d.Collocazione = testo("Collocazione");

    // Only "2", "3" and "4" choose their own column; "1", a blank or any other band falls back to
    // Ricar1. The check also keeps the built column name within the names that the row has.
    QString ricarico = QStringLiteral("Ricar1");
    if (d.FasciaDiPrezzo == u"2" || d.FasciaDiPrezzo == u"3" || d.FasciaDiPrezzo == u"4")
        ricarico = QStringLiteral("Ricar") + d.FasciaDiPrezzo;
    const QVariant markup = rs.Campo(ricarico);
    // Must come after the fields above, since it reads PrezzoNetto, PrezzoListino and idTabIVA
    // from the record. The three results are the formatted price without VAT, the same as a plain
    // number, and the formatted price with VAT. On a refusal the exception leaves a record that is
    // already partly filled.
    PrezzoDiArticolo(codice, [&] {
        d.PrezzoVendita = CalcolaPrezzoVendita(c, markup, d.PrezzoNetto, d.PrezzoListino, QString(), true);
        d.PrezzoVenditaNumero = CalcolaPrezzoVendita(c, markup, d.PrezzoNetto, d.PrezzoListino, QString(), false);
        d.PrezzoVenditaIvato = CalcolaPrezzoVendita(c, markup, d.PrezzoNetto, d.PrezzoListino, d.idTabIVA, true);
    });

    // The else branch is needed because the record is reused: without it the previous article's
    // lines would stay.
    if (SiNo(rs.Campo(QStringLiteral("Note2Descr"))))
        d.RigheNote = RigheNote(rs.Campo(QStringLiteral("Note")), 198);
    else
        d.RigheNote.clear();
    d.NumeroRigheNote = qint16(d.RigheNote.size());
}

void LeggiArticolo(Contesto& c, DatiArticoloT& d, const QString& codice, const QVariant& idFornitore)
{
    // NonTrovato turns false only once the load has succeeded. When nothing is found the other
    // fields are not touched and may still show the previous article, so callers must test the
    // flag before using them.
    if (!modTesto::StringaVuota(codice)) {
        const db::Recordset rs = db::Recordset::Apri(c.Db(), QStringLiteral("SELECT * FROM Magazzino WHERE Codice = ?"), {codice});
        if (rs.RecordCount() > 0) {
            CaricaArticolo(c, rs, d, idFornitore);
            d.NonTrovato = false;
            return;
        }
    }
    d.NonTrovato = true;
}

bool LeggiArticoloDaBarcode(Contesto& c, DatiArticoloT& d, const QString& barcode, const QVariant& idFornitore)
{
    const db::Recordset rs = modRicerche::CercaArticoloDaBarcode(c.Db(), barcode);
    d.NonTrovato = rs.RecordCount() == 0;
    if (!d.NonTrovato)
        CaricaArticolo(c, rs, d, idFornitore);
    return !d.NonTrovato;
}

bool ArticoloHaDistinta(db::Connessione& c, const QString& codice)
{
    if (modTesto::StringaVuota(codice))
        return false;
    return Esiste(c, QStringLiteral("SELECT 1 FROM DistinteMagazzino WHERE CodPadre = ? LIMIT 1"), {codice});
}

QString DescrizioneArticolo(db::Connessione& c, const QString& codice)
{
    return NullAStringa(c.Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Codice = ?"), {codice}));
}

QString DescrizioneArticoloDaBarcode(db::Connessione& c, const QString& barcode)
{
    return NullAStringa(c.Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Barcode = ?"), {barcode}));
}

bool CodiceArticoloGiaRegistrato(db::Connessione& c, const QString& codice, Esiti* avvisi)
{
    // A blank code is neither looked up nor reported. Here the notice goes with the answer true,
    // since a duplicate is the problem; in the Esiste... routines further down it goes with false.
    if (modTesto::StringaVuota(codice))
        return false;
    if (!Esiste(c, QStringLiteral("SELECT 1 FROM Magazzino WHERE Codice = ?"), {codice}))
        return false;
    if (avvisi)
        avvisi->Avvisa(QStringLiteral("Codice articolo già registrato"));
    return true;
}

bool BarcodeGiaRegistrato(db::Connessione& c, const QString& barcode, Esiti* avvisi)
{
    if (modTesto::StringaVuota(barcode))
        return false;
    if (!Esiste(c, QStringLiteral("SELECT 1 FROM Magazzino WHERE Barcode = ?"), {barcode}))
        return false;
    if (avvisi)
        avvisi->Avvisa(QStringLiteral("Codice a barre già registrato"));
    return true;
}

bool CodPFornGiaRegistrato(db::Connessione& c, const QString& codice, const QVariant& idFornitore, Esiti* avvisi)
{
    if (modTesto::StringaVuota(codice))
        return false;
    // The supplier's code need only be unique within one supplier, so both columns are matched. A
    // Null supplier finds nothing, because an SQL comparison with Null is never true.
    if (!Esiste(c, QStringLiteral("SELECT 1 FROM LinkMagazzinoFornitori WHERE IdClifor = ? AND CodPForn = ?"),
                {idFornitore, codice}))
        return false;
    if (avvisi)
        avvisi->Avvisa(QStringLiteral("Codice presso fornitore già registrato (") + codice + u')');
    return true;
}

decimale::Numero ConPercento(const decimale::Numero& x, const decimale::Numero& p)
{
    // Builds 1 + p/100 as an integer with a scale, so no division is needed. For p = 12.5 (125,
    // scale 1) the factor is 1000 + 125 = 1125 with scale 3, that is 1.125; for p = -10 it is 100
    // - 10 = 90 with scale 2, that is 0.90.
    const decimale::Numero n = decimale::Normalizzato(p);
    const decimale::Numero fattore{decimale::Potenza10(n.scala + 2) + n.cifre, n.scala + 2};
    try {
        return decimale::Normalizzato(decimale::Prodotto(x, fattore));
    } catch (const std::overflow_error&) {
        // Second attempt after an overflow, with both factors brought to 18 decimals; a number
        // that cannot be rescaled goes in as it is. If this product overflows too, the exception
        // reaches the caller.
        const auto corto = [](const decimale::Numero& v) {
            const auto r = decimale::Riscala(v, 18, decimale::Regola::MetaLontanoDaZero);
            return r ? decimale::Numero{*r, 18} : v;
        };
        return decimale::Normalizzato(decimale::Prodotto(corto(x), corto(fattore)));
    }
}

decimale::Numero PrezzoFascia(bool logicaRicarico, const decimale::Numero& percentuale, const decimale::Numero& netto,
                              const decimale::Numero& listino, const decimale::Numero& aliquota)
{
    // A discount is a mark-up with its sign turned. Under mark-up logic a cost of 50 with 20 %
    // gives 60; under discount logic a list price of 80 with 25 % also gives 60, and 22 % VAT then
    // makes 73.2. The default rate of 0 multiplies by 1 and changes nothing.
    const decimale::Numero prezzo = logicaRicarico ? ConPercento(netto, percentuale)
                                                   : ConPercento(listino, decimale::Numero{-percentuale.cifre, percentuale.scala});
    return ConPercento(prezzo, aliquota);
}

void RifiutaPrezzoFuoriMisura(const QString& codice)
{
    throw RifiutoOperazione(QStringLiteral("Impossibile calcolare il prezzo di vendita dell'articolo \"") + codice
                            + QStringLiteral("\": i costi o le percentuali registrati per l'articolo sono fuori dai limiti "
                                             "ammessi."));
}

bool LogicaRicarico(const Contesto& c) { return c.Opzioni.LogicaCalcoloPrezzoDiVendita != u"S"; }

decimale::Numero ArrotondaPrezzoVendita(Contesto& c, const decimale::Numero& prezzo)
{
    int decimali = 0;
    switch (c.Opzioni.ArrotondamentoPrezziVendita) {
    case 2:
        decimali = 1;
        break;
    case 3:
        decimali = 0;
        break;
    default:
        // 1, and any value outside the list as the settings file may hold it: the default, no
        // rounding. The options window shows such a value as nothing chosen and keeps it.
        return prezzo;
    }
    // With option 2 a price of 12.35 becomes 12.4; with option 3 it becomes 12, and 12.5 becomes
    // 13. A price that cannot be rescaled is returned unrounded.
    const auto cifre = decimale::Riscala(prezzo, decimali, decimale::Regola::MetaLontanoDaZero);
    return cifre ? decimale::Normalizzato(decimale::Numero{*cifre, decimali}) : prezzo;
}

QString CalcolaPrezzoVendita(Contesto& c, const QVariant& ricarico, const QVariant& costo, const QVariant& listino,
                             const QString& codiceIva, bool formattato)
{
    // A blank code means no VAT, and an unknown one counts as rate 0. VAT is added before
    // rounding, and the order matters: 10.35 with 22 % is 12.627 and rounds to 12.6 at one
    // decimal, whereas rounding first would give 10.4, then 12.688 and 12.7.
    const decimale::Numero aliquota =
        modTesto::StringaVuota(codiceIva) ? decimale::Numero{} : Esatto(RigaIva(c.Db(), QStringLiteral("Aliquota"), codiceIva));
    const decimale::Numero prezzo = ArrotondaPrezzoVendita(
        c, PrezzoFascia(LogicaRicarico(c), Esatto(ricarico), Esatto(costo), Esatto(listino), aliquota));
    if (formattato)
        return modTesto::FormattaPrezzo(c, prezzo, c.Opzioni.MonetaDefault);
    return decimale::Testo(prezzo.cifre, prezzo.scala, false);
}

// ---- VAT codes, cost centres, VAT progressives ----

double AliquotaIva(db::Connessione& c, const QString& codice) { return Numero(RigaIva(c, QStringLiteral("Aliquota"), codice)); }

QString DescrizioneIva(db::Connessione& c, const QString& codice) { return NullAStringa(RigaIva(c, QStringLiteral("Descrizione"), codice)); }

int PercentualeDetraibile(db::Connessione& c, const QString& codice)
{
    // The separate probe is what tells a missing code (-1) from a registered one whose PercDetr is
    // Null, which gives 0.
    if (!EsisteIva(c, codice))
        return -1;
    return RigaIva(c, QStringLiteral("PercDetr"), codice).toInt();
}

bool CodiceIvaReverseCharge(db::Connessione& c, const QString& codice)
{
    // A missing code or a Null column reads as empty text and so gives false.
    return NullAStringa(RigaIva(c, QStringLiteral("ReverseCharge"), codice)).compare(u"S", Qt::CaseInsensitive) == 0;
}

bool EsisteCodiceIva(db::Connessione& c, const QString& codice, Esiti* avvisi)
{
    if (EsisteIva(c, codice))
        return true;
    // A blank code gets the notice too, unlike in EsisteCentroDiCosto and EsisteProgressivoIva,
    // where a blank is answered false in silence.
    if (avvisi)
        avvisi->Avvisa(QStringLiteral("Codice IVA non registrato"));
    return false;
}

bool EsisteCentroDiCosto(db::Connessione& c, const QString& cdc, Esiti* avvisi)
{
    if (modTesto::StringaVuota(cdc))
        return false;
    if (Esiste(c, QStringLiteral("SELECT 1 FROM TabellaCDC WHERE CDC = ?"), {cdc}))
        return true;
    if (avvisi)
        avvisi->Avvisa(QStringLiteral("Centro di costo non registrato"));
    return false;
}

QString DescrizioneCentroDiCosto(db::Connessione& c, const QVariant& cdc)
{
    if (cdc.isNull())
        return QString();
    return NullAStringa(c.Valore(QStringLiteral("SELECT Descrizione FROM TabellaCDC WHERE CDC = ?"), {cdc}));
}

bool EsisteProgressivoIva(db::Connessione& c, int annoIva, const QString& progressivo, const QString& tipoIva,
                          int registro, Esiti* avvisi)
{
    if (modTesto::StringaVuota(progressivo))
        return false;
    // Text that is not a whole number runs no query but still gets the notice, just like a number
    // that is not registered.
    const auto p = Chiave(progressivo);
    if (p && Esiste(c, QStringLiteral("SELECT 1 FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND TipoIVA = ? "
                                      "AND NRegistroIVA = ? AND progrIVA = ? LIMIT 1"),
                    {annoIva, tipoIva, registro, *p}))
        return true;
    if (avvisi)
        avvisi->Avvisa(QStringLiteral("Progressivo IVA non registrato"));
    return false;
}

}  // namespace modLetture
