/*
 * Turns the description of tables, columns, indexes, relations and fixed rows into the SQLite
 * statements that create a database, and answers lookups on the same description. Nothing is
 * executed here: the statements come back as lists meant to be run in their order, since indexes
 * and triggers name tables created before them. Lookups compare names without case, and the SQL
 * quotes them. Relations become triggers, whose comparisons take the collation of the referenced
 * column so that codes match there as they do in keys.
 */
#include "core/Schema.h"

#include <QSet>

namespace Schema {

namespace {

// Amounts are kept as whole numbers and dates as text; Codice is the one type that compares
// without case. A Contatore carries its own PRIMARY KEY clause, so its table must leave
// chiavePrimaria empty: SQLite refuses two primary keys.
QString TipoSql(const Colonna& c)
{
    switch (c.tipo) {
    case Tipo::Contatore: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Tipo::Intero:
    case Tipo::Importo:
    case Tipo::SiNo: return QStringLiteral("INTEGER");
    case Tipo::Reale: return QStringLiteral("REAL");
    case Tipo::Codice: return QStringLiteral("TEXT COLLATE NOCASE");
    case Tipo::Testo:
    case Tipo::Memo:
    case Tipo::Data:
    case Tipo::DataOra: return QStringLiteral("TEXT");
    case Tipo::Binario: return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

// Writes a value into the SQL text itself, for DEFAULT clauses and fixed rows. An apostrophe is
// doubled, so L'Aquila becomes 'L''Aquila'; a Bool becomes 1 or 0, since its text would be true or
// false. The caller must deal with an invalid value first, because it would leave nothing in the
// statement.
QString LetteraleSql(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

QString Nome(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

// Names compare without case; the length first, since most names of a list differ in it and
// case folding keeps the length.
bool StessoNome(const QString& a, const QString& b) { return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0; }

const Colonna* ColonnaDi(const Tabella& t, const QString& nome)
{
    for (const Colonna& c : t.colonne)
        if (StessoNome(c.nome, nome)) return &c;
    return nullptr;
}

bool Testuale(const Colonna* c)
{
    return c && (c->tipo == Tipo::Testo || c->tipo == Tipo::Codice || c->tipo == Tipo::Memo);
}

// The collation a comparison on this column needs, so that codes match as they do in keys.
QString Collazione(const Colonna* c)
{
    return c && c->tipo == Tipo::Codice ? QStringLiteral(" COLLATE NOCASE") : QString();
}

// A column that refers to another table is searched on every delete of the referenced row:
// give it an index unless a key or an index already leads with it.
bool ColonnaIndicizzata(const Tabella& t, const QString& colonna)
{
    // Only the leading column counts: a key on (Tipo, Anno) helps a search on Tipo but in general
    // not one on Anno alone.
    const QStringList chiave = ChiaveTabella(t);
    if (!chiave.isEmpty() && chiave.first().compare(colonna, Qt::CaseInsensitive) == 0) return true;
    for (const Indice& i : t.indici)
        if (!i.colonne.isEmpty() && i.colonne.first().compare(colonna, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList IstruzioniRelazioni()
{
    QStringList sql;
    QSet<QString> indicizzate;
    for (const Relazione& r : Relazioni()) {
        const Tabella* t = TrovaTabella(r.tabella);
        const QString chiave = r.tabella + QLatin1Char('.') + r.colonna;
        // Several relations can start from the same column; the set prevents a second index of the
        // same name, which SQLite would refuse.
        if (t && !ColonnaIndicizzata(*t, r.colonna) && !indicizzate.contains(chiave.toLower())) {
            indicizzate.insert(chiave.toLower());
            sql << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(Nome(NomeIndiceSql(r.tabella, QStringLiteral("rel_") + r.colonna)), Nome(r.tabella), Nome(r.colonna));
        }
    }
    // Relations are triggers rather than foreign keys: several columns use 0 or -1 for "none"
    // and some refer to codes that are not unique keys.
    for (const Relazione& r : Relazioni()) {
        const QString nome = NomeRelazione(r);
        const Tabella* riferita = TrovaTabella(r.tabellaRiferita);
        // An explicit COLLATE on the OLD value decides the comparison whatever the referring
        // column's own collation, so a row holding ab1 still counts as referring to AB1.
        const QString coll = Collazione(riferita ? ColonnaDi(*riferita, r.colonnaRiferita) : nullptr);
        const QString vecchia = QStringLiteral("OLD.") + Nome(r.colonnaRiferita) + coll;
        switch (r.azione) {
        case AllaCancellazione::Rifiuta:
            // The check runs before the delete, and RAISE(ABORT) undoes the whole statement while
            // leaving the transaction open. The message ends with the referring table and column,
            // which tells which relation refused.
            sql << QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW "
                                  "WHEN EXISTS (SELECT 1 FROM %3 WHERE %4 = %5) "
                                  "BEGIN SELECT RAISE(ABORT, 'BREVIX_RIFERIMENTO %6.%7'); END")
                       .arg(Nome(nome), Nome(r.tabellaRiferita), Nome(r.tabella), Nome(r.colonna), vecchia,
                            r.tabella, r.colonna);
            break;
        case AllaCancellazione::Cascata:
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW "
                                  "BEGIN DELETE FROM %3 WHERE %4 = %5; END")
                       .arg(Nome(nome), Nome(r.tabellaRiferita), Nome(r.tabella), Nome(r.colonna), vecchia);
            break;
        case AllaCancellazione::Annulla:
            // The referring column must accept NULL, otherwise this update fails and the delete
            // with it.
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW "
                                  "BEGIN UPDATE %3 SET %4 = NULL WHERE %4 = %5; END")
                       .arg(Nome(nome), Nome(r.tabellaRiferita), Nome(r.tabella), Nome(r.colonna), vecchia);
            break;
        }
        // A key changing under referring rows: carried over when the relation says so, else
        // refused as the delete is, so no row is left pointing at nothing.
        const QString cambiata = QStringLiteral("OLD.%1 IS NOT NEW.%1%2").arg(Nome(r.colonnaRiferita), coll);
        if (r.aggiornaACascata) {
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN %4 "
                                  "BEGIN UPDATE %5 SET %6 = NEW.%2 WHERE %6 = %7; END")
                       .arg(Nome(nome + QStringLiteral("_agg")), Nome(r.colonnaRiferita), Nome(r.tabellaRiferita), cambiata,
                            Nome(r.tabella), Nome(r.colonna), vecchia);
        } else if (r.azione == AllaCancellazione::Rifiuta) {
            sql << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 FOR EACH ROW "
                                  "WHEN %4 AND EXISTS (SELECT 1 FROM %5 WHERE %6 = %7) "
                                  "BEGIN SELECT RAISE(ABORT, 'BREVIX_RIFERIMENTO %8.%9'); END")
                       .arg(Nome(nome + QStringLiteral("_agg")), Nome(r.colonnaRiferita), Nome(r.tabellaRiferita), cambiata,
                            Nome(r.tabella), Nome(r.colonna), vecchia, r.tabella, r.colonna);
        }
    }
    return sql;
}

}  // namespace

QString DefinizioneColonna(const Colonna& c)
{
    QString riga = Nome(c.nome) + QLatin1Char(' ') + TipoSql(c);
    if (c.tipo == Tipo::SiNo) {
        // A SiNo column is always NOT NULL with a default, 0 unless one is stated, so an insert
        // may leave it out.
        riga += QStringLiteral(" NOT NULL DEFAULT ") + (c.predefinito.isValid() ? LetteraleSql(c.predefinito) : QStringLiteral("0"));
    } else {
        if (c.richiesta && c.tipo != Tipo::Contatore)
            riga += QStringLiteral(" NOT NULL");
        if (c.predefinito.isValid())
            riga += QStringLiteral(" DEFAULT ") + LetteraleSql(c.predefinito);
    }
    return riga;
}

QString NomeRelazione(const Relazione& r) { return QStringLiteral("rel_%1_%2_%3").arg(r.tabellaRiferita, r.tabella, r.colonna); }

QString IstruzioneCreaTabella(const Tabella& t) { return IstruzioneCreaTabella(t, t.nome, {}); }

QString IstruzioneCreaTabella(const Tabella& t, const QString& nome, const QStringList& altreColonne)
{
    QStringList parti;
    for (const Colonna& c : t.colonne)
        parti << DefinizioneColonna(c);
    // Table constraints come after every column.
    parti << altreColonne;
    if (!t.chiavePrimaria.isEmpty()) {
        QStringList k;
        for (const QString& n : t.chiavePrimaria) k << Nome(n);
        parti << QStringLiteral("PRIMARY KEY (") + k.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TABLE ") + Nome(nome) + QStringLiteral(" (\n  ")
           + parti.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
}

QString IstruzioneIndice(const Tabella& t, const Indice& i)
{
    QStringList k;
    for (const QString& n : i.colonne) {
        const Colonna* c = ColonnaDi(t, n);
        // SQLite counts NULLs as different from each other in a unique index; with IFNULL two rows
        // without a value collide, as does one with an empty text. The collation is repeated
        // because a function's result does not inherit it from the column.
        if (i.nullComeVuoto && Testuale(c))
            k << QStringLiteral("IFNULL(%1, '')%2").arg(Nome(n), Collazione(c));
        else
            k << Nome(n);
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), Nome(NomeIndiceSql(t.nome, i.nome)), Nome(t.nome),
             k.join(QStringLiteral(", ")));
}

QStringList IstruzioniTabelle(const QList<Tabella>& tabelle)
{
    QStringList sql;
    for (const Tabella& t : tabelle) {
        sql << IstruzioneCreaTabella(t);
        for (const Indice& i : t.indici)
            sql << IstruzioneIndice(t, i);
    }
    return sql;
}

QStringList IstruzioniCreazione()
{
    QStringList sql = IstruzioniTabelle(Tabelle());
    sql << IstruzioniRelazioni();
    // The relation triggers already exist when these rows go in, but they act only on deletes and
    // key changes, so they put no order on the inserts.
    for (const RigheFisse& f : Righe()) {
        QStringList nomi;
        for (const QString& n : f.colonne) nomi << Nome(n);
        for (const QVariantList& riga : f.righe) {
            QStringList valori;
            for (const QVariant& v : riga) valori << (v.isNull() ? QStringLiteral("NULL") : LetteraleSql(v));
            sql << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Nome(f.tabella), nomi.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")));
        }
    }
    // The version number comes last, so a creation that stops earlier does not carry it.
    sql << QStringLiteral("PRAGMA user_version = %1").arg(Versione());
    return sql;
}

QStringList IstruzioniCreazioneUtenti() { return IstruzioniTabelle(TabelleUtenti()); }

QStringList IstruzioniCreazioneMovim() { return IstruzioniTabelle(TabelleMovim()); }

// Searches Tabelle() only, not TabelleUtenti() or TabelleMovim(). The pointer leads into that list
// and is nullptr for an unknown name.
const Tabella* TrovaTabella(const QString& nome)
{
    for (const Tabella& t : Tabelle())
        if (StessoNome(t.nome, nome)) return &t;
    return nullptr;
}

const Colonna* TrovaColonna(const QString& tabella, const QString& colonna)
{
    const Tabella* t = TrovaTabella(tabella);
    return t ? ColonnaDi(*t, colonna) : nullptr;
}

// The stated key wins; a table without one is keyed by its counter column, and one with neither
// gives an empty list.
QStringList ChiaveTabella(const Tabella& t)
{
    if (!t.chiavePrimaria.isEmpty()) return t.chiavePrimaria;
    for (const Colonna& c : t.colonne)
        if (c.tipo == Tipo::Contatore) return {c.nome};
    return {};
}

QStringList ColonneIndice(const QString& tabella, const QString& indice)
{
    const Tabella* t = TrovaTabella(tabella);
    if (!t) return {};
    for (const Indice& i : t->indici)
        if (i.nome.compare(indice, Qt::CaseInsensitive) == 0) return i.colonne;
    // The primary key is not an entry of indici, so this fixed name leads to it; a declared index
    // of that name would be found first.
    if (indice.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) return ChiaveTabella(*t);
    return {};
}

// Index names are unique across a whole SQLite database, so the table's name goes in front: two
// tables can each have an index called Codice.
QString NomeIndiceSql(const QString& tabella, const QString& indice) { return tabella + QLatin1Char('_') + indice; }

}  // namespace Schema
