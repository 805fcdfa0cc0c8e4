#pragma once
#include <QDialog>

class DateGiornoUD;
class QLabel;
class QLineEdit;
class QPushButton;

// Unloads the rows of one generic document from stock and marks it unloaded, in one unit.
// Pops the kind ("D1") and the document's IdDocumento.
class frmScaricaDocumento : public QDialog {
    Q_OBJECT
public:
    // The "Scarica" command of the generic-document browse: the add right of stock movements, the
    // question for a document unloaded already, then the window. True when it was shown.
    static bool Scarica(QWidget* genitore, qint32 idDocumento);

    explicit frmScaricaDocumento(QWidget* genitore = nullptr);

    QLabel* lblNumeroData;
    QLabel* lblCliente;
    QLineEdit* txtNDoc;
    DateGiornoUD* txtDataDoc;
    DateGiornoUD* txtDataMov;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

private:
    qint32 m_idDocumento = 0;
};

