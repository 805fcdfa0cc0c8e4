#pragma once
// A test row about file permissions, which root passes through: run as root, the row runs again
// in a child process of the same test program as another OS user (nobody, through setpriv),
// and its outcome there is the row's. Where that cannot be done the row is skipped, saying why.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace AltroUtente {

struct Esito {
    QString salta;   // why the row cannot be run as another user
    QString errore;  // what the child run said when it failed
};

// Each folder above `percorso` must let others in, and the file itself be readable by them.
inline QString Inaccessibile(const QString& percorso, bool eseguibile)
{
    const QFileInfo f(percorso);
    if (!f.exists())
        return percorso + QStringLiteral(" non esiste");
    if (!(f.permissions() & QFileDevice::ReadOther) || (eseguibile && !(f.permissions() & QFileDevice::ExeOther)))
        return percorso + QStringLiteral(" non è accessibile agli altri utenti");
    for (QDir d = f.absoluteDir();; ) {
        if (!(QFileInfo(d.absolutePath()).permissions() & QFileDevice::ExeOther))
            return d.absolutePath() + QStringLiteral(" non è attraversabile dagli altri utenti");
        if (d.isRoot() || !d.cdUp())
            break;
    }
    return QString();
}

inline Esito EseguiRiga()
{
    Esito e;
    const passwd* pw = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!pw || pw->pw_uid == 0)
        e.salta = QStringLiteral("come root, e senza l'utente nobody per aprire il file come un altro utente");
    else if (setpriv.isEmpty())
        e.salta = QStringLiteral("come root, e senza setpriv per aprire il file come un altro utente");
    else if (const QString p = Inaccessibile(QCoreApplication::applicationFilePath(), true); !p.isEmpty())
        e.salta = QStringLiteral("come root, e nobody non può eseguire il test: ") + p;
    else if (const QString m = Inaccessibile(QString::fromLocal8Bit(qgetenv("BREVIX_MODELLO")), false); !m.isEmpty())
        e.salta = QStringLiteral("come root, e nobody non può leggere il modello: ") + m;
    if (!e.salta.isEmpty())
        return e;
    const QString riga = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
                         + QString::fromUtf8(QTest::currentDataTag());
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TMPDIR"), QDir::rootPath() + QStringLiteral("tmp"));
    ambiente.insert(QStringLiteral("HOME"), QDir::rootPath() + QStringLiteral("tmp"));
    ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.setWorkingDirectory(QDir::rootPath() + QStringLiteral("tmp"));
    figlio.start(setpriv, {QStringLiteral("--reuid=%1").arg(pw->pw_uid), QStringLiteral("--regid=%1").arg(pw->pw_gid),
                           QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(), riga});
    if (!figlio.waitForFinished(120000)) {
        figlio.kill();
        figlio.waitForFinished();
    }
    const QString uscita = QString::fromUtf8(figlio.readAll());
    // The child must have run this very row and passed it, not skipped it.
    const QString nome = QStringLiteral("::") + riga.left(riga.indexOf(QLatin1Char(':'))) + QLatin1Char('(')
                         + QString::fromUtf8(QTest::currentDataTag()) + QLatin1Char(')');
    bool passata = false;
    for (const QString& linea : uscita.split(QLatin1Char('\n')))
        if (linea.startsWith(QLatin1String("PASS")) && linea.contains(nome))
            passata = true;
    const bool riuscita = figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0 && passata;
    if (!riuscita)
        e.errore = QStringLiteral("la riga eseguita come nobody non è passata:\n") + uscita;
    return e;
}

}  // namespace AltroUtente

// At the start of such a row: as root, the row is run as nobody and this run ends here (skipped
// with the reason when that cannot be done); otherwise the row goes on here.
#define RIGA_COME_ALTRO_UTENTE()                                          \
    do {                                                                  \
        if (::geteuid() == 0) {                                           \
            const AltroUtente::Esito esito_ = AltroUtente::EseguiRiga();  \
            if (!esito_.salta.isEmpty())                                  \
                QSKIP(qPrintable(QStringLiteral("Riga saltata: eseguita ") + esito_.salta)); \
            QVERIFY2(esito_.errore.isEmpty(), qPrintable(esito_.errore)); \
            return;                                                       \
        }                                                                 \
    } while (false)
