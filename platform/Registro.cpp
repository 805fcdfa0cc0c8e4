#include "platform/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <memory>

namespace Registro {

namespace {

QString applicazione = QStringLiteral("Brevix");
int lottiAperti = 0;
std::unique_ptr<QSettings> inLotto;  // the store written by the open batch
bool lottoCambiato = false;          // the open batch changed something
int riscritture = 0;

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

QSettings* Nuove() { return new QSettings(QSettings::IniFormat, QSettings::UserScope, applicazione); }

// The store: the batch's while one is open, else a fresh one written at once.
struct Accesso {
    std::unique_ptr<QSettings> proprie;
    QSettings* s;
    Accesso() : proprie(inLotto ? nullptr : Nuove()), s(inLotto ? inLotto.get() : proprie.get()) {}
    QSettings* operator->() { return s; }
    // A change made: the file is rewritten now, or when the batch ends.
    void Scritto()
    {
        if (!proprie) {
            lottoCambiato = true;
            return;
        }
        proprie->sync();
        ++riscritture;
    }
};

QString Percorso(const QString& sezione, const QString& chiave) { return Codifica(sezione) + QLatin1Char('/') + Codifica(chiave); }

}  // namespace

void ImpostaApplicazione(const QString& nome) { applicazione = nome.isEmpty() ? QStringLiteral("Brevix") : nome; }
QString Applicazione() { return applicazione; }

void ImpostaCartella(const QString& cartella) { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cartella); }

QString NomeFile() { return Accesso()->fileName(); }

bool FileScrivibile()
{
    // The store saves through a lock file beside the settings file and a new copy renamed over
    // it: both are tried, and neither is kept.
    const QString file = NomeFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QLockFile blocco(file + QStringLiteral(".lock"));
    if (!blocco.tryLock(5000))
        return false;
    QSaveFile copia(file);
    if (!copia.open(QIODevice::WriteOnly))
        return false;
    copia.cancelWriting();
    return true;
}

QString Leggi(const QString& sezione, const QString& chiave, const QString& predefinito)
{
    return Accesso()->value(Percorso(sezione, chiave), predefinito).toString();
}

QString LeggiDa(const QString& applicazione, const QString& sezione, const QString& chiave)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, applicazione).value(Percorso(sezione, chiave)).toString();
}

bool Esiste(const QString& sezione, const QString& chiave) { return Accesso()->contains(Percorso(sezione, chiave)); }

void Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    Accesso a;
    const QString percorso = Percorso(sezione, chiave);
    // The same value again leaves the file alone: the store would rewrite it all.
    if (a->contains(percorso) && a->value(percorso).toString() == valore)
        return;
    a->setValue(percorso, valore);
    a.Scritto();
}

void Elimina(const QString& sezione, const QString& chiave)
{
    Accesso a;
    const QString percorso = Percorso(sezione, chiave);
    if (!a->contains(percorso))
        return;
    a->remove(percorso);
    a.Scritto();
}

int Riscritture() { return riscritture; }

QStringList Chiavi(const QString& sezione)
{
    Accesso a;
    QStringList chiavi;
    for (const QString& k : a->allKeys()) {
        const int barra = k.indexOf(QLatin1Char('/'));
        if (barra > 0 && Decodifica(k.left(barra)) == sezione)
            chiavi << Decodifica(k.mid(barra + 1));
    }
    return chiavi;
}

Lotto::Lotto()
{
    if (lottiAperti++ == 0) {
        inLotto.reset(Nuove());
        lottoCambiato = false;
    }
}

Lotto::~Lotto()
{
    if (--lottiAperti == 0) {
        if (lottoCambiato) {
            inLotto->sync();
            ++riscritture;
        }
        inLotto.reset();
    }
}

}  // namespace Registro
