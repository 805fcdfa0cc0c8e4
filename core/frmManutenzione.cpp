#include "core/frmManutenzione.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmManutenzione)

frmManutenzione::frmManutenzione(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmManutenzione"));
    setWindowTitle(QStringLiteral("Manutenzione archivi"));
    auto* testo = new QLabel(QStringLiteral("Premere OK per procedere alla manutenzione archivi, premere Annulla per non effettuarla."), this);
    testo->setWordWrap(true);
    lblWarning = new QLabel(QStringLiteral("IMPORTANTE: se questo computer è collegato ad una rete è necessario che gli altri utenti non "
                                           "utilizzino Brevix per poter effettuare la manutenzione archivi."),
                            this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    txtDMovMag = new QLineEdit(this);
    txtDMovMag->setObjectName(QStringLiteral("txtDMovMag"));
    txtDMovMag->setMaxLength(10);
    Controlli::LarghezzaPer(txtDMovMag, QStringLiteral("99/99/99999"));
    chkSoloRiparazione = new QCheckBox(QStringLiteral("Solo riparazione archivio danneggiato."), this);
    chkSoloRiparazione->setObjectName(QStringLiteral("chkSoloRiparazione"));
    lblDescr = new QLabel(this);
    lblDescr->setObjectName(QStringLiteral("lblDescr"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* data = new QFormLayout;
    data->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    data->addRow(Controlli::Etichetta(this, QStringLiteral("Elimino movimenti di magazzino fino al"), txtDMovMag), txtDMovMag);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(testo);
    tutto->addWidget(lblWarning);
    tutto->addLayout(data);
    tutto->addWidget(chkSoloRiparazione);
    tutto->addWidget(lblDescr);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    setMinimumWidth(520);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ManutenzioneArchivi.htm"));
    connect(cmdOk, &QPushButton::clicked, this, &frmManutenzione::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    txtDMovMag->setFocus();
}

void frmManutenzione::cmdOk_Click()
{
    Contesto& c = Contesto::Corrente();
    modManutenzione::Opzioni o;
    const QString data = txtDMovMag->text().trimmed();
    if (!data.isEmpty()) {
        if (!modDate::DataValida(data)) {
            modMessaggi::Messaggio(QStringLiteral("Data eliminazione movimenti non corretta"));
            txtDMovMag->setFocus();
            return;
        }
        if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Verranno eliminati i movimenti di magazzino fino a tutto il ") + data
                                           + QStringLiteral(". Proseguo ?")))
            return;
        o.eliminaFino = *modDate::ConvertiData(data);
    }
    // Nobody in yet: the login comes once the firm is held alone, the right after it.
    if (!modUtenti::AccessoDaChiedere(c) && !permessi::VerificaAmministratore(c))
        return;
    Clessidra clessidra(this);
    const auto stato = [this](const QString& t) {
        lblDescr->setText(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const bool eraAperta = modDatabase::DatabaseDitta() != nullptr;
    modDatabase::ChiudiDatabase();
    if (const auto rifiuto = modManutenzione::ApriEsclusivo(c)) {
        // Others in: a firm that was open is opened again for this user, and the refusal said
        // once it is; one that another user now keeps from this one too is said by the opening,
        // once (the same cause). A firm that was closed stays closed. A file the exclusive
        // opening refuses for itself (missing, damaged, not a database) is said by the opening.
        if (*rifiuto == modManutenzione::TestoAltriUtenti) {
            if (!eraAperta || AperturaDitta::Apri(this))
                modMessaggi::Messaggio(*rifiuto);
        } else if (AperturaDitta::Apri(this)) {
            modMessaggi::Messaggio(*rifiuto);
        }
        return;
    }
    // Held alone (without the checks: a damaged file is what the repair is for), the firm is
    // open: the login its row asks comes first, and the right is then the logged-in user's.
    if (!AperturaDitta::AccessoSenzaControlli(this))
        return;
    if (!permessi::VerificaAmministratore(c)) {
        c.ImpostaConnessione(nullptr);
        AperturaDitta::Apri(this);
        return;
    }
    bool fatto = true;
    if (!chkSoloRiparazione->isChecked()) {
        const QList<modDatabase::Orfani> prima = modDatabase::OrfaniRelazioni(c.Db());
        DomandeUtente domande;
        Esiti esiti;
        fatto = modErroriCondivisione::EseguiScrittura(c.Db(), [&](modErroriCondivisione::Scrittura& s) {
            esiti = Esiti();
            modManutenzione::Riordina(s, c, domande, o, prima, esiti, stato);
        });
        avvisi::Mostra(esiti);
    }
    bool danneggiata = false;
    if (fatto) {
        stato(QStringLiteral("Compattazione archivi in corso, attendere..."));
        if (const auto rifiuto = modManutenzione::Compatta(c)) {
            modMessaggi::Messaggio(*rifiuto);
            danneggiata = *rifiuto == db::TestoDanneggiato(c.Db().File());
            fatto = false;
        }
    }
    c.ImpostaConnessione(nullptr);
    // The damage has been said: its opening would only say it again. The firm stays closed for
    // the restore.
    if (!danneggiata)
        AperturaDitta::Apri(this);
    lblDescr->clear();
    if (fatto)
        accept();
}
