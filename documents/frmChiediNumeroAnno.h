#pragma once
#include <QDialog>

#include "core/TipiDocumento.h"
#include "documents/modLettureDocumenti.h"

class ControlloDati;
class QLabel;
class FrecceSuGiu;
class QLineEdit;
class QPushButton;
class QTableView;

// Picks an existing document of one kind by number and year. The caller pushes the kind code
// and then whether to ask about documents already invoiced; once it is accepted, Scelto()
// holds the chosen header (nothing otherwise).
class frmChiediNumeroAnno : public QDialog {
    Q_OBJECT
public:
    explicit frmChiediNumeroAnno(QWidget* genitore = nullptr);
    frmChiediNumeroAnno(QWidget* genitore, documenti::TipoDocumento tipo, bool chiedere);
    // The window shown for a document of the kind: the header chosen, nothing when cancelled.
    static modLettureDocumenti::DatiTestataDocumento Scegli(QWidget* genitore, documenti::TipoDocumento tipo, bool chiedere);

    QTableView* DBGrid1;
    QLineEdit* txtNumero;
    QLineEdit* txtAnno;
    FrecceSuGiu* udAnno;
    QLabel* lblNumero;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
    ControlloDati& Data1() { return *m_data1; }
    const modLettureDocumenti::DatiTestataDocumento& Scelto() const { return m_scelto; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void done(int risultato) override;

private:
    void Costruisci();
    void Data1_Reposition();

    ControlloDati* m_data1;
    const documenti::DatiTipoDocumento* m_tipo = nullptr;
    bool m_chiedere = false;
    modLettureDocumenti::DatiTestataDocumento m_scelto;
};
