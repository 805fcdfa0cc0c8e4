#pragma once
// The updater's one window: the installation folder of BrevixC and the command that brings
// every database found there to this version's structure.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmAggiorna : public QDialog {
    Q_OBJECT
public:
    // `cartellaProgramma` is the updater's own folder: the installation when the settings do
    // not name one and BrevixC lies beside it.
    explicit frmAggiorna(const QString& cartellaProgramma, QWidget* genitore = nullptr);

    static QString TestoInEsecuzione();  // BrevixC is running for this user

    QLabel* Label1;
    QLabel* Label3;  // how program files are installed here
    QLabel* Label2;
    QLineEdit* txtDirectory;
    QPushButton* cmdAggiorna;
    QLabel* lblSituazione;

    void cmdAggiorna_Click();

private:
    void Form_Load(const QString& cartellaProgramma);
    void Situazione(const QString& testo);
};
