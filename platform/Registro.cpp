#include "platform/Registro.h"

#include <QSettings>

namespace Registro {

namespace {

QString applicazione = QStringLiteral("Brevix");

// QSettings reads "/" and "\" in a key as group separators: encode them so that keys such as
// "Cercare cli/for anche per piva" come back unchanged.
QString Codifica(QString s)
{
    s.replace(QLatin1Char('%'), QLatin1String("%25"));
    s.replace(QLatin1Char('/'), QLatin1String("%2F"));
    s.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return s;
}

QString Decodifica(QString s)
{
    s.replace(QLatin1String("%2F"), QLatin1String("/"));
    s.replace(QLatin1String("%5C"), QLatin1String("\\"));
    s.replace(QLatin1String("%25"), QLatin1String("%"));
    return s;
}

QSettings Impostazioni()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, applicazione);
}

QString Percorso(const QString& sezione, const QString& chiave) { return Codifica(sezione) + QLatin1Char('/') + Codifica(chiave); }

}  // namespace

void ImpostaApplicazione(const QString& nome) { applicazione = nome.isEmpty() ? QStringLiteral("Brevix") : nome; }
QString Applicazione() { return applicazione; }

void ImpostaCartella(const QString& cartella) { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cartella); }

QString NomeFile() { return Impostazioni().fileName(); }

QString Leggi(const QString& sezione, const QString& chiave, const QString& predefinito)
{
    return Impostazioni().value(Percorso(sezione, chiave), predefinito).toString();
}

bool Esiste(const QString& sezione, const QString& chiave) { return Impostazioni().contains(Percorso(sezione, chiave)); }

void Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    QSettings s = Impostazioni();
    s.setValue(Percorso(sezione, chiave), valore);
    s.sync();
}

void Elimina(const QString& sezione, const QString& chiave)
{
    QSettings s = Impostazioni();
    s.remove(Percorso(sezione, chiave));
    s.sync();
}

QStringList Chiavi(const QString& sezione)
{
    QSettings s = Impostazioni();
    s.beginGroup(Codifica(sezione));
    QStringList chiavi;
    for (const QString& k : s.childKeys())
        chiavi << Decodifica(k);
    return chiavi;
}

}  // namespace Registro
