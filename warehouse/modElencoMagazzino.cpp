/*
 * Builds the filter, bound values and order of an article list and queries the register with them.
 * Tutti, SelezioneRapida and RicercaAvanzata gather conditions in a Parti and close it into an
 * Elenco, which Sql, Vuoto and Codici turn into different statements. The filter contains question
 * marks, so it must run with the values of the same Elenco. EliminaArticolo stands apart and
 * removes a single article.
 */
#include "warehouse/modElencoMagazzino.h"

#include "core/modErroriCondivisione.h"
#include "platform/Messaggi.h"
#include "core/modRicerche.h"
#include "platform/Database.h"

namespace modElencoMagazzino {

namespace {

// Negative stock passes as well, unlike the > 0 test of the article reports.
const QString SoloPresenti = QStringLiteral("Giacenza <> 0");

// Each condition is added together with its values, which keeps them in the order of the question
// marks.
struct Parti {
    QStringList condizioni;
    QVariantList valori;
    void Aggiungi(const modRicerche::Condizione& c)
    {
        condizioni << c.sql;
        valori += c.valori;
    }
    // The stock condition binds nothing, so the values stay as they are. With no conditions the
    // filter is empty, which the query functions read as no WHERE.
    Elenco Fine(bool soloPresenti, QStringList ordine) const
    {
        QStringList tutte = condizioni;
        if (soloPresenti)
            tutte << SoloPresenti;
        return Elenco{tutte.join(QStringLiteral(" AND ")), valori, std::move(ordine)};
    }
};

QStringList PerFamiglia() { return {QStringLiteral("Famiglia"), QStringLiteral("Codice")}; }

}  // namespace

Elenco Tutti(bool soloPresenti)
{
    return Parti{}.Fine(soloPresenti, PerFamiglia());
}

// Filled fields are joined with AND, and the last one filled sets the order: code plus description
// sorts by Descrizione, then Codice.
Elenco SelezioneRapida(const QString& codice, const QString& famiglia, const QString& descrizione, bool soloPresenti)
{
    Parti p;
    QStringList ordine = PerFamiglia();
    if (!codice.isEmpty()) {
        p.Aggiungi(modRicerche::IniziaCon(QStringLiteral("Codice"), codice));
        ordine = {QStringLiteral("Codice")};
    }
    if (!famiglia.isEmpty()) {
        p.Aggiungi(modRicerche::IniziaCon(QStringLiteral("Famiglia"), famiglia));
        ordine = PerFamiglia();
    }
    if (!descrizione.isEmpty()) {
        p.Aggiungi(modRicerche::IniziaCon(QStringLiteral("Descrizione"), descrizione));
        ordine = {QStringLiteral("Descrizione"), QStringLiteral("Codice")};
    }
    return p.Fine(soloPresenti, ordine);
}

const QStringList& ColonneRicerca()
{
    static const QStringList colonne = {QStringLiteral("Codice"),      QStringLiteral("Barcode"),      QStringLiteral("Famiglia"),
                                        QStringLiteral("UM"),          QStringLiteral("Descrizione"), QStringLiteral("Collocazione"),
                                        QStringLiteral("Note")};
    return colonne;
}

Elenco RicercaAvanzata(const Ricerca& r)
{
    Parti p;
    for (const Criterio& c : r.criteri) {
        // A column name is pasted into the SQL, where it cannot be a bound value, so it is checked
        // against the fixed list.
        if (!ColonneRicerca().contains(c.colonna))
            Messaggi::ErroreInterno(QStringLiteral("Errore parametro"));
        if (c.testo.isEmpty())
            continue;
        switch (c.confronto) {
        case Confronto::IniziaCon: p.Aggiungi(modRicerche::IniziaCon(c.colonna, c.testo)); break;
        case Confronto::Contiene: p.Aggiungi(modRicerche::Contiene(c.colonna, c.testo)); break;
        case Confronto::UgualeA: p.Aggiungi({c.colonna + QStringLiteral(" = ?"), {c.testo}}); break;
        }
    }
    if (!r.idProduttore.isNull())
        p.Aggiungi({QStringLiteral("idProduttore = ?"), {r.idProduttore}});
    // A null, zero or negative supplier means no filter.
    if (!r.idFornitore.isNull() && r.idFornitore.toLongLong() > 0)
        p.Aggiungi({QStringLiteral("Codice IN (SELECT CodiceArticolo FROM LinkMagazzinoFornitori WHERE IdClifor = ?)"),
                    {r.idFornitore}});
    return p.Fine(r.soloPresenti, PerFamiglia());
}

// The order must not be empty, or the statement would end at ORDER BY; the three builders each set
// one.
QString Sql(const Elenco& e)
{
    QString sql = QStringLiteral("SELECT * FROM Magazzino");
    if (!e.filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + e.filtro;
    return sql + QStringLiteral(" ORDER BY ") + e.ordine.join(QStringLiteral(", "));
}

// One row is enough to decide, so no order is given.
bool Vuoto(db::Connessione& c, const Elenco& e)
{
    QString sql = QStringLiteral("SELECT 1 FROM Magazzino");
    if (!e.filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + e.filtro;
    return c.Righe(sql + QStringLiteral(" LIMIT 1"), e.valori).isEmpty();
}

QStringList Codici(db::Connessione& c, const Elenco& e)
{
    QString sql = QStringLiteral("SELECT Codice FROM Magazzino");
    if (!e.filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + e.filtro;
    QStringList codici;
    for (const QVariantList& r : c.Righe(sql + QStringLiteral(" ORDER BY ") + e.ordine.join(QStringLiteral(", ")), e.valori))
        codici << r.at(0).toString();
    return codici;
}

bool HaDistinta(db::Connessione& c, const QString& codice)
{
    if (codice.isEmpty())
        return false;
    return !c.Righe(QStringLiteral("SELECT 1 FROM DistinteMagazzino WHERE CodPadre = ? LIMIT 1"), {codice}).isEmpty();
}

// The check for components comes before the delete, on the same connection; a delete that touches
// no row means the code does not exist.
Eliminazione EliminaArticolo(modErroriCondivisione::Scrittura& s, const QString& codice)
{
    if (HaDistinta(s.Connessione(), codice))
        return Eliminazione::HaDistinta;
    // The links go with their article (the schema cascades them).
    if (s.Esegui(QStringLiteral("DELETE FROM Magazzino WHERE Codice = ?"), {codice}) == 0)
        return Eliminazione::NonTrovato;
    return Eliminazione::Eliminato;
}

}  // namespace modElencoMagazzino
