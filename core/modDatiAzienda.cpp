/*
 * Reads, checks and writes back the firm's single row of settings. Leggi fills the values and
 * keeps a second copy of them; Valida is run on the edited values; Scrivi compares that copy with
 * the row as it is now, refuses if they differ, and updates the columns; Applica then makes the
 * written values the new copy. Reading and writing share one column list whose order ties names,
 * values and positions together. Blank boxes are held as empty optionals, Null ids or -1 and
 * turned into their stored form only when written.
 */
#include "core/modDatiAzienda.h"

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Decimale.h"

namespace modDatiAzienda {

namespace {

// The order is a contract: Valori lists its values in the same order and LeggiValori reads them by
// position, from 0 for RagioneSociale1 to 29 for ContoSpeseTrasporto. A column added or moved here
// has to be added or moved in both, or values land in the wrong columns without any error.
const QStringList& Colonne()
{
    static const QStringList c = {
        "RagioneSociale1", "RagioneSociale2", "PartitaIVA", "Indirizzo", "cap", "Citta", "Provincia", "IVAProRata",
        "NRegistriIVA", "NRegistroIVAProRata", "IVATrimestraleMensile", "ModelloFatturazione", "ModelloNotaAccredito",
        "BollatiNonPreintestati", "IntestazioneGiornale", "IntestazioneIvaAcquisti", "IntestazioneIvaVendite",
        "IntestazioneCorrispettivi", "ReverseCharge", "RCRegIva", "RCidConto", "RCidCliFor", "RCidContoCliente",
        "RCidContoIvaVendite", "RCDescrVendita", "RCDescrVenditaIncasso", "RCDescrSenzaIva", "CodIVASpBancEsenti",
        "ContoSpeseBancarie", "ContoSpeseTrasporto"};
    return c;
}

// No id stays a null QVariant both ways, so it is stored as Null and not as 0.
QVariant Id(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toLongLong()); }
// A blank account code is stored as Null, not as an empty text.
QVariant TestoONull(const QString& t) { return modTesto::StringaVuota(t) ? QVariant() : QVariant(t); }
QString SiNo(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

// The values in the order of Colonne(), as they are stored.
QVariantList Valori(const ValoriDatiAzienda& d)
{
    // Blank numbers go in as 0, which LeggiValori turns back into blank, except for NRegistriIVA,
    // where a stored 0 is read as 0.
    return {d.RagioneSociale1,
            d.RagioneSociale2,
            d.PartitaIVA,
            d.Indirizzo,
            d.cap,
            d.Citta,
            d.Provincia,
            d.IVAProRata.value_or(0),
            d.NRegistriIVA.value_or(0),
            d.NRegistroIVAProRata.value_or(0),
            d.IVATrimestraleMensile,
            Id(d.ModelloFatturazione),
            Id(d.ModelloNotaAccredito),
            SiNo(d.BollatiNonPreintestati),
            d.IntestazioneGiornale,
            d.IntestazioneIvaAcquisti,
            d.IntestazioneIvaVendite,
            d.IntestazioneCorrispettivi,
            SiNo(d.ReverseCharge),
            d.RCRegIva.value_or(0),
            TestoONull(d.RCidConto),
            d.RCidCliFor < 0 ? QVariant() : QVariant(d.RCidCliFor),
            TestoONull(d.RCidContoCliente),
            TestoONull(d.RCidContoIvaVendite),
            d.RCDescrVendita,
            d.RCDescrVenditaIncasso,
            d.RCDescrSenzaIva,
            Id(d.CodIVASpBancEsenti),
            TestoONull(d.ContoSpeseBancarie),
            TestoONull(d.ContoSpeseTrasporto)};
}

QString SelectColonne() { return QStringLiteral("SELECT ") + Colonne().join(QStringLiteral(", ")) + QStringLiteral(" FROM DatiAzienda"); }

Esiti Rifiuto(const QString& messaggio, const QString& campo)
{
    Esiti e;
    e.Rifiuta(messaggio, campo);
    return e;
}

}  // namespace

std::optional<DatiAzienda> DatiAzienda::Leggi(Contesto& c, const Chiave&)
{
    // The values read are stored twice: as the editable base part and as m_letti, which editing
    // does not touch and which Scrivi compares with the row.
    const auto valori = LeggiValori(c.Db());
    if (!valori)
        return std::nullopt;
    DatiAzienda d;
    static_cast<ValoriDatiAzienda&>(d) = *valori;
    d.m_letti = valori;
    return d;
}

std::optional<ValoriDatiAzienda> DatiAzienda::LeggiValori(db::Connessione& c)
{
    // Should the table hold more than one row, the lowest id is taken, the same one the UPDATE in
    // Scrivi picks with MIN.
    const auto righe = c.Righe(SelectColonne() + QStringLiteral(" ORDER BY idDatiAzienda LIMIT 1"));
    if (righe.isEmpty())
        return std::nullopt;
    const QVariantList& r = righe.first();
    const auto testo = [&r](int i) { return r.at(i).toString(); };
    // A Null converts to 0, so Null and 0 both come out as blank.
    const auto numero = [&r](int i) -> std::optional<int> {
        const int n = r.at(i).toInt();
        return n == 0 ? std::nullopt : std::optional<int>(n);
    };
    ValoriDatiAzienda d;
    d.RagioneSociale1 = testo(0);
    d.RagioneSociale2 = testo(1);
    d.PartitaIVA = testo(2);
    d.Indirizzo = testo(3);
    d.cap = testo(4);
    d.Citta = testo(5);
    d.Provincia = testo(6);
    const double proRata = r.at(7).toDouble();
    d.IVAProRata = proRata == 0 ? std::nullopt : std::optional<double>(proRata);
    // Unlike the other numbers a stored 0 is kept here, so that Valida can tell a missing count
    // from an unacceptable one.
    d.NRegistriIVA = r.at(8).isNull() ? std::nullopt : std::optional<int>(r.at(8).toInt());
    d.NRegistroIVAProRata = numero(9);
    // Anything but "M", a Null included, is read as quarterly. The next write then stores "T" in
    // its place.
    d.IVATrimestraleMensile = testo(10) == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("T");
    d.ModelloFatturazione = Id(r.at(11));
    d.ModelloNotaAccredito = Id(r.at(12));
    d.BollatiNonPreintestati = testo(13) == QLatin1String("S");
    d.IntestazioneGiornale = testo(14);
    d.IntestazioneIvaAcquisti = testo(15);
    d.IntestazioneIvaVendite = testo(16);
    d.IntestazioneCorrispettivi = testo(17);
    d.ReverseCharge = testo(18) == QLatin1String("S");
    d.RCRegIva = numero(19);
    d.RCidConto = testo(20);
    // Null becomes -1, and Valori turns any negative id back into Null.
    d.RCidCliFor = r.at(21).isNull() ? -1 : r.at(21).toInt();
    d.RCidContoCliente = testo(22);
    d.RCidContoIvaVendite = testo(23);
    d.RCDescrVendita = testo(24);
    d.RCDescrVenditaIncasso = testo(25);
    d.RCDescrSenzaIva = testo(26);
    d.CodIVASpBancEsenti = Id(r.at(27));
    d.ContoSpeseBancarie = testo(28);
    d.ContoSpeseTrasporto = testo(29);
    return d;
}

QString TestoNumero(const QVariant& valore)
{
    // A Null is tested first, then 0, so both give an empty box.
    if (valore.isNull() || valore.toDouble() == 0)
        return QString();
    // When the double has no decimal form, the variant's own text is shown instead.
    const auto n = decimale::DaDouble(valore.toDouble());
    if (!n)
        return valore.toString();
    const decimale::Numero normale = decimale::Normalizzato(*n);
    return decimale::Testo(normale.cifre, normale.scala, false);
}

bool PartitaIvaAccettabile(const QString& testo)
{
    const QString t = testo.trimmed();
    // The length test limits the tax code to its 16-character form; a VAT number is tried first.
    return t.isEmpty() || modTesto::PartitaIvaValida(t) || (t.size() == 16 && modTesto::CodiceFiscaleValido(t));
}

Esiti DatiAzienda::Valida(Contesto& ctx, Domande& domande) const
{
    // Each check returns at once, so the order below decides which message the user sees first.
    // Later checks rely on earlier ones: once past the register count, n is known to be from 1 to
    // MassimoRegistriIVA and serves as the upper limit for the other register numbers.
    db::Connessione& c = ctx.Db();
    if (!PartitaIvaAccettabile(PartitaIVA))
        return Rifiuto(QStringLiteral("Partita I.V.A. non corretta"), QStringLiteral("txtPIva"));

    const QString registri = QStringLiteral("txtNRegistriIVA");
    if (!NRegistriIVA)
        return Rifiuto(QStringLiteral("Numero di registri I.V.A. mancante"), registri);
    const int n = *NRegistriIVA;
    if (n > MassimoRegistriIVA)
        return Rifiuto(QStringLiteral("Il numero di registri I.V.A. è troppo grande: il valore massimo é ") + QString::number(MassimoRegistriIVA),
                registri);
    if (n < 1)
        return Rifiuto(QStringLiteral("Il numero di registri I.V.A. non è accettabile"), registri);

    const QString registroProRata = QStringLiteral("txtNRegistroIVAProRata");
    const QString proRataErrato = QStringLiteral("Il numero del registro I.V.A. per il prorata non è corretto");
    // A register is required only when there is a pro rata, but one that is filled in is checked
    // by the next test even without a pro rata.
    if (IVAProRata && *IVAProRata != 0 && !NRegistroIVAProRata)
        return Rifiuto(QStringLiteral("Il numero del registro I.V.A. per il prorata è mancante"), registroProRata);
    // With 2 registers, 1 and 2 are accepted and 3 is refused.
    if (NRegistroIVAProRata && (*NRegistroIVAProRata < 1 || *NRegistroIVAProRata > n))
        return Rifiuto(proRataErrato, registroProRata);

    // Asked only when the user touched the count and left it at something other than 1, the
    // ordinary case. An answer that stops the save returns here, before the reverse-charge checks.
    if (RegistriCambiati && n != 1) {
        const QString crlf = QStringLiteral("\r\n");
        Esiti e;
        if (!e.Chiedi(domande,
                      QStringLiteral("Il numero di registri I.V.A. è stato modificato: questa è una situazione poco comune e va "
                                     "impostata solo se l'operatore è pienamente al corrente delle conseguenze. E' possibile ottenere "
                                     "informazioni premendo il pulsante ?.")
                          + crlf + crlf + QStringLiteral("Sei sicuro di voler proseguire?"),
                      registri))
            return e;
    }

    // These fields matter only with reverse charge on. With it off they are not checked, but
    // Scrivi still stores whatever they hold.
    if (ReverseCharge) {
        const QString impostazioni = QStringLiteral("cmdImpostazioni");
        if (!RCRegIva)
            return Rifiuto(QStringLiteral("Numero registro I.V.A. reverse charge mancante"), impostazioni);
        if (*RCRegIva < 1 || *RCRegIva > n)
            return Rifiuto(QStringLiteral("Il numero del registro I.V.A. reverse charge non è corretto"), impostazioni);
        // Split into two lists so that the client, which is a number and not a text, is checked
        // between them and the messages keep their order.
        const std::pair<const QString*, const char*> vuoti[] = {
            {&RCidConto, "Contro transitorio ricavi reverse charge mancante"},
            {&RCidContoCliente, "Contro cliente reverse charge mancante"},
        };
        for (const auto& [valore, messaggio] : vuoti)
            if (modTesto::StringaVuota(*valore))
                return Rifiuto(QString::fromUtf8(messaggio), impostazioni);
        if (RCidCliFor < 0)
            return Rifiuto(QStringLiteral("Cliente reverse charge mancante"), impostazioni);
        const std::pair<const QString*, const char*> descrizioni[] = {
            {&RCidContoIvaVendite, "Contro I.V.A. vendite per reverse charge mancante"},
            {&RCDescrVendita, "Descrizione registrazione I.V.A. vendite reverse charge mancante"},
            {&RCDescrVenditaIncasso, "Descrizione incasso I.V.A. vendite reverse charge mancante"},
            {&RCDescrSenzaIva, "Descrizione registrazione senza I.V.A. vendite reverse charge mancante"},
        };
        for (const auto& [valore, messaggio] : descrizioni)
            if (modTesto::StringaVuota(*valore))
                return Rifiuto(QString::fromUtf8(messaggio), impostazioni);
    }

    if (!CodIVASpBancEsenti.isNull()) {
        // The code is for exempt bank charges, so a code whose rate is, say, 22 is refused.
        const QVariant aliquota = c.Valore(QStringLiteral("SELECT Aliquota FROM TabellaIVA WHERE idTabIVA = ?"), {CodIVASpBancEsenti});
        if (aliquota.toDouble() != 0)
            return Rifiuto(QStringLiteral("Il codice I.V.A. per spese bancarie esenti in fattura deve avere aliquota uguale a zero"),
                    QStringLiteral("cmbCodIVASpBancEsenti"));
    }
    return {};
}

DatiAzienda::Scritto DatiAzienda::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    // The row must still hold what the window showed.
    const std::optional<ValoriDatiAzienda> ora = s.Passo([&s] { return LeggiValori(s.Connessione()); });
    // No row at all means it was deleted after the window read it.
    if (!ora)
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    // All the window's columns are compared, not only the edited ones, so a change made by another
    // user to any of them stops the write. A record that was never read is compared with the
    // default values, and so passes only if the row still holds those.
    if (!(*ora == m_letti.value_or(ValoriDatiAzienda())))
        throw db::ErroreDb(db::ErrRecordModificato, db::DescrizioneErrore(db::ErrRecordModificato));
    // Builds "RagioneSociale1 = ?, RagioneSociale2 = ?, ..." from the same list that orders the
    // values bound below.
    QStringList assegnazioni;
    for (const QString& c : Colonne())
        assegnazioni << c + QStringLiteral(" = ?");
    s.Esegui(QStringLiteral("UPDATE DatiAzienda SET ") + assegnazioni.join(QStringLiteral(", "))
                 + QStringLiteral(" WHERE idDatiAzienda = (SELECT MIN(idDatiAzienda) FROM DatiAzienda)"),
             Valori(*this));
    // Read back instead of copying this object: the row holds the stored forms, for instance 0
    // read as blank, and the next comparison is made against a row read the same way.
    return {Chiave{}, *LeggiValori(s.Connessione())};
}

void DatiAzienda::Applica(Contesto&, const Scritto& scritto)
{
    // Only the base part is replaced. Clearing RegistriCambiati as well keeps a second OK from
    // asking again about a count already confirmed and saved.
    static_cast<ValoriDatiAzienda&>(*this) = scritto.letti;
    m_letti = scritto.letti;
    RegistriCambiati = false;
}

}  // namespace modDatiAzienda
