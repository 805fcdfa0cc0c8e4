/*
 * Appends the components of a chosen source article to the bill of the article popped from the
 * parameter stack. Leaving the code box and pressing OK both go through the same lookup, so a
 * partial code is turned into a full one before use. OK then validates the pair and copies inside
 * a shared write. A cycle found during the copy is carried out of the write as a code and reported
 * afterwards.
 */
#include "warehouse/frmCopiaDistinta.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "warehouse/modDistinte.h"
#include "warehouse/modMagazzino.h"
#include "warehouse/ui/SceltaArticolo.h"

REGISTRA_FINESTRA(frmCopiaDistinta)

frmCopiaDistinta::frmCopiaDistinta(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmCopiaDistinta"));
    // The caller must have pushed the target code before opening the window; the stack is popped
    // without looking at its size. The title and the later copy both rely on this value.
    m_destinazione = StackParametri::Pop().toString();
    setWindowTitle(QStringLiteral("Copia distinta base - Articolo ") + m_destinazione);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("CopiaDistintaBase.htm"));

    txtCodice = new QLineEdit(this);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    limitecolonna::Applica(txtCodice, Colonne::DistinteMagazzino::CodPadre);
    TestoMaiuscolo(txtCodice);
    // The width is worked out from maxLength(), so this has to follow the limit set above. A limit
    // of 10, say, makes room for ten letters W.
    Controlli::LarghezzaPer(txtCodice, QString(txtCodice->maxLength(), u'W'));
    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* riga = new QHBoxLayout;
    riga->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice da cui copiare la distinta"), txtCodice));
    riga->addWidget(txtCodice);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(riga);
    principale->addLayout(Controlli::RigaPulsanti({cmdOK, cmdAbort, cmdHelp}));

    txtCodice->installEventFilter(this);
    // The event filter and OK both reach the lookup through this registration, which makes the
    // lambda's result their answer: false stops the OK.
    CasellaRicerca::Imposta(txtCodice, [this] { return txtCodice_LostFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmCopiaDistinta::cmdOK_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::CaricaForm(this, false);
    txtCodice->setFocus();
}

bool frmCopiaDistinta::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Moving to the cancel button is left out, otherwise the chooser could open in front of a user
    // who only wants to get away.
    if (oggetto == txtCodice && modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort)
        CasellaRicerca::Di(txtCodice)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

bool frmCopiaDistinta::txtCodice_LostFocus()
{
    // A code typed whole is taken as it is; a part of one opens the chooser.
    const QString testo = txtCodice->text().trimmed();
    // An empty box counts as confirmed here, so that leaving it does not open the chooser. On OK
    // it goes on to ValidaCopia like any other text.
    if (testo.isEmpty() || modLetture::CodiceArticoloGiaRegistrato(modDatabase::Db(), testo))
        return true;
    const auto codice = ScegliArticolo(this, testo);
    if (!codice) {
        txtCodice->setFocus();
        return false;
    }
    txtCodice->setText(*codice);
    return true;
}

void frmCopiaDistinta::cmdOK_Click()
{
    // A code typed and not looked up yet is looked up first; cancelled or not found, nothing is
    // copied and the focus stays in the box.
    if (!ConfermaCaselle(this))
        return;
    const QString sorgente = txtCodice->text().trimmed();
    // The target comes first here and the source first in CopiaDistinta below. Keep each order as
    // it is, since both are strings and a swap would compile.
    const Esiti e = modDistinte::ValidaCopia(modDatabase::Db(), m_destinazione, sorgente);
    if (!e.Valido()) {
        for (const QString& t : e.Messaggi())
            modMessaggi::Messaggio(t);
        txtCodice->setFocus();
        return;
    }
    QString ciclo;
    modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
        // The cycle is caught inside the write, where s can still be told to give up. The code
        // goes into ciclo, which also marks the failure: empty means that no cycle was met.
        try {
            modDistinte::CopiaDistinta(s, sorgente, m_destinazione);
        } catch (const modMagazzino::DistintaCiclica& c) {
            ciclo = c.Codice();
            s.Rinuncia();
        }
    });
    // The message waits until the write has returned, so the write is not kept open while the user
    // reads.
    if (!ciclo.isEmpty())
        modMessaggi::Messaggio(modDistinte::TestoCiclo(m_destinazione, ciclo));
    // Copied, refused or given up: the window closes.
    accept();
}
