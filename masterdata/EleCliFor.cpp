/*
 * Prints the clients or suppliers as a full list or a phone book. ScriviElenco picks the source of
 * the rows, either a recordset handed over by a browse or a query built from the filters. Both
 * sources offer Successiva, Scrivi and Vuoto, so a single template lays out either one. Campo ties
 * the parts together: it is the column index in the query and the index into NomiCampi.
 * Intestazione builds the page header separately, with captions spaced to match the columns the
 * template uses.
 */
#include "masterdata/EleCliFor.h"

#include "core/Contesto.h"
#include "core/RigheElenco.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modRicerche.h"
#include "platform/Cursore.h"
#include "platform/Lettura.h"
#include "platform/Recordset.h"

namespace EleCliFor {

namespace {

using modStampa::ColonnaStampa;
using RigheElenco::Testo;

// The fields the lists print, in the order of the statement's columns.
enum Campo : int {
    // The order must match NomiCampi entry by entry. NumeroCampi stays last because its value is
    // the number of fields.
    cNome, cRagione1, cRagione2, cIndirizzo, cIndirizzo2, cCap, cCitta, cProvincia, cPartitaIva,
    cCodiceFiscale, cTipo, cTelefono1, cTelefono2, cFax, cEMail, NumeroCampi
};
constexpr const char* NomiCampi[NumeroCampi] = {
    "nomeAbituale", "RagioneSociale1", "RagioneSociale2", "Indirizzo", "Indirizzo2", "cap", "Citta", "Provincia",
    "PartitaIVA", "CodiceFiscale", "Tipo", "Telefono1", "Telefono2", "Fax", "E-Mail"};

// The phone book's last column starts at 69 and is 20 wide, so it ends at 88. In the full list the
// e-mail starts at 107, which leaves it 27 characters up to 133.
int Lunghezza(Forma forma) { return forma == Forma::Completo ? 133 : 88; }

// Both words take nine characters, so the title has the same length for either register.
QString Parola(const QString& tipo) { return tipo == u"C" ? QStringLiteral("CLIENTI  ") : QStringLiteral("FORNITORI"); }

// The rows of the statement, through the cursor.
struct DalCursore {
    // Held by reference: the cursor must already be executed and must outlive this object.
    db::Cursore& k;
    bool Successiva() { return k.Successiva(); }
    void Scrivi(modStampa::Impaginatore& r, const ColonnaStampa& c, Campo campo) const { r.Testo(c, k, campo); }
    bool Vuoto(Campo campo) const { return k.Testo(campo).trimmed().isEmpty(); }
};

// A copy of the rows a browse shows, in its order.
struct DallaSelezione {
    const db::Recordset& rs;
    int indici[NumeroCampi];
    // Starts before the first row, so Successiva has to be called before any value is read.
    int riga = -1;
    explicit DallaSelezione(const db::Recordset& righe) : rs(righe)
    {
        // Positions are looked up once by name, since a browse may have its columns in another
        // order. A field it lacks gets a negative index and prints as empty text.
        for (int i = 0; i < NumeroCampi; ++i)
            indici[i] = rs.IndiceCampo(QLatin1String(NomiCampi[i]));
    }
    bool Successiva() { return ++riga < rs.RecordCount(); }
    QString Valore(Campo campo) const { return indici[campo] < 0 ? QString() : rs.Riga(riga).at(indici[campo]).toString(); }
    void Scrivi(modStampa::Impaginatore& r, const ColonnaStampa& c, Campo campo) const { r.Testo(c, Valore(campo)); }
    bool Vuoto(Campo campo) const { return Valore(campo).trimmed().isEmpty(); }
};

template <class Righe>
void Scrivi(modStampa::Impaginatore& righe, Righe& sorgente, Forma forma)
{
    if (forma == Forma::Rubrica) {
        // Positions count from 1 and leave one blank between columns: the name fills 1 to 25 and
        // the first phone starts at 27.
        const ColonnaStampa nome = Testo(1, 25), tel1 = Testo(27, 20), tel2 = Testo(48, 20), fax = Testo(69, 20);
        while (sorgente.Successiva()) {
            // A party with no phone and no fax takes no line at all. Text made only of spaces
            // counts as none.
            if (sorgente.Vuoto(cTelefono1) && sorgente.Vuoto(cTelefono2) && sorgente.Vuoto(cFax))
                continue;
            sorgente.Scrivi(righe, nome, cNome);
            sorgente.Scrivi(righe, tel1, cTelefono1);
            sorgente.Scrivi(righe, tel2, cTelefono2);
            sorgente.Scrivi(righe, fax, cFax);
            righe.ScriviRiga();
        }
        return;
    }
    // The columns serve three stacked lines. The one at 89 holds the first phone, the second phone
    // and then the fax, while postcode, city and province share the space under the address.
    const ColonnaStampa nome = Testo(1, 25), ragione = Testo(27, 30), indirizzo = Testo(58, 30), telefono = Testo(89, 17),
                        eMail = Testo(107), primo = Testo(1), tipo = Testo(27, 5), cap = Testo(58, 5), citta = Testo(64),
                        provincia = Testo(86);
    while (sorgente.Successiva()) {
        sorgente.Scrivi(righe, nome, cNome);
        sorgente.Scrivi(righe, ragione, cRagione1);
        sorgente.Scrivi(righe, indirizzo, cIndirizzo);
        sorgente.Scrivi(righe, telefono, cTelefono1);
        sorgente.Scrivi(righe, eMail, cEMail);
        righe.ScriviRiga();
        sorgente.Scrivi(righe, primo, cPartitaIva);
        sorgente.Scrivi(righe, ragione, cRagione2);
        sorgente.Scrivi(righe, indirizzo, cIndirizzo2);
        sorgente.Scrivi(righe, telefono, cTelefono2);
        righe.ScriviRiga();
        sorgente.Scrivi(righe, primo, cCodiceFiscale);
        sorgente.Scrivi(righe, tipo, cTipo);
        sorgente.Scrivi(righe, cap, cCap);
        sorgente.Scrivi(righe, citta, cCitta);
        sorgente.Scrivi(righe, provincia, cProvincia);
        sorgente.Scrivi(righe, telefono, cFax);
        righe.ScriviRiga();
        // No field is set before this second call, so it leaves a blank line between parties.
        righe.ScriviRiga();
    }
}

}  // namespace

std::optional<Forma> FormaDaCodice(const QString& codice)
{
    // The match is exact: a lower-case "e" gives nothing.
    if (codice == u"E")
        return Forma::Completo;
    if (codice == u"R")
        return Forma::Rubrica;
    return std::nullopt;
}

// "E" is refused here: it marks a party that is in both registers, not a list that can be asked
// for.
bool TipoValido(const QString& tipo) { return tipo == u"C" || tipo == u"F"; }

QString Titolo(const QString& tipo, Forma forma)
{
    // Whatever is not "C" gets the supplier wording, so tipo should have passed TipoValido first.
    const bool clienti = tipo == u"C";
    if (forma == Forma::Completo)
        return clienti ? QStringLiteral("Elenco clienti") : QStringLiteral("Elenco fornitori");
    return clienti ? QStringLiteral("Rubrica telefonica clienti") : QStringLiteral("Rubrica telefonica fornitori");
}

QString ArgomentoGuida(Forma forma)
{
    return forma == Forma::Completo ? QStringLiteral("ElencoCliFor.htm") : QStringLiteral("RubricaTelefonicaCliFor.htm");
}

QStringList Intestazione(Contesto& ctx, const QString& tipo, Forma forma, bool stampante)
{
    const int lunghezza = Lunghezza(forma);
    const QString linea(lunghezza, u'-');
    const QString ditta = RigheElenco::NomeEData(modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), lunghezza);
    if (forma == Forma::Completo) {
        // The captions are spaced by hand to the positions used in Scrivi: 27 for the company
        // name, 58 for the address, 89 for the phone, 107 for the e-mail. Moving a column means
        // changing both places.
        return {ditta,
                linea,
                RigheElenco::Titolo(QStringLiteral("ELENCO ") + Parola(tipo), 53, lunghezza, stampante),
                linea,
                QStringLiteral("Nome abituale             Ragione Sociale                Indirizzo                      Telefono          E-Mail"),
                QStringLiteral("P. I.V.A."),
                QStringLiteral("Cod. fisc.                Tipo                                                          Fax"),
                linea};
    }
    // "Telefoni" at 27 stands over both phone columns, and "Fax" is at 69.
    return {ditta,
            linea,
            RigheElenco::Titolo(QStringLiteral("RUBRICA TELEFONICA ") + Parola(tipo), 32, lunghezza, stampante),
            linea,
            QStringLiteral("Nome abituale             Telefoni                                  Fax"),
            linea};
}

void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file, const Richiesta& r)
{
    modStampa::Impaginatore righe(file);
    // With a selection the register, the names, the type and annullati are all ignored; only forma
    // still counts.
    if (r.selezionati) {
        DallaSelezione sorgente(*r.selezionati);
        Scrivi(righe, sorgente, r.forma);
        return;
    }
    // The names are quoted because "E-Mail" contains a hyphen, which unquoted SQL would take as a
    // minus.
    QStringList colonne;
    for (const char* nome : NomiCampi)
        colonne << QLatin1Char('"') + QLatin1String(nome) + QLatin1Char('"');
    QString sql = QStringLiteral("SELECT ") + colonne.join(u',') +
                  QStringLiteral(" FROM CliFor WHERE (ClienteOFornitore = ? OR ClienteOFornitore = 'E')");
    // Values are bound by position, so each condition below must append its text and its value
    // together.
    QVariantList valori{r.tipo};
    if (!r.tipoCliFor.trimmed().isEmpty()) {
        // The final % is added after the escaping, so it stays a wildcard while the typed text is
        // matched as it is. The doubled backslash reaches the SQL as one.
        sql += QStringLiteral(" AND Tipo LIKE ? ESCAPE '\\'");
        valori << modRicerche::EscapeLike(r.tipoCliFor) + u'%';
    }
    if (!r.nomeIniziale.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND NomeAbituale >= ?");
        valori << r.nomeIniziale;
    }
    if (!r.nomeFinale.trimmed().isEmpty()) {
        // Names beginning with the last name are in the range too.
        sql += QStringLiteral(" AND NomeAbituale <= ?");
        // With "BI" as the last name the limit is "BIzz": "BIANCHI" is in the range and "BO" is
        // not.
        valori << r.nomeFinale + QStringLiteral("zz");
    }
    if (!r.annullati)
        sql += QStringLiteral(" AND NOT Annullato");
    sql += QStringLiteral(" ORDER BY NomeAbituale");
    // Declared before the cursor, so it is destroyed after it and covers the whole reading of the
    // rows.
    db::Lettura lettura(ctx.Db());
    db::Cursore k(ctx.Db(), sql);
    k.Esegui(valori);
    DalCursore sorgente{k};
    Scrivi(righe, sorgente, r.forma);
}

}  // namespace EleCliFor
