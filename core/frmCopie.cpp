#include "core/frmCopie.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modCopie.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/Avvisi.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmCopie)

namespace {

// The window's side of a run: the message boxes, the status line and the progress bar.
class DialogoFinestra : public modCopie::Dialogo {
public:
    explicit DialogoFinestra(frmCopie* f) : m_f(f) {}
    bool Prosegui(const QString& testo) override { return modMessaggi::ChiediOkAnnulla(testo); }
    bool Chiedi(const QString& domanda) override { return modMessaggi::ChiediConfermaNo(domanda); }
    void Stato(const QString& testo) override
    {
        m_f->lblStatus->setText(testo);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Avanzamento(int percento) override
    {
        m_f->KZComprFile1->setValue(percento);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    frmCopie* m_f;
};

}  // namespace

frmCopie::frmCopie(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmCopie"));
    lblDescr = new QLabel(this);
    lblDescr->setObjectName(QStringLiteral("lblDescr"));
    lblDescr->setWordWrap(true);
    lblDescr->setMinimumWidth(480);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    KZComprFile1 = new QProgressBar(this);
    KZComprFile1->setObjectName(QStringLiteral("KZComprFile1"));
    KZComprFile1->setRange(0, 100);
    KZComprFile1->setValue(0);
    chkVerifica = new QCheckBox(QStringLiteral("Verifica copie"), this);
    chkVerifica->setObjectName(QStringLiteral("chkVerifica"));
    chkVerifica->setChecked(true);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(lblDescr);
    tutto->addWidget(chkVerifica);
    tutto->addWidget(lblStatus);
    tutto->addWidget(KZComprFile1);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("EsecuzioneCopie.htm"));

    m_modo = StackParametri::Pop().toString();
    const QString cartella = OpzioniProgramma.DrivePerBackup;
    if (m_modo == QLatin1String("C")) {
        setWindowTitle(QStringLiteral("Esecuzione copie"));
        lblDescr->setText(QStringLiteral("Premere OK per procedere con l'esecuzione copie, premere Annulla per interrompere l'operazione."));
    } else if (m_modo == QLatin1String("R")) {
        setWindowTitle(QStringLiteral("Ripristino copie"));
        lblDescr->setText(QStringLiteral("Premere OK per procedere al ripristino delle copie contenute nella cartella indicata qui sotto, "
                                         "premere Annulla per interrompere l'operazione."));
        chkVerifica->hide();
    } else if (m_modo == QLatin1String("V")) {
        setWindowTitle(QStringLiteral("Verifica copie"));
        lblDescr->setText(QStringLiteral("Premere OK per procedere alla verifica delle copie contenute nella cartella indicata qui sotto, "
                                         "premere Annulla per interrompere l'operazione."));
        chkVerifica->hide();
    } else {
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    }
    // A drive letter names no folder: the window says none is set.
    const QString impostata = modCopie::CartellaImpostata(cartella);
    lblDescr->setText(lblDescr->text()
                      + (impostata.isEmpty() ? QStringLiteral("\n\nNon è stata specificata la cartella per l'esecuzione copie.")
                                             : QStringLiteral("\n\nVerrà utilizzata la cartella ") + impostata)
                      + QStringLiteral("\n\nPer utilizzare un'altra cartella (ad esempio una chiavetta USB) impostarla dal menu "
                                       "Opzioni/Personalizzazione della finestra principale."));

    connect(cmdOk, &QPushButton::clicked, this, &frmCopie::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkVerifica, &QCheckBox::clicked, this, &frmCopie::chkVerifica_Click);
    (chkVerifica->isHidden() ? static_cast<QWidget*>(cmdOk) : chkVerifica)->setFocus();
}

void frmCopie::chkVerifica_Click()
{
    if (!chkVerifica->isChecked())
        modMessaggi::Notifica(QStringLiteral("E' appena stata disabilitata la verifica delle copie.\n\nDisabilitare la verifica permette "
                                             "di effettuare le copie più velocemente ma aumenta il rischio che, in caso di necessità, "
                                             "le copie siano inservibili. Si raccomanda pertanto di disabilitare la verifica solo in casi "
                                             "eccezionali."));
}

void frmCopie::cmdOk_Click()
{
    Contesto& c = Contesto::Corrente();
    const QString cartella = OpzioniProgramma.DrivePerBackup;
    const QString rifiuto = modCopie::ControllaCartella(cartella, modCopie::CartellaDitta(c));
    if (!rifiuto.isEmpty()) {
        modMessaggi::Messaggio(rifiuto);
        return;
    }
    DialogoFinestra dialogo(this);
    if (m_modo == QLatin1String("C")) {
        // The right is the logged-in user's: the opening may ask the login first.
        if (!AperturaDitta::Apri(this) || !permessi::VerificaEsecuzioneCopie(c))
            return;
        Clessidra clessidra(this);
        const modCopie::EsitoCopie e = modCopie::EseguiCopie(c, dialogo, cartella, chkVerifica->isChecked());
        avvisi::Mostra(e.esiti);
    } else if (m_modo == QLatin1String("V")) {
        Clessidra clessidra(this);
        avvisi::Mostra(modCopie::Verifica(c, dialogo, cartella).esiti);
    } else {
        // Whoever replaces the firm must be let in by the firm's own row when it can be read,
        // not by what was remembered of it.
        if (!AperturaDitta::AccessoPrimaDelRipristino(this) || !permessi::VerificaAmministratore(c))
            return;
        if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Sta per iniziare il ripristino dei dati da dischetto/chiavetta.\n\nQuesta "
                                                          "operazione ripristinerà la situazione di quando sono state eseguite le copie "
                                                          "presenti sul dischetto/chiavetta e provocherà la perdita di tutti i dati inseriti "
                                                          "successivamente.\n\nSei sicuro di voler proseguire?")))
            return;
        modDatabase::ChiudiDatabase();
        // While the question was on screen another user may have changed the firm's row, or put
        // another file in its place: read again just before anything is replaced, its login and
        // the right asked again when it now wants them.
        if (!AperturaDitta::AccessoPrimaDelRipristino(this) || !permessi::VerificaAmministratore(c))
            return;
        Clessidra clessidra(this);
        // A firm that does not open is what a restore is for: its name is read without opening it.
        const modCopie::NomeDitta inUso = modCopie::LeggiDittaInUso(c);
        const modCopie::EsitoRipristino e = modCopie::Ripristina(c, dialogo, cartella, inUso);
        avvisi::Mostra(e.esiti);
        // The settings kept in the firm come back with the file put in place (its opening reads
        // them), its login with them. Only such a file is opened now: one left as it was stays
        // closed until a command opens it; one that still needs the updater is refused at its
        // opening.
        if (e.sostituito && !e.daAggiornare)
            AperturaDitta::Apri(this);
    }
    KZComprFile1->setValue(0);
    lblStatus->clear();
    accept();
}
