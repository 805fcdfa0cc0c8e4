#pragma once
// A small register used only by the tests of the register framework: the browse window
// frmBrProva and the edit window frmEditProva over the table Prova, which ProvaUso refers to.

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/modArchivi.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/ControlloDati.h"

namespace prova {

inline void CreaTabelle(db::Connessione& c)
{
    c.Esegui(QStringLiteral("CREATE TABLE Prova (id INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT COLLATE NOCASE NOT NULL UNIQUE, "
                            "Descrizione TEXT, Note TEXT)"));
    c.Esegui(QStringLiteral("CREATE TABLE ProvaUso (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "idProva INTEGER REFERENCES Prova (id), Testo TEXT UNIQUE)"));
}

inline const QString DomandaElimina = QStringLiteral("Sei sicuro di voler eliminare questa prova?");
inline const QString MessaggioInUso = QStringLiteral("Impossibile eliminare questa prova: è utilizzata in altri archivi");
inline const QString MessaggioDoppio =
    QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta");

class frmBrProva;

class frmEditProva : public QDialog, public modArchivi::FinestraModifica {
public:
    explicit frmEditProva(frmBrProva& elenco);

    QDialog* Finestra() override { return this; }
    bool RecordValidated() override
    {
        if (txtCodice->text().trimmed().isEmpty()) {
            modMessaggi::Messaggio(QStringLiteral("Codice mancante"));
            return false;
        }
        return true;
    }
    void DaControlsARecord() override
    {
        rsAna->Imposta(QStringLiteral("Codice"), txtCodice->text());
        rsAna->Imposta(QStringLiteral("Descrizione"), txtDescr->text());
        rsAna->Imposta(QStringLiteral("Note"), txtNote->text().isEmpty() ? QVariant() : QVariant(txtNote->text()));
    }
    void DaRecordAControls() override
    {
        txtCodice->setText(rsAna->Campo(QStringLiteral("Codice")).toString());
        txtDescr->setText(rsAna->Campo(QStringLiteral("Descrizione")).toString());
        txtNote->setText(rsAna->Campo(QStringLiteral("Note")).toString());
        RicordaValoriLetti();
    }
    void SvuotaControls() override
    {
        txtCodice->clear();
        txtDescr->clear();
        txtNote->clear();
    }
    int GestisciErroriParticolari(int numero, const QString&) override
    {
        if (numero != db::ErrChiaveDuplicata)
            return 1;
        modMessaggi::Messaggio(MessaggioDoppio);
        return 2;
    }

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;
    QLineEdit* txtNote;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!modArchivi::TastiPagina(*this, e))
            QDialog::keyPressEvent(e);
    }

private:
    frmBrProva& m_elenco;
};

class frmBrProva : public QDialog, public modArchivi::FinestraElenco {
public:
    explicit frmBrProva(db::Connessione& c)
    {
        setWindowTitle(QStringLiteral("Selezione prova"));
        auto* l = new QVBoxLayout(this);
        DBGrid1 = new QTableView(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        l->addWidget(DBGrid1);
        cmdIns = Pulsante("cmdIns", "&Aggiungi");
        cmdVar = Pulsante("cmdVar", "&Modifica");
        cmdDel = Pulsante("cmdDel", "&Elimina");
        connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
        connect(cmdVar, &QPushButton::clicked, this, [this] { cmdVar_Click(); });
        connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
        connect(DBGrid1, &QTableView::doubleClicked, this, [this] { modArchivi::ModificaDaGriglia(*this); });
        m_dati.Collega(DBGrid1);
        m_dati.Modello().ImpostaColonne({{QStringLiteral("Codice"), QStringLiteral("Codice"), {}},
                                         {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}}});
        connect(&m_dati, &ControlloDati::Reposition, this, [this] {
            const bool righe = m_dati.Recordset().RecordCount() > 0;
            DBGrid1->setEnabled(righe);
            cmdVar->setEnabled(righe);
            cmdDel->setEnabled(righe);
        });
        m_dati.ApriTabella(c, QStringLiteral("Prova"), QStringLiteral("SELECT * FROM Prova ORDER BY Codice"));
    }

    QWidget* Finestra() override { return this; }
    ControlloDati& Data1() override { return m_dati; }
    void cmdIns_Click() override
    {
        modArchivi::ApriEditAggiunta(*this, [this] { return new frmEditProva(*this); });
        Fuoco();
    }
    void cmdVar_Click() override
    {
        modArchivi::ApriEditModifica(*this, [this] { return new frmEditProva(*this); });
        DBGrid1->setFocus();
    }
    void cmdDel_Click() override
    {
        modArchivi::EliminaRecord(*this, DomandaElimina, MessaggioInUso, altreEliminazione);
        Fuoco();
    }

    // Further writes the tests ask of saves and deletes.
    modArchivi::AltreIstruzioni altreSalvataggio;
    modArchivi::AltreIstruzioni altreEliminazione;

    QTableView* DBGrid1;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdDel;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!modArchivi::TastiInsCanc(*this, e))
            QDialog::keyPressEvent(e);
    }

private:
    QPushButton* Pulsante(const char* nome, const char* testo)
    {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        layout()->addWidget(b);
        return b;
    }
    void Fuoco()
    {
        if (m_dati.Recordset().RecordCount() > 0)
            DBGrid1->setFocus();
        else
            cmdIns->setFocus();
    }

    ControlloDati m_dati;
};

inline frmEditProva::frmEditProva(frmBrProva& elenco) : QDialog(&elenco), m_elenco(elenco)
{
    CurAz = StackParametri::Pop().toInt();
    AggiuntiRecords = false;
    rsAna = &elenco.Data1().Recordset();

    auto* l = new QVBoxLayout(this);
    const auto casella = [this, l](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        l->addWidget(t);
        connect(t, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });
        return t;
    };
    txtCodice = casella("txtCodice");
    txtDescr = casella("txtDescr");
    txtNote = casella("txtNote");
    const auto pulsante = [this, l](const char* nome, const char* testo) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    auto* cmdOk = pulsante("cmdOk", "OK");
    auto* cmdAbort = pulsante("cmdAbort", "Annulla");
    auto* cmdPrec = pulsante("cmdPrec", "&Prec.");
    auto* cmdSucc = pulsante("cmdSucc", "&Succ.");
    connect(cmdOk, &QPushButton::clicked, this,
            [this] { modArchivi::ConfermaRecord(*this, txtCodice, m_elenco.altreSalvataggio); });
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });

    if (Aggiunta()) {
        setWindowTitle(QStringLiteral("Aggiunta prove"));
        cmdPrec->hide();
        cmdSucc->hide();
        SvuotaControls();
        DatiModificati = false;
    } else {
        setWindowTitle(QStringLiteral("Modifica prove"));
        DaRecordAControls();
    }
}

}  // namespace prova
