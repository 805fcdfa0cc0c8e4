/*
 * Shows a version report in a read-only box and copies it to the clipboard. The constructor builds
 * the window, then fetches the text once from modSistema into m_testo, which the copy button later
 * reads. The box gets its own variant with plain line feeds.
 */
#include "core/frmVersioniDLL.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modSistema.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmVersioniDLL)

frmVersioniDLL::frmVersioniDLL(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmVersioniDLL"));
    setWindowTitle(QStringLiteral("Informazioni sul sistema"));
    txtTesto = new QPlainTextEdit(this);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    txtTesto->setReadOnly(true);
    // A long row scrolls sideways; folding it would break the columns.
    txtTesto->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns line up only in a fixed-pitch font.
    txtTesto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdCopia = Controlli::Pulsante(this, "cmdCopia", QStringLiteral("Copia"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdChiudi->setDefault(true);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(txtTesto, 1);
    principale->addLayout(Controlli::RigaPulsanti({cmdCopia, cmdChiudi}));
    resize(640, 300);

    connect(cmdCopia, &QPushButton::clicked, this, &frmVersioniDLL::cmdCopia_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);

    Clessidra clessidra(this);
    m_testo = modSistema::ElencoVersioniDll();
    // The replacement works on a temporary copy, so m_testo keeps its CR LF endings.
    txtTesto->setPlainText(QString(m_testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtTesto->setFocus();
}

// Takes the whole report from m_testo, whatever is selected in the box.
void frmVersioniDLL::cmdCopia_Click() { QGuiApplication::clipboard()->setText(m_testo); }
