/*
 * Builds the journal query, reads its rows into one reused RigaLibro, and lays out the print
 * columns. The field positions of SqlRighe are the contract that ties it together: the numbers in
 * Successiva and the campi values given to TracciatoArticolo both index that SELECT list, so a
 * field added or moved there must be changed in all three places. A reader calls Esegui with the
 * bound values, then Successiva until it returns false, taking each row from Riga or straight from
 * Cursore.
 */
#include "accounting/RigheGiornale.h"

#include "accounting/ValoriDb.h"

namespace modLibroGiornale {

// `dove` and `ordine` are spliced in as SQL text after fixed WHERE and ORDER BY words, so neither
// may be empty; values for placeholders in them go through LettoreRighe::Esegui.
QString SqlRighe(const QString& dove, const QString& ordine, bool conCDC)
{
    QString sql = QStringLiteral(
        "SELECT GiornaleTestata.idTestata, GiornaleTestata.DataArticolo, GiornaleTestata.DataCompetenza, "
        "GiornaleTestata.Descrizione, GiornaleRighe.idConto, GiornaleRighe.ImportoDare, GiornaleRighe.ImportoAvere, "
        "GiornaleRighe.ImportoDareEuro, GiornaleRighe.ImportoAvereEuro, PianoConti.Descrizione, PianoConti.ClienteFornitore, "
        "CliFor_Righe.nomeAbituale, PrimanotaDocumenti.idPrimanota, PrimanotaDocumenti.DataDocumento, "
        "PrimanotaDocumenti.NDocumento, PrimanotaDocumenti.progrIVA, CliFor.nomeAbituale, GiornaleRighe.Descrizione, "
        "GiornaleRighe.CDC");
    // The two NULLs keep the list at 21 fields, so positions 19 and 20 exist with or without the
    // cost centre join.
    sql += conCDC ? QStringLiteral(", TabellaCDC.CDC, TabellaCDC.Descrizione") : QStringLiteral(", NULL, NULL");
    // The inner joins drop a row whose account is not in PianoConti, while the left joins keep
    // rows without party or registration. CliFor is joined twice: as CliFor_Righe for the row's
    // own party, and plainly for the registration's.
    sql += QStringLiteral(
        " FROM GiornaleRighe INNER JOIN GiornaleTestata ON GiornaleTestata.idTestata = GiornaleRighe.idTestata "
        "INNER JOIN PianoConti ON PianoConti.idConto = GiornaleRighe.idConto "
        "LEFT JOIN CliFor AS CliFor_Righe ON CliFor_Righe.idCliFor = GiornaleRighe.IdClifor "
        "LEFT JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idPrimanota = GiornaleTestata.idPrimanota "
        "LEFT JOIN CliFor ON CliFor.idCliFor = PrimanotaDocumenti.IdClifor");
    if (conCDC)
        sql += QStringLiteral(" LEFT JOIN TabellaCDC ON TabellaCDC.CDC = GiornaleRighe.CDC");
    return sql + QStringLiteral(" WHERE ") + dove + QStringLiteral(" ORDER BY ") + ordine;
}

LettoreRighe::LettoreRighe(db::Connessione& c, const QString& dove, const QString& ordine, bool conCDC,
                           const ValutaEsercizio& valuta)
    : m_cursore(c, SqlRighe(dove, ordine, conCDC)), m_valuta(valuta), m_conCDC(conCDC)
{
}

void LettoreRighe::Esegui(const QVariantList& valori) { m_cursore.Esegui(valori); }

bool LettoreRighe::Successiva()
{
    if (!m_cursore.Successiva())
        return false;
    const db::Cursore& k = m_cursore;
    // The same object is refilled for every row, so each field has to be assigned here or it would
    // keep the previous row's value. A caller that needs a row after the next call must copy it.
    RigaLibro& r = m_riga;
    r.idTestata = k.Intero(0);
    r.DataArticolo = contabilita::DataDaDb(k.Valore(1));
    r.DataCompetenza = contabilita::DataDaDb(k.Valore(2));
    r.DescrizioneArticolo = k.Testo(3);
    r.idConto = k.Testo(4);
    r.DescrizioneConto = k.Testo(9);
    r.ClienteFornitore = k.Testo(10);
    r.NomeCliForRiga = k.Testo(11);
    // Taken from the joined PrimanotaDocumenti, so it is false when the article has no matching
    // registration. The flag keeps Null apart from a number, as ConProgrIVA does below.
    r.ConRegistrazione = !k.Nullo(12);
    r.idPrimanota = k.Intero(12);
    r.DataDocumento = contabilita::DataDaDb(k.Valore(13));
    r.NDocumento = k.Testo(14);
    r.ConProgrIVA = !k.Nullo(15);
    r.ProgrIVA = k.Intero(15);
    r.NomeCliForRegistrazione = k.Testo(16);
    r.DescrizioneRiga = k.Testo(17);
    r.CDC = k.Testo(18);
    // Field 19 is the code found in TabellaCDC, field 18 the one written on the row: a row with a
    // code unknown to the table has CDC filled and this flag false.
    r.CDCInTabella = m_conCDC && !k.Nullo(19);
    r.DescrizioneCDC = k.Testo(20);
    // Needs DataCompetenza, so it must follow its assignment above.
    r.InLire = m_valuta.RigaInLire(r.DataCompetenza);
    // Lire rows and lire years print the lire columns, every other row the euro ones.
    const bool colonneLire = r.InLire || m_valuta.Moneta == QLatin1String("L");
    // A lire row in a euro year reads fields 5 and 6; a row that is not in lire reads 7 and 8 in
    // that same year.
    r.Dare = Importo::DaDecimillesimi(k.Intero(colonneLire ? 5 : 7));
    r.Avere = Importo::DaDecimillesimi(k.Intero(colonneLire ? 6 : 8));
    return true;
}

TracciatoArticolo::TracciatoArticolo(bool numerato) : m_numerato(numerato)
{
    using modStampa::Allinea;
    using modStampa::Formato;
    // Must stay the first column added, because Scrivi addresses it as m_t[0]. It has no Campo:
    // the number comes from the caller, not from the cursor.
    if (numerato)
        m_t.Aggiungi({.Titolo = QStringLiteral("N."), .Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero});
    m_t.Aggiungi({.Titolo = QStringLiteral("Data reg."), .Larghezza = 10, .Tipo = Formato::Data, .Campo = campi::DataArticolo});
    m_t.Aggiungi({.Titolo = QStringLiteral("Data comp."), .Larghezza = 10, .Tipo = Formato::Data, .Campo = campi::DataCompetenza});
    m_t.Aggiungi({.Titolo = QStringLiteral("IVA"), .Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero,
                  .Campo = campi::ProgrIVA});
    m_t.Aggiungi({.Titolo = QStringLiteral("N. Doc."), .Larghezza = 10, .Campo = campi::NDocumento});
    m_t.Aggiungi({.Titolo = QStringLiteral("Data doc."), .Larghezza = 10, .Tipo = Formato::Data, .Campo = campi::DataDocumento});
    m_t.Aggiungi({.Titolo = QStringLiteral("Descrizione"), .Larghezza = 40, .Campo = campi::DescrizioneArticolo});
}

void TracciatoArticolo::Scrivi(modStampa::Impaginatore& righe, const db::Cursore& k, qint32 numero) const
{
    if (m_numerato)
        righe.Numero(m_t[0], numero);
    righe.RigaDalCursore(m_t, k);
}

TracciatoRighe::TracciatoRighe(int scostamento, int decimali)
{
    using modStampa::Allinea;
    using modStampa::Formato;
    // With `scostamento` 0 the account starts at column 39, with 6 at column 45. The indexes
    // returned by Aggiungi are kept so that Totali and the callers can reach the columns without
    // knowing their order.
    Conto = t.Aggiungi({.Larghezza = 11, .Inizio = 39 + scostamento, .Intera = true});
    Descrizione = t.Aggiungi({.Larghezza = 45});
    Dare = t.Aggiungi({.Titolo = QStringLiteral("Dare"), .Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::ImportoNoZero,
                       .Decimali = decimali});
    Avere = t.Aggiungi({.Titolo = QStringLiteral("Avere"), .Larghezza = 15, .Allineamento = Allinea::Destra,
                        .Tipo = Formato::ImportoNoZero, .Decimali = decimali});
}

// The totals go in the Dare and Avere columns of the rows, so they line up beneath them; only the
// label's position and the decimals are chosen per call.
void TracciatoRighe::Totali(modStampa::Impaginatore& righe, const QString& etichetta, int colonna, const Importo& dare,
                            const Importo& avere, int decimali) const
{
    righe.Testo({.Inizio = colonna, .Intera = true}, etichetta);
    righe.Importo(t[Dare], dare, decimali);
    righe.Importo(t[Avere], avere, decimali);
    righe.ScriviRigaLibera();
}

// In Qt formats MM is the month and mm the minutes, so the capitals matter: 5 March 2024 gives
// 05/03/2024.
QString DataStampa(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace modLibroGiornale
