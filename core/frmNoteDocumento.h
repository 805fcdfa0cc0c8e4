#pragma once
#include <QDialog>

#include "core/modOpzioni.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Note finali ...": the final notes of the document kind popped while loading. "OK" changes
// the options record only; whoever saves the options next writes them.
class frmNoteDocumento : public QDialog {
    Q_OBJECT
public:
    explicit frmNoteDocumento(QWidget* genitore = nullptr);

    void cmdOk_Click();
    void cmdAbort_Click() { reject(); }
    void cmdModificaFont_Click();

    QCheckBox* chkStampaRighe;
    QLineEdit* txtRiga1;
    QLineEdit* txtRiga2;
    QLineEdit* txtRiga3;
    QLineEdit* txtMargSup;
    QLineEdit* txtMargSin;
    QLabel* lblFont;
    QPushButton* cmdModificaFont;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;


private:
    void AbilitaRighe();

    QString m_tipo;
    NoteFinaliDocumento m_note;
};
