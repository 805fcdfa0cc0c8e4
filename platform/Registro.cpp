#include "platform/Registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSaveFile>
#include <QSettings>
#include <cstdlib>
#include <memory>
#include <utility>

namespace Registro {

namespace {

QString applicazione = QStringLiteral("Brevix");
int lottiAperti = 0;
std::unique_ptr<QSettings> inLotto;  // the store written by the open batch
bool lottoCambiato = false;          // the open batch changed something
int riscritture = 0;
// Writes waiting for the event loop, by path in the store, in their order.
QList<std::pair<QString, QString>> inAttesa;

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

const QString* InAttesa(const QString& percorso)
{
    for (const auto& [p, valore] : inAttesa)
        if (p == percorso)
            return &valore;
    return nullptr;
}

void TogliDaInAttesa(const QString& percorso)
{
    inAttesa.removeIf([&](const std::pair<QString, QString>& v) { return v.first == percorso; });
}

// The waiting writes reach the file after the current event, and surely at a normal end: the
// application's quit, or the end of the process for a program that never ran its event loop.
void Pianifica()
{
    static bool allaFine = false;
    if (!allaFine) {
        allaFine = true;
        std::atexit(ScriviInAttesa);
    }
    static QPointer<QCoreApplication> collegata;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && collegata != app) {
        collegata = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &ScriviInAttesa);
    }
    if (app)
        QMetaObject::invokeMethod(app, &ScriviInAttesa, Qt::QueuedConnection);
    else
        ScriviInAttesa();
}

}  // namespace

void ImpostaApplicazione(const QString& nome)
{
    ScriviInAttesa();  // into the store they were meant for
    applicazione = nome.isEmpty() ? QStringLiteral("Brevix") : nome;
}
QString Applicazione() { return applicazione; }

void ImpostaCartella(const QString& cartella)
{
    // Into the folder they were meant for; a folder removed meanwhile takes them with it.
    if (QFileInfo(NomeFile()).absoluteDir().exists())
        ScriviInAttesa();
    else
        inAttesa.clear();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cartella);
}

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
    const QString percorso = Percorso(sezione, chiave);
    if (const QString* v = InAttesa(percorso))
        return *v;
    return Accesso()->value(percorso, predefinito).toString();
}

QString LeggiDa(const QString& altra, const QString& sezione, const QString& chiave)
{
    if (altra == applicazione)
        return Leggi(sezione, chiave);
    return QSettings(QSettings::IniFormat, QSettings::UserScope, altra).value(Percorso(sezione, chiave)).toString();
}

bool Esiste(const QString& sezione, const QString& chiave)
{
    const QString percorso = Percorso(sezione, chiave);
    return InAttesa(percorso) || Accesso()->contains(percorso);
}

void Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    const QString percorso = Percorso(sezione, chiave);
    TogliDaInAttesa(percorso);  // this one supersedes it
    Accesso a;
    // The same value again leaves the file alone: the store would rewrite it all.
    if (a->contains(percorso) && a->value(percorso).toString() == valore)
        return;
    a->setValue(percorso, valore);
    a.Scritto();
}

void ScriviDopo(const QString& sezione, const QString& chiave, const QString& valore)
{
    const QString percorso = Percorso(sezione, chiave);
    TogliDaInAttesa(percorso);
    const bool primo = inAttesa.isEmpty();
    inAttesa.append({percorso, valore});
    if (primo)
        Pianifica();
}

void ScriviInAttesa()
{
    if (inAttesa.isEmpty())
        return;
    const QList<std::pair<QString, QString>> scritture = std::exchange(inAttesa, {});
    Lotto lotto;
    Accesso a;
    for (const auto& [percorso, valore] : scritture)
        if (!a->contains(percorso) || a->value(percorso).toString() != valore) {
            a->setValue(percorso, valore);
            a.Scritto();
        }
}

void Elimina(const QString& sezione, const QString& chiave)
{
    const QString percorso = Percorso(sezione, chiave);
    TogliDaInAttesa(percorso);
    Accesso a;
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
    QStringList tutte = a->allKeys();
    for (const auto& [percorso, valore] : inAttesa)
        if (!tutte.contains(percorso))
            tutte << percorso;
    for (const QString& k : tutte) {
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
