#pragma once
// The advanced search of articles: seven texts, each beginning with, equal to or contained in
// its column, a producer and a supplier; the articles found become the warehouse browse's list.
// OK and Annulla hide it, so that its criteria stay for the next search.

#include <QDialog>
#include <QList>
#include <QVariant>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class frmBrMagazz;

class frmRicercaMagazzino : public QDialog {
    Q_OBJECT

public:
    explicit frmRicercaMagazzino(frmBrMagazz& elenco);

    // In the order of modElencoMagazzino::ColonneRicerca().
    QLineEdit* txtCodice;
    QLineEdit* txtBarcode;
    QLineEdit* txtFam;
    QLineEdit* txtUM;
    QLineEdit* txtDescr;
    QLineEdit* txtCollocazione;
    QLineEdit* txtNote;
    QComboBox* cmbCodice;
    QComboBox* cmbBarcode;
    QComboBox* cmbFam;
    QComboBox* cmbUM;
    QComboBox* cmbDescr;
    QComboBox* cmbCollocazione;
    QComboBox* cmbNote;
    QComboBox* cmbProduttori;
    QLineEdit* txtCliente;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
    // The supplier typed in txtCliente is looked up (unless it was already found); false when
    // a supplier is typed and none was chosen.
    bool VerificaFornitore();
    QVariant IdFornitore() const { return m_idFornitore ? QVariant(*m_idFornitore) : QVariant(); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    frmBrMagazz& m_elenco;
    QList<QLineEdit*> m_testi;
    QList<QComboBox*> m_modi;
    std::optional<qint32> m_idFornitore;
};
