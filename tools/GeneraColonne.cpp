// Build step: writes the header of table and column names from the schema description, so that
// a misspelt name in the code fails to compile. The file is rewritten only when it changes.
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTextStream>

#include "core/Schema.h"

namespace {

// A column name as a C++ identifier ("E-Mail" is E_Mail).
QString Identificatore(const QString& nome)
{
    QString r;
    for (const QChar c : nome)
        r += c.isLetterOrNumber() || c == u'_' ? c : QChar(u'_');
    return r;
}

QString Costante(const QString& nome, const QString& valore)
{
    return QStringLiteral("inline constexpr QLatin1String %1{\"%2\"};\n").arg(Identificatore(nome), valore);
}

QString CostanteColonna(const Schema::Tabella& tab, const Schema::Colonna& c)
{
    return QStringLiteral("inline constexpr ColonnaDb %1{\"%2\", \"%3\", %4};\n")
        .arg(Identificatore(c.nome), c.nome, tab.nome, QString::number(c.lunghezza));
}

QByteArray Testo()
{
    QString t = QStringLiteral(
        "// Generated from the schema description by GeneraColonne: do not edit.\n"
        "#pragma once\n\n#include <QLatin1String>\n\n"
        "// A column's name (what the code writes in SQL and in bindings), its table and the longest\n"
        "// text it takes, 0 when no length is stated.\n"
        "struct ColonnaDb : QLatin1String {\n"
        "    const char* tabella;\n"
        "    int lunghezza;\n"
        "    constexpr ColonnaDb(const char* nome, const char* tabella_, int lunghezza_) noexcept\n"
        "        : QLatin1String(nome), tabella(tabella_), lunghezza(lunghezza_) {}\n"
        "};\n\n"
        "// The firm database's tables.\nnamespace Tabelle {\n");
    for (const Schema::Tabella& tab : Schema::Tabelle())
        t += Costante(tab.nome, tab.nome);
    t += QStringLiteral("}  // namespace Tabelle\n\n// The columns of each table.\nnamespace Colonne {\n");
    for (const Schema::Tabella& tab : Schema::Tabelle()) {
        t += QStringLiteral("namespace %1 {\n").arg(Identificatore(tab.nome));
        QSet<QString> visti;
        for (const Schema::Colonna& c : tab.colonne) {
            if (visti.contains(Identificatore(c.nome)))
                continue;
            visti.insert(Identificatore(c.nome));
            t += CostanteColonna(tab, c);
        }
        t += QStringLiteral("}  // namespace %1\n").arg(Identificatore(tab.nome));
    }
    t += QStringLiteral("}  // namespace Colonne\n");
    return t.toUtf8();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "uso: GeneraColonne <file di destinazione>\n";
        return 2;
    }
    const QByteArray testo = Testo();
    QFile f(args.at(1));
    if (f.open(QIODevice::ReadOnly) && f.readAll() == testo)
        return 0;
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(testo) != testo.size()) {
        err << "GeneraColonne: " << f.errorString() << "\n";
        return 1;
    }
    return 0;
}
