#pragma once
// The address of goods sent to a destination typed into the delivery note: seven lines edited
// over the note window's own hidden boxes. "OK" copies them back as typed; "Annulla" leaves
// them as they were.

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

class frmDestinazioneMerce : public QDialog {
    Q_OBJECT
public:
    // The note's boxes, in the order: the two name lines, the two address lines, postcode, town,
    // province.
    using Caselle = std::array<QLineEdit*, 7>;
    frmDestinazioneMerce(const Caselle& bolla, QWidget* genitore);

    QLineEdit* txtRagSoc1;
    QLineEdit* txtRagSoc2;
    QLineEdit* txtIndirizzo;
    QLineEdit* txtIndirizzo2;
    QLineEdit* txtCAP;
    QLineEdit* txtCitta;
    QLineEdit* txtProv;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

private:
    Caselle m_bolla;
    Caselle m_proprie;
};
