#include "Aggiornamento/modAllineamento.h"

#include "core/AllineaIndici.h"
#include "core/Schema.h"
#include "platform/Database.h"

namespace modAllineamento {

namespace {

// Names come from the catalogue of a file the user may have changed: always quoted.
QString Nome(const QString& n) { return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

bool Uguali(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

template <class T>
const T* Trova(const QList<T>& elenco, const QString& nome)
{
    for (const T& e : elenco)
        if (Uguali(e.nome, nome))
            return &e;
    return nullptr;
}

QString SiNo(bool b) { return b ? QStringLiteral("Vero") : QStringLiteral("Falso"); }

bool StesseColonne(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!Uguali(a.at(i), b.at(i)))
            return false;
    return true;
}

const Schema::Colonna* ColonnaDescritta(const Schema::Tabella& t, const QString& nome) { return Trova(t.colonne, nome); }

// Whether an index of the file is one of those the schema describes for the table (made by the
// opening's rule), rather than one the relations add.
bool IndiceDescritto(const QString& tabella, const QString& indice)
{
    const Schema::Tabella* t = Schema::TrovaTabella(tabella);
    if (!t)
        return false;
    for (const Schema::Indice& i : t->indici)
        if (Uguali(Schema::NomeIndiceSql(t->nome, i.nome), indice))
            return true;
    return false;
}

// ALTER TABLE ADD COLUMN cannot add a key, nor a NOT NULL column without a default: such a
// column comes with the rebuilt table instead.
bool Aggiungibile(const Schema::Colonna& c)
{
    if (c.tipo == Schema::Tipo::Contatore)
        return false;
    return !c.richiesta || c.predefinito.isValid() || c.tipo == Schema::Tipo::SiNo;
}

// A column only the database has, declared again as the catalogue tells it.
QString DefinizioneAltra(const ColonnaCatalogo& c)
{
    QString d = Nome(c.nome);
    if (!c.tipo.isEmpty())
        d += QLatin1Char(' ') + c.tipo;
    if (c.richiesta)
        d += QStringLiteral(" NOT NULL");
    if (!c.predefinito.isNull())
        d += QStringLiteral(" DEFAULT ") + c.predefinito.toString();
    return d;
}

// SQLite's way of changing a table's columns: a new table, the rows copied by column name, the
// old one dropped and the new one renamed. The relation triggers are gone already; the table's
// own other triggers are made again, and an auto-number goes on from where it was.
void Ricostruisci(db::Connessione& c, const Schema::Tabella& s, const TabellaCatalogo& attuale)
{
    const QString nuova = QStringLiteral("BXTMP_") + s.nome;
    if (c.EsisteTabella(nuova))
        throw db::ErroreDb(db::ErrGenerico, QStringLiteral("La tabella %1 esiste già: impossibile ricostruire la tabella %2")
                                                .arg(nuova, s.nome));
    QStringList altre, verso, da;
    for (const ColonnaCatalogo& col : attuale.colonne) {
        const Schema::Colonna* descritta = ColonnaDescritta(s, col.nome);
        if (!descritta)
            altre << DefinizioneAltra(col);
        verso << Nome(descritta ? descritta->nome : col.nome);
        da << Nome(col.nome);
    }
    QVariant sequenza;
    if (c.EsisteTabella(QStringLiteral("sqlite_sequence")))
        sequenza = c.Valore(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {attuale.nome});
    QStringList inneschi;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                                        "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"),
                                         {attuale.nome}))
        inneschi << r.first().toString();

    c.Esegui(Schema::IstruzioneCreaTabella(s, nuova, altre));
    c.Esegui(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                 .arg(Nome(nuova), verso.join(QStringLiteral(", ")), da.join(QStringLiteral(", ")), Nome(attuale.nome)));
    c.Esegui(QStringLiteral("DROP TABLE ") + Nome(attuale.nome));
    {
        // Only the name changes: a trigger or view of the user's naming the table finds it again
        // under that name, instead of stopping the rename while the table is missing.
        c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = ON"));
        struct Ripristina {
            db::Connessione& c;
            ~Ripristina()
            {
                try {
                    c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
                } catch (const db::ErroreDb&) {
                    // a connection flag: it goes with the connection
                }
            }
        } ripristina{c};
        c.Esegui(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Nome(nuova), Nome(s.nome)));
    }
    if (!sequenza.isNull()) {
        if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name = ?"), {s.nome}).toInt() == 0)
            c.Esegui(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {s.nome, sequenza});
        else
            c.Esegui(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"), {sequenza, s.nome, sequenza});
    }
    for (const QString& sql : inneschi)
        c.Esegui(sql);
}

}  // namespace

const ColonnaCatalogo* TabellaCatalogo::Colonna(const QString& n) const { return Trova(colonne, n); }
const IndiceCatalogo* TabellaCatalogo::Indice(const QString& n) const { return Trova(indici, n); }
const TabellaCatalogo* Catalogo::Tabella(const QString& n) const { return Trova(tabelle, n); }
const TriggerCatalogo* Catalogo::Relazione(const QString& n) const { return Trova(relazioni, n); }

Catalogo LeggiCatalogo(db::Connessione& c)
{
    Catalogo cat;
    for (const QVariantList& t : c.Righe(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                                                        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"))) {
        TabellaCatalogo tab;
        tab.nome = t.at(0).toString();
        tab.sql = t.at(1).toString();
        for (const QVariantList& r : c.Righe(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) "
                                                            "ORDER BY cid"),
                                             {tab.nome}))
            tab.colonne << ColonnaCatalogo{r.at(0).toString(), r.at(1).toString(), r.at(2).toInt() != 0, r.at(3)};
        for (const QVariantList& r :
             c.Righe(QStringLiteral("SELECT i.name, i.\"unique\", m.sql FROM pragma_index_list(?) AS i "
                                    "LEFT JOIN sqlite_master AS m ON m.type = 'index' AND m.name = i.name "
                                    "WHERE i.origin = 'c' ORDER BY i.name"),
                     {tab.nome})) {
            IndiceCatalogo ix{r.at(0).toString(), r.at(1).toInt() != 0, {}, r.at(2).toString()};
            for (const QVariantList& k : c.Righe(QStringLiteral("SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                                                 {ix.nome}))
                ix.colonne << (k.at(0).isNull() ? QStringLiteral("<espressione>") : k.at(0).toString());
            tab.indici << ix;
        }
        cat.tabelle << tab;
    }
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                                        "name LIKE 'rel\\_%' ESCAPE '\\' ORDER BY rowid")))
        cat.relazioni << TriggerCatalogo{r.at(0).toString(), r.at(1).toString()};
    return cat;
}

QStringList ConfrontaDatabase(const Catalogo& corrente, const Catalogo& riferimento)
{
    QStringList righe;
    for (const TabellaCatalogo& t : riferimento.tabelle) {
        const TabellaCatalogo* a = corrente.Tabella(t.nome);
        if (!a) {
            righe << QStringLiteral("Tabella %1 ASSENTE").arg(t.nome);
            continue;
        }
        QStringList diverse;
        for (const ColonnaCatalogo& col : t.colonne) {
            const ColonnaCatalogo* ca = a->Colonna(col.nome);
            if (!ca)
                diverse << QStringLiteral("    Campo %1 mancante").arg(col.nome);
            else if (ca->richiesta != col.richiesta)
                diverse << QStringLiteral("    Campo %1 Required diverso. DB corrente : %2. DB riferimento: %3.")
                               .arg(col.nome, SiNo(ca->richiesta), SiNo(col.richiesta));
        }
        for (const IndiceCatalogo& ix : t.indici) {
            const IndiceCatalogo* ia = a->Indice(ix.nome);
            if (!ia)
                diverse << QStringLiteral("    indice %1 mancante").arg(ix.nome);
            else if (ia->colonne.size() != ix.colonne.size())
                diverse << QStringLiteral("    indice %1 formato da un numero diverso di campi").arg(ix.nome);
            else if (!StesseColonne(ia->colonne, ix.colonne))
                diverse << QStringLiteral("    indice %1 formato da campi diversi").arg(ix.nome);
        }
        if (!diverse.isEmpty())
            righe << QStringLiteral("Tabella ") + t.nome << diverse;
    }
    for (const TriggerCatalogo& r : riferimento.relazioni) {
        const TriggerCatalogo* a = corrente.Relazione(r.nome);
        if (!a)
            righe << QStringLiteral("Relazione %1 mancante").arg(r.nome);
        else if (a->sql != r.sql)
            righe << QStringLiteral("Relazione %1 diversa").arg(r.nome);
    }
    for (const TriggerCatalogo& r : corrente.relazioni)
        if (!riferimento.Relazione(r.nome))
            righe << QStringLiteral("Relazione %1 non prevista").arg(r.nome);
    return righe;
}

QStringList AllineaStruttura(db::Connessione& c, const Catalogo& riferimento)
{
    db::Transazione unita(c);
    // The relations first: none of them may name a table while it is rebuilt.
    for (const TriggerCatalogo& r : LeggiCatalogo(c).relazioni)
        c.Esegui(QStringLiteral("DROP TRIGGER ") + Nome(r.nome));

    // Tables and columns.
    Catalogo corrente = LeggiCatalogo(c);
    for (const TabellaCatalogo& t : riferimento.tabelle) {
        const TabellaCatalogo* a = corrente.Tabella(t.nome);
        if (!a) {
            c.Esegui(t.sql);
            continue;
        }
        const Schema::Tabella* descritta = Schema::TrovaTabella(t.nome);
        bool ricostruire = false;
        QList<const Schema::Colonna*> mancanti;
        for (const ColonnaCatalogo& col : t.colonne) {
            if (const ColonnaCatalogo* ca = a->Colonna(col.nome)) {
                ricostruire = ricostruire || ca->richiesta != col.richiesta;
                continue;
            }
            const Schema::Colonna* sc = descritta ? ColonnaDescritta(*descritta, col.nome) : nullptr;
            if (sc && Aggiungibile(*sc))
                mancanti << sc;
            else
                ricostruire = true;
        }
        if (ricostruire && !descritta)
            throw db::ErroreDb(db::ErrGenerico, QStringLiteral("Struttura della tabella %1 non descritta").arg(t.nome));
        if (ricostruire) {
            Ricostruisci(c, *descritta, *a);
            continue;
        }
        for (const Schema::Colonna* sc : mancanti)
            c.Esegui(QStringLiteral("ALTER TABLE %1 ADD COLUMN ").arg(Nome(a->nome)) + Schema::DefinizioneColonna(*sc));
    }

    // On every table of the template only its indexes, each with its columns.
    corrente = LeggiCatalogo(c);
    for (const TabellaCatalogo& t : riferimento.tabelle) {
        const TabellaCatalogo* a = corrente.Tabella(t.nome);
        for (const IndiceCatalogo& ia : a->indici) {
            const IndiceCatalogo* ix = t.Indice(ia.nome);
            if (!ix || !StesseColonne(ix->colonne, ia.colonne))
                c.Esegui(QStringLiteral("DROP INDEX ") + Nome(ia.nome));
        }
    }
    // The described ones as the opening makes them (a unique index that stored rows break is
    // left out and told), then those of the relations.
    const QStringList avvisi = modDatabase::AllineaIndici(c);
    corrente = LeggiCatalogo(c);
    for (const TabellaCatalogo& t : riferimento.tabelle) {
        const TabellaCatalogo* a = corrente.Tabella(t.nome);
        for (const IndiceCatalogo& ix : t.indici)
            if (!a->Indice(ix.nome) && !IndiceDescritto(t.nome, ix.nome))
                c.Esegui(ix.sql);
    }
    for (const TriggerCatalogo& r : riferimento.relazioni)
        c.Esegui(r.sql);
    unita.Conferma();
    return avvisi;
}

}  // namespace modAllineamento
