#include "core/Schema.h"

namespace Schema {

namespace {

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

QString LetteraleSql(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

QString Nome(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

}  // namespace

QString IstruzioneCreaTabella(const Tabella& t)
{
    QStringList parti;
    for (const Colonna& c : t.colonne) {
        QString riga = Nome(c.nome) + QLatin1Char(' ') + TipoSql(c);
        if (c.tipo == Tipo::SiNo) {
            riga += QStringLiteral(" NOT NULL DEFAULT ") + (c.predefinito.isValid() ? LetteraleSql(c.predefinito) : QStringLiteral("0"));
        } else {
            if (c.richiesta && c.tipo != Tipo::Contatore)
                riga += QStringLiteral(" NOT NULL");
            if (c.predefinito.isValid())
                riga += QStringLiteral(" DEFAULT ") + LetteraleSql(c.predefinito);
        }
        parti << riga;
    }
    if (!t.chiavePrimaria.isEmpty()) {
        QStringList k;
        for (const QString& n : t.chiavePrimaria) k << Nome(n);
        parti << QStringLiteral("PRIMARY KEY (") + k.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TABLE ") + Nome(t.nome) + QStringLiteral(" (\n  ")
           + parti.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
}

QStringList IstruzioniCreazione()
{
    QStringList sql;
    for (const Tabella& t : Tabelle()) {
        sql << IstruzioneCreaTabella(t);
        for (const Indice& i : t.indici) {
            QStringList k;
            for (const QString& n : i.colonne) k << Nome(n);
            sql << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), Nome(t.nome + QLatin1Char('_') + i.nome),
                            Nome(t.nome), k.join(QStringLiteral(", ")));
        }
    }
    // Relations are triggers rather than foreign keys: several columns use 0 or -1 for "none"
    // and some refer to codes that are not unique keys.
    for (const Relazione& r : Relazioni()) {
        const QString nome = QStringLiteral("rel_%1_%2_%3").arg(r.tabellaRiferita, r.tabella, r.colonna);
        switch (r.azione) {
        case AllaCancellazione::Rifiuta:
            sql << QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW "
                                  "WHEN EXISTS (SELECT 1 FROM %3 WHERE %4 = OLD.%5) "
                                  "BEGIN SELECT RAISE(ABORT, 'BREVIX_RIFERIMENTO %6.%7'); END")
                       .arg(Nome(nome), Nome(r.tabellaRiferita), Nome(r.tabella), Nome(r.colonna),
                            Nome(r.colonnaRiferita), r.tabella, r.colonna);
            break;
        case AllaCancellazione::Cascata:
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW "
                                  "BEGIN DELETE FROM %3 WHERE %4 = OLD.%5; END")
                       .arg(Nome(nome), Nome(r.tabellaRiferita), Nome(r.tabella), Nome(r.colonna),
                            Nome(r.colonnaRiferita));
            break;
        case AllaCancellazione::Annulla:
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW "
                                  "BEGIN UPDATE %3 SET %4 = NULL WHERE %4 = OLD.%5; END")
                       .arg(Nome(nome), Nome(r.tabellaRiferita), Nome(r.tabella), Nome(r.colonna),
                            Nome(r.colonnaRiferita));
            break;
        }
    }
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
    sql << QStringLiteral("PRAGMA user_version = %1").arg(Versione());
    return sql;
}

const Tabella* TrovaTabella(const QString& nome)
{
    for (const Tabella& t : Tabelle())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const Colonna* TrovaColonna(const QString& tabella, const QString& colonna)
{
    const Tabella* t = TrovaTabella(tabella);
    if (!t) return nullptr;
    for (const Colonna& c : t->colonne)
        if (c.nome.compare(colonna, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

}  // namespace Schema
