/*
 * Brings the fixed rows of a firm's database to the template's and reports a missing weight
 * column. AllineaTabelle runs four jobs under one Transazione and adds up the rows they wrote:
 * three read the template's rows through Fisse, which finds them in Schema, and the fourth fills
 * in Null document currencies. The jobs write only what is missing or differs, so rows already
 * right add nothing to the count. ConvertiCampiValuta writes nothing; its notice depends on
 * running before the alignment adds the missing column.
 */
#include "Aggiornamento/modTabelleFisse.h"

#include "core/Schema.h"
#include "core/TipiDocumento.h"
#include "platform/Database.h"

namespace modTabelleFisse {

namespace {

struct ColonnaValuta {
    const char* tabella;
    const char* colonna;
};

// In the order the conversion has always followed; the weight last.
constexpr ColonnaValuta ColonneValuta[] = {
    {"LinkMagazzinoFornitori", "PrezzoNetto"}, {"Magazzino", "PrezzoListino"}, {"Magazzino", "PrezzoNetto"},
    {"Magazzino", "PMP"},        {"RigheBolle", "Prezzo"},  {"RigheFattAcc", "Prezzo"},
    {"RigheFatture", "Prezzo"},  {"RigheOrdForn", "Prezzo"}, {"RighePreventivi", "Prezzo"},
    {"TestataBolle", "Peso"},
};

// The template's rows of a fixed table, with its values by column name.
class Fisse {
public:
    // Finds the table's description by exact name and throws when there is none, so a constructed
    // Fisse has a non-null m_f and the other methods need not test it.
    explicit Fisse(const QString& tabella)
    {
        for (const Schema::RigheFisse& f : Schema::Righe())
            if (f.tabella == tabella)
                m_f = &f;
        if (!m_f)
            throw db::ErroreDb(db::ErrGenerico, QStringLiteral("Righe della tabella %1 non descritte").arg(tabella));
    }
    const QList<QVariantList>& Righe() const { return m_f->righe; }
    QVariant Valore(const QVariantList& riga, const char* colonna) const
    {
        // The position of the name in colonne is the position of the value in the row, so each row
        // must be as long as colonne. An unknown name gives -1 and throws before riga.at could be
        // reached with it.
        const qsizetype i = m_f->colonne.indexOf(QLatin1String(colonna));
        if (i < 0)
            throw db::ErroreDb(db::ErrGenerico, QStringLiteral("Colonna %1 non descritta").arg(QLatin1String(colonna)));
        return riga.at(i);
    }
    // Values come out in the order asked, not the order Schema keeps them; callers rely on this to
    // match the question marks of their SQL.
    QVariantList Valori(const QVariantList& riga, std::initializer_list<const char*> colonne) const
    {
        QVariantList v;
        for (const char* n : colonne)
            v << Valore(riga, n);
        return v;
    }

private:
    // Points into Schema's own list and owns nothing, so a Fisse must not outlive that list.
    const Schema::RigheFisse* m_f = nullptr;
};

// Only adds reasons whose idCausale is absent. With reason 1 reworded by the user and reason 8
// deleted, 1 keeps its text, 8 is inserted and the result is 1.
int CopiaCausali(db::Connessione& c)
{
    const Fisse f(QStringLiteral("CausMovMag"));
    int scritte = 0;
    for (const QVariantList& r : f.Righe()) {
        const QVariant id = f.Valore(r, "idCausale");
        if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM CausMovMag WHERE idCausale = ?"), {id}).toInt() == 0)
            scritte += c.Esegui(QStringLiteral("INSERT INTO CausMovMag (idCausale, Descrizione, CaricoScarico) VALUES (?, ?, ?)"),
                     f.Valori(r, {"idCausale", "Descrizione", "CaricoScarico"}));
    }
    return scritte;
}

int CopiaStampaPersonalizzata(db::Connessione& c)
{
    const Fisse f(QStringLiteral("StampaPersonalizzata"));
    int scritte = 0;
    for (const QVariantList& r : f.Righe()) {
        const QVariantList chiave = f.Valori(r, {"TipoDocumento", "TestataRighe", "NumeroOrdine"});
        // The boxes set and the caption follow the template; the pre-printed set is the user's.
        const QVariantList modello = f.Valori(r, {"Descrizione", "X2", "Y2", "InUso2", "InizioFine2", "Lung2"});
        // IS NOT compares Nulls as values, where <> would give Null and miss a change to or from
        // Null. The template's values are bound twice, first to set and then to compare, with the
        // key between them: 6 + 3 + 6 values for 15 marks.
        const int cambiate = c.Esegui(
            QStringLiteral("UPDATE StampaPersonalizzata SET Descrizione = ?, X2 = ?, Y2 = ?, InUso2 = ?, InizioFine2 = ?, Lung2 = ? "
                           "WHERE TipoDocumento = ? AND TestataRighe = ? AND NumeroOrdine = ? AND (Descrizione IS NOT ? OR "
                           "X2 IS NOT ? OR Y2 IS NOT ? OR InUso2 IS NOT ? OR InizioFine2 IS NOT ? OR Lung2 IS NOT ?)"),
            modello + chiave + modello);
        scritte += cambiate;
        if (cambiate > 0)
            continue;
        // No row updated means either that the row already agrees or that it is missing; only the
        // count tells them apart, and an insert in the first case would repeat the key.
        if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM StampaPersonalizzata WHERE TipoDocumento = ? AND TestataRighe = ? "
                                    "AND NumeroOrdine = ?"),
                     chiave)
                .toInt()
            > 0)
            continue;
        // InUso is the constant 'N' and not the template's value; the other fourteen columns come
        // from the template.
        scritte += c.Esegui(QStringLiteral("INSERT INTO StampaPersonalizzata (TipoDocumento, TestataRighe, NumeroOrdine, Descrizione, X, Y, "
                                "X2, Y2, InUso2, InizioFine, InizioFine2, Lung, Lung2, Numerico, InUso) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                 f.Valori(r, {"TipoDocumento", "TestataRighe", "NumeroOrdine", "Descrizione", "X", "Y", "X2", "Y2", "InUso2",
                              "InizioFine", "InizioFine2", "Lung", "Lung2", "Numerico"}));
    }
    return scritte;
}

int CopiaStampaPersonalizzata2(db::Connessione& c)
{
    const Fisse f(QStringLiteral("StampaPersonalizzata2"));
    int scritte = 0;
    for (const QVariantList& r : f.Righe()) {
        const QVariant tipo = f.Valore(r, "TipoDocumento");
        const QVariant inizio = f.Valore(r, "InizioRighe"), fine = f.Valore(r, "FineRighe");
        const QVariant inizio2 = f.Valore(r, "InizioRighe2"), fine2 = f.Valore(r, "FineRighe2");
        // The pre-printed set's limits are the user's unless still 0 (a Null stays).
        const int cambiate = c.Esegui(
            QStringLiteral("UPDATE StampaPersonalizzata2 SET InizioRighe2 = ?, FineRighe2 = ?, "
                           "InizioRighe = CASE WHEN InizioRighe = 0 THEN ? ELSE InizioRighe END, "
                           "FineRighe = CASE WHEN FineRighe = 0 THEN ? ELSE FineRighe END "
                           "WHERE TipoDocumento = ? AND (InizioRighe2 IS NOT ? OR FineRighe2 IS NOT ? OR "
                           "(InizioRighe = 0 AND ? IS NOT 0) OR (FineRighe = 0 AND ? IS NOT 0))"),
            {inizio2, fine2, inizio, fine, tipo, inizio2, fine2, inizio, fine});
        // A user's InizioRighe of 35 stays 35, while 0 takes the template's. When the template's
        // own limit is 0 too, the WHERE leaves the row out, so it is not written again at every
        // run.
        scritte += cambiate;
        if (cambiate > 0
            || c.Valore(QStringLiteral("SELECT COUNT(*) FROM StampaPersonalizzata2 WHERE TipoDocumento = ?"), {tipo}).toInt() > 0)
            continue;
        scritte += c.Esegui(QStringLiteral("INSERT INTO StampaPersonalizzata2 (TipoDocumento, InizioRighe, InizioRighe2, FineRighe, FineRighe2) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {tipo, inizio, inizio2, fine, fine2});
    }
    return scritte;
}

// Document headers without a currency, as a version before the currency column left them
// once the column is added, take the firm's: every document was then in the firm's only
// currency. A blank or unknown code is damaged data and stays as it is.
int MoneteDocumenti(db::Connessione& c)
{
    if (!c.EsisteTabella(QStringLiteral("KZER00")))
        return 0;
    // The value must be exactly "L" or "E"; Null or other text writes nothing, so a damaged firm
    // setting is not spread to the documents.
    const QString ditta = c.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00 LIMIT 1")).toString();
    if (ditta != u"L" && ditta != u"E")
        return 0;
    int scritte = 0;
    // A header table still without the Moneta column is skipped. The table name goes into the text
    // because SQLite cannot bind a name as a parameter.
    for (const TipologiaDocumento& t : TipiDocumento::Elenco())
        if (c.EsisteColonna(t.Testata(), QStringLiteral("Moneta")))
            scritte += c.Esegui(QStringLiteral("UPDATE %1 SET Moneta = ? WHERE Moneta IS NULL").arg(t.Testata()), {ditta});
    return scritte;
}

}  // namespace

QStringList ConvertiCampiValuta(db::Connessione& c)
{
    QStringList avvisi;
    for (const ColonnaValuta& v : ColonneValuta) {
        const QString tabella = QLatin1String(v.tabella), colonna = QLatin1String(v.colonna);
        // Present, the column is REAL as every version of this program made it: nothing to do,
        // and no working column is ever added.
        if (c.EsisteColonna(tabella, colonna))
            continue;
        // Only the weight is told, and only when its table exists: a missing
        // Magazzino.PrezzoListino, or a database with no TestataBolle at all, gives no notice.
        if (colonna == QLatin1String("Peso") && c.EsisteTabella(tabella))
            avvisi << QStringLiteral("Impossibile trovare il campo da modificare: ") + colonna;
    }
    return avvisi;
}

int AllineaTabelle(db::Connessione& c)
{
    db::Transazione unita(c);
    // C++ does not fix the order in which the four calls run; this is harmless because they write
    // different tables and none reads what another wrote. An exception from one of them skips
    // Conferma.
    const int scritte = CopiaCausali(c) + CopiaStampaPersonalizzata(c) + CopiaStampaPersonalizzata2(c) + MoneteDocumenti(c);
    unita.Conferma();
    return scritte;
}

}  // namespace modTabelleFisse
