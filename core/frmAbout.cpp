/*
 * Builds a small dialog that shows the version read from the running executable and the folder
 * that holds it, with a button that opens a further window through the window registry. The
 * constructor creates every widget with the dialog as owner, so Qt frees them together with it.
 * The title text comes from a static function, which can be called without creating the dialog.
 */
#include "core/frmAbout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "core/modSistema.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmAbout)

QString frmAbout::TitoloVersione()
{
    // The version is read at run time from the executable file itself, not from a constant here;
    // when none is found the title ends in "(non definita)".
    const QString versione = modSistema::VersioneFile(QCoreApplication::applicationFilePath());
    return QStringLiteral("Brevix contabilità Versione ") + (versione.isEmpty() ? QStringLiteral("(non definita)") : versione);
}

frmAbout::frmAbout(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Informazioni su Brevix contabilità"));
    auto* titolo = new QLabel(TitoloVersione(), this);
    titolo->setObjectName(QStringLiteral("lblTitolo"));
    // The system the program was built for, as this platform is.
    auto* sistema = new QLabel(QStringLiteral("Per sistemi %1 a %2 bit").arg(QSysInfo::productType() == QLatin1String("windows")
                                                                                 ? QStringLiteral("Windows")
                                                                                 : QStringLiteral("Linux"))
                                   .arg(QSysInfo::WordSize),
                               this);
    sistema->setObjectName(QStringLiteral("lblSistema"));
    auto* percorso = new QLabel(QStringLiteral("Questa copia del programma è installata nel seguente percorso:"), this);
    // A read-only field instead of a label lets the user select and copy the path, and a long path
    // scrolls rather than widening the window.
    txtPercorso = new QLineEdit(QCoreApplication::applicationDirPath(), this);
    txtPercorso->setObjectName(QStringLiteral("txtPercorso"));
    txtPercorso->setReadOnly(true);
    percorso->setBuddy(txtPercorso);
    cmdInfoSistema = Controlli::Pulsante(this, "cmdInfoSistema", QStringLiteral("Informazioni sul sistema"));
    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(titolo);
    tutto->addWidget(sistema);
    tutto->addWidget(percorso);
    tutto->addWidget(txtPercorso);
    tutto->addLayout(Controlli::RigaPulsanti({cmdInfoSistema, cmdOK}));
    resize(480, 200);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdInfoSistema, &QPushButton::clicked, this, [this] {
        Clessidra c(this);
        RegistroFinestre::ApriComando(QStringLiteral("frmVersioniDLL"), QVariant(), this);
    });
    // Without this the first focus would go to the path field, which is created earlier; here
    // Space or Enter closes the window at once.
    cmdOK->setFocus();
}
